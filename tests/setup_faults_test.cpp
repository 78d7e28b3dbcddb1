// KAVOINST.exe under faults, end to end: the program beside it missing or
// locked, a temp directory that is missing, read-only or holds locked
// files, the installed program locked, a Startup folder path of 300
// characters, and no setup engine. Each row shows its box (or, where
// nothing fails, installs), ends with exit code 0, and a second run with
// the fault gone installs KAVO fully.
#include "setup_common.h"

using namespace setuptest;

namespace {

constexpr char StartupValue[] = "Startup";
constexpr char EngineCommand[] = "\\rundll.exe setupx.dll,InstallHinfSection DefaultInstall 132 ";

// A file held open by this test without sharing, as another program that
// has it open for itself holds it.
struct LockedFile {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool Lock(const std::string &path) {
    handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
    return handle != INVALID_HANDLE_VALUE;
  }
  void Release() {
    if (handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
  ~LockedFile() { Release(); }
};

// The setup engine moved aside for as long as the object lives.
struct EngineAway {
  std::string engine, aside;
  bool moved = false;
  bool Move(const std::string &windowsDir) {
    engine = windowsDir + "\\rundll.exe";
    aside = windowsDir + "\\rundll.kavo-test";
    moved = MoveFileA(engine.c_str(), aside.c_str()) != 0;
    return moved;
  }
  void Restore() {
    if (moved)
      moved = !MoveFileA(aside.c_str(), engine.c_str());
  }
  ~EngineAway() { Restore(); }
};

class SetupFaultsTest : public SetupFlowTest {
protected:
  std::string savedStartup;
  bool hadStartup = false;

  void SetUp() override {
    SetupFlowTest::SetUp();
    hadStartup = kavo::ReadString(HKEY_CURRENT_USER, ShellFolders, StartupValue, &savedStartup);
  }
  void TearDown() override {
    if (hadStartup)
      kavo::WriteString(HKEY_CURRENT_USER, ShellFolders, StartupValue, savedStartup);
    SetAttributes(tempDir, FILE_ATTRIBUTE_NORMAL);
    SetupFlowTest::TearDown();
  }

  static void SetAttributes(const std::string &path, DWORD attributes) {
    SetFileAttributesA(path.c_str(), attributes);
  }

  void UseTemp(const std::string &dir) {
    SetEnvironmentVariableA("TMP", dir.c_str());
    SetEnvironmentVariableA("TEMP", dir.c_str());
  }

  // Answers Yes, expects the failure box with its text and OK alone, and
  // an exit code of 0 once it is answered.
  void ExpectFailureBox(const std::string &caption, const std::string &text) {
    kavo::Process setup;
    StartAndAnswer(&setup, IDYES);
    Box box;
    ASSERT_TRUE(WaitBox(setup.pi.dwProcessId, caption, &box));
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(GetWindow(box.window, GW_OWNER), (HWND)NULL);
    Answer(box, IDOK);
    EXPECT_TRUE(EndedWithZero(&setup));
    EXPECT_FALSE(FindWindowA(kavo::kMainClass, NULL)) << "a KAVO was started all the same";
  }

  // A whole run: Yes, the engine installs, the installed KAVO starts and
  // is ended again with command 999. The script's Startup line is returned.
  std::string ExpectInstalled() {
    kavo::Process setup;
    StartAndAnswer(&setup, IDYES);
    DWORD code = 1;
    EXPECT_TRUE(setup.WaitExit(90000, &code)) << "the setup did not end";
    EXPECT_EQ(code, 0u);
    std::string script = ReadFileBytes(tempDir + "\\KAVO.INF");
    ExpectEngineResult(ReadFileBytes(distDir + "\\KAVO.exe"), script);
    InstalledKavo installed;
    DWORD pid = 0;
    EXPECT_TRUE(FindInstalledKavo(&installed, &pid)) << "the installed KAVO did not start";
    if (installed.process) {
      PostMessageA(installed.window, WM_COMMAND, kavo::kQuitCommand, 0);
      EXPECT_TRUE(kavo::PumpUntil([&] {
        return WaitForSingleObject(installed.process, 0) == WAIT_OBJECT_0;
      }, 10000));
    }
    size_t line = script.find("StartUp_DESC=");
    return line == std::string::npos ? "" : script.substr(line, script.find("\r\n", line) - line);
  }

  std::string StartupLine(const std::string &path) { return "StartUp_DESC=\"" + path + "\""; }
};

TEST_F(SetupFaultsTest, ProgramMissingBesideIt) {
  ExpectFailureBox("Cannot copy file:", tempDir + "\\KAVO.exe");
  EXPECT_TRUE(DirectoryEntries(tempDir).empty());
  EXPECT_TRUE(NothingInstalled());
  AddKavo();
  EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
}

// A file KAVOINST reads or writes, held by another process without
// sharing: its box, nothing installed; once it is free, a second run
// installs.
TEST_F(SetupFaultsTest, FileLockedByAnotherProcess) {
  struct Case {
    std::string locked, caption, shown;
  };
  const Case cases[] = {
      {distDir + "\\KAVO.exe", "Cannot copy file:", tempDir + "\\KAVO.exe"},
      {tempDir + "\\KAVO.exe", "Cannot copy file:", tempDir + "\\KAVO.exe"},
      {tempDir + "\\KAVO.INF", "Cannot write file:", "KAVO.inf"},
  };
  AddKavo();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.locked);
    LockedFile lock;
    ASSERT_TRUE(lock.Lock(c.locked));
    ExpectFailureBox(c.caption, c.shown);
    EXPECT_TRUE(NothingInstalled());
    lock.Release();
    EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
    RemoveInstallation();
    for (const char *name : {"\\KAVO.exe", "\\KAVO.INF"}) DeleteFileA((tempDir + name).c_str());
  }
}

TEST_F(SetupFaultsTest, TempDirectoryMissing) {
  AddKavo();
  std::string missing = tempDir + "-missing";
  UseTemp(missing);
  ExpectFailureBox("Cannot copy file:", missing + "\\KAVO.exe");
  EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(NothingInstalled());
  UseTemp(tempDir);
  EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
}

// The read-only attribute is not enforced on a folder, by Windows as by
// Wine: the installation goes through.
TEST_F(SetupFaultsTest, TempDirectoryMarkedReadOnly) {
  AddKavo();
  SetAttributes(tempDir, FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
}

// A folder nobody may create files in, as on a write-protected disk or
// without the right to write there: Wine's view of the system's /sys
// refuses every new file with "access denied", also to root, which the
// test runs as.
TEST_F(SetupFaultsTest, TempDirectoryNotWritable) {
  AddKavo();
  const std::string locked = "Z:\\sys";
  ASSERT_NE(GetFileAttributesA(locked.c_str()), INVALID_FILE_ATTRIBUTES);
  UseTemp(locked);
  ExpectFailureBox("Cannot copy file:", locked + "\\KAVO.exe");
  EXPECT_TRUE(NothingInstalled());
  UseTemp(tempDir);
  EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
}

// A path the settings reader has no room for counts as no Startup folder:
// the installation goes through with an empty group name, as without
// the value, and a second run with a fitting path writes that one.
TEST_F(SetupFaultsTest, StartupPathOf300Characters) {
  AddKavo();
  std::string longPath = "C:\\" + std::string(297, 'S');
  ASSERT_EQ(longPath.size(), 300u);
  ASSERT_TRUE(kavo::WriteString(HKEY_CURRENT_USER, ShellFolders, StartupValue, longPath));
  EXPECT_EQ(ExpectInstalled(), StartupLine(""));
  kavo::WriteString(HKEY_CURRENT_USER, ShellFolders, StartupValue, savedStartup);
  EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
}

// The installed program held open, as by a KAVO that did not end: Wine's
// engine keeps the old file without a word and ends with 0, so KAVOINST
// reports nothing either (the engine's exit code is its only answer). A
// second run once the file is free installs the new program.
TEST_F(SetupFaultsTest, InstalledProgramLockedByAnotherProcess) {
  AddKavo();
  const std::string old = "an older KAVO.exe";
  {
    std::ofstream out(windowsDir + "\\KAVO.exe", std::ios::binary);
    out << old;
  }
  LockedFile lock;
  ASSERT_TRUE(lock.Lock(windowsDir + "\\KAVO.exe"));
  kavo::Process setup;
  StartAndAnswer(&setup, IDYES);
  EXPECT_TRUE(EndedWithZero(&setup));
  lock.Release();
  EXPECT_EQ(ReadFileBytes(windowsDir + "\\KAVO.exe"), old);
  EXPECT_FALSE(FindWindowA(kavo::kMainClass, NULL));
  EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
}

// Windows of the NT family have no 16-bit setup engine at all.
TEST_F(SetupFaultsTest, SetupEngineMissing) {
  AddKavo();
  EngineAway away;
  ASSERT_TRUE(away.Move(windowsDir));
  ExpectFailureBox("Cannot start the setup engine:",
                   windowsDir + EngineCommand + tempDir + "\\KAVO.INF");
  // The temp copy and the script stay; nothing is installed.
  EXPECT_TRUE(ReadFileBytes(tempDir + "\\KAVO.exe") == ReadFileBytes(distDir + "\\KAVO.exe"));
  EXPECT_TRUE(FileExists(tempDir + "\\KAVO.INF"));
  EXPECT_TRUE(NothingInstalled());
  away.Restore();
  ASSERT_FALSE(away.moved);
  EXPECT_EQ(ExpectInstalled(), StartupLine(savedStartup));
}

}  // namespace
