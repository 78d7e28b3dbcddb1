/*
 * Drives a running KAVO from outside, by injected keys and posted messages, and reads the outcome
 * back from its windows, caret, pixels and registry values. Kavo::Start fills the window and
 * thread that the other calls work on, so it has to succeed first. After that, most steps are a
 * request followed by a wait with a time limit, because the other process answers in its own time.
 */
#include "dialogs_common.h"

#include <cstdio>

#include <gtest/gtest.h>

using namespace kavo;

namespace dlgtest {

bool Kavo::Start() {
  if (!process.StartKavo()) return false;
  main = process.WaitWindow(kMainClass, 10000);
  if (!main) return false;
  thread = GetWindowThreadProcessId(main, nullptr);
  // Creation is over (and the hotkey assigned) once the window is shown.
  return PumpUntil([&] { return IsWindowVisible(main) && IsIconic(main); }, 5000);
}

// code starts at 1, so only an exit code actually reported as 0 passes. Without a main window the
// answer is false.
bool Kavo::Quit() {
  DWORD code = 1;
  return main && process.Quit(main, 10000, &code) && code == 0;
}

// Letter 0 registers nothing and leaves held false. With a null window the hotkey belongs to the
// calling thread, so the same thread must destroy the object.
HeldHotkey::HeldHotkey(int id_, BYTE letter)
    : id(id_), held(letter && RegisterHotKey(nullptr, id_, MOD_ALT | MOD_CONTROL, letter) != 0) {}

HeldHotkey::~HeldHotkey() {
  if (held) UnregisterHotKey(nullptr, id);
}

// #32770 is the system's class for dialogs and message boxes alike, so this finds the error box
// too.
HWND WaitDialog(DWORD pid, const wchar_t* caption, DWORD timeout_ms) {
  HWND found = nullptr;
  PumpUntil([&] { return (found = FindVisibleWindow(pid, "#32770", caption)) != nullptr; },
            timeout_ms);
  return found;
}

bool WaitGone(HWND w, DWORD timeout_ms) {
  return PumpUntil([&] { return !IsWindow(w); }, timeout_ms);
}

void PressHotkey(BYTE letter) {
  InjectHotkey(letter);
  PumpFor(50);
}

void PressKey(BYTE vk, bool shift) {
  if (shift)
    InjectChord(VK_SHIFT, vk);
  else
    InjectTap(vk);
  PumpFor(50);
}

bool IsUp(HWND main) {
  RECT r{};
  GetWindowRect(main, &r);
  // 640 wide and centred on 1024: (1024 - 640) / 2 = 192.
  return !IsIconic(main) && GetForegroundWindow() == main && r.left == 192 && r.top == 0 &&
         r.right - r.left == 640 && r.bottom - r.top == 232;
}

bool BringUp(Kavo& kavo, KeyRecorder& recorder, BYTE letter, DWORD timeout_ms) {
  if (!recorder.MakeForeground()) return false;
  // KAVO must be minimised before the key goes out, or a window still up from before would pass as
  // brought up.
  if (!PumpUntil([&] { return IsIconic(kavo.main); }, 3000)) return false;
  PressHotkey(letter);
  // Up means painted as well: the paint places the caret on the selected
  // cell, which a loaded machine does some time after the window stands.
  return PumpUntil([&] {
    return IsUp(kavo.main) && GuiThreadInfo(kavo.thread).hwndCaret == kavo.main;
  }, timeout_ms);
}

HWND OpenDialog(Kavo& kavo, WORD command, const wchar_t* caption) {
  PostMessageA(kavo.main, WM_COMMAND, command, 0);
  return WaitDialog(kavo.process.pi.dwProcessId, caption);
}

void Click(HWND dialog, int id) {
  // Posted, since a sent click would not return while its handler keeps a message box open.
  PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

std::string CentreMismatch(HWND w) {
  RECT area{}, r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(w, &r);
  // The halves are cut to whole pixels: 301 wide in 1024 gives 723 / 2 = 361.
  int x = area.left + ((area.right - area.left) - (r.right - r.left)) / 2;
  int y = area.top + ((area.bottom - area.top) - (r.bottom - r.top)) / 2;
  if (r.left == x && r.top == y) return "";
  char text[160];
  // wsprintfA does not check the buffer: eight numbers of up to 11 characters, 40 of fixed text
  // and the terminator make 129 bytes.
  wsprintfA(text, "at %ld,%ld, centred would be %d,%d (work area %ld,%ld,%ld,%ld)", r.left,
            r.top, x, y, area.left, area.top, area.right, area.bottom);
  return text;
}

std::string Stored(const char* name) {
  RegValue v = ReadValue(HKEY_CURRENT_USER, kSettingsKey, name);
  return v.exists ? v.Text() : "<missing>";
}

}  // namespace dlgtest

namespace dlgtest {

namespace {
struct BoxParts {
  std::vector<HWND> buttons;  // visible ones
  HWND text = nullptr;
  HWND icon = nullptr;
};

BOOL CALLBACK CollectPart(HWND w, LPARAM lp) {
  auto* parts = reinterpret_cast<BoxParts*>(lp);
  if (!IsWindowVisible(w)) return TRUE;
  char cls[32] = "";
  GetClassNameA(w, cls, sizeof cls);
  // The type of a static is a number in the low bits, not a flag: SS_ICON is 3 and shares a bit
  // with SS_RIGHT, 2, hence the mask before comparing.
  LONG style = GetWindowLongA(w, GWL_STYLE);
  if (lstrcmpiA(cls, "Button") == 0) parts->buttons.push_back(w);
  else if (lstrcmpiA(cls, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) parts->icon = w;
  else if (lstrcmpiA(cls, "Static") == 0 && !WindowTextW(w).empty()) parts->text = w;
  return TRUE;
}

// Pixels that differ between the icon control on the screen and the system
// icon drawn on the control's own background.
long IconDifference(const Capture& shown, LPCSTR icon_id) {
  HICON icon = LoadIconA(nullptr, icon_id);
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP dib = CreateDib32(screen, shown.width, shown.height, &bits);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, dib);
  // The corner pixel stands for the background, which needs an icon that is transparent there.
  uint32_t back = shown.At(0, 0);
  // Pixels hold red in the high byte, COLORREF in the low one: 0x112233 becomes 0x332211.
  HBRUSH brush = CreateSolidBrush(RGB((back >> 16) & 0xFF, (back >> 8) & 0xFF, back & 0xFF));
  RECT all{0, 0, shown.width, shown.height};
  FillRect(mem, &all, brush);
  DrawIconEx(mem, 0, 0, icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0,
             nullptr, DI_NORMAL);
  // GDI may batch its drawing, so it is flushed before the bits are read directly.
  GdiFlush();
  long differ = 0;
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if ((p[y * shown.width + x] & 0xFFFFFF) != shown.At(x, y)) ++differ;
  // The bitmap must leave the DC before it can be deleted.
  SelectObject(mem, old);
  DeleteObject(brush);
  DeleteDC(mem);
  DeleteObject(dib);
  ReleaseDC(nullptr, screen);
  return differ;
}
}  // namespace

// A failed ASSERT returns from here only: the box then stays open and the caller runs on.
void ExpectHotkeyErrorBox(DWORD pid, HWND dialog) {
  HWND box = WaitDialog(pid, kErrorCaption);
  ASSERT_NE(box, nullptr) << "no error box";
  EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
  PumpFor(100);  // painted
  BoxParts parts;
  EnumChildWindows(box, CollectPart, reinterpret_cast<LPARAM>(&parts));
  ASSERT_NE(parts.text, nullptr);
  EXPECT_EQ(WindowTextW(parts.text),
            L"Hotkey cannot be assigned.\rOccupied by another application?");
  ASSERT_EQ(parts.buttons.size(), 1u) << "OK only";
  EXPECT_EQ(GetDlgCtrlID(parts.buttons[0]), IDOK);
  EXPECT_EQ(WindowTextW(parts.buttons[0]), L"OK");
  ASSERT_NE(parts.icon, nullptr);
  Capture shown;
  ASSERT_TRUE(CaptureClient(parts.icon, &shown));
  long warning = IconDifference(shown, IDI_WARNING);
  EXPECT_EQ(warning, 0) << "icon is not the warning icon";
  // The counter-check: each other icon must differ more, or a match with the warning icon would
  // prove nothing.
  for (LPCSTR other : {IDI_ERROR, IDI_INFORMATION, IDI_QUESTION})
    EXPECT_GT(IconDifference(shown, other), warning);
  Click(box, IDOK);
  EXPECT_TRUE(WaitGone(box));
}

std::string AboutSentence(Kavo& kavo) {
  HWND about = OpenDialog(kavo, kAboutCommand, kAboutCaption);
  if (!about) return "<no About dialog>";
  // Read before the click, which destroys the control.
  std::string text = WindowTextA(GetDlgItem(about, kSentenceId));
  Click(about, IDOK);
  WaitGone(about);
  return text;
}

Caret CaretOf(const Kavo& kavo) {
  GUITHREADINFO info = GuiThreadInfo(kavo.thread);
  return Caret{info.hwndCaret, info.rcCaret};
}

bool SameCaret(const Caret& a, const Caret& b) {
  // The rectangles are relative to their window, so both must agree. Two readings without a caret
  // can also be equal.
  return a.window == b.window && EqualRect(&a.rect, &b.rect);
}

std::string Describe(const Caret& caret) {
  if (!caret.window) return "no caret";
  char text[96];
  snprintf(text, sizeof text, "caret of window %p at %ld,%ld-%ld,%ld", (void*)caret.window,
           caret.rect.left, caret.rect.top, caret.rect.right, caret.rect.bottom);
  return text;
}

}  // namespace dlgtest
