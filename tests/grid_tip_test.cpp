// The tip of the running KAVO that names a cell's character: shown when the
// real mouse rests on a cell and after arrow keys, read as a screen reader
// reads it (the window's text), and gone after the inputs that end it,
// without ever taking the activation from the strip.
#include <gtest/gtest.h>

#include <string>

#include "grid_common.h"

using namespace gridtest;

namespace {

constexpr char kTipClass[] = "clsPLONTip";
constexpr DWORD kTipWait = 4000;

struct Cell {
  int code;
  const char* tip;
};

struct EntryCells {
  const char* entry;
  std::vector<Cell> cells;
};

// The look-alikes of the Western entry, the same byte of the Central
// European one, a Cyrillic, a Greek and a Symbol row, a symbol font
// that no table knows (Wingdings: output_symbolfaces_test), and a byte
// code page 1252 leaves undefined.
const EntryCells kEntries[] = {
    {"Liberation Sans\xA0TT",
     {{32, "U+0020  Space"},
      {160, "U+00A0  No-Break Space"},
      {173, "U+00AD  Soft Hyphen"},
      {45, "U+002D  Hyphen-Minus"},
      {150, "U+2013  En Dash"},
      {151, "U+2014  Em Dash"},
      {39, "U+0027  Apostrophe"},
      {146, "U+2019  Right Single Quotation Mark"},
      {180, "U+00B4  Acute Accent"},
      {208, "U+00D0  Latin Capital Letter Eth"},
      {233, "U+00E9  Latin Small Letter E With Acute"},
      {129, "not defined in code page 1252"}}},
    {"Liberation Sans\xA0TT\xA0/ce", {{208, "U+0110  Latin Capital Letter D With Stroke"}}},
    {"Liberation Sans\xA0TT\xA0/ru", {{192, "U+0410  Cyrillic Capital Letter A"}}},
    {"Liberation Sans\xA0TT\xA0/gr", {{225, "U+03B1  Greek Small Letter Alpha"}}},
    {"Symbol\xA0TT\xA0/sy",
     {{97, "U+03B1  Greek Small Letter Alpha"}, {229, "U+2211  N-Ary Summation"}}},
    {"Marlett\xA0TT\xA0/sy", {{74, "U+F04A"}}},
};

// The mouse as the user moves it: an absolute move of the system's input.
void MoveMouse(POINT to) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = (to.x * 65536 + w - 1) / w;
  in.mi.dy = (to.y * 65536 + h - 1) / h;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
  kavo::PumpFor(50);
}

void ClickMouse(POINT at) {
  MoveMouse(at);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof in[0]);
}

// Far from the strip, over the desktop.
POINT Away() { return POINT{5, GetSystemMetrics(SM_CYSCREEN) - 5}; }

RECT CellOnScreen(const Kavo& kavo, int code) {
  Grid g = GridOf(kavo.main);
  POINT at = g.CellOrigin(code);
  ClientToScreen(kavo.main, &at);
  return RECT{at.x, at.y, at.x + g.cellWidth, at.y + g.cellHeight};
}

POINT CellCentre(const Kavo& kavo, int code) {
  RECT r = CellOnScreen(kavo, code);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND TipOf(const Kavo& kavo) {
  return kavo::FindProcessWindow(kavo.process.pi.dwProcessId, kTipClass);
}

bool TipShown(const Kavo& kavo) {
  HWND tip = TipOf(kavo);
  return tip && IsWindowVisible(tip);
}

// The tip's text once it shows `want`, or what it showed last.
std::string WaitTip(const Kavo& kavo, const std::string& want) {
  std::string seen = "(no tip)";
  kavo::PumpUntil([&] {
    if (!TipShown(kavo)) return false;
    seen = kavo::WindowTextA(TipOf(kavo));
    return seen == want;
  }, kTipWait);
  return seen;
}

bool WaitTipGone(const Kavo& kavo) {
  return kavo::PumpUntil([&] { return !TipShown(kavo); }, kTipWait);
}

// The tip lies beside the cell, above or below it, across its column, and
// the strip keeps the activation.
void ExpectBesideCell(const Kavo& kavo, int code) {
  RECT cell = CellOnScreen(kavo, code), tip{};
  GetWindowRect(TipOf(kavo), &tip);
  int height = cell.bottom - cell.top;
  bool below = tip.top >= cell.bottom && tip.top - cell.bottom < height;
  bool above = tip.bottom <= cell.top && cell.top - tip.bottom < height;
  EXPECT_TRUE(below || above) << "tip " << tip.top << ".." << tip.bottom << ", cell " << cell.top
                              << ".." << cell.bottom;
  EXPECT_TRUE(tip.left <= cell.left && tip.right >= cell.right)
      << "tip " << tip.left << ".." << tip.right << ", cell " << cell.left << ".." << cell.right;
  EXPECT_EQ(GetForegroundWindow(), kavo.main);
  EXPECT_FALSE(IsIconic(kavo.main));
}

// The arrow keys from the selected cell to `code`, rows first.
void ArrowTo(int from, int code) {
  for (int row = from / 32; row != code / 32; row += row < code / 32 ? 1 : -1)
    kavo::InjectTap(row < code / 32 ? VK_DOWN : VK_UP);
  for (int column = from % 32; column != code % 32; column += column < code % 32 ? 1 : -1)
    kavo::InjectTap(column < code % 32 ? VK_RIGHT : VK_LEFT);
}

bool StartWith(Kavo& kavo, const char* entry) {
  MoveMouse(Away());
  return kavo.Start({{"Facename", entry}, {"All_Charsets", "YES"}}) && kavo.ShowRestored();
}

}  // namespace

TEST(GridTip, NamesTheCellUnderTheMouseAndAfterArrowKeys) {
  for (const EntryCells& e : kEntries) {
    SCOPED_TRACE(e.entry);
    Kavo kavo;
    ASSERT_TRUE(StartWith(kavo, e.entry));
    int selected = 169;
    for (const Cell& c : e.cells) {
      SCOPED_TRACE(c.code);
      MoveMouse(CellCentre(kavo, c.code));
      EXPECT_EQ(WaitTip(kavo, c.tip), c.tip) << "resting mouse";
      ExpectBesideCell(kavo, c.code);
      // Off the strip in one move: the tip goes all the same.
      MoveMouse(Away());
      EXPECT_TRUE(WaitTipGone(kavo)) << "mouse gone";

      ArrowTo(selected, c.code);
      selected = c.code;
      EXPECT_EQ(WaitTip(kavo, c.tip), c.tip) << "arrow keys";
      ExpectBesideCell(kavo, c.code);
    }
    EXPECT_TRUE(kavo.Quit());
  }
}

// Each input that ends the tip, after a tip shown by the keys; the strip's
// own answer to each stays as it was.
TEST(GridTip, GoesWithTheNextInput) {
  Kavo kavo;
  ASSERT_TRUE(StartWith(kavo, "Liberation Sans\xA0TT"));
  const std::string right = "U+00AA  Feminine Ordinal Indicator";  // 170, right of 169

  kavo::InjectTap(VK_RIGHT);
  ASSERT_EQ(WaitTip(kavo, right), right);
  kavo::PumpFor(1000);
  EXPECT_TRUE(TipShown(kavo)) << "the tip stays until the next input";
  kavo::InjectTap(VK_SHIFT);
  EXPECT_TRUE(WaitTipGone(kavo)) << "a key that moves nothing";

  kavo::InjectTap(VK_LEFT);
  ASSERT_EQ(WaitTip(kavo, "U+00A9  Copyright Sign"), "U+00A9  Copyright Sign");
  // On the hint, where no cell is: the tip goes and none comes.
  RECT client;
  GetClientRect(kavo.main, &client);
  POINT hint{client.right - 150, 10};
  ClientToScreen(kavo.main, &hint);
  MoveMouse(hint);
  EXPECT_TRUE(WaitTipGone(kavo)) << "a mouse move";
  kavo::PumpFor(1500);
  EXPECT_FALSE(TipShown(kavo)) << "no cell under the mouse";

  kavo::InjectTap(VK_RIGHT);
  ASSERT_EQ(WaitTip(kavo, right), right);
  ClickMouse(CellCentre(kavo, 33));
  EXPECT_TRUE(WaitTipGone(kavo)) << "a click on a cell";
  kavo::PumpFor(1500);
  EXPECT_FALSE(TipShown(kavo)) << "a click is no rest of the mouse";
  MoveMouse(Away());

  kavo::InjectTap(VK_RIGHT);
  ASSERT_EQ(WaitTip(kavo, "U+0022  Quotation Mark"), "U+0022  Quotation Mark");
  kavo::InjectTap(VK_ESCAPE);
  EXPECT_TRUE(WaitTipGone(kavo)) << "Escape";
  EXPECT_TRUE(kavo::PumpUntil([&] { return IsIconic(kavo.main) != 0; }, kTipWait));

  ASSERT_TRUE(kavo.ShowRestored());
  kavo::InjectTap(VK_RIGHT);
  ASSERT_EQ(WaitTip(kavo, "U+0023  Number Sign"), "U+0023  Number Sign");
  kavo::InjectTap(VK_RETURN);
  EXPECT_TRUE(WaitTipGone(kavo)) << "Enter";
  EXPECT_TRUE(kavo::PumpUntil([&] { return IsIconic(kavo.main) != 0; }, kTipWait));

  // A click on another window: the strip minimises, as it always did.
  kavo::KeyRecorder other;
  ASSERT_TRUE(other.Create("KAVO tip test window"));
  SetWindowPos(other.hwnd, HWND_TOP, 100, 400, 300, 200, SWP_SHOWWINDOW);
  ASSERT_TRUE(kavo.ShowRestored());
  kavo::InjectTap(VK_RIGHT);
  ASSERT_EQ(WaitTip(kavo, "U+0024  Dollar Sign"), "U+0024  Dollar Sign");
  ClickMouse(POINT{250, 500});
  EXPECT_TRUE(WaitTipGone(kavo)) << "a click elsewhere";
  EXPECT_TRUE(kavo::PumpUntil([&] { return IsIconic(kavo.main) != 0; }, kTipWait));
  EXPECT_TRUE(kavo.Quit());
}

// While the tip shows, the strip is still the active window, and another
// window's activation minimises it as before.
TEST(GridTip, LeavesTheActivationRuleAlone) {
  Kavo kavo;
  ASSERT_TRUE(StartWith(kavo, "Liberation Sans\xA0TT"));
  kavo::KeyRecorder other;
  ASSERT_TRUE(other.Create("KAVO tip test window"));
  ASSERT_TRUE(kavo.ShowRestored());

  MoveMouse(CellCentre(kavo, 65));
  ASSERT_EQ(WaitTip(kavo, "U+0041  Latin Capital Letter A"), "U+0041  Latin Capital Letter A");
  kavo::PumpFor(1500);
  EXPECT_TRUE(TipShown(kavo));
  EXPECT_EQ(GetForegroundWindow(), kavo.main);
  EXPECT_EQ(kavo::GuiThreadInfo(kavo.thread).hwndActive, kavo.main);
  EXPECT_FALSE(IsIconic(kavo.main));
  HWND tip = TipOf(kavo);
  EXPECT_TRUE(GetWindowLongA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(tip, GW_OWNER), kavo.main);

  ASSERT_TRUE(other.MakeForeground());
  EXPECT_TRUE(kavo::PumpUntil([&] { return IsIconic(kavo.main) != 0; }, kTipWait))
      << "the strip minimises when another window is activated";
  EXPECT_TRUE(WaitTipGone(kavo));
  EXPECT_TRUE(kavo.Quit());
}

// A face changed without any input (a font installed, which refills the
// list and selects Arial) takes the tip away.
TEST(GridTip, GoesWhenTheFaceChanges) {
  Kavo kavo;
  ASSERT_TRUE(StartWith(kavo, "Symbol\xA0TT\xA0/sy"));
  MoveMouse(CellCentre(kavo, 97));
  ASSERT_EQ(WaitTip(kavo, "U+03B1  Greek Small Letter Alpha"), "U+03B1  Greek Small Letter Alpha");
  SendMessageW(kavo.main, WM_FONTCHANGE, 0, 0);
  EXPECT_TRUE(WaitTipGone(kavo));
  EXPECT_NE(Title(kavo.main).find("Arial"), std::string::npos);
  MoveMouse(Away());
  EXPECT_TRUE(kavo.Quit());
}
