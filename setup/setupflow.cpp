// The run of the setup program, from the question to the start of the
// installed KAVO.
#include "setup/setup.h"

#include "common/substr.h"
#include "resources/resource.h"

SetupStateRecord SetupState;

const char KavoWindowClass[] = "clsPLON";
const char SetupNoticeText[] =
    "KAVO Version 1.8\rResident Character Map\r"
    "Copyright \xA9 1996 Norvan\r\r";

static const char ProgramFileName[] = "KAVO.exe";
static const char InstalledProgramName[] = "KAVO.EXE";
static const char ScriptFileName[] = "KAVO.inf";
static const char ConfirmAbout[] =
    "\rKAVO allows the use of characters not available on the keyboard - any "
    "time - in any application. Optional HTML-Translation for diacritics.";
static const char ConfirmQuestion[] =
    "\rUninstall: Control/Software.\r\rSetup Character Map now?\r";
static const char ConfirmCaption[] = "Setup KAVO";
static const char CopyFailedCaption[] = "Cannot copy file:";
static const char WriteFailedCaption[] = "Cannot write file:";
static const char EngineFailedCaption[] = "Cannot start the setup engine:";
static const char EngineCommand[] =
    "rundll.exe setupx.dll,InstallHinfSection DefaultInstall 132 ";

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
static_assert(sizeof(STARTUPINFOA) == StartupInfoSize, "32-bit STARTUPINFO");

bool AppendText(char *buffer, int bufferSize, const char *text) {
  int length = lstrlenA(buffer);
  if (length + lstrlenA(text) >= bufferSize)
    return false;
  lstrcpyA(buffer + length, text);
  return true;
}

bool EndWithBackslash(char *buffer, int bufferSize) {
  int length = lstrlenA(buffer);
  if (length > 0 && buffer[length - 1] == '\\')
    return true;
  return AppendText(buffer, bufferSize, "\\");
}

bool AppendFileName(char *buffer, int bufferSize, const char *name) {
  return EndWithBackslash(buffer, bufferSize) && AppendText(buffer, bufferSize, name);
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

void CloseRunningInstance() {
  HWND kavo = FindWindowA(KavoWindowClass, NULL);
  if (kavo)
    PostMessageA(kavo, WM_COMMAND, IDM_QUIT, 0);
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

// An engine that cannot be started (on the NT family there is no 16-bit
// engine at all) would leave the user believing KAVO was installed: the
// command line is shown as the other failures show their file. A command
// line that does not fit counts as an engine that cannot be started.
static bool RunSetupEngine() {
  bool fits = MakeWindowsPath(EngineCommand) &&
              AppendText(SetupState.WorkText, WorkTextSize, SetupState.InfPath);
  if (fits && RunAndWait(SetupState.WorkText, EngineShowCommand) != RunFailed)
    return true;
  MessageBoxA(NULL, SetupState.WorkText, EngineFailedCaption, FailureStyle);
  return false;
}

static void StartInstalledProgram() {
  if (MakeWindowsPath(InstalledProgramName))
    WinExec(SetupState.WorkText, SW_SHOWNORMAL);
}

int RunSetup() {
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
