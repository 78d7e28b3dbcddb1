#include "common/install.h"

#include "common/pathtext.h"
#include "resources/resource.h"

const char KavoWindowClass[] = "clsPLON";
const char EngineFailedCaption[] = "Cannot start the setup engine:";
const char UninstallKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVO";
const char UninstallValueName[] = "UninstallString";
const char ScriptFileName[] = "KAVO.inf";

static const char Quote[] = "\"";
// The rest of the engine's line after the section is the script's path,
// blanks and all, so the path is not quoted.
static const char NtEngineProgram[] = "\\rundll32.exe\" setupapi.dll,InstallHinfSection ";
static const char NtEngineMode[] = " 132 ";

// The process is opened before the request goes out, so that it cannot
// end and have its id taken by another one in between.
bool EndRunningKavo(DWORD waitLimit) {
  HWND kavo = FindWindowA(KavoWindowClass, NULL);
  if (kavo == NULL)
    return true;
  DWORD processId = 0;
  GetWindowThreadProcessId(kavo, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  PostMessageA(kavo, WM_COMMAND, IDM_QUIT, 0);
  if (process == NULL)
    return false;
  bool ended = WaitForSingleObject(process, waitLimit) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

bool MakeNtEngineCommand(char *command, int size, const char *section,
                         const char *scriptPath) {
  lstrcpyA(command, Quote);
  UINT length = GetSystemDirectoryA(command + 1, size - 1);
  if (length == 0 || (int)length >= size - 1)
    return false;
  return AppendText(command, size, NtEngineProgram) && AppendText(command, size, section) &&
         AppendText(command, size, NtEngineMode) && AppendText(command, size, scriptPath);
}
