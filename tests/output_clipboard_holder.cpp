// Holds the clipboard open for the output tests, as another application
// does while it reads or writes it; or owns it with a format it never
// renders, as a program does whose delayed data fails.
//   output_clipboard_holder READY RELEASE [unrendered]
// Opens the clipboard, signals the event READY, waits (at most 30 s) for
// the event RELEASE, closes the clipboard. With "unrendered" it instead
// puts the Unicode text "held" and the registered format "KAVO test
// unrendered" (delayed, never rendered) on the clipboard, closes it, and
// answers messages until RELEASE. Exit code 0 when the clipboard was held,
// 1 when it could not be opened, 2 on bad arguments.
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Asked for the delayed format, it renders nothing: the reader gets no data.
LRESULT CALLBACK OwnerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_RENDERFORMAT || msg == WM_RENDERALLFORMATS) return 0;
  return DefWindowProcA(w, msg, wp, lp);
}

int OwnUnrendered(HANDLE ready, HANDLE release) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KavoTestUnrendered";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               wc.hInstance, nullptr);
  if (!owner || !OpenClipboard(owner)) return 1;
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, sizeof(L"held"));
  memcpy(GlobalLock(text), L"held", sizeof(L"held"));
  GlobalUnlock(text);
  SetClipboardData(CF_UNICODETEXT, text);
  SetClipboardData(RegisterClipboardFormatA("KAVO test unrendered"), nullptr);
  CloseClipboard();
  SetEvent(ready);
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 30000 &&
         MsgWaitForMultipleObjects(1, &release, FALSE, 30000, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  DestroyWindow(owner);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmd, int) {
  std::string line(cmd);
  size_t blank = line.find(' ');
  if (blank == std::string::npos) return 2;
  size_t second = line.find(' ', blank + 1);
  std::string releaseName = line.substr(blank + 1, second == std::string::npos ? std::string::npos
                                                                               : second - blank - 1);
  bool unrendered = second != std::string::npos && line.substr(second + 1) == "unrendered";
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, line.substr(0, blank).c_str());
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, releaseName.c_str());
  if (!ready || !release) return 2;
  if (unrendered) return OwnUnrendered(ready, release);
  if (!OpenClipboard(nullptr)) return 1;
  SetEvent(ready);
  WaitForSingleObject(release, 30000);
  CloseClipboard();
  return 0;
}
