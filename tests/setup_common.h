// What the tests of KAVOINST.exe share: a folder of its own for each test
// with the programs to install and its own temp directory, the Windows
// family the prefix reports to KAVOINST.exe, the boxes the setup program
// shows, the script it writes, and what an installation leaves behind.
#pragma once

#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kavo_test.h"

namespace setuptest {


constexpr char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO";
constexpr char ShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char ConfirmTail[] =
    "\r\rKAVO allows the use of characters not available on the keyboard - any time - "
    "in any application. Optional HTML-Translation for diacritics.\rUninstall: "
    "Control/Software.\r\rSetup Character Map now?\r";
constexpr char ConfirmHead[] = "KAVO Version 1.8\rResident Character Map\r";
constexpr char UninstallCommand[] =
    "RunDll32.exe setupx.dll,InstallHinfSection DefaultUninstall 4 KAVO.inf";
constexpr char RunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where Wine takes the Windows version it reports to one program.
constexpr char SetupAppDefaults[] = "Software\\Wine\\AppDefaults\\KAVOINST.exe";

inline std::string WithLineEnds(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += line + "\r\n";
  return text;
}

// The script as the setup engine of the Windows 95 family must get it,
// with line 34 naming `startup` and the two comment lines of free wording
// left out.
inline std::string ExpectedScript(const std::string &startup) {
  const std::vector<std::string> lines = {
      "; Product: KAVO - Character Map",
      "; Version: 1.8",
      "; Last Change: Sunday, December 18th, 1996",
      "",
      "[version]",
      "signature=\"$CHICAGO$\"",
      "",
      "[DefaultInstall]",
      "CopyFiles=KV.copy.win, KV.copy.inf",
      "UpdateInis=KV.Links",
      "AddReg=KV.Add.Reg",
      "",
      "[DefaultUninstall]",
      "DelReg=KV.Add.Reg",
      "DelFiles=KV.copy.win, KV.copy.inf",
      "UpdateInis=KV.Del.Inis",
      "",
      "[KV.Add.Reg]",
      "HKLM,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,,,",
      "HKLM,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,DisplayName,,\"%KAVO_DESC%\"",
      "HKLM,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,\"UninstallString\",,\"RunDll32.exe setupx.dll,InstallHinfSection DefaultUninstall 4 KAVO.inf\"",
      "",
      "[KV.copy.win]",
      "KAVO.exe",
      "",
      "[KV.copy.inf]",
      "KAVO.inf",
      "",
      "[Strings]",
      "KAVO_DESC=\"KAVO - Resident Character Map\"",
      "KAVO_ShortDesc=\"KAVO\"",
      "StartUp_DESC=\"" + startup + "\"",
      "KV_INTRO=\"Resident Character Map Version 1.8\"",
      "",
      "[DestinationDirs]",
      "KV.copy.win = 25",
      "KV.copy.inf = 17",
      "",
      "[SourceDisksNames]",
      "1=\"KAVO\",\"\",1",
      "",
      "[SourceDisksFiles]",
      "KAVO.exe=1",
      "KAVO.inf=1",
      "",
      "[KV.Links]",
      "setup.ini, progman.groups,, \"group1=%StartUp_DESC%\"",
      "setup.ini, group1,, \"\"\"%KAVO_DESC%\"\", \"\"%25%\\KAVO.Exe\"\",,,,,%KAVO_ShortDesc%\"",
      "",
      "[KV.Del.Inis]",
      "setup.ini, progman.groups,, \"group1=%StartUp_DESC%\"",
      "setup.ini, group1,, \"\"\"%KAVO_DESC%\"\"\"",
      "",
  };
  return WithLineEnds(lines);
}

// What the NT family's script has after those 55 lines: its own install
// and removal sections, for the current user alone.
inline std::string ExpectedNtSections() {
  const std::string entry = "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO";
  const std::string program = "%16412%\\Programs\\KAVO\\KAVO.exe";
  const std::vector<std::string> lines = {
      "[DefaultInstall.NT]",
      "CopyFiles=KV.copy.nt",
      "AddReg=KV.Add.Reg.NT",
      "",
      "[DefaultUninstall.NT]",
      "DelFiles=KV.copy.nt",
      "DelReg=KV.Del.Reg.NT",
      "",
      "[KV.copy.nt]",
      "KAVO.exe",
      "KAVO.inf",
      "",
      "[KV.Add.Reg.NT]",
      entry + ",DisplayName,,\"%KAVO_DESC%\"",
      entry + ",UninstallString,,\"\"\"" + program + "\"\" /uninstall\"",
      entry + ",DisplayIcon,,\"" + program + "\"",
      entry + ",DisplayVersion,,\"1.8\"",
      entry + ",Publisher,,\"Norvan\"",
      entry + ",NoModify,0x10001,1",
      entry + ",NoRepair,0x10001,1",
      "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Run,KAVO,,\"\"\"" + program + "\"\"\"",
      "",
      "[KV.Del.Reg.NT]",
      entry,
      "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Run,KAVO",
      "",
      "[DestinationDirs]",
      "KV.copy.nt = 16412,Programs\\KAVO",
  };
  return WithLineEnds(lines);
}

// Splits the file at CR LF; a CR or LF alone stays inside its line.
inline std::vector<std::string> ScriptLines(const std::string &bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "text after the last CR LF";
  return lines;
}

// The script without the two maker's comment lines, whose wording is free,
// after checking that they are comment lines; `lineCount` lines expected.
inline std::string WithoutMakerComments(const std::string &bytes, size_t lineCount = 55) {
  std::vector<std::string> lines = ScriptLines(bytes);
  if (lines.size() != lineCount)
    return bytes;
  EXPECT_EQ(lines[0].substr(0, 2), "; ");
  EXPECT_EQ(lines[3].substr(0, 2), "; ");
  EXPECT_EQ(lines[0].find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(lines[3].find_first_of("\r\n"), std::string::npos);
  std::string text;
  for (size_t i = 0; i < lines.size(); i++)
    if (i != 0 && i != 3)
      text += lines[i] + "\r\n";
  return text;
}

inline std::string ReadFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool FileExists(const std::string &path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline std::vector<std::string> DirectoryEntries(const std::string &dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..")
      names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

inline void RemoveTree(const std::string &dir) {
  for (const std::string &name : DirectoryEntries(dir)) {
    std::string path = dir + "\\" + name;
    if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
      RemoveTree(path);
    else
      DeleteFileA(path.c_str());
  }
  RemoveDirectoryA(dir.c_str());
}

// KAVOINST ends with exit code 0 on every path.
inline bool EndedWithZero(kavo::Process *setup) {
  DWORD code = 1;
  return setup->WaitExit(10000, &code) && code == 0;
}

inline std::string WindowsDirectory() {
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, MAX_PATH);
  return dir;
}

inline std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// A message box as another process shows it.
struct Box {
  HWND window = nullptr;
  std::string caption;
  std::string text;
  std::vector<int> buttons;  // control ids of its push buttons
  int defaultButton = 0;     // the one with BS_DEFPUSHBUTTON
  bool hasIcon = false;
};

inline BOOL CALLBACK CollectChild(HWND child, LPARAM data) {
  Box *box = reinterpret_cast<Box *>(data);
  std::string cls = ClassOf(child);
  LONG style = GetWindowLongA(child, GWL_STYLE);
  int id = GetDlgCtrlID(child);
  if (cls == "Button") {
    box->buttons.push_back(id);
    if ((style & 0x0F) == BS_DEFPUSHBUTTON)
      box->defaultButton = id;
  } else if (cls == "Static") {
    if ((style & SS_TYPEMASK) == SS_ICON)
      box->hasIcon = true;
    else if (!kavo::WindowTextA(child).empty())
      box->text = kavo::WindowTextA(child);
  }
  return TRUE;
}

// The visible box of process `pid` with the caption, waited for; a box
// still on its way out with another caption does not count.
inline bool WaitBox(DWORD pid, const std::string &caption, Box *box, DWORD timeout = 15000) {
  HWND found = nullptr;
  std::string seen;
  kavo::PumpUntil([&] {
    found = kavo::FindProcessWindow(pid, "#32770");
    if (found && IsWindowVisible(found))
      seen = kavo::WindowTextA(found);
    return found && IsWindowVisible(found) && seen == caption;
  }, timeout);
  if (!found || seen != caption) {
    ADD_FAILURE() << "no box \"" << caption << "\"; last seen: \"" << seen << "\"";
    return false;
  }
  *box = Box();
  box->window = found;
  box->caption = seen;
  EnumChildWindows(found, CollectChild, reinterpret_cast<LPARAM>(box));
  return true;
}

inline void Answer(const Box &box, int button) {
  HWND control = GetDlgItem(box.window, button);
  PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)control);
}

inline std::string Lower(std::string text) {
  for (char &c : text)
    c = (char)tolower((unsigned char)c);
  return text;
}

// The KAVO that the installation started, found by its window.
struct InstalledKavo {
  HWND window = nullptr;
  HANDLE process = nullptr;
  ~InstalledKavo() {
    if (process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
      TerminateProcess(process, 1);
    if (process)
      CloseHandle(process);
  }
};

// Each test gets a folder of its own holding the programs to install and a
// temp directory of its own, named to KAVOINST through TMP and TEMP; what
// an installation leaves in the Windows directory and registry is removed
// afterwards, so that the next test of the prefix starts clean. The prefix
// reports Windows 95 to KAVOINST.exe, unless a test of the NT family says
// otherwise; KAVO.exe sees the prefix's own version in either case.
class SetupFlowTest : public ::testing::Test {
protected:
  std::string distDir, tempDir, savedTmp, savedTemp;
  std::string windowsDir = WindowsDirectory();

  virtual bool Windows95Family() const { return true; }

  void ReportFamily() {
    if (Windows95Family())
      ASSERT_TRUE(kavo::WriteString(HKEY_CURRENT_USER, SetupAppDefaults, "Version", "win95"));
    else
      kavo::DeleteKeyTree(HKEY_CURRENT_USER, SetupAppDefaults);
  }

  static std::string Env(const char *name) {
    char value[1024] = "";
    GetEnvironmentVariableA(name, value, sizeof(value));
    return value;
  }

  void SetUp() override {
    ReportFamily();
    // Short names: the setup engine is a 16-bit program whose command line
    // holds about 127 characters, and the script's path comes last on it.
    static int testNumber = 0;
    std::string base = "C:\\ks" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(++testNumber);
    distDir = base + "\\dist";
    tempDir = base + "\\temp";
    CreateDirectoryA(base.c_str(), NULL);
    ASSERT_TRUE(CreateDirectoryA(distDir.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryA(tempDir.c_str(), NULL));
    ASSERT_TRUE(CopyFileA(kavo::KavoInstExe().c_str(), (distDir + "\\KAVOINST.exe").c_str(), FALSE))
        << kavo::KavoInstExe();
    savedTmp = Env("TMP");
    savedTemp = Env("TEMP");
    SetEnvironmentVariableA("TMP", tempDir.c_str());
    SetEnvironmentVariableA("TEMP", tempDir.c_str());
    EXPECT_FALSE(FileExists(windowsDir + "\\KAVO.exe")) << "left over from before";
    EXPECT_FALSE(kavo::KeyExists(HKEY_LOCAL_MACHINE, UninstallKey)) << "left over from before";
  }

  void TearDown() override {
    kavo::DeleteKeyTree(HKEY_CURRENT_USER, SetupAppDefaults);
    SetEnvironmentVariableA("TMP", savedTmp.c_str());
    SetEnvironmentVariableA("TEMP", savedTemp.c_str());
    RemoveInstallation();
    RemoveTree(distDir.substr(0, distDir.size() - 5));
  }

  // What an installation left, gone again without the engine.
  void RemoveInstallation() {
    DeleteFileA((windowsDir + "\\KAVO.exe").c_str());
    DeleteFileA((windowsDir + "\\inf\\KAVO.inf").c_str());
    kavo::DeleteKeyTree(HKEY_LOCAL_MACHINE, UninstallKey);
  }

  void AddKavo() {
    ASSERT_TRUE(CopyFileA(kavo::KavoExe().c_str(), (distDir + "\\KAVO.exe").c_str(), FALSE))
        << kavo::KavoExe();
  }

  bool StartSetup(kavo::Process *setup) { return setup->Start(distDir + "\\KAVOINST.exe"); }

  // Starts KAVOINST and answers its question with `answer`.
  void StartAndAnswer(kavo::Process *setup, int answer) {
    ASSERT_TRUE(StartSetup(setup));
    Box box;
    ASSERT_TRUE(WaitBox(setup->pi.dwProcessId, "Setup KAVO", &box));
    Answer(box, answer);
  }

  bool NothingInstalled() {
    return !FileExists(windowsDir + "\\KAVO.exe") &&
           !FileExists(windowsDir + "\\inf\\KAVO.inf") &&
           !kavo::KeyExists(HKEY_LOCAL_MACHINE, UninstallKey);
  }

  // What the engine leaves: the program and the script in the Windows
  // folders, and the Add/Remove Programs entry.
  void ExpectEngineResult(const std::string &program, const std::string &script) {
    EXPECT_TRUE(ReadFileBytes(windowsDir + "\\KAVO.exe") == program) << "installed program";
    EXPECT_TRUE(ReadFileBytes(windowsDir + "\\inf\\KAVO.inf") == script) << "installed script";
    std::string text;
    EXPECT_TRUE(kavo::ReadString(HKEY_LOCAL_MACHINE, UninstallKey, "DisplayName", &text));
    EXPECT_EQ(text, "KAVO - Resident Character Map");
    EXPECT_TRUE(kavo::ReadString(HKEY_LOCAL_MACHINE, UninstallKey, "UninstallString", &text));
    EXPECT_EQ(text, UninstallCommand);
  }

  // The KAVO that KAVOINST started last, with its process id.
  bool FindInstalledKavo(InstalledKavo *installed, DWORD *pid) {
    if (!kavo::PumpUntil([&] {
          installed->window = FindWindowA(kavo::kMainClass, NULL);
          return installed->window != nullptr;
        }, 10000))
      return false;
    GetWindowThreadProcessId(installed->window, pid);
    installed->process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION |
                                         PROCESS_TERMINATE, FALSE, *pid);
    return installed->process != nullptr;
  }
};

constexpr char UninstallCaption[] = "KAVO - Uninstall";
constexpr char UninstallQuestion[] = "Do you really want to uninstall KAVO?";
constexpr char NtEngineLine[] =
    "\\rundll32.exe\" setupapi.dll,InstallHinfSection DefaultInstall.NT 132 ";

inline std::string LocalAppData() {
  char path[MAX_PATH] = "";
  SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA, NULL, 0, path);
  return path;
}

inline std::string NtProgramDir() { return LocalAppData() + "\\Programs\\KAVO"; }

inline std::string SystemDirectory() {
  char dir[MAX_PATH];
  GetSystemDirectoryA(dir, MAX_PATH);
  return dir;
}

// Every process of the prefix whose program file is called KAVO.exe.
inline std::vector<DWORD> KavoProcesses() {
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
inline bool WaitAnyBox(const std::string &caption, Box *box, DWORD timeout = 15000) {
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

// A window of KAVO's class that ignores the stop request, as a copy that
// hangs would.
inline LRESULT CALLBACK IgnoringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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

// The same for the NT family, which installs into the user's local
// Programs\KAVO folder, the per-user entry and the Run value; those are
// removed afterwards, and a KAVO still running from that folder ended.
class NtSetupTest : public SetupFlowTest {
protected:
  std::string programDir = NtProgramDir();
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

  // Installs, checks everything the installation leaves, and finds the
  // KAVO it started.
  void InstallAndExpectKavoRunning(InstalledKavo *installed) {
    ASSERT_NO_FATAL_FAILURE(Install());
    ExpectInstalled();
    DWORD pid = 0;
    ExpectInstalledKavoRuns(installed, &pid);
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

  // The uninstaller's question, answered; *asker is the process that
  // asked, opened for its end.
  void AnswerQuestion(int answer, HANDLE *asker = nullptr) {
    Box box;
    ASSERT_TRUE(WaitAnyBox(UninstallCaption, &box));
    if (asker) {
      DWORD pid = 0;
      GetWindowThreadProcessId(box.window, &pid);
      *asker = OpenProcess(SYNCHRONIZE, FALSE, pid);
    }
    EXPECT_EQ(box.text, UninstallQuestion);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(box.defaultButton, IDNO);
    Answer(box, answer);
    EXPECT_TRUE(kavo::PumpUntil([&] { return !IsWindow(box.window); }, 5000));
  }
};

}  // namespace setuptest
