// What the tests of KAVOINST.exe share: a folder of its own for each test
// with the programs to install and its own temp directory, the boxes the
// setup program shows, and what an installation leaves behind.
#pragma once

#include <windows.h>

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
// afterwards, so that the next test of the prefix starts clean.
class SetupFlowTest : public ::testing::Test {
protected:
  std::string distDir, tempDir, savedTmp, savedTemp;
  std::string windowsDir = WindowsDirectory();

  static std::string Env(const char *name) {
    char value[1024] = "";
    GetEnvironmentVariableA(name, value, sizeof(value));
    return value;
  }

  void SetUp() override {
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

}  // namespace setuptest
