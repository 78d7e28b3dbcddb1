// Entry point of KAVO.exe: the program brings no run-time library, so the
// process starts here directly.
#include "shell/shell.h"

extern "C" void KavoEntry() {
  ExitProcess(RunCharacterMap(GetModuleHandleA(NULL)));
}
