// KAVOINST.exe end to end under Wine: the confirmation and failure boxes,
// and a real installation through the setup engine while a KAVO runs,
// followed by KAVO's own uninstall command.
#include "setup_common.h"

using namespace setuptest;

namespace {

TEST_F(SetupFlowTest, ConfirmationBoxAndDecliningChangeNothing) {
  AddKavo();
  for (int answer : {IDNO, IDCANCEL}) {
    SCOPED_TRACE(answer);
    kavo::Process setup;
    ASSERT_TRUE(StartSetup(&setup));
    Box box;
    ASSERT_TRUE(WaitBox(setup.pi.dwProcessId, "Setup KAVO", &box));
    // sizeof counts the terminating zero, hence the minus one. Only the head and the tail of the
    // text are compared; what stands between them is left open.
    EXPECT_EQ(box.text.substr(0, sizeof(ConfirmHead) - 1), ConfirmHead);
    // Without this check a text shorter than the tail would make the subtraction below wrap to a
    // huge position, and substr would throw.
    ASSERT_GE(box.text.size(), sizeof(ConfirmTail) - 1);
    EXPECT_EQ(box.text.substr(box.text.size() - (sizeof(ConfirmTail) - 1)), ConfirmTail);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(box.defaultButton, IDYES);
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), (HWND)NULL);
    Answer(box, answer);
    ASSERT_TRUE(EndedWithZero(&setup));
    EXPECT_TRUE(DirectoryEntries(tempDir).empty());
    EXPECT_TRUE(NothingInstalled());
  }
}

// AddKavo is left out on purpose, so the copy has no source. The box names the target in the temp
// directory, not the source file.
TEST_F(SetupFlowTest, MissingProgramGivesTheCopyBox) {
  kavo::Process setup;
  StartAndAnswer(&setup, IDYES);
  Box box;
  ASSERT_TRUE(WaitBox(setup.pi.dwProcessId, "Cannot copy file:", &box));
  EXPECT_EQ(box.text, tempDir + "\\KAVO.exe");
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(box.hasIcon);
  Answer(box, IDOK);
  ASSERT_TRUE(EndedWithZero(&setup));
  EXPECT_TRUE(DirectoryEntries(tempDir).empty());
  EXPECT_TRUE(NothingInstalled());
}

TEST_F(SetupFlowTest, UnwritableScriptGivesTheWriteBox) {
  // With the program in place the copy succeeds, and the run gets as far as the script.
  AddKavo();
  // A directory in the place of the script cannot be opened as a file.
  ASSERT_TRUE(CreateDirectoryA((tempDir + "\\KAVO.INF").c_str(), NULL));
  kavo::Process setup;
  StartAndAnswer(&setup, IDYES);
  Box box;
  ASSERT_TRUE(WaitBox(setup.pi.dwProcessId, "Cannot write file:", &box));
  EXPECT_EQ(box.text, "KAVO.inf");
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  Answer(box, IDOK);
  ASSERT_TRUE(EndedWithZero(&setup));
  // The temp copy stays; the engine never ran.
  EXPECT_TRUE(ReadFileBytes(tempDir + "\\KAVO.exe") == ReadFileBytes(distDir + "\\KAVO.exe"));
  EXPECT_TRUE(NothingInstalled());
}


TEST_F(SetupFlowTest, InstallsWhileKavoRunsThenKavoUninstallsItself) {
  AddKavo();
  // The key is deleted first and checked again after the start, so if it exists later, the running
  // KAVO wrote it on its way out.
  kavo::DeleteSettings();
  std::string startup;
  kavo::ReadString(HKEY_CURRENT_USER, ShellFolders, "Startup", &startup);

  kavo::Process running;
  ASSERT_TRUE(running.Start(distDir + "\\KAVO.exe"));
  ASSERT_NE(running.WaitWindow(), (HWND)NULL);
  ASSERT_FALSE(kavo::KeyExists(HKEY_CURRENT_USER, kavo::kSettingsKey));

  kavo::Process setup;
  StartAndAnswer(&setup, IDYES);
  DWORD code = 1;
  ASSERT_TRUE(running.WaitExit(10000, &code)) << "the running KAVO did not end";
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(kavo::KeyExists(HKEY_CURRENT_USER, kavo::kSettingsKey)) << "settings not saved";

  // Set back to 1, because code still holds the 0 of the KAVO that ended above.
  code = 1;
  ASSERT_TRUE(setup.WaitExit(90000, &code));
  EXPECT_EQ(code, 0u);

  std::string program = ReadFileBytes(distDir + "\\KAVO.exe");
  std::string script = ReadFileBytes(tempDir + "\\KAVO.INF");
  EXPECT_TRUE(ReadFileBytes(tempDir + "\\KAVO.exe") == program) << "temp copy";
  // The closing quote and line end are part of the search, so a longer path that merely begins
  // with the same text does not match.
  EXPECT_NE(script.find("StartUp_DESC=\"" + startup + "\"\r\n"), std::string::npos);
  ExpectEngineResult(program, script);

  InstalledKavo installed;
  DWORD pid = 0;
  ASSERT_TRUE(FindInstalledKavo(&installed, &pid)) << "the installed KAVO did not start";
  char image[MAX_PATH] = "";
  DWORD size = MAX_PATH;
  ASSERT_TRUE(QueryFullProcessImageNameA(installed.process, 0, image, &size));
  // Windows paths ignore case, so both sides are lowered. This shows that the process runs from
  // the Windows directory and not from the temp copy.
  EXPECT_EQ(Lower(image), Lower(windowsDir + "\\KAVO.exe"));

  // Posted, not sent: a sent message could keep the test waiting on the question it has to answer
  // itself.
  PostMessageA(installed.window, WM_COMMAND, 107, 0);
  Box box;
  ASSERT_TRUE(WaitBox(pid, "KAVO - Uninstall", &box));
  EXPECT_EQ(box.text, "Do you really want to uninstall KAVO?");
  EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
  EXPECT_EQ(box.defaultButton, IDNO);
  Answer(box, IDYES);
  ASSERT_EQ(WaitForSingleObject(installed.process, 10000), WAIT_OBJECT_0);
  GetExitCodeProcess(installed.process, &code);
  EXPECT_EQ(code, 0u);
  // The engine runs on after KAVO has ended; nobody waits for it.
  EXPECT_TRUE(kavo::PumpUntil([&] { return NothingInstalled(); }, 60000))
      << "left: program " << FileExists(windowsDir + "\\KAVO.exe") << ", script "
      << FileExists(windowsDir + "\\inf\\KAVO.inf") << ", entry "
      << kavo::KeyExists(HKEY_LOCAL_MACHINE, UninstallKey);
}

}  // namespace
