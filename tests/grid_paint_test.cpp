// Painting and selection in the test's own process: a window of a chosen
// client size painted by PaintMainWindow, moved by MoveSelection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fonts/fonts.h"
#include "grid/grid.h"
#include "kavo_test.h"
#include "output_keys.h"
#include "core/appstate.h"

using kavo::Capture;
using kavo::PatchImport;
using kavo::Rgb;

namespace {

const char kClass[] = "KavoGridPaintTest";
const uint32_t kGrey = Rgb(192, 192, 192), kMarker = Rgb(255, 0, 0);
// The right edge of the status area, the top strip's part that a selection
// move repaints besides the preview.
const int kStatusRight = 210;

LRESULT CALLBACK PaintProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PaintMainWindow(w);
    return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

struct PaintWindow {
  HWND hwnd = nullptr;
  PaintWindow(int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    AppState.ModuleInstance = wc.hInstance;
    AppState.UiFont = HFONT(GetStockObject(ANSI_VAR_FONT));
    lstrcpyA(AppState.FaceName, "Tahoma");
    AppState.CurrentCharset = ANSI_CHARSET;
    AppState.CurrentChar = 'A';
    // A popup without frame: the client area is the whole window.
    hwnd = CreateWindowExA(WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_VISIBLE, 0, 400, width, height,
                           nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(hwnd);
    FullPaint();
  }
  ~PaintWindow() { DestroyWindow(hwnd); }
  void FullPaint() {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    GdiFlush();
  }
  Capture Grab() const {
    Capture c;
    kavo::CaptureClientDC(hwnd, &c);
    return c;
  }
};

int CountOther(const Capture& c, RECT r, uint32_t colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += c.At(x, y) != colour;
  return n;
}

int CountDifferent(const Capture& a, const Capture& b, RECT r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// Counts the calls this program makes to one GDI function: its entry in
// the program's own import table is pointed at a counter that calls on.
using ExtTextOutFn = BOOL(WINAPI*)(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*);
using CreateFontFn = HFONT(WINAPI*)(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD,
                                     DWORD, DWORD, DWORD, LPCSTR);
ExtTextOutFn realExtTextOut;
CreateFontFn realCreateFont;
int textCalls, fontCreations;

BOOL WINAPI CountExtTextOut(HDC dc, int x, int y, UINT o, const RECT* r, LPCSTR s, UINT n,
                            const INT* dx) {
  ++textCalls;
  return realExtTextOut(dc, x, y, o, r, s, n, dx);
}
HFONT WINAPI CountCreateFont(int h, int w, int e, int o, int wt, DWORD i, DWORD u, DWORD so,
                             DWORD cs, DWORD op, DWORD cp, DWORD q, DWORD pf, LPCSTR face) {
  ++fontCreations;
  return realCreateFont(h, w, e, o, wt, i, u, so, cs, op, cp, q, pf, face);
}

// The texts the paint draws with DrawTextA: the status line and the hint.
using DrawTextFn = int(WINAPI*)(HDC, LPCSTR, int, LPRECT, UINT);
DrawTextFn realDrawText;
std::vector<std::string> drawnTexts;
int WINAPI RecordDrawText(HDC dc, LPCSTR text, int length, LPRECT box, UINT format) {
  drawnTexts.push_back(length < 0 ? std::string(text) : std::string(text, size_t(length)));
  return realDrawText(dc, text, length, box, format);
}
// And the glyphs drawn with TextOutA (the status line's character, the
// preview), as "face:text", the face the font asked for.
using TextOutFn = BOOL(WINAPI*)(HDC, int, int, LPCSTR, int);
TextOutFn realTextOut;
BOOL WINAPI RecordTextOut(HDC dc, int x, int y, LPCSTR text, int length) {
  LOGFONTA font{};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
  drawnTexts.push_back(std::string(font.lfFaceName) + ":" + std::string(text, size_t(length)));
  return realTextOut(dc, x, y, text, length);
}

struct GdiCounters {
  GdiCounters() {
    HMODULE gdi = GetModuleHandleA("gdi32.dll");
    realExtTextOut = ExtTextOutFn(GetProcAddress(gdi, "ExtTextOutA"));
    realCreateFont = CreateFontFn(GetProcAddress(gdi, "CreateFontA"));
    patched = PatchImport(reinterpret_cast<void*>(realExtTextOut),
                          reinterpret_cast<void*>(CountExtTextOut)) &&
              PatchImport(reinterpret_cast<void*>(realCreateFont),
                          reinterpret_cast<void*>(CountCreateFont));
  }
  ~GdiCounters() {
    PatchImport(reinterpret_cast<void*>(CountExtTextOut), reinterpret_cast<void*>(realExtTextOut));
    PatchImport(reinterpret_cast<void*>(CountCreateFont), reinterpret_cast<void*>(realCreateFont));
  }
  void Reset() { textCalls = fontCreations = 0; }
  bool patched = false;
};

}  // namespace

// What a paint draws: the full one the 224 glyphs in a grid font of its
// own and the preview; the one after a selection move the preview only.
TEST(GridPaint, SelectionMovePaintDrawsNoGrid) {
  PaintWindow w(632, 180);
  GdiCounters count;
  ASSERT_TRUE(count.patched);
  count.Reset();
  w.FullPaint();
  EXPECT_EQ(textCalls, 224);
  // The grid's font, the preview's and the status line's character's.
  EXPECT_EQ(fontCreations, 3);
  count.Reset();
  MoveSelection(w.hwnd, 1);
  UpdateWindow(w.hwnd);
  EXPECT_EQ(textCalls, 0);
  EXPECT_EQ(fontCreations, 2);
}

// The status line gives the character the grid shows, its byte drawn in
// the entry's face (π of the Symbol face, not the Western ð of its byte),
// and its code point after the words it always had; a byte the entry does
// not define has none.
// Its widest text fits the area that a selection move repaints, in the
// font the window uses.
TEST(GridPaint, StatusLineGivesTheCodePoint) {
  PaintWindow w(632, 180);
  realDrawText = DrawTextFn(GetProcAddress(GetModuleHandleA("user32.dll"), "DrawTextA"));
  ASSERT_TRUE(PatchImport(reinterpret_cast<void*>(realDrawText),
                          reinterpret_cast<void*>(RecordDrawText)));
  realTextOut = TextOutFn(GetProcAddress(GetModuleHandleA("gdi32.dll"), "TextOutA"));
  ASSERT_TRUE(PatchImport(reinterpret_cast<void*>(realTextOut),
                          reinterpret_cast<void*>(RecordTextOut)));
  struct Case {
    const char* face;
    int charset;
    int code;
    const char* status;
  };
  const Case cases[] = {
      {"Symbol", SYMBOL_CHARSET, 97, "Alt + 0097 :   |Symbol:a|   U+03B1"},
      {"Standard Symbols PS", ANSI_CHARSET, 229,
       "Alt + 0229 :   |Standard Symbols PS:\xE5|   U+2211"},
      {"Tahoma", ANSI_CHARSET, 233, "Alt + 0233 :   |Tahoma:\xE9|   U+00E9"},
      {"Tahoma", ANSI_CHARSET, 128, "Alt + 0128 :   |Tahoma:\x80|   U+20AC"},
      {"Tahoma", ANSI_CHARSET, 129, "Alt + 0129 :   |Tahoma:\x81"},
      {"Tahoma", RUSSIAN_CHARSET, 192, "Alt + 0192 :   |Tahoma:\xC0|   U+0410"},
      {"Tahoma", GREEK_CHARSET, 170, "Alt + 0170 :   |Tahoma:\xAA"},
      // Wingdings' glyphs by the characters Unicode has for them, beyond
      // the plane too; Marlett, which no table knows, by its private code.
      {"Wingdings", SYMBOL_CHARSET, 74, "Alt + 0074 :   |Wingdings:J|   U+263A"},
      {"Wingdings", SYMBOL_CHARSET, 33, "Alt + 0033 :   |Wingdings:!|   U+1F589"},
      {"Marlett", SYMBOL_CHARSET, 74, "Alt + 0074 :   |Marlett:J|   U+F04A"},
  };
  for (const Case& c : cases) {
    lstrcpyA(AppState.FaceName, c.face);
    AppState.CurrentCharset = BYTE(c.charset);
    AppState.CharsetCodePage = CodePageOfCharset(c.charset);
    AppState.SymbolEncoding = IsSymbolEncodingFace(c.face);
    SetEntrySymbolFaceMap(SymbolFaceMapOf(c.face));
    AppState.CurrentChar = c.code;
    drawnTexts.clear();
    w.FullPaint();
    std::string status = c.status, drawn;
    size_t parts = size_t(std::count(status.begin(), status.end(), '|')) + 1;
    ASSERT_GE(drawnTexts.size(), parts);
    for (size_t i = 0; i < parts; ++i) drawn += (i ? "|" : "") + drawnTexts[i];
    EXPECT_EQ(drawn, status) << c.face << " " << c.code;
  }
  PatchImport(reinterpret_cast<void*>(RecordDrawText), reinterpret_cast<void*>(realDrawText));
  PatchImport(reinterpret_cast<void*>(RecordTextOut), reinterpret_cast<void*>(realTextOut));

  HFONT ui = CreateFontA(-11, 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY,
                         VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  HDC dc = GetDC(w.hwnd);
  HGDIOBJ old = SelectObject(dc, ui);
  int widest = 0;
  for (int code = 32; code <= 255; ++code)
    for (int point : {0x2000 + code, 0xF000 + code, 0xFB00 + code, 0x1F000 + code}) {
      char text[64];
      wsprintfA(text, "Alt + %04i :   %c   U+%04X", code, code, point);
      SIZE size{};
      GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
      widest = std::max(widest, int(size.cx));
    }
  SelectObject(dc, old);
  ReleaseDC(w.hwnd, dc);
  DeleteObject(ui);
  printf("widest status line: %d pixels\n", widest);
  EXPECT_LE(82 + widest, kStatusRight);
}

// The program icon (32 x 32 at W - 48, 8) only in a client area wider
// than 620 pixels.
TEST(GridPaint, IconOnlyWhenWiderThan620) {
  struct Case {
    int width;
    bool icon;
  };
  for (Case c : {Case{620, false}, Case{621, true}, Case{632, true}}) {
    SCOPED_TRACE(c.width);
    PaintWindow w(c.width, 180);
    ASSERT_NE(w.hwnd, nullptr);
    Capture shot = w.Grab();
    ASSERT_EQ(shot.width, c.width);
    int ink = CountOther(shot, RECT{c.width - 48, 8, c.width - 16, 40}, kGrey);
    if (c.icon)
      EXPECT_GT(ink, 100);
    else
      EXPECT_EQ(ink, 0);
    // Nothing is painted right of the icon's place either way.
    EXPECT_EQ(CountOther(shot, RECT{c.width - 15, 2, c.width, 46}, kGrey), 0);
  }
}

// The glyphs of the grid and the preview without antialiasing exactly
// where the platform's adaptations hold (Wine, whose antialiased
// rasteriser ends the process on some faces), as the paint always drew
// them elsewhere: the same face drawn both ways in this one process.
TEST(GridPaint, GlyphsUnsmoothedOnlyUnderTheWineAdaptations) {
  const uint32_t kInk = Rgb(0, 0, 0), kPaper = Rgb(255, 255, 255), kCyan = Rgb(0, 255, 255);
  bool decided = AppState.WineAdaptations;
  for (bool adapted : {false, true}) {
    SCOPED_TRACE(adapted ? "adapted" : "not adapted");
    AppState.WineAdaptations = adapted;
    PaintWindow w(632, 180);
    ASSERT_NE(w.hwnd, nullptr);
    // A face that asks for smoothing at every size (Tahoma asks for none
    // at the grid's).
    lstrcpyA(AppState.FaceName, "DejaVu Sans");
    w.FullPaint();
    Capture shot = w.Grab();
    RECT grid{9, 49, 632 - 9, 180 - 9}, preview{9, 2, 60, 44};
    int shades = 0, previewShades = 0;
    for (int y = grid.top; y < grid.bottom; ++y)
      for (int x = grid.left; x < grid.right; ++x)
        shades += shot.At(x, y) != kInk && shot.At(x, y) != kPaper;
    for (int y = preview.top; y < preview.bottom; ++y)
      for (int x = preview.left; x < preview.right; ++x)
        previewShades += shot.At(x, y) != kInk && shot.At(x, y) != kCyan && shot.At(x, y) != kGrey;
    EXPECT_GT(CountOther(shot, grid, kPaper), 1000);
    if (adapted) {
      EXPECT_EQ(shades, 0);
      EXPECT_EQ(previewShades, 0);
    } else if (outtest::OnWine()) {
      // Wine smooths DRAFT_QUALITY glyphs of such a face.
      EXPECT_GT(shades, 100);
      EXPECT_GT(previewShades, 10);
    }
  }
  AppState.WineAdaptations = decided;
}

// A selection move invalidates only the preview and the status area, so
// the paint that follows leaves the grid as it is: a mark drawn into the
// grid survives while the preview changes.
TEST(GridPaint, SelectionMoveRepaintsTheTopStripOnly) {
  PaintWindow w(632, 180);
  ASSERT_NE(w.hwnd, nullptr);
  Capture before = w.Grab();
  const RECT mark{300, 120, 340, 150}, preview{0, 1, 80, 48}, status{82, 30, kStatusRight, 48};
  HDC dc = GetDC(w.hwnd);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &mark, red);
  DeleteObject(red);
  ReleaseDC(w.hwnd, dc);

  MoveSelection(w.hwnd, 1);
  EXPECT_EQ(AppState.CurrentChar, 'B');
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(w.hwnd, &update, FALSE));
  const RECT topStrip{0, 0, kStatusRight, 48};
  EXPECT_TRUE(EqualRect(&update, &topStrip))
      << update.left << "," << update.top << "," << update.right << "," << update.bottom;
  UpdateWindow(w.hwnd);
  GdiFlush();
  Capture after = w.Grab();
  EXPECT_EQ(CountOther(after, mark, kMarker), 0) << "the grid was painted again";
  EXPECT_GT(CountDifferent(before, after, preview), 20);
  EXPECT_GT(CountDifferent(before, after, status), 5);

  // A full repaint does cover the mark: the check above can fail.
  w.FullPaint();
  EXPECT_EQ(CountOther(w.Grab(), mark, kMarker), (mark.right - mark.left) * (mark.bottom - mark.top));
}

// Refused moves change nothing and invalidate nothing, but still take the
// keyboard focus back to the main window.
TEST(GridPaint, RefusedMovesInvalidateNothing) {
  PaintWindow w(632, 180);
  struct Case {
    int from, offset;
  };
  for (Case c : {Case{255, 1}, Case{32, -1}, Case{40, -32}, Case{230, 32}, Case{100, 200}}) {
    SCOPED_TRACE(c.from);
    AppState.CurrentChar = c.from;
    ValidateRect(w.hwnd, nullptr);
    SetFocus(nullptr);
    MoveSelection(w.hwnd, c.offset);
    EXPECT_EQ(AppState.CurrentChar, c.from);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(w.hwnd, &update, FALSE));
    EXPECT_EQ(GetFocus(), w.hwnd);
  }
}

// Before the first paint there are no cells: a click selects nothing and
// divides by nothing.
TEST(GridSelection, ClickWithoutCellSize) {
  PaintWindow w(632, 180);
  struct Case {
    int cellWidth, cellHeight;
  };
  for (Case c : {Case{0, 15}, Case{19, 0}, Case{0, 0}}) {
    AppState.CurrentChar = 100;
    SetCellSize(c.cellWidth, c.cellHeight);
    ValidateRect(w.hwnd, nullptr);
    SelectAtPoint(w.hwnd, MAKELPARAM(100, 100));
    EXPECT_EQ(AppState.CurrentChar, 100);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(w.hwnd, &update, FALSE)) << "top strip not repainted";
  }
}

// Without activation there is no caret to mark the cell.
TEST(GridSelection, NoCaretWhileInactive) {
  PaintWindow w(632, 180);
  HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 700, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  SetActiveWindow(other);
  DestroyCaret();
  ASSERT_NE(GetActiveWindow(), w.hwnd);
  PlaceCaret(w.hwnd);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  EXPECT_EQ(info.hwndCaret, nullptr);
  SetActiveWindow(w.hwnd);
  PlaceCaret(w.hwnd);
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  EXPECT_EQ(info.hwndCaret, w.hwnd);
  DestroyCaret();
  DestroyWindow(other);
}

namespace {

// Whether a face of that name is installed (not a substitute).
bool Installed(const char* face) {
  LOGFONTA want{};
  want.lfCharSet = DEFAULT_CHARSET;
  lstrcpyA(want.lfFaceName, face);
  bool found = false;
  HDC dc = GetDC(nullptr);
  struct Found {
    static int CALLBACK Proc(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) {
      *reinterpret_cast<bool*>(p) = true;
      return 0;
    }
  };
  EnumFontFamiliesExA(dc, &want, Found::Proc, LPARAM(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

}  // namespace

// After a pick beyond the code pages the preview draws it in the face it
// came from within the preview's own box: the status line says its code
// point and the hint stands beside it, nothing of the preview's cyan right
// of its box or below it, whatever the face's metrics (the rocket of
// Symbola and of the colour emoji face, DejaVu Math TeX Gyre's tall arrow
// among a desktop's faces, DejaVu's check mark everywhere); the glyph
// whole in the box and of a size to be seen, also from a face whose cell
// is four times its em.
TEST(GridPaint, TopPanelAfterAPickBeyondTheCodePages) {
  const uint32_t kCyan = Rgb(0, 255, 255);
  struct Case { const char* face; DWORD codePoint; };
  for (Case c : {Case{"DejaVu Sans", 0x2713}, Case{"Symbola", 0x1F680},
                 Case{"Noto Color Emoji", 0x1F680}, Case{"DejaVu Math TeX Gyre", 0x27A1}}) {
    if (!Installed(c.face)) continue;
    SCOPED_TRACE(c.face);
    PaintWindow w(632, 180);
    AppState.HotkeyText[0] = '\0';
    lstrcpyA(AppState.FontEntry, "Tahoma\xA0TT");
    ShowFoundCharacter(c.codePoint, c.face);
    w.FullPaint();
    Capture shot = w.Grab();
    ForgetFoundCharacter();
    int cyanOutside = 0, cyanInside = 0;
    // Left of the program icon, which has cyan of its own.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < shot.width - 48; ++x) {
        bool inside = x < 81 && y >= 1 && y < 47;
        (inside ? cyanInside : cyanOutside) += shot.At(x, y) == kCyan;
      }
    EXPECT_EQ(cyanOutside, 0);
    EXPECT_GT(cyanInside, 0);
    // The glyph stands whole in the box: its ink (where the face's glyph
    // has any GDI draws) keeps off the box's edges.
    RECT ink = {81, 47, -1, -1};
    for (int y = 1; y < 47; ++y)
      for (int x = 0; x < 81; ++x)
        if (shot.At(x, y) == Rgb(0, 0, 0)) {
          ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x);
          ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y);
        }
    if (ink.right >= 0) {
      EXPECT_GT(ink.top, 1);
      EXPECT_LT(ink.bottom, 46);
      EXPECT_GT(ink.left, 0);
      EXPECT_LT(ink.right, 80);
      EXPECT_GT(ink.bottom - ink.top, 8) << "a glyph the size of the preview's";
    }
    // The status line's code point and the hint are drawn.
    EXPECT_GT(CountOther(shot, RECT{82, 30, 210, 46}, kGrey), 20);
    EXPECT_GT(CountOther(shot, RECT{420, 4, 582, 20}, kGrey), 20);
  }
}
