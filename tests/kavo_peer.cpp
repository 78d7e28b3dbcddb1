// A small window program that the rig tests drive from another process,
// and that tools/start.sh uses to bring KAVO's window up.
//   kavo_peer window            a 200x100 window of class "KavoRigPeer"
//                               painted in kPeerColour; commands below
//   kavo_peer restore CLASS MS  restore and foreground the window of CLASS
//   kavo_peer quit CLASS MS     post WM_COMMAND 999 to the window of CLASS
//   kavo_peer find CLASS MS Q   open find mode of the window of CLASS (F6's
//                               command) and type the query Q into it
// Exit codes: 0 done, 1 no such window in time, 2 bad arguments.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

const char kPeerClass[] = "KavoRigPeer";
const COLORREF kPeerColour = RGB(0x20, 0x80, 0xC0);
const WORD kQuit = 999;
const WORD kFind = 111;
const int kFindQuery = 804;
const WORD kPutClipboard = 1001;  // CF_TEXT "peer text"
const WORD kTypeKeys = 1002;      // keybd_event: 'A' down, 'A' up
const WORD kForeground = 1003;    // SetForegroundWindow(lParam)

void PutClipboardText(HWND w, const char* text) {
  // The test may have the clipboard open for a moment while it polls.
  int tries = 0;
  while (!OpenClipboard(w)) {
    if (++tries == 100) return;
    Sleep(20);
  }
  EmptyClipboard();
  SIZE_T n = strlen(text) + 1;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n);
  memcpy(GlobalLock(mem), text, n);
  GlobalUnlock(mem);
  if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
  CloseClipboard();
}

LRESULT CALLBACK PeerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(w, &rc);
      HBRUSH b = CreateSolidBrush(kPeerColour);
      FillRect(reinterpret_cast<HDC>(wp), &rc, b);
      DeleteObject(b);
      return 1;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kQuit: PostQuitMessage(0); return 0;
        case kPutClipboard: PutClipboardText(w, "peer text"); return 0;
        case kTypeKeys:
          keybd_event('A', 0x1E, 0, 0);
          keybd_event('A', 0x1E, KEYEVENTF_KEYUP, 0);
          return 0;
        case kForeground: SetForegroundWindow(reinterpret_cast<HWND>(lp)); return 0;
      }
      break;
    case WM_DESTROY: PostQuitMessage(3); return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

int RunWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PeerProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kPeerClass;
  RegisterClassA(&wc);
  RECT rc{0, 0, 200, 100};
  AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
  HWND w = CreateWindowExA(0, kPeerClass, "KAVO rig peer", WS_OVERLAPPEDWINDOW, 500, 50,
                           rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr,
                           wc.hInstance, nullptr);
  if (!w) return 4;
  ShowWindow(w, SW_SHOWNORMAL);
  UpdateWindow(w);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return int(m.wParam);
}

HWND WaitForClass(const char* cls, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = FindWindowA(cls, nullptr)) return w;
    if (GetTickCount() - start >= ms) return nullptr;
    Sleep(50);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "window") == 0) return RunWindow();
  if (argc < 4) return 2;
  HWND w = WaitForClass(argv[2], DWORD(atoi(argv[3])));
  if (!w) return 1;
  if (strcmp(argv[1], "restore") == 0) {
    SetForegroundWindow(w);
    ShowWindow(w, SW_RESTORE);
    return 0;
  }
  if (strcmp(argv[1], "find") == 0 && argc >= 5) {
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(kFind, 0), 0);
    HWND query = GetDlgItem(w, kFindQuery);
    return query && SendMessageA(query, WM_SETTEXT, 0, LPARAM(argv[4])) ? 0 : 1;
  }
  if (strcmp(argv[1], "quit") == 0)
    return PostMessageA(w, WM_COMMAND, MAKEWPARAM(kQuit, 0), 0) ? 0 : 1;
  return 2;
}
