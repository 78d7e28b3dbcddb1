// Entry point of KAVOINST: there is no run-time library to call a main
// function, so the process starts here and ends here.
#include "setup/setup.h"

extern "C" void SetupEntry() {
  ExitProcess((UINT)RunSetup());
}
