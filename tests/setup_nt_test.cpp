// KAVOINST.exe on the NT family, end to end under Wine (the prefix's own
// version): installed from a folder laid out like the unpacked package into
// the user's local Programs\KAVO folder, with the uninstall entry and the
// start with Windows under the current user, and removed again through
// Wine's list of programs or KAVO's own menu, with or without a running
// KAVO, until nothing is left.
#include "setup_common.h"

using namespace setuptest;

namespace {

TEST_F(NtSetupTest, InstallsForTheUserAndStartsFromTheNewFolder) {
  InstalledKavo installed;
  InstallAndExpectKavoRunning(&installed);
  // Wine's own list of programs names it.
  std::string listFile = tempDir + "\\list.txt";
  kavo::Process lister;
  ASSERT_TRUE(lister.Start(SystemDirectory() + "\\cmd.exe",
                           "/c uninstaller.exe --list >" + listFile));
  DWORD code = 1;
  ASSERT_TRUE(lister.WaitExit(30000, &code));
  EXPECT_NE(ReadFileBytes(listFile).find("KAVO|||KAVO - Resident Character Map"), std::string::npos)
      << ReadFileBytes(listFile);
}

// How long after the uninstaller's end the engine deleted the program
// file: the room the engine leaves, which must stay well above zero since
// the uninstaller starts it and only then ends.
void ReportEngineMargin(HANDLE asker) {
  ASSERT_NE(asker, (HANDLE)NULL);
  ASSERT_EQ(WaitForSingleObject(asker, 15000), WAIT_OBJECT_0);
  LARGE_INTEGER frequency, ended, gone;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&ended);
  std::string program = NtProgramDir() + "\\KAVO.exe";
  for (int i = 0; i < 15000 && FileExists(program); i++)
    Sleep(1);
  QueryPerformanceCounter(&gone);
  printf("the engine deleted KAVO.exe %.1f ms after the uninstaller ended\n",
         1000.0 * (gone.QuadPart - ended.QuadPart) / frequency.QuadPart);
}

// Each way of removal, with the installed KAVO running or not: once the
// question is answered Yes, the program, the script, the entry and the Run
// value are gone and no KAVO runs; answered No, everything stays as it was.
TEST_F(NtSetupTest, RemovalLeavesNothingBehind) {
  enum Way { SystemList, KavoMenu };
  struct Row {
    const char *name;
    Way way;
    bool kavoRunning;
    int answer;
  };
  const Row rows[] = {
      {"list of programs, KAVO running", SystemList, true, IDYES},
      {"list of programs, KAVO not running", SystemList, false, IDYES},
      {"KAVO's menu", KavoMenu, true, IDYES},
      {"list of programs, answered No", SystemList, true, IDNO},
      {"KAVO's menu, answered No", KavoMenu, true, IDNO},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(Install());
    InstalledKavo installed;
    DWORD pid = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectInstalledKavoRuns(&installed, &pid));
    if (!row.kavoRunning) {
      PostMessageA(installed.window, WM_COMMAND, kavo::kQuitCommand, 0);
      ASSERT_EQ(WaitForSingleObject(installed.process, 10000), WAIT_OBJECT_0);
    }
    kavo::Process uninstaller;
    if (row.way == SystemList)
      ASSERT_TRUE(StartSystemRemoval(&uninstaller));
    else
      PostMessageA(installed.window, WM_COMMAND, 107, 0);
    HANDLE asker = nullptr;
    ASSERT_NO_FATAL_FAILURE(AnswerQuestion(row.answer, &asker));
    if (row.answer == IDYES) {
      ReportEngineMargin(asker);
      ExpectNothingLeft();
    }
    if (asker)
      CloseHandle(asker);
    DWORD code = 1;
    if (row.way == SystemList)
      EXPECT_TRUE(uninstaller.WaitExit(30000, &code));
    if (row.answer == IDYES)
      continue;
    kavo::PumpFor(1000);
    EXPECT_TRUE(FileExists(program));
    EXPECT_TRUE(kavo::KeyExists(HKEY_CURRENT_USER, UninstallKey));
    EXPECT_TRUE(RunValueExists());
    EXPECT_EQ(WaitForSingleObject(installed.process, 0), (DWORD)WAIT_TIMEOUT) << "KAVO ended";
    PostMessageA(installed.window, WM_COMMAND, kavo::kQuitCommand, 0);
    ASSERT_EQ(WaitForSingleObject(installed.process, 10000), WAIT_OBJECT_0);
  }
}

// A copy that does not end when asked keeps the engine away: nothing is
// removed, and the user is told why.
TEST_F(NtSetupTest, RemovalRefusedWhileACopyDoesNotEnd) {
  ASSERT_NO_FATAL_FAILURE(Install());
  InstalledKavo installed;
  DWORD pid = 0;
  ASSERT_NO_FATAL_FAILURE(ExpectInstalledKavoRuns(&installed, &pid));
  PostMessageA(installed.window, WM_COMMAND, kavo::kQuitCommand, 0);
  ASSERT_EQ(WaitForSingleObject(installed.process, 10000), WAIT_OBJECT_0);
  HungKavo hung;
  ASSERT_TRUE(hung.Create());

  kavo::Process uninstaller;
  ASSERT_TRUE(StartSystemRemoval(&uninstaller));
  ASSERT_NO_FATAL_FAILURE(AnswerQuestion(IDYES));
  Box box;
  ASSERT_TRUE(WaitAnyBox(UninstallCaption, &box));
  EXPECT_EQ(box.text, "KAVO could not be closed.\rNothing has been removed.");
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(box.hasIcon);
  Answer(box, IDOK);
  DWORD code = 1;
  EXPECT_TRUE(uninstaller.WaitExit(30000, &code));
  kavo::PumpFor(1000);
  EXPECT_TRUE(FileExists(program));
  EXPECT_TRUE(FileExists(programDir + "\\KAVO.inf"));
  EXPECT_TRUE(kavo::KeyExists(HKEY_CURRENT_USER, UninstallKey));
  EXPECT_TRUE(RunValueExists());
}

// Setup run again over the installed KAVO while it runs: that copy ends
// first, so the engine can replace its file, and the new one starts.
TEST_F(NtSetupTest, SecondInstallOverARunningKavoReplacesTheFile) {
  ASSERT_NO_FATAL_FAILURE(Install());
  InstalledKavo first;
  DWORD pid = 0;
  ASSERT_NO_FATAL_FAILURE(ExpectInstalledKavoRuns(&first, &pid));
  {
    // A program file of other bytes that still runs: data after the image.
    std::ofstream grow(distDir + "\\KAVO.exe", std::ios::binary | std::ios::app);
    grow << std::string(512, '\0');
  }
  ASSERT_NO_FATAL_FAILURE(Install());
  DWORD code = 1;
  EXPECT_EQ(WaitForSingleObject(first.process, 0), WAIT_OBJECT_0) << "the first KAVO still runs";
  GetExitCodeProcess(first.process, &code);
  EXPECT_EQ(code, 0u);
  ExpectInstalled();
  InstalledKavo second;
  ExpectInstalledKavoRuns(&second, &pid);
}

// An NT system without its engine: the same box as when the Windows 95
// engine is missing, and nothing installed.
TEST_F(NtSetupTest, MissingEngineIsReported) {
  std::string engine = SystemDirectory() + "\\rundll32.exe";
  std::string aside = SystemDirectory() + "\\rundll32.kavo-test";
  ASSERT_TRUE(MoveFileA(engine.c_str(), aside.c_str()));
  kavo::Process setup;
  StartAndAnswer(&setup, IDYES);
  Box box;
  bool shown = WaitBox(setup.pi.dwProcessId, "Cannot start the setup engine:", &box);
  if (shown)
    Answer(box, IDOK);
  EXPECT_TRUE(EndedWithZero(&setup));
  MoveFileA(aside.c_str(), engine.c_str());
  ASSERT_TRUE(shown);
  EXPECT_EQ(box.text, "\"" + SystemDirectory() + NtEngineLine + tempDir + "\\KAVO.INF");
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  EXPECT_FALSE(FileExists(program));
  EXPECT_FALSE(kavo::KeyExists(HKEY_CURRENT_USER, UninstallKey));
}

}  // namespace
