// The setup program's operations called in this process: the directory of
// the command line, the installation script's bytes, the engine runner, the
// stop request to a running KAVO, and the resources of KAVOINST.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kavo_test.h"
#include "common/install.h"
#include "setup/setup.h"
#include "setup_common.h"

using namespace setuptest;

namespace {

const char StartupFolder[] = "C:\\windows\\Start Menu\\Programs\\StartUp";

// A private temp directory for the process, named by TMP and TEMP, and the
// Startup folder entry of the current user, restored afterwards.
class ScriptTest : public ::testing::Test {
protected:
  std::string tempDir;
  std::string savedStartup;
  // Decides in TearDown whether the saved value is written back or the value is deleted.
  bool hadStartup = false;
  std::string savedTmp, savedTemp;

  // The buffer starts out empty, so a variable that is not set reads as an empty string.
  static std::string Env(const char *name) {
    char value[1024] = "";
    GetEnvironmentVariableA(name, value, sizeof(value));
    return value;
  }

  void SetUp() override {
    // SetupState is shared by the whole process. A test that stopped early after setting NtFamily
    // would otherwise pass it on to the next one.
    SetupState.NtFamily = false;
    savedTmp = Env("TMP");
    savedTemp = Env("TEMP");
    char base[MAX_PATH];
    // Has to run before UseTemp, which changes what it returns. The path it gives ends in a
    // backslash, so the folder name is appended directly.
    GetTempPathA(MAX_PATH, base);
    // The process id keeps two test programs running at once out of each other's folder.
    tempDir = std::string(base) + "kavoinst-script-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(tempDir.c_str(), NULL);
    UseTemp(tempDir);
    HKEY key;
    char value[MAX_PATH + 1];
    DWORD size = sizeof(value);
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ShellFolders, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      hadStartup = RegQueryValueExA(key, "Startup", NULL, NULL, (BYTE *)value, &size) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
    if (hadStartup)
      savedStartup = value;
  }

  void TearDown() override {
    if (hadStartup)
      SetStartup(savedStartup.c_str(), savedStartup.size() + 1);
    else
      RemoveStartup();
    SetEnvironmentVariableA("TMP", savedTmp.c_str());
    SetEnvironmentVariableA("TEMP", savedTemp.c_str());
    // The script goes first, because RemoveDirectoryA removes only an empty directory.
    DeleteFileA((tempDir + "\\KAVO.INF").c_str());
    RemoveDirectoryA(tempDir.c_str());
  }

  // GetTempPathA looks at TMP before TEMP. Setting both keeps code that reads only one of them in
  // the same folder.
  static void UseTemp(const std::string &dir) {
    SetEnvironmentVariableA("TMP", dir.c_str());
    SetEnvironmentVariableA("TEMP", dir.c_str());
  }

  // The size is in bytes and includes the terminating zero, as REG_SZ data should; callers pass
  // length plus one. A failed assertion returns from this helper only, not from the test that
  // called it.
  static void SetStartup(const char *data, size_t size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, ShellFolders, &key), ERROR_SUCCESS);
    RegSetValueExA(key, "Startup", 0, REG_SZ, (const BYTE *)data, (DWORD)size);
    RegCloseKey(key);
  }
  static void SetStartup(const std::string &path) { SetStartup(path.c_str(), path.size() + 1); }

  // A missing key or value is already the wanted state, so neither case is reported.
  static void RemoveStartup() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ShellFolders, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, "Startup");
      RegCloseKey(key);
    }
  }

  std::string InfFile() const { return tempDir + "\\KAVO.INF"; }
};

TEST_F(ScriptTest, WritesTheScriptByteForByteWithTheStartupFolder) {
  SetStartup(StartupFolder);
  ASSERT_TRUE(WriteInstallScript());
  EXPECT_EQ(std::string(SetupState.InfPath), InfFile());
  std::string bytes = ReadFileBytes(InfFile());
  EXPECT_EQ(ScriptLines(bytes).size(), 55u);
  EXPECT_EQ(WithoutMakerComments(bytes), ExpectedScript(StartupFolder));
  ASSERT_GE(bytes.size(), 5u);
  // The last five bytes are the closing quote of the last entry, its line end and one empty line.
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\"\r\n\r\n");
}

// The NT family's engine gets the same 55 lines, and its own sections
// after them; nothing else changes with the family.
TEST_F(ScriptTest, NtFamilyGetsItsSectionsAfterTheClassicScript) {
  SetStartup(StartupFolder);
  ASSERT_TRUE(WriteInstallScript());
  // Kept in memory before the second call, since both runs write to the same path.
  std::string classic = ReadFileBytes(InfFile());
  SetupState.NtFamily = true;
  ASSERT_TRUE(WriteInstallScript());
  std::string nt = ReadFileBytes(InfFile());
  SetupState.NtFamily = false;
  // The classic script must be an exact prefix, so the comparison below sees only what the NT
  // family adds. Together that makes 55 + 28 = 83 lines.
  ASSERT_EQ(nt.substr(0, classic.size()), classic);
  EXPECT_EQ(nt.substr(classic.size()), ExpectedNtSections());
  EXPECT_EQ(ScriptLines(nt).size(), 55u + 28u);
}

// Only line 34 depends on the registry; a value that could end the INF
// string or add lines of its own is written as a missing one.
TEST_F(ScriptTest, StartupLineForMissingAndUnsafeValues) {
  struct Case {
    const char *name;
    std::string value;  // empty name of case "missing": the value is deleted
    std::string written;
  };
  // The first two rows have the same empty value and differ only by name. In the third, the quote
  // would close the INF string and the next line would open a section, so an empty string is
  // written. The last two must come through byte for byte: \xE9 stays a single byte and the
  // percent sign is not doubled.
  const Case cases[] = {
      {"missing", "", ""},
      {"empty", "", ""},
      {"double quote", "C:\\Start\"\r\n[DefaultInstall]", ""},
      {"quote alone", "C:\\a\"b", ""},
      {"carriage return", "C:\\a\rb", ""},
      {"line feed", "C:\\a\nAddReg=Evil", ""},
      {"blanks and non-ASCII kept", "C:\\Dokumente und Einstellungen\\Autostart \xE9", "C:\\Dokumente und Einstellungen\\Autostart \xE9"},
      {"percent kept", "C:\\100%\\StartUp", "C:\\100%\\StartUp"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The name, not the value, selects deletion, because an empty value must also be tested as one
    // that exists.
    if (std::string(c.name) == "missing")
      RemoveStartup();
    else
      SetStartup(c.value);
    ASSERT_TRUE(WriteInstallScript());
    std::string bytes = ReadFileBytes(InfFile());
    EXPECT_EQ(ScriptLines(bytes).size(), 55u);
    EXPECT_EQ(WithoutMakerComments(bytes), ExpectedScript(c.written));
  }
}

TEST_F(ScriptTest, TwoRunsGiveTheSameFileAndALongerOldFileIsEmptied) {
  SetStartup(StartupFolder);
  {
    std::ofstream old(InfFile(), std::ios::binary);
    // Old content longer than the script: if the file were overwritten without being cut, a tail
    // of x would remain after the new text.
    old << std::string(8000, 'x');
  }
  ASSERT_TRUE(WriteInstallScript());
  std::string first = ReadFileBytes(InfFile());
  ASSERT_TRUE(WriteInstallScript());
  EXPECT_EQ(ReadFileBytes(InfFile()), first);
  // Searches for 21 x in a row, a run that can only come from the old content.
  EXPECT_EQ(first.find('x' + std::string(20, 'x')), std::string::npos);
  EXPECT_EQ(WithoutMakerComments(first), ExpectedScript(StartupFolder));
}

// Both spellings name the same existing folder, so the script path must come out identical, with
// neither a missing nor a doubled backslash.
TEST_F(ScriptTest, TempPathWithOrWithoutBackslashGivesOneBackslash) {
  for (const std::string &tmp : {tempDir, tempDir + "\\"}) {
    SCOPED_TRACE(tmp);
    UseTemp(tmp);
    ASSERT_TRUE(WriteInstallScript());
    EXPECT_EQ(std::string(SetupState.InfPath), InfFile());
  }
}

TEST_F(ScriptTest, UnwritableScriptIsReported) {
  // A directory in the place of the file cannot be opened for writing.
  ASSERT_TRUE(CreateDirectoryA(InfFile().c_str(), NULL));
  EXPECT_FALSE(WriteInstallScript());
  // Removed here because DeleteFileA in TearDown cannot delete a directory, and the temp directory
  // would then not be empty and would stay behind.
  RemoveDirectoryA(InfFile().c_str());
}

TEST_F(ScriptTest, TempPathTooLongForTheScriptPathIsRefused) {
  // Adds 1 + 200 + 1 + 60 = 262 characters to the temp path, which alone is more than MAX_PATH.
  // The folder is never created; the length is what counts.
  std::string longDir = tempDir + "\\" + std::string(200, 'd') + "\\" + std::string(60, 'e');
  UseTemp(longDir);
  EXPECT_FALSE(WriteInstallScript());
  // Even after the refusal, the text left in InfPath must be within its limit.
  EXPECT_LE(lstrlenA(SetupState.InfPath), PathTextMax);
}

// The second field is the expected result. The SourcePath test uses the same type and puts the
// whole path of KAVO.exe there, not a directory.
struct DirectoryCase {
  const char *path;
  const char *directory;
};

TEST(DirectoryPart, CutsAtTheLastBackslash) {
  // A backslash in first place does not count as a cut, so "\KAVOINST.exe" stays whole, as does a
  // name without any backslash. Quotes get no special treatment: the opening one is kept, and in
  // the last row the cut falls at the backslash after the closing one.
  const DirectoryCase cases[] = {
      {"KAVOINST.exe", "KAVOINST.exe"},
      {"\\KAVOINST.exe", "\\KAVOINST.exe"},
      {"", ""},
      {"C:\\KAVOINST.exe", "C:"},
      {"C:\\Setup\\KAVO\\KAVOINST.exe", "C:\\Setup\\KAVO"},
      {"\"C:\\Program Files\\KAVO\\KAVOINST.exe\"", "\"C:\\Program Files\\KAVO"},
      {"\"C:\\Program Files\\KAVO\\KAVOINST.exe\" ", "\"C:\\Program Files\\KAVO"},
      {"C:\\Setup\\", "C:\\Setup"},
      {"\"C:\\Setup\\KAVOINST.exe\" \\x", "\"C:\\Setup\\KAVOINST.exe\" "},
  };
  for (const DirectoryCase &c : cases) {
    // Filled beforehand, so the row with the empty path shows that the result is really written
    // and not just left alone.
    char result[PathTextSize] = "junk";
    EXPECT_TRUE(DirectoryPart(c.path, result)) << c.path;
    EXPECT_STREQ(result, c.directory) << c.path;
  }
}

TEST(DirectoryPart, RefusesAPathLongerThanItsBuffer) {
  // 3 is the length of "C:\" and 13 that of "\KAVOINST.exe", so the whole path is exactly
  // PathTextMax characters long, the longest that is accepted.
  std::string fits = "C:\\" + std::string(PathTextMax - 3 - 13, 'd') + "\\KAVOINST.exe";
  ASSERT_EQ(fits.size(), (size_t)PathTextMax);
  char result[PathTextSize];
  EXPECT_TRUE(DirectoryPart(fits.c_str(), result));
  EXPECT_EQ(std::string(result), fits.substr(0, fits.size() - 13));
  std::string tooLong = "C:\\" + std::string(PathTextMax, 'd') + "\\KAVOINST.exe";
  EXPECT_FALSE(DirectoryPart(tooLong.c_str(), result));
  // The buffer still held the directory from the successful call above, so this shows that a
  // refusal empties it.
  EXPECT_STREQ(result, "");
}

TEST(SourcePath, FromTheCommandLine) {
  // DirectoryPart's result loses its opening quote before the program name is added: "C:\Program
  // Files\KAVO\KAVOINST.exe" in quotes becomes C:\Program Files\KAVO and then C:\Program
  // Files\KAVO\KAVO.exe. A bare program name has no directory to cut off and is itself used as
  // one.
  const DirectoryCase cases[] = {
      {"KAVOINST.exe", "KAVOINST.exe\\KAVO.exe"},
      {"\\KAVOINST.exe", "\\KAVOINST.exe\\KAVO.exe"},
      {"C:\\KAVOINST.exe", "C:\\KAVO.exe"},
      {"C:\\Setup\\KAVOINST.exe", "C:\\Setup\\KAVO.exe"},
      {"\"C:\\Program Files\\KAVO\\KAVOINST.exe\"", "C:\\Program Files\\KAVO\\KAVO.exe"},
      {"\"C:\\Program Files\\KAVO\\KAVOINST.exe\" ", "C:\\Program Files\\KAVO\\KAVO.exe"},
  };
  for (const DirectoryCase &c : cases) {
    MakeSourcePath(c.path);
    EXPECT_TRUE(SetupState.SourcePathValid) << c.path;
    EXPECT_STREQ(SetupState.SourcePath, c.directory) << c.path;
  }
}

TEST(SourcePath, TooLongIsRefusedNotCut) {
  // The command line fits, but its directory of 252 characters leaves no
  // room for "\KAVO.exe".
  std::string dir = "C:\\" + std::string(PathTextMax - 9 - 3 + 1, 'd');
  MakeSourcePath((dir + "\\K.exe").c_str());
  EXPECT_FALSE(SetupState.SourcePathValid);
  EXPECT_STREQ(SetupState.SourcePath, "");
  // One character less is the longest directory that fits: PathTextMax - 9 characters plus the 9
  // of "\KAVO.exe" give exactly PathTextMax.
  std::string shorter = dir.substr(0, dir.size() - 1);
  MakeSourcePath((shorter + "\\K.exe").c_str());
  EXPECT_TRUE(SetupState.SourcePathValid);
  EXPECT_EQ(std::string(SetupState.SourcePath), shorter + "\\KAVO.exe");
}

TEST(RunAndWait, GivesTheExitCodeOrMinusOne) {
  char exitSeven[] = "cmd.exe /c exit 7";
  EXPECT_EQ(RunAndWait(exitSeven, SW_HIDE), 7);
  char missing[] = "C:\\no-such-dir\\no-such-program.exe";
  EXPECT_EQ(RunAndWait(missing, SW_HIDE), RunFailed);
}

TEST(RunAndWait, WaitsForTheProcessToEnd) {
  // Two echo requests are about a second apart, and the single & runs exit 3 whatever ping
  // returns. Getting 3 therefore means that the whole command was waited for.
  char sleeper[] = "cmd.exe /c ping -n 2 127.0.0.1 >NUL & exit 3";
  DWORD start = GetTickCount();
  EXPECT_EQ(RunAndWait(sleeper, SW_HIDE), 3);
  // Half of the expected second, to allow for coarse timing. The unsigned difference stays right
  // even if the tick counter wraps in between.
  EXPECT_GE(GetTickCount() - start, 500u);
}

// The stop request is posted to the running KAVO, which saves its settings
// on the way out, and the call returns once that process has ended.
TEST(CloseRunningInstance, PostsCommand999AndWaitsForTheEnd) {
  CloseRunningInstance();  // no KAVO window: nothing to do
  // Without old settings, the key checked at the end can only come from the KAVO that is stopped
  // here.
  kavo::DeleteSettings();
  kavo::Process running;
  ASSERT_TRUE(running.StartKavo());
  ASSERT_NE(running.WaitWindow(), (HWND)NULL);
  CloseRunningInstance();
  // A wait of 0 only looks at the present state. It has to come before WaitExit, which would hide
  // a return that was too early.
  EXPECT_EQ(WaitForSingleObject(running.pi.hProcess, 0), WAIT_OBJECT_0) << "returned before the end";
  DWORD code = 1;
  ASSERT_TRUE(running.WaitExit(1000, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(kavo::KeyExists(HKEY_CURRENT_USER, kavo::kSettingsKey)) << "settings not saved";
  kavo::DeleteSettings();
}

// A window of KAVO's class that never ends: the wait gives up at its bound.
LRESULT CALLBACK IgnoringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(CloseRunningInstance, GivesUpOnACopyThatDoesNotEnd) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = IgnoringProc;
  windowClass.hInstance = GetModuleHandleA(NULL);
  // The class name under which a running KAVO is looked for; the window made here stands in for
  // one that hangs.
  windowClass.lpszClassName = "clsPLON";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND kavo = CreateWindowA("clsPLON", "KAVO", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                            NULL, NULL, windowClass.hInstance, NULL);
  ASSERT_NE(kavo, (HWND)NULL);
  EXPECT_FALSE(EndRunningKavo(200));
  MSG message;
  // The request is still in this thread's queue, since nothing here dispatches messages during the
  // wait. The filter takes WM_COMMAND for this window alone and passes over whatever else is
  // queued.
  ASSERT_TRUE(PeekMessageA(&message, kavo, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "posted";
  EXPECT_EQ(message.wParam, 999u);
  EXPECT_EQ(message.lParam, 0);
  // The window goes first, because a class cannot be unregistered while a window of it exists. If
  // it stayed, later searches for a running KAVO could find it.
  DestroyWindow(kavo);
  UnregisterClassA("clsPLON", windowClass.hInstance);
}

// The block name is the language and code page in hex: 0409, and 04E4 for 1252, the same pair the
// Translation entry is checked for below. A missing string comes back as a visible marker, so the
// comparison fails with a readable text and no null pointer is used.
std::wstring VersionString(const std::vector<BYTE> &info, const wchar_t *name) {
  std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
  wchar_t *value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), key.c_str(), (void **)&value, &length) || !value)
    return L"(missing)";
  return value;
}

TEST(SetupResources, VersionBlockAndIcon) {
  std::string exe = kavo::KavoInstExe();
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &handle);
  ASSERT_GT(size, 0u) << exe;
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", (void **)&fixed, &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010008u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010008u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(VersionString(info, L"FileDescription"), L"Setup - Character Map \u00B7 32-Bit");
  EXPECT_EQ(VersionString(info, L"OriginalFilename"), L"KAVOINST.EXE");
  EXPECT_EQ(VersionString(info, L"InternalName"), L"KAVOINST");
  EXPECT_EQ(VersionString(info, L"ProductName"), L"KAVO");
  EXPECT_EQ(VersionString(info, L"CompanyName"), L"Norvan");
  EXPECT_EQ(VersionString(info, L"FileVersion"), L"1.8.0.0");
  EXPECT_EQ(VersionString(info, L"ProductVersion"), L"1.8.0.0");
  EXPECT_NE(VersionString(info, L"LegalCopyright"), L"(missing)");
  WORD *translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", (void **)&translation, &length));
  // Four bytes are a single pair of language and code page; a second language would make it eight.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x409);
  EXPECT_EQ(translation[1], 1252);

  // Loaded as data, the program's code is not run, which is enough to read its resources.
  HMODULE module = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, (HMODULE)NULL);
  EXPECT_NE(FindResourceA(module, "I", (LPCSTR)RT_GROUP_ICON), (HRSRC)NULL);
  FreeLibrary(module);
}

// Both programs run as the user who starts them on Windows Vista to 11:
// no elevation prompt (a name with "INST" in it would otherwise be taken
// for an installer) and no virtualisation of files and registry.
TEST(SetupResources, BothProgramsCarryTheManifest) {
  const char *const supported[] = {
      "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
  };
  for (const std::string &exe : {kavo::KavoExe(), kavo::KavoInstExe()}) {
    SCOPED_TRACE(exe);
    HMODULE module = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, (HMODULE)NULL);
    // For a program, Windows reads the manifest with the id 1; under another id it would not take
    // effect at process start.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), (LPCSTR)RT_MANIFEST);
    ASSERT_NE(found, (HRSRC)NULL);
    const char *data = (const char *)LockResource(LoadResource(module, found));
    // Resource data has no terminating zero, so the length comes from SizeofResource. The copy
    // must be made before FreeLibrary, after which data points to unmapped memory.
    std::string manifest(data, SizeofResource(module, found));
    FreeLibrary(module);
    // Compared as plain text, not as XML, so a change of spacing or attribute order in the
    // manifest fails here too.
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
              std::string::npos);
    for (const char *id : supported)
      EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos)
          << id;
  }
}

}  // namespace
