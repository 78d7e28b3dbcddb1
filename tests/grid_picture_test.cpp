// The picture of the running KAVO, read from the screen: separator, the
// preview on cyan, the framed white grid, glyph ink, the icon, and the
// grid drawn anew in the face a font key selects.
#include <gtest/gtest.h>

#include "grid_common.h"
#include "output_keys.h"

using namespace gridtest;
using kavo::Capture;
using kavo::Rgb;

namespace {

const uint32_t kBlack = 0, kWhite = Rgb(255, 255, 255), kCyan = Rgb(0, 255, 255),
               kGrey = Rgb(192, 192, 192);

int Count(const Capture& c, RECT r, uint32_t colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += c.At(x, y) == colour;
  return n;
}

int Area(RECT r) { return (r.right - r.left) * (r.bottom - r.top); }

// The inside of the grid frame as the test itself draws it: white, the
// 224 glyphs at their origins in the font the grid asks for, without
// antialiasing on Wine, whose antialiased rasteriser ends the process on
// some faces.
Capture DrawGrid(const Grid& g, const char* face, BYTE charset) {
  Capture out;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = kavo::CreateDib32(screen, g.width, g.height, &bits);
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  RECT all{0, 0, g.width, g.height};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  BYTE quality = outtest::OnWine() ? NONANTIALIASED_QUALITY : DRAFT_QUALITY;
  HFONT font = CreateFontA(g.cellHeight, 0, 0, 0, charset == SYMBOL_CHARSET ? 200 : 100, FALSE,
                           FALSE, FALSE, charset, 0, 0, quality, 0, face);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  RECT clip{12, 48, g.width - 12, g.height - 8};
  for (int code = 32; code <= 255; ++code) {
    char glyph = char(code);
    POINT at = g.CellOrigin(code);
    ExtTextOutA(dc, at.x, at.y, ETO_CLIPPED, &clip, &glyph, 1, nullptr);
  }
  GdiFlush();
  kavo::CopyDibPixels(bits, g.width, g.height, &out);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(dib);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return out;
}

// Pixels inside the frame that differ, leaving out the caret's cell (the
// caret inverts it while it blinks).
int GridDifference(const Capture& a, const Capture& b, const Grid& g, RECT caret) {
  int n = 0;
  for (int y = 49; y < g.height - 9; ++y)
    for (int x = 9; x < g.width - 9; ++x) {
      POINT p{x, y};
      if (!PtInRect(&caret, p)) n += a.At(x, y) != b.At(x, y);
    }
  return n;
}

Capture Shot(HWND w) {
  Capture c;
  kavo::CaptureClient(w, &c);
  return c;
}

}  // namespace

TEST(GridPicture, RestoredWindowAfterAFullPaint) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "DejaVu Sans\xA0TT"}}));
  ASSERT_TRUE(kavo.ShowRestored());
  Grid g = GridOf(kavo.main);
  ASSERT_GT(g.width, 620);
  Capture c = Shot(kavo.main);
  ASSERT_EQ(c.width, g.width);
  const int W = g.width, H = g.height;

  EXPECT_EQ(Count(c, RECT{0, 0, W, 1}, kBlack), W) << "separator line";
  // The preview's cyan fills its character cell from (9, 2), nothing left
  // of or above it.
  EXPECT_GT(Count(c, RECT{9, 2, 80, 44}, kCyan), 200);
  EXPECT_EQ(Count(c, RECT{0, 1, 9, 48}, kCyan), 0);
  EXPECT_EQ(Count(c, RECT{0, 1, 80, 2}, kCyan), 0);
  EXPECT_EQ(c.At(9, 2), kCyan);
  // Frame (8, 48, W - 8, H - 8): one black pixel wide, white inside.
  EXPECT_EQ(Count(c, RECT{8, 48, W - 8, 49}, kBlack), W - 16) << "top edge";
  EXPECT_EQ(Count(c, RECT{8, H - 9, W - 8, H - 8}, kBlack), W - 16) << "bottom edge";
  EXPECT_EQ(Count(c, RECT{8, 48, 9, H - 8}, kBlack), H - 56) << "left edge";
  EXPECT_EQ(Count(c, RECT{W - 9, 48, W - 8, H - 8}, kBlack), H - 56) << "right edge";
  RECT topMargin{9, 49, W - 9, 60}, leftMargin{9, 49, 12, H - 9};
  EXPECT_EQ(Count(c, topMargin, kWhite), Area(topMargin));
  EXPECT_EQ(Count(c, leftMargin, kWhite), Area(leftMargin));
  EXPECT_EQ(Count(c, RECT{0, H - 8, W, H}, kGrey), 8 * W) << "grey below the frame";
  // Ink in the cell of "A", none in the cell of the blank.
  POINT a = g.CellOrigin('A'), blank = g.CellOrigin(' ');
  RECT cellA{a.x, a.y, a.x + g.cellWidth, a.y + g.cellHeight};
  RECT cellBlank{blank.x, blank.y, blank.x + g.cellWidth, blank.y + g.cellHeight};
  EXPECT_GT(Count(c, cellA, kBlack), 5);
  EXPECT_EQ(Count(c, cellBlank, kWhite), Area(cellBlank));
  // The program icon at (W - 48, 8).
  RECT icon{W - 48, 8, W - 16, 40};
  EXPECT_GT(Area(icon) - Count(c, icon, kGrey), 100);
  // On Wine the glyphs are drawn without antialiasing: no shade between
  // ink and background in the grid or the preview.
  if (outtest::OnWine()) {
    RECT inside{9, 49, W - 9, H - 9}, preview{9, 2, 80, 44};
    EXPECT_EQ(Count(c, inside, kBlack) + Count(c, inside, kWhite), Area(inside));
    EXPECT_EQ(Count(c, preview, kBlack) + Count(c, preview, kCyan) + Count(c, preview, kGrey),
              Area(preview));
  }
  if (HasFailure()) c.SaveBmp(kavo::TestDir() + "\\grid_picture_failed.bmp");
  EXPECT_TRUE(kavo.Quit());
}

// Ctrl+T and Ctrl+S select Tahoma and Symbol; the whole grid is drawn
// anew in that face and character set, pixel for pixel as the test draws
// it itself.
TEST(GridPicture, FontKeysRedrawTheGridInTheNewFace) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "DejaVu Sans\xA0TT"}}));
  ASSERT_TRUE(kavo.ShowRestored());
  Grid g = GridOf(kavo.main);
  RECT caret = CaretRect(kavo);
  struct Case {
    BYTE key;
    const char* face;
    BYTE charset;
    const char* title;
  };
  const Case cases[] = {
      {0, "DejaVu Sans", ANSI_CHARSET, "DejaVu Sans, TT  -  Character Map"},
      {'T', "Tahoma", ANSI_CHARSET, "Tahoma, TT  -  Character Map"},
      {'S', "Symbol", SYMBOL_CHARSET, "Symbol, TT  -  Character Map"},
  };
  std::vector<Capture> grids;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.face);
    if (k.key) kavo::InjectChord(VK_CONTROL, k.key);
    EXPECT_TRUE(kavo::PumpUntil([&] { return Title(kavo.main) == k.title; }, 3000))
        << Title(kavo.main);
    Capture want = DrawGrid(g, k.face, k.charset), got;
    int differ = -1;
    kavo::PumpUntil([&] {
      got = Shot(kavo.main);
      differ = GridDifference(got, want, g, caret);
      return differ == 0;
    }, 3000);
    EXPECT_EQ(differ, 0) << "grid pixels unlike the test's own drawing in " << k.face;
    if (differ) got.SaveBmp(kavo::TestDir() + "\\grid_font_failed.bmp");
    grids.push_back(got);
  }
  for (size_t i = 1; i < grids.size(); ++i)
    EXPECT_GT(GridDifference(grids[i - 1], grids[i], g, caret), 500) << "font " << i;
  EXPECT_TRUE(kavo.Quit());
}
