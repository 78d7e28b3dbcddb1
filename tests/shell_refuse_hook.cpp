// A CBT hook that another program sets on KAVO's thread: it vetoes the
// creation of the main window (class "clsPLON") and lets every other
// window through.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wp,
                                                                   LPARAM lp) {
  if (code == HCBT_CREATEWND) {
    const char* cls = reinterpret_cast<CBT_CREATEWNDA*>(lp)->lpcs->lpszClass;
    if (HIWORD(reinterpret_cast<ULONG_PTR>(cls)) && lstrcmpiA(cls, "clsPLON") == 0) return 1;
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}
