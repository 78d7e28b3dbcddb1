// The caret of the running KAVO marks the cell of the selected character
// after keys, typed characters and clicks, at the ends of the range too.
#include <gtest/gtest.h>

#include "grid_common.h"

using namespace gridtest;

namespace {

enum Kind { Key, Char, Click };

struct Step {
  const char* what;
  Kind kind;
  int a;  // key, character, or x of the click (in cells, see ClickPoint)
  int b;  // y of the click
  int expect;
};

// Click coordinates from symbolic positions: values >= 1000 are cell
// positions (1000 + column or row) plus a pixel offset in the low digits.
enum { CellX = 1000, CellY = 1000, Right = -1 };

POINT ClickPoint(const Grid& g, int x, int y) {
  POINT p;
  p.x = x >= CellX ? 12 + ((x - CellX) / 10) * g.cellWidth + (x - CellX) % 10 : x;
  if (x == Right) p.x = g.width - 3;
  p.y = y >= CellY ? 60 + ((y - CellY) / 10) * g.cellHeight + (y - CellY) % 10 : y;
  return p;
}

// column c, offset o: CellX + 10 * c + o
constexpr int Col(int c, int o = 1) { return CellX + 10 * c + o; }
constexpr int Row(int r, int o = 1) { return CellY + 10 * r + o; }

}  // namespace

TEST(GridCaret, FollowsKeysCharactersAndClicks) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Tahoma\xA0TT"}}));
  ASSERT_TRUE(kavo.ShowRestored());
  Grid g = GridOf(kavo.main);
  ASSERT_GT(g.cellWidth, 0);
  ASSERT_GT(g.cellHeight, 0);
  RECT seen{};
  ASSERT_TRUE(WaitCaretAt(kavo, 169, &seen)) << "initial caret";

  // Each refused move is followed by one that shows where the selection was.
  const Step steps[] = {
      {"typed blank", Char, ' ', 0, 32},
      {"Left at 32 refused", Key, VK_LEFT, 0, 32},
      {"Up in the first row refused", Key, VK_UP, 0, 32},
      {"Home in the first column", Key, VK_HOME, 0, 32},
      {"Right from 32", Key, VK_RIGHT, 0, 33},
      {"typed 255", Char, 255, 0, 255},
      {"Right at 255 refused", Key, VK_RIGHT, 0, 255},
      {"Down in the last row refused", Key, VK_DOWN, 0, 255},
      {"End in the last column", Key, VK_END, 0, 255},
      {"Left from 255", Key, VK_LEFT, 0, 254},
      {"typed d", Char, 'd', 0, 100},
      {"Home at 100", Key, VK_HOME, 0, 96},
      {"typed d again", Char, 'd', 0, 100},
      {"End at 100", Key, VK_END, 0, 127},
      {"typed ?", Char, '?', 0, 63},
      {"Right at the end of a row", Key, VK_RIGHT, 0, 64},
      {"typed 140 (fourth row)", Char, 140, 0, 140},
      {"Page Up from the fourth row", Key, VK_PRIOR, 0, 44},
      {"Page Down from the first row", Key, VK_NEXT, 0, 236},
      {"Up", Key, VK_UP, 0, 204},
      {"Down", Key, VK_DOWN, 0, 236},
      {"click above the grid at y 40", Click, Col(5), 40, 37},
      {"click left of the grid", Click, 3, Row(2, 2), 96},
      {"click in a cell", Click, Col(10, 3), Row(3, 3), 138},
      {"click below the last row", Click, Col(3), Row(7, 2), 138},
      {"click on the bottom margin", Click, Col(20), -2, 138},
      {"click right of column 32", Click, Col(32, 2), Row(1), 95},
      {"click at the right edge, last row", Click, Right, Row(6), 255},
      {"click at the top-left corner", Click, 0, 0, 32},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.kind) {
      case Key: PostMessageW(kavo.main, WM_KEYDOWN, WPARAM(s.a), 1); break;
      // ANSI: a code above 127 is a character of the ANSI code page.
      case Char: PostMessageA(kavo.main, WM_CHAR, WPARAM(s.a), 1); break;
      case Click: {
        POINT p = ClickPoint(g, s.a, s.b < 0 ? g.height + s.b : s.b);
        PostMessageW(kavo.main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        break;
      }
    }
    POINT want = g.CellOrigin(s.expect);
    EXPECT_TRUE(WaitCaretAt(kavo, s.expect, &seen))
        << "caret at " << seen.left << "," << seen.top << " size " << seen.right - seen.left
        << "x" << seen.bottom - seen.top << "; want " << want.x << "," << want.y << " size "
        << g.cellWidth << "x" << g.cellHeight + 1;
  }
  EXPECT_TRUE(kavo.Quit());
}
