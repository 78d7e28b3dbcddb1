// Where the running KAVO puts its window on the desktop it runs in (1024
// or 800 pixels wide): top or bottom of the work area, centred on the
// screen width, fixed in size; its dialogs centred in the work area.
#include <gtest/gtest.h>

#include <string>

#include "grid_common.h"

using namespace gridtest;

namespace {

RECT WorkArea() {
  RECT r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

std::string Describe(RECT r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

bool WaitRect(HWND w, RECT want, RECT* seen) {
  return kavo::PumpUntil([&] {
    GetWindowRect(w, seen);
    return EqualRect(seen, &want) != 0;
  }, 3000);
}

// x of the window on the screen widths the tests run on.
int ExpectedLeft(int screenWidth) {
  switch (screenWidth) {
    case 1024: return 192;
    case 800: return 80;
  }
  return -1;
}

}  // namespace

TEST(Placement, TopAndBottomOfTheWorkAreaAndFixedSize) {
  int screen = GetSystemMetrics(SM_CXSCREEN);
  int left = ExpectedLeft(screen);
  ASSERT_NE(left, -1) << "screen width " << screen;
  RECT work = WorkArea();
  const RECT top{left, work.top, left + 640, work.top + 232};
  const RECT bottom{left, work.bottom - 232, left + 640, work.bottom};

  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(kavo.ShowRestored());
  RECT seen{};
  EXPECT_TRUE(WaitRect(kavo.main, top, &seen)) << "restored at " << Describe(seen);

  // Tab's command moves it to the bottom and back.
  for (const RECT& want : {bottom, top}) {
    SendMessageW(kavo.main, WM_COMMAND, kPositionCommand, 0);
    EXPECT_TRUE(WaitRect(kavo.main, want, &seen)) << Describe(seen) << ", want " << Describe(want);
  }

  // Any change of size through the frame snaps back to the place.
  struct Resize {
    const char* what;
    int x, y, width, height;
    UINT flags;
  };
  const Resize resizes[] = {
      {"smaller, moved", 10, 10, 500, 150, 0},
      {"larger, in place", 0, 0, 700, 400, SWP_NOMOVE},
      {"one pixel wider", 0, 0, 641, 232, SWP_NOMOVE},
  };
  for (const Resize& r : resizes) {
    SCOPED_TRACE(r.what);
    SetWindowPos(kavo.main, nullptr, r.x, r.y, r.width, r.height, r.flags | SWP_NOZORDER);
    EXPECT_TRUE(WaitRect(kavo.main, top, &seen)) << Describe(seen);
  }
  SendMessageW(kavo.main, WM_COMMAND, kPositionCommand, 0);
  MoveWindow(kavo.main, 0, 0, 300, 300, TRUE);
  EXPECT_TRUE(WaitRect(kavo.main, bottom, &seen)) << "at the bottom: " << Describe(seen);
  EXPECT_TRUE(kavo.Quit());
}

TEST(Placement, AboutDialogCentredInTheWorkArea) {
  RECT work = WorkArea();
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(kavo.ShowRestored());
  PostMessageW(kavo.main, WM_COMMAND, kAboutCommand, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(kavo::PumpUntil(
      [&] { return (dialog = kavo::FindVisibleWindow(kavo.process.pi.dwProcessId, "#32770")); },
      5000));
  RECT r{};
  int width = 0, height = 0;
  RECT want{};
  // The dialog is moved as it opens; wait for it to settle at the centre.
  bool centred = kavo::PumpUntil([&] {
    GetWindowRect(dialog, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
    int x = work.left + ((work.right - work.left) - width) / 2;
    int y = work.top + ((work.bottom - work.top) - height) / 2;
    want = RECT{x, y, x + width, y + height};
    return EqualRect(&r, &want) != 0;
  }, 3000);
  EXPECT_TRUE(centred) << Describe(r) << ", want " << Describe(want) << " in " << Describe(work);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(kavo::PumpUntil([&] { return !IsWindow(dialog); }, 5000));
  EXPECT_TRUE(kavo.Quit());
}
