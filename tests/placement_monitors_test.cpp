// The strip on a desk of two monitors (the rig's Xorg with two outputs:
// the primary 1024x768 and a second 1280x1024 right of it, or left of it
// with KAVO_RIG_SECOND=left): the hotkey from Notepad on either monitor,
// Tab both ways and a pick that arrives; the monitor under the pointer
// with nothing in front; the About box and the close confirmation on the
// strip's monitor, up or minimised; a mode set of the second monitor while
// the strip stands on it. In process: the places without the monitor
// functions (Windows 95, NT 4) and on a monitor that has gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output_arrival.h"
#include "core/appstate.h"
#include "core/platform.h"
#include "core/screen.h"
#include "shell/shell.h"
#include "windows_family.h"

using namespace kavo;
using outtest::Kavo;

namespace {

constexpr int kWidth = 640, kHeight = 232;
constexpr WORD kAboutCommand = 901;

struct Monitor {
  HMONITOR handle;
  RECT screen, work;
  std::string device;
};

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
  MONITORINFOEXA info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoA(handle, &info);
  auto* monitors = reinterpret_cast<std::vector<Monitor>*>(list);
  Monitor m{handle, info.rcMonitor, info.rcWork, info.szDevice};
  if (info.dwFlags & MONITORINFOF_PRIMARY)
    monitors->insert(monitors->begin(), m);
  else
    monitors->push_back(m);
  return TRUE;
}

// The monitors as the system has them now, the primary first.
std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, LPARAM(&monitors));
  return monitors;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The strip's places on a monitor: centred on its whole width, at the top
// or the bottom of its work area.
RECT StripAt(const Monitor& m, bool bottom) {
  int x = m.screen.left + (m.screen.right - m.screen.left) / 2 - kWidth / 2;
  int y = bottom ? m.work.bottom - kHeight : m.work.top;
  return RECT{x, y, x + kWidth, y + kHeight};
}

// A box of this size in the middle of the monitor's work area.
RECT CentredIn(const Monitor& m, const RECT& box) {
  int width = box.right - box.left, height = box.bottom - box.top;
  int x = m.work.left + ((m.work.right - m.work.left) - width) / 2;
  int y = m.work.top + ((m.work.bottom - m.work.top) - height) / 2;
  return RECT{x, y, x + width, y + height};
}

bool WaitRect(HWND w, const RECT& want, RECT* seen) {
  return PumpUntil([&] {
    GetWindowRect(w, seen);
    return EqualRect(seen, &want) != 0;
  }, 3000);
}

#define EXPECT_AT(window, want)                                                      \
  do {                                                                               \
    RECT seen_{};                                                                    \
    EXPECT_TRUE(WaitRect(window, want, &seen_))                                      \
        << "at " << Describe(seen_) << ", want " << Describe(want);                  \
  } while (0)

// The rig's layout, and the strip's left edge on the second monitor in
// plain figures.
struct Layout {
  const char* side;
  RECT second;
  int secondStripLeft;
};
const Layout kLayouts[] = {
    {"right", {1024, 0, 2304, 1024}, 1344},
    {"left", {-1280, 0, 0, 1024}, -960},
};
const Layout& RigLayout() {
  const char* side = getenv("KAVO_RIG_SECOND");
  return side && strcmp(side, "left") == 0 ? kLayouts[1] : kLayouts[0];
}

// The visible dialog window of KAVO's process, with the caption when
// given, waited for.
HWND WaitDialog(const Kavo& kavo, const wchar_t* caption = nullptr) {
  HWND dialog = nullptr;
  PumpUntil([&] {
    return (dialog = FindVisibleWindow(kavo.process.pi.dwProcessId, "#32770", caption)) != nullptr;
  }, 5000);
  return dialog;
}

// The dialog stands in the middle of the monitor's work area; then it is
// answered and gone.
void ExpectCentredAndAnswer(HWND dialog, const Monitor& m, WPARAM answer, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_NE(dialog, nullptr);
  RECT seen{}, want{};
  bool centred = PumpUntil([&] {
    GetWindowRect(dialog, &seen);
    want = CentredIn(m, seen);
    return EqualRect(&seen, &want) != 0;
  }, 3000);
  EXPECT_TRUE(centred) << "at " << Describe(seen) << ", want " << Describe(want);
  PostMessageW(dialog, WM_COMMAND, answer, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog); }, 5000));
}

class TwoMonitors : public testing::Test {
 protected:
  std::vector<Monitor> monitors;
  void SetUp() override {
    monitors = Monitors();
    ASSERT_EQ(monitors.size(), 2u) << "the rig shows " << monitors.size() << " monitors";
    const RECT primary{0, 0, 1024, 768};
    ASSERT_TRUE(EqualRect(&monitors[0].screen, &primary)) << Describe(monitors[0].screen);
    ASSERT_TRUE(EqualRect(&monitors[1].screen, &RigLayout().second))
        << Describe(monitors[1].screen) << ", the second monitor " << RigLayout().side;
  }
  // Notepad moved onto the monitor and in front, as the user leaves it.
  void PutInFront(Application& notepad, const Monitor& m) {
    MoveWindow(notepad.frame, m.work.left + 100, m.work.top + 300, 400, 300, TRUE);
    ASSERT_TRUE(notepad.MakeForeground());
  }
};

TEST_F(TwoMonitors, HotkeyFromNotepadOnEachMonitorTabBothWaysAndThePickArrives) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  EXPECT_EQ(StripAt(monitors[1], false).left, RigLayout().secondStripLeft);
  // The second first, as the user found it wrong; then over to the primary
  // and back. Wine has no window hotkeys and KAVO takes its own thread
  // hotkey there; Windows sends a window hotkey as the system command
  // SC_HOTKEY and then restores the window itself: that is done here as
  // Windows does it, each time for the other monitor than before.
  struct Case {
    int monitor;
    bool systemCommand;
  };
  for (const Case& c : {Case{1, false}, Case{0, false}, Case{1, false}, Case{0, true},
                        Case{1, true}}) {
    const Monitor& m = monitors[c.monitor];
    SCOPED_TRACE("Notepad on " + m.device + (c.systemCommand ? ", the system's hotkey" : ""));
    notepad.Clear();
    PutInFront(notepad, m);
    if (c.systemCommand) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(kavo.hwnd, WM_SYSCOMMAND, SC_HOTKEY, LPARAM(kavo.hwnd),
                          SMTO_ABORTIFHUNG, 3000, &answer);
      SetForegroundWindow(kavo.hwnd);
      ShowWindow(kavo.hwnd, SW_RESTORE);
      ASSERT_TRUE(kavo.WaitUp());
    } else {
      ASSERT_TRUE(kavo.BringUpHeld());
    }
    EXPECT_AT(kavo.hwnd, StripAt(m, false));
    InjectTap(VK_TAB);
    EXPECT_AT(kavo.hwnd, StripAt(m, true));
    InjectTap(VK_TAB);
    EXPECT_AT(kavo.hwnd, StripAt(m, false));
    outtest::PickAndEnter(233).act(kavo.hwnd);
    EXPECT_TRUE(PumpUntil([&] { return notepad.Text() == L"\x00E9" && IsIconic(kavo.hwnd); },
                          outtest::kArrivalLimit))
        << Printable(notepad.Text());
  }
  EXPECT_TRUE(kavo.Quit());
}

TEST_F(TwoMonitors, NothingInFrontTheMonitorUnderThePointer) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  for (int index : {1, 0, 1}) {
    const Monitor& m = monitors[index];
    SCOPED_TRACE("pointer on " + m.device);
    SetCursorPos((m.screen.left + m.screen.right) / 2, (m.screen.top + m.screen.bottom) / 2);
    ASSERT_TRUE(kavo.BringUpHeld());
    EXPECT_AT(kavo.hwnd, StripAt(m, false));
    InjectTap(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(kavo.hwnd) != FALSE; }, 3000));
  }
  EXPECT_TRUE(kavo.Quit());
}

TEST_F(TwoMonitors, DialogAndMessageBoxOnTheStripsMonitorUpOrMinimised) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  // The pointer on the other monitor: it must not decide.
  SetCursorPos(512, 384);
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  const Monitor& second = monitors[1];
  PutInFront(notepad, second);
  ASSERT_TRUE(kavo.BringUpHeld());
  EXPECT_AT(kavo.hwnd, StripAt(second, false));
  InjectTap(VK_F1);
  ExpectCentredAndAnswer(WaitDialog(kavo), second, IDOK, "About, F1 on the strip");
  InjectTap(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(kavo.hwnd) != FALSE; }, 3000));
  PostMessageW(kavo.hwnd, WM_COMMAND, kAboutCommand, 0);
  ExpectCentredAndAnswer(WaitDialog(kavo), second, IDOK, "About, the strip minimised");
  PostMessageW(kavo.hwnd, WM_CLOSE, 0, 0);
  ExpectCentredAndAnswer(WaitDialog(kavo, L"Character Map"), second, IDNO,
                         "the close confirmation, the strip minimised");
  EXPECT_TRUE(AnswersMessages(kavo.hwnd, 3000)) << "No keeps KAVO running";
  EXPECT_TRUE(kavo.Quit());
}

// The second monitor set to another mode, and back at the end.
struct ModeOf {
  std::string device;
  bool Set(int width, int height) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsExA(device.c_str(), &mode, nullptr, 0, nullptr) ==
           DISP_CHANGE_SUCCESSFUL;
  }
  ~ModeOf() { Set(1280, 1024); }
};

TEST_F(TwoMonitors, ModeSetWhileTheStripStandsOnTheMonitor) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  PutInFront(notepad, monitors[1]);
  ASSERT_TRUE(kavo.BringUpHeld());
  EXPECT_AT(kavo.hwnd, StripAt(monitors[1], false));
  InjectTap(VK_TAB);
  EXPECT_AT(kavo.hwnd, StripAt(monitors[1], true));

  ModeOf mode{monitors[1].device};
  ASSERT_TRUE(mode.Set(1024, 768));
  std::vector<Monitor> now;
  ASSERT_TRUE(PumpUntil([&] {
    now = Monitors();
    return now.size() == 2 && now[1].screen.right - now[1].screen.left == 1024;
  }, 5000));
  const Monitor& changed = now[1];
  ASSERT_EQ(changed.screen.bottom - changed.screen.top, 768);
  // Placed anew at once, at the bottom it stood at; Tab and the About box
  // take the new size, never the one of before.
  EXPECT_AT(kavo.hwnd, StripAt(changed, true));
  InjectTap(VK_TAB);
  EXPECT_AT(kavo.hwnd, StripAt(changed, false));
  InjectTap(VK_TAB);
  EXPECT_AT(kavo.hwnd, StripAt(changed, true));
  InjectTap(VK_F1);
  ExpectCentredAndAnswer(WaitDialog(kavo), changed, IDOK, "About after the mode set");
  EXPECT_TRUE(kavo.Quit());
}

// Wine 8 tells no other program of a work area set with SPI_SETWORKAREA
// (see docs/wine.md): the news a taskbar's move brings is sent here as
// the system sends it, with the strip moved off its place beforehand.
TEST_F(TwoMonitors, DisplayAndWorkAreaNewsPlaceTheStripAnew) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  PutInFront(notepad, monitors[1]);
  ASSERT_TRUE(kavo.BringUpHeld());
  const RECT place = StripAt(monitors[1], false);
  EXPECT_AT(kavo.hwnd, place);
  struct News {
    const char* what;
    UINT message;
    WPARAM wParam;
  };
  for (const News& news : {News{"work area", WM_SETTINGCHANGE, SPI_SETWORKAREA},
                           News{"display", WM_DISPLAYCHANGE, 24}}) {
    SCOPED_TRACE(news.what);
    SetWindowPos(kavo.hwnd, nullptr, 10, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(kavo.hwnd, news.message, news.wParam, 0, SMTO_ABORTIFHUNG, 3000, &answer);
    EXPECT_AT(kavo.hwnd, place);
  }
  EXPECT_TRUE(kavo.Quit());
}

// ---- In process: the decision at start and the places it gives ----------

using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFn realGetProcAddress;
const char* missingEntry;

// GetProcAddress of a system whose USER32 lacks one entry.
FARPROC WINAPI LookUpWithout(HMODULE module, LPCSTR name) {
  if (HIWORD(name) != 0 && strcmp(name, missingEntry) == 0) return nullptr;
  return realGetProcAddress(module, name);
}

// What start decides where USER32 has all three monitor functions, and
// where it lacks one of them, as Windows 95 and NT 4 lack all three.
TEST(MonitorFunctions, LookedUpAtStartAllOrNone) {
  ChooseMonitorFunctions();
  EXPECT_NE(AppState.MonitorInfo, nullptr) << "the rig's system has the monitor functions";
  realGetProcAddress = GetProcAddressFn(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetProcAddress"));
  for (const char* entry : {"MonitorFromWindow", "MonitorFromPoint", "GetMonitorInfoA"}) {
    SCOPED_TRACE(entry);
    missingEntry = entry;
    ASSERT_TRUE(PatchImport(reinterpret_cast<void*>(realGetProcAddress),
                            reinterpret_cast<void*>(LookUpWithout)));
    ChooseMonitorFunctions();
    PatchImport(reinterpret_cast<void*>(LookUpWithout), reinterpret_cast<void*>(realGetProcAddress));
    EXPECT_EQ(AppState.MonitorInfo, nullptr);
  }
}

LRESULT CALLBACK PlainWindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(w, message, wParam, lParam);
}

// The places PlaceMainWindow and CenterDialog give a window of this
// process: on the chosen second monitor with the monitor functions; on the
// one screen, exactly as before monitors, without them; on the primary when
// the chosen monitor has gone.
TEST_F(TwoMonitors, PlacesWithoutMonitorFunctionsOrWithTheMonitorGone) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KavoPlacementProbe";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, "probe", WS_OVERLAPPEDWINDOW, 0, 0,
                                100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const Monitor oneScreen{nullptr, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                          work, "the one screen"};
  struct Case {
    const char* what;
    bool functions;
    HMONITOR chosen;
    const Monitor& expected;
  };
  const Case cases[] = {
      {"monitor functions, the second chosen", true, monitors[1].handle, monitors[1]},
      {"no monitor functions", false, monitors[1].handle, oneScreen},
      {"the chosen monitor gone", true, HMONITOR(0x7777), oneScreen},
  };
  AppState.Dpi = BaseDpi;
  for (const Case& c : cases) {
    for (bool bottom : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (bottom ? ", bottom" : ", top"));
      ChooseMonitorFunctions();
      if (!c.functions) AppState.MonitorInfo = nullptr;
      AppState.StripMonitor = c.chosen;
      SetStripAtBottom(bottom);
      PlaceMainWindow(window);
      RECT seen{};
      GetWindowRect(window, &seen);
      RECT want = StripAt(c.expected, bottom);
      EXPECT_TRUE(EqualRect(&seen, &want)) << Describe(seen) << ", want " << Describe(want);
      SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOZORDER);
      CenterDialog(window);
      GetWindowRect(window, &seen);
      want = CentredIn(c.expected, seen);
      EXPECT_TRUE(EqualRect(&seen, &want)) << "dialog " << Describe(seen) << ", want " << Describe(want);
    }
  }
  DestroyWindow(window);
}

}  // namespace
