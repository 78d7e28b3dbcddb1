// Holds the clipboard open for the output tests, as another application
// does while it reads or writes it.
//   output_clipboard_holder READY RELEASE
// Opens the clipboard, signals the event READY, waits (at most 30 s) for
// the event RELEASE, closes the clipboard. Exit code 0 when the clipboard
// was held, 1 when it could not be opened, 2 on bad arguments.
#include <windows.h>

#include <cstring>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmd, int) {
  std::string line(cmd);
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return 2;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, line.substr(0, blank).c_str());
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, line.substr(blank + 1).c_str());
  if (!ready || !release) return 2;
  if (!OpenClipboard(nullptr)) return 1;
  SetEvent(ready);
  WaitForSingleObject(release, 30000);
  CloseClipboard();
  return 0;
}
