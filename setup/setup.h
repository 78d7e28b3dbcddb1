// The setup program of KAVO: it asks the user, stops a running KAVO,
// copies KAVO.exe and the installation script into the temp directory and
// hands the script to the Windows setup engine: the one of the Windows 95
// family, or the one of the NT family.
#ifndef KAVO_SETUP_H
#define KAVO_SETUP_H

#include <windows.h>

#include "common/pathtext.h"

enum {
  PathTextMax = 260,
  PathTextSize = PathTextMax + 1,
  WorkTextMax = 400,
  WorkTextSize = WorkTextMax + 1,
  RunFailed = -1
};

// The process-wide texts of the setup program.
struct SetupStateRecord {
  char SourcePath[PathTextSize];
  // False when the program's own directory and "\KAVO.exe" do not fit
  // into SourcePath: nothing is copied then, rather than a cut path.
  bool SourcePathValid;
  char InfPath[PathTextSize];
  char WorkText[WorkTextSize];
  // Decided once at start: the NT family (Windows 2000 and later) has no
  // Windows 95 setup engine, and installs KAVO for the current user alone
  // through its own engine.
  bool NtFamily;
};

extern SetupStateRecord SetupState;

extern const char SetupNoticeText[];

// Sets NtFamily from the system's version.
void ChooseSetupEngine();

// Copies `path` without its last component into `result` (PathTextSize
// bytes). A path longer than PathTextMax is refused: the result is empty
// and the answer false.
bool DirectoryPart(const char *path, char *result);

// Sets SourcePath and SourcePathValid from a command line as
// GetCommandLineA gives it.
void MakeSourcePath(const char *commandLine);

// Asks a running KAVO to quit and waits, bounded, until it has ended, so
// that the engine finds its program file free.
void CloseRunningInstance();

// Starts `commandLine` (the text may be changed by the system) and waits
// without a time limit; the process's exit code, or RunFailed.
int RunAndWait(char *commandLine, WORD showCommand);

// Writes KAVO.INF into the temp directory and sets InfPath; true when the
// file was created, written in full and closed without an error. On the
// NT family the sections of its engine follow the classic script.
bool WriteInstallScript();

// The whole run of the setup program; its exit code, always 0.
int RunSetup();

#endif
