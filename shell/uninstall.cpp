// Removing KAVO: the menu command, and KAVO.exe started as the uninstaller
// that the per-user installation of the NT family registers.
#include "shell/shell.h"

#include "common/install.h"
#include "common/pathtext.h"
#include "common/regstr.h"
#include "core/appstate.h"
#include "core/screen.h"

static const char UninstallText[] = "Do you really want to uninstall KAVO?";
static const char UninstallCaption[] = "KAVO - Uninstall";
static const char StillRunningText[] = "KAVO could not be closed.\rNothing has been removed.";
// What the Windows 95 family's installation registers, and what is run
// where nothing is registered at all.
static const char ClassicUninstallCommand[] =
    "RunDll32.exe setupx.dll,InstallHinfSection DefaultUninstall 4 KAVO.inf";
static const char UninstallSwitch[] = "/uninstall";
static const char NtUninstallSection[] = "DefaultUninstall.NT";

enum {
  CommandLineSize = 401,
  UninstallQuestionStyle = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
  UninstallFailureStyle = MB_OK | MB_ICONERROR
};

// Set by the confirmed menu command: the setup engine is started only
// after the settings are saved, as the last act of the process, so that it
// can delete the program file once nothing runs from it.
static bool UninstallPending;

static bool AskToUninstall(HWND owner) {
  return ShowMessageBox(owner, UninstallText, UninstallCaption, UninstallQuestionStyle) == IDYES;
}

// Started without waiting: WinExec would wait until the started program is
// idle, which for the engine, a program without a window, means until it
// has finished.
static bool StartCommand(char *commandLine) {
  STARTUPINFOA startup = {};
  PROCESS_INFORMATION process;
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// The per-user entry names KAVO.exe itself as the uninstaller: it asks,
// and ends this copy through command 999 before the engine runs, so the
// menu hands over to it at once and keeps running should the answer be no.
// Otherwise the question is asked here, and the engine is started once the
// settings are saved, by StartChosenUninstall.
void UninstallFromMenu(HWND window) {
  char line[CommandLineSize];
  ReadRegString(HKEY_CURRENT_USER, UninstallKeyPath, UninstallValueName, line, CommandLineSize);
  if (line[0]) {
    StartCommand(line);
    return;
  }
  if (!AskToUninstall(window))
    return;
  UninstallPending = true;
  PostQuitMessage(0);
}

// The last act of the process, so that the engine finds the program file
// no longer in use and can delete it.
void StartChosenUninstall() {
  char line[CommandLineSize];
  if (!UninstallPending)
    return;
  ReadRegString(HKEY_LOCAL_MACHINE, UninstallKeyPath, UninstallValueName, line, CommandLineSize);
  if (!line[0])
    lstrcpyA(line, ClassicUninstallCommand);
  StartCommand(line);
}

// The program's own name, quoted or not, and then the switch alone.
bool IsUninstallRequest(const char *commandLine) {
  const char *p = commandLine;
  char end = ' ';
  if (*p == '"') {
    end = '"';
    p++;
  }
  while (*p && *p != end)
    p++;
  if (*p == '"')
    p++;
  while (*p == ' ')
    p++;
  return lstrcmpiA(p, UninstallSwitch) == 0;
}

// The script lies beside the installed program.
static bool MakeUninstallCommand(char *command, int size) {
  char script[MAX_PATH];
  DWORD length = GetModuleFileNameA(NULL, script, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return false;
  while (length > 0 && script[length - 1] != '\\')
    length--;
  script[length] = '\0';
  return AppendText(script, MAX_PATH, ScriptFileName) &&
         MakeNtEngineCommand(command, size, NtUninstallSection, script);
}

// Asked first, so that a "no" leaves a running copy as it is. The engine
// is started only once no copy runs, and this process ends right after, so
// that the engine deletes a program file that nothing runs from; the
// uninstall entry is never removed while the program stays behind.
void RunUninstaller() {
  if (!AskToUninstall(NULL))
    return;
  if (!EndRunningKavo(RunningCopyWaitLimit)) {
    MessageBoxA(NULL, StillRunningText, UninstallCaption, UninstallFailureStyle);
    return;
  }
  char command[CommandLineSize] = "";
  if (!MakeUninstallCommand(command, CommandLineSize) || !StartCommand(command))
    MessageBoxA(NULL, command, EngineFailedCaption, UninstallFailureStyle);
}
