// The installation script KAVO.INF in the Windows 95 INF format: what the
// setup engine copies, registers and links on install, and undoes again
// through the section DefaultUninstall. For the NT family's engine, sections
// of its own follow: they install for the current user alone, without
// administrator rights, and the Windows 95 engine never reads them.
#include "setup/setup.h"

#include "common/regstr.h"

static const char InfFileName[] = "KAVO.INF";
static const char LineEnd[] = "\r\n";
static const char ShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
static const char StartupValueName[] = "Startup";
static const char StartupLineStart[] = "StartUp_DESC=\"";
static const char StartupLineEnd[] = "\"";

// Everything before the Startup folder line.
static const char *const ScriptHead[] = {
    "; KAVO.INF - written afresh by KAVOINST at every setup",
    "; Product: KAVO - Character Map",
    "; Version: 1.8",
    "; Run by the Windows setup engine: installs and removes KAVO",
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
    "HKLM,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,"
    "DisplayName,,\"%KAVO_DESC%\"",
    "HKLM,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,"
    "\"UninstallString\",,\"RunDll32.exe setupx.dll,InstallHinfSection "
    "DefaultUninstall 4 KAVO.inf\"",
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
};

// Everything after the Startup folder line.
static const char *const ScriptTail[] = {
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
    "setup.ini, group1,, \"\"\"%KAVO_DESC%\"\", \"\"%25%\\KAVO.Exe\"\",,,,,"
    "%KAVO_ShortDesc%\"",
    "",
    "[KV.Del.Inis]",
    "setup.ini, progman.groups,, \"group1=%StartUp_DESC%\"",
    "setup.ini, group1,, \"\"\"%KAVO_DESC%\"\"\"",
    "",
};

// The NT family's install and removal: the program and the script in the
// user's local Programs\KAVO folder (directory id 16412, local application
// data), the uninstall entry and the start with Windows under the current
// user. KAVO.exe itself is the registered uninstaller: it ends a running
// copy before the engine deletes the program file. A second
// [DestinationDirs] is merged into the first by the engine.
static const char *const ScriptNtSections[] = {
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
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,DisplayName,,\"%KAVO_DESC%\"",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,UninstallString,,"
    "\"\"\"%16412%\\Programs\\KAVO\\KAVO.exe\"\" /uninstall\"",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,DisplayIcon,,"
    "\"%16412%\\Programs\\KAVO\\KAVO.exe\"",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,DisplayVersion,,\"1.8\"",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,Publisher,,\"Norvan\"",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,NoModify,0x10001,1",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO,NoRepair,0x10001,1",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Run,KAVO,,"
    "\"\"\"%16412%\\Programs\\KAVO\\KAVO.exe\"\"\"",
    "",
    "[KV.Del.Reg.NT]",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO",
    "HKCU,Software\\Microsoft\\Windows\\CurrentVersion\\Run,KAVO",
    "",
    "[DestinationDirs]",
    "KV.copy.nt = 16412,Programs\\KAVO",
};

enum {
  NtLineCount = sizeof(ScriptNtSections) / sizeof(ScriptNtSections[0]),
  HeadLineCount = sizeof(ScriptHead) / sizeof(ScriptHead[0]),
  TailLineCount = sizeof(ScriptTail) / sizeof(ScriptTail[0])
};
static_assert(HeadLineCount == 33 && TailLineCount == 21,
              "the script has 55 lines, the Startup folder line is line 34");

// The output file and whether any write to it has failed so far; the
// writer goes on to the close in any case and looks at the flag once.
struct ScriptOutput {
  HANDLE File;
  bool Failed;
};

static void WriteText(ScriptOutput *output, const char *text) {
  DWORD length = (DWORD)lstrlenA(text);
  DWORD written = 0;
  if (length == 0)
    return;
  if (!WriteFile(output->File, text, length, &written, NULL) || written != length)
    output->Failed = true;
}

static void WriteLines(ScriptOutput *output, const char *const *lines, int count) {
  for (int i = 0; i < count; i++) {
    WriteText(output, lines[i]);
    WriteText(output, LineEnd);
  }
}

// A folder path never holds a double quote, CR or LF; a value that does
// would end the INF string early or add lines of its own to what the
// engine executes, so it counts as no Startup folder at all.
static bool IsSafeStartupPath(const char *path) {
  for (const char *p = path; *p; p++) {
    if (*p == '"' || *p == '\r' || *p == '\n')
      return false;
  }
  return true;
}

static void ReadStartupFolder(char *path) {
  ReadRegString(HKEY_CURRENT_USER, ShellFoldersKey, StartupValueName, path,
                RegTextSize);
  if (!IsSafeStartupPath(path))
    path[0] = '\0';
}

// The temp directory and "KAVO.INF"; false when that does not fit.
static bool MakeInfPath() {
  char *path = SetupState.InfPath;
  DWORD length = GetTempPathA(PathTextSize, path);
  if (length == 0 || length >= PathTextSize) {
    path[0] = '\0';
    return false;
  }
  return AppendFileName(path, PathTextSize, InfFileName);
}

bool WriteInstallScript() {
  char startupFolder[RegTextSize];
  ScriptOutput output;
  if (!MakeInfPath())
    return false;
  output.File = CreateFileA(SetupState.InfPath, GENERIC_WRITE, 0, NULL,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (output.File == INVALID_HANDLE_VALUE)
    return false;
  output.Failed = false;
  WriteLines(&output, ScriptHead, HeadLineCount);
  ReadStartupFolder(startupFolder);
  WriteText(&output, StartupLineStart);
  WriteText(&output, startupFolder);
  WriteText(&output, StartupLineEnd);
  WriteText(&output, LineEnd);
  WriteLines(&output, ScriptTail, TailLineCount);
  if (SetupState.NtFamily)
    WriteLines(&output, ScriptNtSections, NtLineCount);
  if (!CloseHandle(output.File))
    output.Failed = true;
  return !output.Failed;
}
