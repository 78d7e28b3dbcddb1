// The strip at the system's DPI (the rig's DPI setting): every figure is
// the 96-DPI one at the scale, every text fits its box, a selection move
// repaints only the top strip, and the dialogs are whole.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "grid/grid.h"
#include "core/appstate.h"
#include "core/platform.h"
#include "shell/shell.h"
#include "shell_fixture.h"

using namespace shell;
using kavo::PatchImport;

namespace {

constexpr char kUiFace[] = "MS Sans Serif";
constexpr char kHint[] = "\xB7 Select character\r\n\xB7 Press ENTER.\r\n\xA0\xA0Hotkey: <Alt>+<Ctrl>+<Z>";
constexpr WORD kHotkeyCommand = 102, kMacroCommand = 106, kAboutCommand = 901;
constexpr uint32_t kGrey = Rgb(192, 192, 192);
// The right edge of the status area at 96 DPI: the line and its code point.
constexpr int kStatusRight = 210;

int RigDpi() {
  const char* text = getenv("KAVO_RIG_DPI");
  return text ? atoi(text) : 96;
}
// The scale the program must choose: the system's DPI, but no more than
// lets the 640-pixel strip fit the screen's width, and never below 96.
int StripDpi() {
  int widest = GetSystemMetrics(SM_CXSCREEN) * 96 / 640;
  return std::max(96, std::min(RigDpi(), widest));
}
// A figure of the 96-DPI strip at that scale, rounded as the program does.
int At(int pixels) { return MulDiv(pixels, StripDpi(), 96); }
double Scale() { return StripDpi() / 96.0; }

std::string Describe(const RECT& r) {
  char text[80];
  snprintf(text, sizeof text, "%ld,%ld %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return text;
}

// A child's rectangle in the client coordinates of its parent.
RECT ClientRectOf(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The font KAVO's controls and its status and hint lines use at this DPI.
struct UiFont {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(At(-11), 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY,
                           VARIABLE_PITCH | FF_SWISS, kUiFace);
  HGDIOBJ old = SelectObject(dc, font);
  ~UiFont() {
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
  }
  // The extent DrawText gives the text within width (0: one line).
  SIZE Extent(const char* text, int width, UINT flags) const {
    RECT r{0, 0, width ? width : 10000, 0};
    DrawTextA(dc, text, -1, &r, flags | DT_CALCRECT);
    return SIZE{r.right, r.bottom};
  }
  TEXTMETRICA Metrics() const {
    TEXTMETRICA m{};
    GetTextMetricsA(dc, &m);
    return m;
  }
};

struct Strip : testing::Test {
  Kavo kavo;
  void SetUp() override {
    ASSERT_TRUE(DeleteSettings());
    ASSERT_TRUE(kavo.Start());
    ASSERT_TRUE(kavo.BringUp());
    // Painted: the paint places the caret.
    ASSERT_TRUE(PumpUntil([&] {
      return GuiThreadInfo(kavo.proc.pi.dwThreadId).hwndCaret == kavo.main;
    }, 5000));
    PumpFor(300);
  }
  void TearDown() override {
    if (kavo.main) EXPECT_EQ(kavo.Quit(), 0u);
  }
  RECT Client() const {
    RECT r{};
    GetClientRect(kavo.main, &r);
    return r;
  }
};

// The rig gives the system DPI it was asked for, and the program scales by
// it: window, places, client area, controls, cells and caret are the
// 96-DPI figures at the scale.
TEST_F(Strip, FiguresAtTheScale) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), RigDpi());
  ReleaseDC(nullptr, screen);
  printf("DPI %d, strip at %d, screen %dx%d\n", RigDpi(), StripDpi(),
         GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_LE(At(640), GetSystemMetrics(SM_CXSCREEN));

  RECT window{}, area{};
  GetWindowRect(kavo.main, &window);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  printf("window %s\n", Describe(window).c_str());
  EXPECT_EQ(window.right - window.left, At(640));
  EXPECT_EQ(window.bottom - window.top, At(232));
  // At the top, centred on the screen's width.
  EXPECT_EQ(window.left, GetSystemMetrics(SM_CXSCREEN) / 2 - At(640) / 2);
  EXPECT_EQ(window.top, area.top);

  // The client area is the window less the system's frame, caption and
  // menu bar, whose heights grow with the DPI by the system's own rules:
  // under Wine a few pixels less than in proportion (2 at 120, 3 at 144, 8
  // at 192 DPI), so the client area is that much larger than 632 x 186 at
  // the scale.
  RECT client = Client();
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, GetWindowLongA(kavo.main, GWL_STYLE), TRUE,
                     GetWindowLongA(kavo.main, GWL_EXSTYLE));
  printf("client %s, frame %s\n", Describe(client).c_str(), Describe(frame).c_str());
  EXPECT_EQ(client.right, At(640) - (frame.right - frame.left));
  EXPECT_EQ(client.bottom, At(232) - (frame.bottom - frame.top));
  EXPECT_NEAR(client.right, 632 * Scale(), 2 * Scale() + 2);
  // The frame's 46 pixels grow with the system's DPI, which is more than
  // the strip's where the screen is too narrow for the strip at that DPI.
  EXPECT_NEAR(client.bottom, 186 * Scale(), 4 * Scale() + 46.0 * (RigDpi() - StripDpi()) / 96);

  struct Control {
    int id, left, top, width, height;
  };
  for (Control c : {Control{IDC_FONTINFO, 260, 8, 160, 20}, Control{IDC_HTML, 260, 26, 160, 18},
                    Control{IDC_FONTCOMBO, 80, 4, 170, 0}}) {
    SCOPED_TRACE(c.id);
    RECT r = ClientRectOf(kavo.Child(c.id));
    printf("control %d %s\n", c.id, Describe(r).c_str());
    EXPECT_EQ(r.left, At(c.left));
    EXPECT_EQ(r.top, At(c.top));
    EXPECT_EQ(r.right - r.left, At(c.width));
    if (c.height) EXPECT_EQ(r.bottom - r.top, At(c.height));
    else
      // The closed list's height follows its font; it stays above the
      // status line.
      EXPECT_LE(r.bottom, At(30) + 1);
  }

  RECT caret = GuiThreadInfo(kavo.proc.pi.dwThreadId).rcCaret;
  printf("caret %s\n", Describe(caret).c_str());
  int cellWidth = caret.right - caret.left, cellHeight = caret.bottom - caret.top - 1;
  EXPECT_NEAR(cellWidth, 19 * Scale(), 2);
  EXPECT_NEAR(cellHeight, 16 * Scale(), 2);
  EXPECT_EQ(cellWidth, (client.right - At(24)) / 32);
  EXPECT_EQ(cellHeight, (client.bottom - At(56)) / 8);
  // On the cell of the first selection, 169.
  EXPECT_EQ(caret.left, At(12) + 169 % 32 * cellWidth);
  EXPECT_EQ(caret.top, At(60) + (169 / 32 - 1) * cellHeight);

  // A click in a cell selects that cell's character: the caret goes there.
  const int code = 100;
  POINT inside{At(12) + code % 32 * cellWidth + cellWidth / 2,
               At(60) + (code / 32 - 1) * cellHeight + cellHeight / 2};
  PostMessageA(kavo.main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  PostMessageA(kavo.main, WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
  EXPECT_TRUE(PumpUntil([&] {
    RECT now = GuiThreadInfo(kavo.proc.pi.dwThreadId).rcCaret;
    return now.left == At(12) + code % 32 * cellWidth &&
           now.top == At(60) + (code / 32 - 1) * cellHeight;
  }, 3000)) << Describe(GuiThreadInfo(kavo.proc.pi.dwThreadId).rcCaret);
}

// Top and bottom of the work area, centred on the screen's width, and any
// change of size through the frame snaps back to the scaled size.
TEST_F(Strip, PlacesAndSnapBack) {
  RECT area{}, seen{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  int left = GetSystemMetrics(SM_CXSCREEN) / 2 - At(640) / 2;
  const RECT top{left, area.top, left + At(640), area.top + At(232)};
  const RECT bottom{left, area.bottom - At(232), left + At(640), area.bottom};
  auto at = [&](const RECT& want) {
    return PumpUntil([&] {
      GetWindowRect(kavo.main, &seen);
      return EqualRect(&seen, &want) != 0;
    }, 3000);
  };
  EXPECT_TRUE(at(top)) << Describe(seen);
  constexpr WORD kPositionCommand = 104;
  SendMessageA(kavo.main, WM_COMMAND, kPositionCommand, 0);
  EXPECT_TRUE(at(bottom)) << Describe(seen);
  // The 96-DPI size is a change of size only at another scale; a move alone
  // leaves the window where it is put, as at 96 DPI.
  if (StripDpi() != 96) {
    MoveWindow(kavo.main, 0, 0, 640, 232, TRUE);
    EXPECT_TRUE(at(bottom)) << "after a move to 640x232: " << Describe(seen);
  }
  SendMessageA(kavo.main, WM_COMMAND, kPositionCommand, 0);
  EXPECT_TRUE(at(top)) << Describe(seen);
  SetWindowPos(kavo.main, nullptr, 0, 0, At(640) + 1, At(232), SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(at(top)) << "after one pixel more: " << Describe(seen);
}

// Measured with the font the controls and the paint use at this DPI, each
// text fits its box; on the screen, the status line stands within the area
// a selection move repaints, and the icon at the system's icon size above
// the grid's frame.
TEST_F(Strip, TextsFitTheirBoxes) {
  UiFont ui;
  TEXTMETRICA metrics = ui.Metrics();
  struct Label {
    int id;
    const char* text;
  };
  for (Label l : {Label{IDC_FONTINFO, "&Include font information"}, Label{IDC_HTML, "&HTML-Translation"}}) {
    SCOPED_TRACE(l.text);
    RECT box = ClientRectOf(kavo.Child(l.id));
    SIZE text = ui.Extent(l.text, 0, DT_SINGLELINE);
    printf("label %s: %ldx%ld in %s\n", l.text, text.cx, text.cy, Describe(box).c_str());
    // The check mark and the gap before the label come first.
    EXPECT_LE(GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth + text.cx,
              box.right - box.left);
    EXPECT_LE(text.cy, box.bottom - box.top);
  }

  // The hint's three lines, the hotkey last, stand above the grid's frame.
  RECT client = Client();
  int hintWidth = client.right - At(50) - At(420);
  SIZE hint = ui.Extent(kHint, hintWidth, DT_WORDBREAK | DT_NOPREFIX);
  printf("hint %ldx%ld in width %d, line height %ld\n", hint.cx, hint.cy, hintWidth,
         metrics.tmHeight);
  EXPECT_EQ(hint.cy, 3 * metrics.tmHeight) << "the hint breaks into more lines";
  EXPECT_LE(At(4) + hint.cy, At(48));

  Capture shot;
  ASSERT_TRUE(CaptureClient(kavo.main, &shot));
  // Between the preview and the check boxes, below the font list: only the
  // status line, and all of it within the repainted status area.
  RECT html = ClientRectOf(kavo.Child(IDC_HTML));
  int right = 0, count = 0;
  for (int y = At(30); y < At(48); ++y)
    for (int x = At(80); x < html.left; ++x)
      if (shot.At(x, y) != kGrey) {
        ++count;
        right = std::max(right, x + 1);
      }
  printf("status line: %d pixels, right edge %d of %d\n", count, right, At(kStatusRight));
  EXPECT_GT(count, 20);
  EXPECT_LE(right, At(kStatusRight));

  // The icon, right of the hint: drawn at the system's icon size, wholly
  // above the frame.
  RECT icon{client.right, client.bottom, 0, 0};
  for (int y = 1; y < At(48); ++y)
    for (int x = client.right - At(48); x < client.right; ++x)
      if (shot.At(x, y) != kGrey) {
        icon.left = std::min<LONG>(icon.left, x);
        icon.top = std::min<LONG>(icon.top, y);
        icon.right = std::max<LONG>(icon.right, x + 1);
        icon.bottom = std::max<LONG>(icon.bottom, y + 1);
      }
  printf("icon pixels %s, system icon %d\n", Describe(icon).c_str(), GetSystemMetrics(SM_CXICON));
  EXPECT_GE(icon.left, client.right - At(48));
  EXPECT_GE(icon.top, At(8));
  EXPECT_LE(icon.bottom, At(8) + GetSystemMetrics(SM_CYICON));
  EXPECT_LT(icon.bottom, At(48));
  EXPECT_GT(icon.right - icon.left, GetSystemMetrics(SM_CXICON) * 3 / 4);
}

// Find mode covers the grid's frame at the scale: the query and the
// results inside the client area, their texts at full height, the strip
// the size it was; another window activated still minimises it.
TEST_F(Strip, FindModeFitsTheStrip) {
  RECT before{}, after{};
  GetWindowRect(kavo.main, &before);
  RECT client = Client();
  SendMessageA(kavo.main, WM_COMMAND, IDM_FIND, 0);
  HWND edit = kavo.Child(IDC_FINDEDIT), list = kavo.Child(IDC_FINDLIST);
  ASSERT_TRUE(edit && list);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(edit) && IsWindowVisible(list); }, 3000));
  SendMessageW(edit, WM_SETTEXT, 0, LPARAM(L"arrow"));
  PumpFor(300);
  GetWindowRect(kavo.main, &after);
  EXPECT_EQ(Describe(after), Describe(before)) << "the strip keeps its size";
  RECT query = ClientRectOf(edit), results = ClientRectOf(list);
  printf("find mode: query %s, results %s in client %s\n", Describe(query).c_str(),
         Describe(results).c_str(), Describe(client).c_str());
  EXPECT_EQ(query.left, At(8));
  EXPECT_EQ(query.top, At(48));
  EXPECT_EQ(query.right, client.right - At(8));
  EXPECT_LE(query.bottom, At(48 + 20));
  EXPECT_EQ(results.top, query.bottom);
  EXPECT_LE(results.bottom, client.bottom - At(8));
  UiFont ui;
  TEXTMETRICA metrics = ui.Metrics();
  RECT inside{};
  GetClientRect(edit, &inside);
  EXPECT_LE(metrics.tmHeight, inside.bottom) << "the query's text at full height";
  LRESULT line = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  EXPECT_GE(line, std::max(At(18), At(16) + 2 * At(1)));
  EXPECT_GE(results.bottom, client.bottom - At(8) - line / 4) << "the lines fill the frame";
  EXPECT_LE(At(2) + metrics.tmHeight, line) << "a result's text at full height";
  GetClientRect(list, &inside);
  EXPECT_GE(inside.bottom / line, 4) << "lines shown at once";
  EXPECT_EQ(inside.bottom % line, 0) << "whole lines only: " << inside.bottom << " pixels for lines of "
                                     << line;
  // The query's text stands off the box's left border and in its middle.
  Capture box;
  ASSERT_TRUE(CaptureClient(edit, &box));
  int inkLeft = box.width, inkTop = box.height, inkBottom = -1;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x)
      if (box.At(x, y) != box.At(box.width - 1, box.height / 2)) {
        inkLeft = std::min(inkLeft, x), inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
      }
  printf("query text: ink from x %d, rows %d to %d of %d\n", inkLeft, inkTop, inkBottom, box.height);
  EXPECT_GE(inkLeft, At(2)) << "the query's text touches the border";
  EXPECT_LE(std::abs(inkTop - (box.height - 1 - inkBottom)), metrics.tmHeight / 2)
      << "the query's text stands high in its box";
  EXPECT_GT(SendMessageA(list, LB_GETCOUNT, 0, 0), 4);
  // The first result's line, its code point and name, within the list.
  wchar_t text[256] = L"";
  SendMessageW(list, LB_GETTEXT, 0, LPARAM(text));
  EXPECT_EQ(std::wstring(text).substr(0, 26), L"\x2190  U+2190  Leftwards Arrow") << Describe(inside);
  // Nothing of find mode takes the activation.
  KeyRecorder other;
  ASSERT_TRUE(other.Create());
  ASSERT_TRUE(other.MakeForeground());
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(kavo.main) != FALSE; }, 3000));
  EXPECT_FALSE(IsWindowVisible(edit)) << "find mode closes with the strip";
}

// The rows of ink in the glyph column of the first result line: top and
// bottom, -1 for none.
std::pair<int, int> FirstGlyphInk(HWND list, int line) {
  Capture shot;
  std::pair<int, int> ink{-1, -1};
  if (!CaptureClient(list, &shot)) return ink;
  uint32_t background = shot.At(shot.width - At(30), line / 2);
  for (int y = 0; y < line && y < shot.height; ++y)
    for (int x = 0; x < At(28); ++x)
      if (shot.At(x, y) != background) {
        if (ink.first < 0) ink.first = y;
        ink.second = y;
      }
  return ink;
}

// A result's glyph stands whole in its line at every scale: the ring of Å
// and Ů, the circumflex of ê, the acute of é and the quotation marks above
// the letters, none of them touching the line's top or bottom.
TEST_F(Strip, FindModeGlyphsWhole) {
  SendMessageA(kavo.main, WM_COMMAND, IDM_FIND, 0);
  HWND edit = kavo.Child(IDC_FINDEDIT), list = kavo.Child(IDC_FINDLIST);
  ASSERT_TRUE(edit && list);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(edit) && IsWindowVisible(list); }, 3000));
  int line = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  auto inkOf = [&](const wchar_t* query) {
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(query));
    PumpFor(300);
    return FirstGlyphInk(list, line);
  };
  struct Mark { const wchar_t *marked, *base; };
  for (const Mark& m : {Mark{L"U+00C5", L"U+0041"}, Mark{L"U+016E", L"U+0055"},
                        Mark{L"U+00EA", L"U+0065"}, Mark{L"U+00E9", L"U+0065"},
                        Mark{L"U+00E5", L"U+0061"}, Mark{L"U+201C", L"U+002C"}}) {
    std::pair<int, int> marked = inkOf(m.marked), base = inkOf(m.base);
    std::string label = kavo::Utf8(m.marked);
    ASSERT_GE(marked.first, 0) << label << ": no glyph";
    EXPECT_GT(marked.first, 0) << label << ": its top is cut off by the line";
    EXPECT_LT(marked.second, line - 1) << label << ": its bottom touches the next line";
    EXPECT_LT(marked.first, base.first - At(1)) << label << ": the mark is not above the letter";
  }
}

// The dialog font at this DPI: MS Sans Serif of 8 points.
struct DialogFont : UiFont {
  DialogFont() {
    SelectObject(dc, old);
    DeleteObject(font);
    font = CreateFontA(-MulDiv(8, RigDpi(), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, kUiFace);
    old = SelectObject(dc, font);
  }
};

bool IsGroupBox(HWND w) {
  char cls[16] = "";
  GetClassNameA(w, cls, sizeof cls);
  return lstrcmpiA(cls, "Button") == 0 && (GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsStatic(HWND w) {
  char cls[16] = "";
  GetClassNameA(w, cls, sizeof cls);
  return lstrcmpiA(cls, "Static") == 0 && (GetWindowLongA(w, GWL_STYLE) & SS_TYPEMASK) != SS_ICON;
}

// The three dialogs lay their controls out in dialog units, which grow with
// the system's font: each control lies inside its dialog. Two reach beyond
// their dialog by design at every DPI: the Macro dialog's group box, a
// separating line running from edge to edge, and the Hotkey dialog's
// explanation, whose box is taller than its text; there the line lies
// within the dialog and the text fits the part of its box inside.
TEST_F(Strip, DialogsAreWhole) {
  struct Dialog {
    WORD command;
    const wchar_t* caption;
  };
  for (Dialog d : {Dialog{kHotkeyCommand, L"Change Hotkey"}, Dialog{kMacroCommand, L"Change Macro"},
                   Dialog{kAboutCommand, L"About - Character Map \u00B7 32-Bit"}}) {
    SCOPED_TRACE(d.command);
    PostMessageA(kavo.main, WM_COMMAND, d.command, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      return (dialog = FindVisibleWindow(kavo.proc.pi.dwProcessId, "#32770", d.caption)) != nullptr;
    }, 5000));
    PumpFor(200);
    RECT inside{};
    GetClientRect(dialog, &inside);
    DialogFont font;
    int controls = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsWindowVisible(child)) continue;
      ++controls;
      RECT r = ClientRectOf(child);
      RECT common{};
      IntersectRect(&common, &r, &inside);
      std::string text = WindowTextA(child);
      if (IsGroupBox(child)) {
        EXPECT_TRUE(r.top >= 0 && r.top < inside.bottom) << "group box at " << Describe(r);
        continue;
      }
      if (IsStatic(child) && !EqualRect(&common, &r)) {
        SIZE need = font.Extent(text.c_str(), r.right - r.left, DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_TRUE(r.left >= 0 && r.right <= inside.right && r.top >= 0 &&
                    r.top + need.cy <= inside.bottom)
            << text << ": " << need.cy << " high at " << Describe(r) << " in " << Describe(inside);
        continue;
      }
      EXPECT_TRUE(EqualRect(&common, &r)) << text << " at " << Describe(r) << " in "
                                          << Describe(inside);
    }
    EXPECT_GT(controls, 1);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(dialog); }, 5000));
  }
}

// In this process: the scale is decided from the system's DPI, and a
// selection move invalidates only the preview and the status area at that
// scale, so the grid below is left as it is.
LRESULT CALLBACK PaintProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PaintMainWindow(w);
    return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

// The grid's glyphs drawn by this program: its import of ExtTextOutA is
// pointed at a counter that calls on.
using ExtTextOutFn = BOOL(WINAPI*)(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*);
ExtTextOutFn realExtTextOut;
int textCalls;
BOOL WINAPI CountExtTextOut(HDC dc, int x, int y, UINT o, const RECT* r, LPCSTR s, UINT n,
                            const INT* dx) {
  ++textCalls;
  return realExtTextOut(dc, x, y, o, r, s, n, dx);
}
TEST(StripPaint, SelectionMoveRepaintsTheTopStripOnly) {
  ChooseScale();
  EXPECT_EQ(AppState.Dpi, StripDpi());
  WNDCLASSA wc{};
  wc.lpfnWndProc = PaintProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = "KavoDpiPaintTest";
  RegisterClassA(&wc);
  AppState.ModuleInstance = wc.hInstance;
  AppState.UiFont = HFONT(GetStockObject(ANSI_VAR_FONT));
  lstrcpyA(AppState.FaceName, "Tahoma");
  AppState.CurrentCharset = ANSI_CHARSET;
  AppState.CurrentChar = 'A';
  HWND w = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 300,
                           At(632), At(186), nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(w, nullptr);
  SetForegroundWindow(w);
  realExtTextOut = ExtTextOutFn(GetProcAddress(GetModuleHandleA("gdi32.dll"), "ExtTextOutA"));
  ASSERT_TRUE(PatchImport(reinterpret_cast<void*>(realExtTextOut),
                          reinterpret_cast<void*>(CountExtTextOut)));
  textCalls = 0;
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(textCalls, 224);
  EXPECT_NEAR(CellSize().cy, 16 * Scale(), 2);

  // A mark in the grid survives the move, and the move's paint draws no
  // glyph of the grid.
  const RECT mark{At(300), At(120), At(340), At(150)};
  HDC dc = GetDC(w);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &mark, red);
  DeleteObject(red);
  ReleaseDC(w, dc);
  textCalls = 0;
  MoveSelection(w, 1);
  EXPECT_EQ(AppState.CurrentChar, 'B');
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  RECT topStrip{0, 0, At(kStatusRight), At(48)};
  EXPECT_TRUE(EqualRect(&update, &topStrip)) << Describe(update);
  UpdateWindow(w);
  GdiFlush();
  EXPECT_EQ(textCalls, 0);
  PatchImport(reinterpret_cast<void*>(CountExtTextOut), reinterpret_cast<void*>(realExtTextOut));
  Capture after;
  ASSERT_TRUE(CaptureClientDC(w, &after));
  int marked = 0;
  for (int y = mark.top; y < mark.bottom; ++y)
    for (int x = mark.left; x < mark.right; ++x) marked += after.At(x, y) == Rgb(255, 0, 0);
  EXPECT_EQ(marked, (mark.right - mark.left) * (mark.bottom - mark.top)) << "the grid was painted again";
  DestroyWindow(w);
}

}  // namespace
