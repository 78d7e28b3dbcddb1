// What KAVO and its setup program share about an installation: how a
// running KAVO is found and stopped, the per-user uninstall entry, and the
// setup engine of the Windows NT family.
#ifndef KAVO_INSTALL_H
#define KAVO_INSTALL_H

#include <windows.h>

enum {
  // A KAVO asked to quit saves its settings and ends within milliseconds;
  // the bound only keeps a hung copy from stopping setup or removal.
  RunningCopyWaitLimit = 5000
};

// The class of KAVO's main window: the mark of a running copy.
extern const char KavoWindowClass[];
// The uninstall entry, under HKEY_CURRENT_USER on the NT family and under
// HKEY_LOCAL_MACHINE on the Windows 95 family.
extern const char UninstallKeyPath[];
extern const char UninstallValueName[];
extern const char ScriptFileName[];

// Asks a running KAVO to quit (command 999, posted) and waits, at most
// `waitLimit` ms, for its process to end. True when no copy runs any more.
bool EndRunningKavo(DWORD waitLimit);

// The caption of the box that names an engine command line that could not
// be started, by setup and by removal alike.
extern const char EngineFailedCaption[];

// The NT family's setup engine running `section` of the script at
// `scriptPath`; false when the command line does not fit `size` bytes.
bool MakeNtEngineCommand(char *command, int size, const char *section,
                         const char *scriptPath);

#endif
