#include "grid/grid.h"

#include "core/appstate.h"
#include "fonts/fonts.h"

enum : COLORREF {
  StripGrey = RGB(192, 192, 192),
  HintNavy = RGB(0, 0, 128),
  GlyphBlack = RGB(0, 0, 0),
  GridWhite = RGB(255, 255, 255),
  PreviewCyan = RGB(0, 255, 255)
};

enum {
  IconMinClientWidth = 620,
  IconRightOffset = 48,
  IconTop = 8,
  PreviewX = 9,
  PreviewY = 2,
  PreviewHeight = 42,
  StatusLeft = 82,
  StatusTop = 30,
  HintLeft = 420,
  HintTop = 4,
  HintRightMargin = 50,
  FrameLeft = 8,
  FrameTop = 48,
  FrameMargin = 8,
  GridClipMargin = 12,
  CellWidthMargin = 24,
  CellHeightMargin = 56,
  CellHeightDivisor = 8,
  GridPaintThreshold = 50
};

static const char IconName[] = "I";
static const char StatusFormat[] = "Alt + %04i :   %c";
static const char CodePointFormat[] = "   U+%04X";
static const char FoundFormat[] = "U+%04X";

static HFONT CreateGlyphFont(int height, int weight) {
  return CreateEntryFont(height, weight, AppState.CurrentCharset, AppState.FaceName);
}

// A selection move repaints only the preview and the status line: what lies
// wholly outside the area being painted is not drawn at all, as the clip
// would discard every pixel of it.
static bool NeedsDrawing(HDC dc, int left, int top, int right, int bottom) {
  RECT box = {left, top, right, bottom};
  return RectVisible(dc, &box) != FALSE;
}

// Every figure below is that of the 96-DPI strip, scaled to the screen; the
// icon is drawn at the system's icon size, which grows with the DPI too.
static void DrawProgramIcon(HDC dc, int width) {
  int x = width - Scaled(IconRightOffset), top = Scaled(IconTop);
  if (width <= Scaled(IconMinClientWidth) ||
      !NeedsDrawing(dc, x, top, x + GetSystemMetrics(SM_CXICON),
                    top + GetSystemMetrics(SM_CYICON)))
    return;
  DrawIcon(dc, x, top, LoadIconA(AppState.ModuleInstance, IconName));
}

// The code point tells apart what looks alike in the grid; a byte the
// entry does not define has none.
// A character found beyond the code pages shows while the selection has not
// moved since: it has no byte and no Alt code, only its code point.
static bool ShowsFoundCharacter() {
  return AppState.FoundCodePoint != 0 && AppState.FoundAtChar == AppState.CurrentChar &&
         lstrcmpA(AppState.FoundAtEntry, AppState.FontEntry) == 0;
}

static void DrawStatusLine(HDC dc, int width, int height) {
  int codes[] = {AppState.CurrentChar, AppState.CurrentChar};
  RECT box = {Scaled(StatusLeft), Scaled(StatusTop), width, height};
  char *text = AppState.ScratchText;
  DWORD codePoint;
  SelectObject(dc, AppState.UiFont);
  if (ShowsFoundCharacter() && AppState.FoundStatus[0]) {
    int length = 0;
    while (AppState.FoundStatus[length])
      length++;
    DrawScriptText(dc, box.left, box.top, &box, AppState.FoundStatus, length);
    return;
  }
  if (ShowsFoundCharacter()) {
    wvsprintfA(text, FoundFormat, (va_list)&AppState.FoundCodePoint);
    DrawTextA(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_NOPREFIX);
    return;
  }
  wvsprintfA(text, StatusFormat, (va_list)codes);
  if (EntryNamingCodePoint((BYTE)AppState.CurrentChar, &codePoint))
    wvsprintfA(text + lstrlenA(text), CodePointFormat, (va_list)&codePoint);
  DrawTextA(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_NOPREFIX);
}

static void DrawHint(HDC dc, int width, int height) {
  RECT box = {Scaled(HintLeft), Scaled(HintTop), width - Scaled(HintRightMargin), height};
  if (!RectVisible(dc, &box))
    return;
  lstrcpyA(AppState.ScratchText, AppState.HintText);
  lstrcatA(AppState.ScratchText, AppState.HotkeyText);
  SetTextColor(dc, HintNavy);
  DrawTextA(dc, AppState.ScratchText, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
}

static void DrawGrid(HDC dc, int width, int height) {
  HFONT font = CreateCellFont(AppState.CellHeight, AppState.CurrentCharset, AppState.FaceName);
  HGDIOBJ previous = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(ANSI_VAR_FONT));
  int margin = Scaled(GridClipMargin);
  RECT clip = {margin, Scaled(FrameTop), width - margin, height - Scaled(FrameMargin)};
  SetTextColor(dc, GlyphBlack);
  SetBkColor(dc, GridWhite);
  for (int code = FirstGridChar; code <= LastGridChar; code++) {
    char glyph = (char)code;
    POINT origin = CellOrigin(code);
    ExtTextOutA(dc, origin.x, origin.y, ETO_CLIPPED, &clip, &glyph, 1, NULL);
  }
  SelectObject(dc, previous);
  if (font)
    DeleteObject(font);
}

// In the face it was found in, by its Unicode units.
static void DrawFoundPreview(HDC dc) {
  HFONT font = CreateEntryFont(Scaled(PreviewHeight), FW_EXTRALIGHT, DEFAULT_CHARSET,
                               AppState.FoundFace);
  WCHAR units[CodePointUnitLimit];
  int count = CodePointUnits(AppState.FoundCodePoint, units);
  HGDIOBJ previous = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(ANSI_VAR_FONT));
  SetTextColor(dc, GlyphBlack);
  SetBkColor(dc, PreviewCyan);
  // A sequence is joined as its face joins it.
  if (AppState.FoundUnits[0] != 0) {
    for (count = 0; AppState.FoundUnits[count];)
      count++;
    DrawScriptText(dc, Scaled(PreviewX), Scaled(PreviewY), NULL, AppState.FoundUnits, count);
  } else
    ExtTextOutW(dc, Scaled(PreviewX), Scaled(PreviewY), 0, NULL, units, count, NULL);
  SelectObject(dc, previous);
  if (font)
    DeleteObject(font);
}

static void DrawPreview(HDC dc) {
  if (ShowsFoundCharacter()) {
    DrawFoundPreview(dc);
    return;
  }
  HFONT font = CreateGlyphFont(Scaled(PreviewHeight), FW_EXTRALIGHT);
  char glyph = (char)AppState.CurrentChar;
  if (font)
    SelectObject(dc, font);
  SetTextColor(dc, GlyphBlack);
  SetBkColor(dc, PreviewCyan);
  TextOutA(dc, Scaled(PreviewX), Scaled(PreviewY), &glyph, 1);
  SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  if (font)
    DeleteObject(font);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

void PaintMainWindow(HWND window) {
  PAINTSTRUCT paint;
  RECT client;
  HDC dc = BeginPaint(window, &paint);
  int saved = SaveDC(dc);
  SetBkColor(dc, StripGrey);
  GetClientRect(window, &client);
  int width = client.right, height = client.bottom;
  DrawProgramIcon(dc, width);
  MoveToEx(dc, 0, 0, NULL);
  LineTo(dc, width, 0);
  DrawStatusLine(dc, width, height);
  DrawHint(dc, width, height);
  SetBkColor(dc, GridWhite);
  int left = Scaled(FrameLeft), top = Scaled(FrameTop);
  int right = width - Scaled(FrameMargin), bottom = height - Scaled(FrameMargin);
  if (NeedsDrawing(dc, left, top, right, bottom))
    Rectangle(dc, left, top, right, bottom);
  AppState.CellWidth = (width - Scaled(CellWidthMargin)) / GridColumns;
  AppState.CellHeight = (height - Scaled(CellHeightMargin)) / CellHeightDivisor;
  // A selection move repaints only the top strip; the grid is then left as
  // it is.
  // Find mode's list covers the grid, its whole lines perhaps not to the
  // last pixel of the frame.
  bool findOpen = AppState.FindList != NULL && IsWindowVisible(AppState.FindList);
  if (paint.rcPaint.bottom > Scaled(GridPaintThreshold) && !findOpen)
    DrawGrid(dc, width, height);
  DrawPreview(dc);
  RestoreDC(dc, saved);
  EndPaint(window, &paint);
}
