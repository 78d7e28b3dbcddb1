// The setup program of KAVO: it asks the user, stops a running KAVO,
// copies KAVO.exe and the installation script into the temp directory and
// hands the script to the Windows setup engine.
#ifndef KAVO_SETUP_H
#define KAVO_SETUP_H

#include <windows.h>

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
};

extern SetupStateRecord SetupState;

extern const char KavoWindowClass[];
extern const char SetupNoticeText[];

// Appends `text` to the text in `buffer` (bufferSize bytes) when the whole
// of it fits; otherwise leaves the buffer as it was and answers false.
bool AppendText(char *buffer, int bufferSize, const char *text);

// Appends "\" unless the text already ends in one; false when it does not fit.
bool EndWithBackslash(char *buffer, int bufferSize);

// Appends the file `name` to the directory in `buffer`, with one "\"
// between them; false when it does not fit.
bool AppendFileName(char *buffer, int bufferSize, const char *name);

// Copies `path` without its last component into `result` (PathTextSize
// bytes). A path longer than PathTextMax is refused: the result is empty
// and the answer false.
bool DirectoryPart(const char *path, char *result);

// Sets SourcePath and SourcePathValid from a command line as
// GetCommandLineA gives it.
void MakeSourcePath(const char *commandLine);

// Asks a running KAVO to quit; does not wait for it.
void CloseRunningInstance();

// Starts `commandLine` (the text may be changed by the system) and waits
// without a time limit; the process's exit code, or RunFailed.
int RunAndWait(char *commandLine, WORD showCommand);

// Writes KAVO.INF into the temp directory and sets InfPath; true when the
// file was created, written in full and closed without an error.
bool WriteInstallScript();

// The whole run of the setup program; its exit code, always 0.
int RunSetup();

#endif
