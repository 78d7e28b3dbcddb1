// Loaded into KAVO's process by a message hook of the benchmark: counts
// what only the process itself can see, and hands the counts over through
// a named shared block. GetGuiResources answers 0 under Wine, so the
// objects are found by trying handle values: Wine takes a handle without
// its upper uniqueness bits, and answers only for objects of the process
// that asks.
//   - GDI objects: every handle value up to 0xFFFF whose GetObjectType
//     answers.
//   - USER objects: the windows of the process (EnumWindows and their
//     children), and the menus (IsMenu), accelerator tables
//     (CopyAcceleratorTable) and icons and cursors (GetIconInfo) over the
//     even handle values up to 0xFFFF: Wine's USER handle values step by
//     two, and an odd value names the same object as the even one below.
//   - Private memory: committed private pages, summed with VirtualQuery.
// The benchmark checks the counting in its own process before it trusts it.
#include <windows.h>

#include "bench_probe.h"

namespace {

HANDLE g_block;
ProbeCounts* g_counts;

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<LONG*>(count);
  return TRUE;
}

BOOL CALLBACK CountWindow(HWND w, LPARAM count) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != GetCurrentProcessId()) return TRUE;
  ++*reinterpret_cast<LONG*>(count);
  EnumChildWindows(w, CountChild, count);
  return TRUE;
}

bool IsIconHandle(UINT_PTR value) {
  ICONINFO info;
  if (!GetIconInfo(reinterpret_cast<HICON>(value), &info)) return false;
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return true;
}

LONG CountUserHandles() {
  LONG count = 0;
  for (UINT_PTR value = 2; value < 0x10000; value += 2) {
    if (IsMenu(reinterpret_cast<HMENU>(value)) ||
        CopyAcceleratorTableA(reinterpret_cast<HACCEL>(value), nullptr, 0) > 0 ||
        IsIconHandle(value))
      count++;
  }
  return count;
}

void Measure(ProbeCounts* out) {
  LONG gdi = 0, windows = 0;
  for (UINT_PTR value = 1; value < 0x10000; value++)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) gdi++;
  // After the GDI count: GetIconInfo makes bitmaps for a moment.
  LONG handles = CountUserHandles();
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&windows));
  SIZE_T committed = 0;
  MEMORY_BASIC_INFORMATION info;
  for (char* at = nullptr; VirtualQuery(at, &info, sizeof(info)) == sizeof(info);
       at = static_cast<char*>(info.BaseAddress) + info.RegionSize) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) committed += info.RegionSize;
    if (static_cast<char*>(info.BaseAddress) + info.RegionSize < at) break;
  }
  out->gdi_objects = gdi;
  out->user_objects = windows + handles;
  out->private_bytes = static_cast<LONGLONG>(committed);
}

// The first count, which may create what the counting itself needs once,
// is not handed over.
bool Attach() {
  if (g_counts) return true;
  g_block = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kProbeBlockName);
  if (!g_block) return false;
  g_counts = static_cast<ProbeCounts*>(MapViewOfFile(g_block, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (g_counts) Measure(g_counts);
  return g_counts != nullptr;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeHook(int code, WPARAM wp, LPARAM lp) {
  static UINT request = RegisterWindowMessageA(kProbeMessageName);
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  if (code == HC_ACTION && wp == PM_REMOVE && m->message == request && Attach()) {
    Measure(g_counts);
    g_counts->serial = static_cast<LONG>(m->wParam);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// The benchmark checks the counting in its own process first.
extern "C" __declspec(dllexport) void ProbeMeasure(ProbeCounts* out) { Measure(out); }
