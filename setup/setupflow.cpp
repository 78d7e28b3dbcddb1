// The run of the setup program, from the question to the start of the
// installed KAVO.
#include "setup/setup.h"

#include "common/install.h"
#include "common/regstr.h"
#include "common/substr.h"

SetupStateRecord SetupState;

const char SetupNoticeText[] =
    "KAVO Version 1.8\rResident Character Map\r"
    "Copyright \xA9 1996 Norvan\r\r";

static const char ProgramFileName[] = "KAVO.exe";
static const char InstalledProgramName[] = "KAVO.EXE";
static const char InstalledProgramValue[] = "DisplayIcon";
static const char Quote[] = "\"";
static const char ConfirmAbout[] =
    "\rKAVO allows the use of characters not available on the keyboard - any "
    "time - in any application. Optional HTML-Translation for diacritics.";
static const char ConfirmQuestion[] =
    "\rUninstall: Control/Software.\r\rSetup Character Map now?\r";
static const char ConfirmCaption[] = "Setup KAVO";
static const char CopyFailedCaption[] = "Cannot copy file:";
static const char WriteFailedCaption[] = "Cannot write file:";
static const char EngineCommand[] =
    "rundll.exe setupx.dll,InstallHinfSection DefaultInstall 132 ";
static const char NtInstallSection[] = "DefaultInstall.NT";

static_assert(sizeof(SetupNoticeText) + sizeof(ConfirmAbout) +
                  sizeof(ConfirmQuestion) - 2 <= WorkTextSize,
              "the confirmation text fits into WorkText");

enum {
  ConfirmStyle = MB_YESNOCANCEL | MB_ICONQUESTION,
  FailureStyle = MB_OK | MB_ICONERROR,
  StartupInfoSize = 68,
  EngineShowCommand = SW_SHOWNORMAL,
  EngineCreationFlags = CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
  SetupExitCode = 0
};
// GetVersion's high bit marks the Windows 95 family.
static const DWORD Windows95FamilyBit = 0x80000000;
static_assert(sizeof(STARTUPINFOA) == StartupInfoSize, "32-bit STARTUPINFO");

void ChooseSetupEngine() {
  SetupState.NtFamily = (GetVersion() & Windows95FamilyBit) == 0;
}

bool DirectoryPart(const char *path, char *result) {
  result[0] = '\0';
  if (lstrlenA(path) > PathTextMax)
    return false;
  lstrcpyA(result, path);
  int p = 0;
  if (FindSubstring(result, "\\") != SubstringNotFound) {
    p = lstrlenA(result);
    while (result[p] != '\\' && p > 0)
      p--;
  }
  if (p > 0)
    result[p] = '\0';
  return true;
}

void MakeSourcePath(const char *commandLine) {
  char *path = SetupState.SourcePath;
  SetupState.SourcePathValid = DirectoryPart(commandLine, path) &&
                               AppendFileName(path, PathTextSize, ProgramFileName);
  if (!SetupState.SourcePathValid)
    path[0] = '\0';
  if (path[0] == '"') {
    for (int i = 0; path[i]; i++)
      path[i] = path[i + 1];
  }
}

// A copy that does not end within the bound is left to the engine, which
// then keeps the old program file, as it did before setup waited at all.
void CloseRunningInstance() {
  EndRunningKavo(RunningCopyWaitLimit);
}

int RunAndWait(char *commandLine, WORD showCommand) {
  char currentDirectory[PathTextSize];
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  DWORD exitCode = 0;
  DWORD length = GetCurrentDirectoryA(PathTextSize, currentDirectory);
  const char *directory = (length > 0 && length < PathTextSize) ? currentDirectory : NULL;
  ZeroMemory(&startup, sizeof(startup));
  startup.cb = StartupInfoSize;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCommand;
  if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, EngineCreationFlags,
                      NULL, directory, &startup, &process))
    return RunFailed;
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return (int)exitCode;
}

static bool AskToInstall() {
  char *text = SetupState.WorkText;
  lstrcpyA(text, SetupNoticeText);
  lstrcatA(text, ConfirmAbout);
  lstrcatA(text, ConfirmQuestion);
  return MessageBoxA(NULL, text, ConfirmCaption, ConfirmStyle) == IDYES;
}

// The temp copy goes beside the script, where the engine looks for the
// source disk's files. A destination that would not fit the path buffers
// is refused like a failed copy rather than cut to another name.
static bool CopyToTempDirectory() {
  char *target = SetupState.WorkText;
  DWORD length = GetTempPathA(WorkTextSize, target);
  bool fits = length > 0 && length < WorkTextSize &&
              AppendFileName(target, WorkTextSize, ProgramFileName) &&
              lstrlenA(target) <= PathTextMax;
  if (length == 0 || length >= WorkTextSize)
    lstrcpyA(target, ProgramFileName);
  if (fits && SetupState.SourcePathValid &&
      CopyFileA(SetupState.SourcePath, target, FALSE))
    return true;
  MessageBoxA(NULL, target, CopyFailedCaption, FailureStyle);
  return false;
}

// The Windows directory followed by `name`; false when it does not fit.
static bool MakeWindowsPath(const char *name) {
  char *text = SetupState.WorkText;
  DWORD length = GetWindowsDirectoryA(text, WorkTextSize);
  if (length == 0 || length >= WorkTextSize)
    return false;
  return AppendFileName(text, WorkTextSize, name);
}

static bool MakeEngineCommand() {
  if (SetupState.NtFamily)
    return MakeNtEngineCommand(SetupState.WorkText, WorkTextSize, NtInstallSection,
                               SetupState.InfPath);
  return MakeWindowsPath(EngineCommand) &&
         AppendText(SetupState.WorkText, WorkTextSize, SetupState.InfPath);
}

// An engine that cannot be started (on the NT family there is no 16-bit
// engine, and a system may lack its own) would leave the user believing
// KAVO was installed: the command line is shown as the other failures show
// their file. A command line that does not fit counts as an engine that
// cannot be started.
static bool RunSetupEngine() {
  if (MakeEngineCommand() && RunAndWait(SetupState.WorkText, EngineShowCommand) != RunFailed)
    return true;
  MessageBoxA(NULL, SetupState.WorkText, EngineFailedCaption, FailureStyle);
  return false;
}

// On the NT family the engine has put the program into the user's own
// folder and named it in the uninstall entry; the path is quoted, since
// that folder's path may hold blanks.
static bool MakeInstalledProgramCommand() {
  if (!SetupState.NtFamily)
    return MakeWindowsPath(InstalledProgramName);
  char program[RegTextSize];
  ReadRegString(HKEY_CURRENT_USER, UninstallKeyPath, InstalledProgramValue, program,
                RegTextSize);
  lstrcpyA(SetupState.WorkText, Quote);
  return program[0] && AppendText(SetupState.WorkText, WorkTextSize, program) &&
         AppendText(SetupState.WorkText, WorkTextSize, Quote);
}

static void StartInstalledProgram() {
  if (MakeInstalledProgramCommand())
    WinExec(SetupState.WorkText, SW_SHOWNORMAL);
}

int RunSetup() {
  ChooseSetupEngine();
  MakeSourcePath(GetCommandLineA());
  if (!AskToInstall())
    return SetupExitCode;
  CloseRunningInstance();
  if (!CopyToTempDirectory())
    return SetupExitCode;
  if (!WriteInstallScript()) {
    MessageBoxA(NULL, ScriptFileName, WriteFailedCaption, FailureStyle);
    return SetupExitCode;
  }
  if (!RunSetupEngine())
    return SetupExitCode;
  StartInstalledProgram();
  return SetupExitCode;
}
