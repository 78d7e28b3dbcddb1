// KAVOINST.exe on the NT family, end to end under Wine (the prefix's own
// version): installed from a folder laid out like the unpacked package into
// the user's local Programs\KAVO folder, with the uninstall entry and the
// start with Windows under the current user, and removed again through
// Wine's list of programs or KAVO's own menu, with or without a running
// KAVO, until nothing is left.
#include <shlobj.h>

#include "setup_common.h"

using namespace setuptest;

namespace {

constexpr char UninstallCaption[] = "KAVO - Uninstall";
constexpr char UninstallQuestion[] = "Do you really want to uninstall KAVO?";
constexpr char NtEngineLine[] =
    "\\rundll32.exe\" setupapi.dll,InstallHinfSection DefaultInstall.NT 132 ";

std::string LocalAppData() {
  char path[MAX_PATH] = "";
  SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA, NULL, 0, path);
  return path;
}

std::string SystemDirectory() {
  char dir[MAX_PATH];
  GetSystemDirectoryA(dir, MAX_PATH);
  return dir;
}

// Every process of the prefix whose program file is called KAVO.exe.
std::vector<DWORD> KavoProcesses() {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (Lower(entry.szExeFile) == "kavo.exe")
      found.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return found;
}

// A message box of any process, found by its caption.
bool WaitAnyBox(const std::string &caption, Box *box, DWORD timeout = 15000) {
  HWND found = nullptr;
  kavo::PumpUntil([&] {
    found = FindWindowA("#32770", caption.c_str());
    return found && IsWindowVisible(found);
  }, timeout);
  if (!found) {
    ADD_FAILURE() << "no box \"" << caption << "\"";
    return false;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(found, &pid);
  return WaitBox(pid, caption, box, timeout);
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

// A window of KAVO's class that ignores the stop request, as a copy that
// hangs would.
LRESULT CALLBACK IgnoringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

struct HungKavo {
  HWND window = nullptr;
  bool Create() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = IgnoringProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = kavo::kMainClass;
    RegisterClassA(&windowClass);
    window = CreateWindowA(kavo::kMainClass, "KAVO", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                           NULL, windowClass.hInstance, NULL);
    return window != nullptr;
  }
  ~HungKavo() {
    if (window)
      DestroyWindow(window);
    UnregisterClassA(kavo::kMainClass, GetModuleHandleA(NULL));
  }
};

class NtSetupTest : public SetupFlowTest {
protected:
  std::string programDir = LocalAppData() + "\\Programs\\KAVO";
  std::string program = programDir + "\\KAVO.exe";

  bool Windows95Family() const override { return false; }

  void SetUp() override {
    SetupFlowTest::SetUp();
    EXPECT_FALSE(FileExists(program)) << "left over from before";
    EXPECT_FALSE(kavo::KeyExists(HKEY_CURRENT_USER, UninstallKey)) << "left over from before";
    AddKavo();
    // The third file of the package, so that the folder is the unpacked ZIP.
    CopyFileA((kavo::BinDir() + "\\..\\KAVO.TXT").c_str(), (distDir + "\\KAVO.TXT").c_str(), FALSE);
  }

  // A KAVO from the installed folder, started by this test through setup
  // or removal, that a failed step left running.
  void EndInstalledKavos() {
    for (DWORD pid : KavoProcesses()) {
      HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE |
                                       PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
      if (!process)
        continue;
      char image[MAX_PATH] = "";
      DWORD size = MAX_PATH;
      if (QueryFullProcessImageNameA(process, 0, image, &size) && Lower(image) == Lower(program)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
      }
      CloseHandle(process);
    }
  }

  void TearDown() override {
    EndInstalledKavos();
    DeleteFileA(program.c_str());
    DeleteFileA((programDir + "\\KAVO.inf").c_str());
    RemoveDirectoryA(programDir.c_str());
    kavo::DeleteKeyTree(HKEY_CURRENT_USER, UninstallKey);
    DeleteRunValue();
    SetupFlowTest::TearDown();
  }

  static void DeleteRunValue() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, "KAVO");
      RegCloseKey(key);
    }
  }

  void Install() {
    kavo::Process setup;
    StartAndAnswer(&setup, IDYES);
    DWORD code = 1;
    ASSERT_TRUE(setup.WaitExit(90000, &code));
    EXPECT_EQ(code, 0u);
  }

  // The installed KAVO, running from its new folder.
  void ExpectInstalledKavoRuns(InstalledKavo *installed, DWORD *pid) {
    ASSERT_TRUE(FindInstalledKavo(installed, pid)) << "the installed KAVO did not start";
    char image[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    ASSERT_TRUE(QueryFullProcessImageNameA(installed->process, 0, image, &size));
    EXPECT_EQ(Lower(image), Lower(program));
    EXPECT_TRUE(kavo::AnswersMessages(installed->window, 5000));
  }

  // Everything the NT installation leaves, and nothing in the Windows
  // folders or under HKEY_LOCAL_MACHINE.
  void ExpectInstalled() {
    std::string script = ReadFileBytes(tempDir + "\\KAVO.INF");
    EXPECT_TRUE(ReadFileBytes(program) == ReadFileBytes(distDir + "\\KAVO.exe")) << "program";
    EXPECT_TRUE(ReadFileBytes(programDir + "\\KAVO.inf") == script) << "installed script";
    EXPECT_EQ(ScriptLines(script).size(), 55u + 28u);
    EXPECT_EQ(script.substr(script.size() - ExpectedNtSections().size()), ExpectedNtSections());

    struct Value {
      const char *name;
      std::string text;
    };
    const Value values[] = {
        {"DisplayName", "KAVO - Resident Character Map"},
        {"UninstallString", "\"" + program + "\" /uninstall"},
        {"DisplayIcon", program},
        {"DisplayVersion", "1.8"},
        {"Publisher", "Norvan"},
    };
    for (const Value &v : values) {
      std::string text;
      EXPECT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, UninstallKey, v.name, &text)) << v.name;
      EXPECT_EQ(Lower(text), Lower(v.text)) << v.name;
    }
    for (const char *flag : {"NoModify", "NoRepair"}) {
      kavo::RegValue value = kavo::ReadValue(HKEY_CURRENT_USER, UninstallKey, flag);
      EXPECT_EQ(value.type, (DWORD)REG_DWORD) << flag;
      EXPECT_EQ(value.data, (std::vector<BYTE>{1, 0, 0, 0})) << flag;
    }
    std::string run;
    EXPECT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, RunKey, "KAVO", &run));
    EXPECT_EQ(Lower(run), Lower("\"" + program + "\""));

    EXPECT_FALSE(FileExists(windowsDir + "\\KAVO.exe"));
    EXPECT_FALSE(FileExists(windowsDir + "\\inf\\KAVO.inf"));
    EXPECT_FALSE(kavo::KeyExists(HKEY_LOCAL_MACHINE, UninstallKey));
    EXPECT_FALSE(kavo::ReadValue(HKEY_LOCAL_MACHINE, RunKey, "KAVO").exists);
  }

  bool RunValueExists() { return kavo::ReadValue(HKEY_CURRENT_USER, RunKey, "KAVO").exists; }

  // Nothing of the installation left but perhaps the emptied folder, and
  // no KAVO running.
  bool NothingLeft() {
    return !FileExists(program) && !FileExists(programDir + "\\KAVO.inf") &&
           !kavo::KeyExists(HKEY_CURRENT_USER, UninstallKey) && !RunValueExists() &&
           KavoProcesses().empty();
  }

  void ExpectNothingLeft() {
    EXPECT_TRUE(kavo::PumpUntil([&] { return NothingLeft(); }, 30000))
        << "left: program " << FileExists(program) << ", script "
        << FileExists(programDir + "\\KAVO.inf") << ", entry "
        << kavo::KeyExists(HKEY_CURRENT_USER, UninstallKey) << ", Run value "
        << RunValueExists() << ", KAVO processes " << KavoProcesses().size();
    DWORD attributes = GetFileAttributesA(programDir.c_str());
    printf("the program folder %s\n", attributes == INVALID_FILE_ATTRIBUTES ? "is gone"
                                      : DirectoryEntries(programDir).empty() ? "stays, empty"
                                                                             : "stays, NOT empty");
  }

  // What `wine uninstaller --remove KAVO` does for the list of programs:
  // it runs the entry's UninstallString.
  bool StartSystemRemoval(kavo::Process *uninstaller) {
    return uninstaller->Start(SystemDirectory() + "\\uninstaller.exe", "--remove KAVO");
  }

  // The uninstaller's question, answered.
  void AnswerQuestion(int answer) {
    Box box;
    ASSERT_TRUE(WaitAnyBox(UninstallCaption, &box));
    EXPECT_EQ(box.text, UninstallQuestion);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(box.defaultButton, IDNO);
    Answer(box, answer);
    EXPECT_TRUE(kavo::PumpUntil([&] { return !IsWindow(box.window); }, 5000));
  }
};

TEST_F(NtSetupTest, InstallsForTheUserAndStartsFromTheNewFolder) {
  ASSERT_NO_FATAL_FAILURE(Install());
  ExpectInstalled();
  InstalledKavo installed;
  DWORD pid = 0;
  ExpectInstalledKavoRuns(&installed, &pid);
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
    ASSERT_NO_FATAL_FAILURE(AnswerQuestion(row.answer));
    DWORD code = 1;
    if (row.way == SystemList)
      EXPECT_TRUE(uninstaller.WaitExit(30000, &code));
    if (row.answer == IDYES) {
      ExpectNothingLeft();
      continue;
    }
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
