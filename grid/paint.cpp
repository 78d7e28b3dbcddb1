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
  GridClipMargin = 12,
  GridPaintThreshold = 50,
  StatusTextSize = 64,
  HintTextSize = 128
};

static const char IconName[] = "I";
static const char StatusFormat[] = "Alt + %04i :   ";
static const char CodePointFormat[] = "   U+%04X";
static const char FoundFormat[] = "U+%04X";
// Three lines: two marked with a middle dot, the last one indented by two
// no-break spaces and completed by the hotkey text when painted.
static const char UsageHint[] =
    "\xB7 Select character\r\n\xB7 Press ENTER.\r\n\xA0\xA0Hotkey: ";

// A character beyond the code pages delivered from find mode from its
// face, and the cell and entry the selection was on at the pick; an emoji
// sequence's units and status text, empty for one code point.
struct FoundCharacterRecord {
  DWORD CodePoint = 0;  // none
  char Face[LF_FACESIZE] = "";
  int AtChar = 0;
  char AtEntry[FaceNameSize] = "";
  int UnitCount = 0;
  WCHAR Units[FoundUnitsSize] = L"";
  int StatusLength = 0;
  WCHAR Status[FoundStatusSize] = L"";
};

static FoundCharacterRecord Found;

// Copied whole or not at all, with its end; its length.
static int KeepWideText(const WCHAR *text, WCHAR *kept, int size) {
  int length = 0;
  while (text != NULL && text[length] != '\0')
    length++;
  if (length >= size)
    length = 0;
  for (int i = 0; i < length; i++)
    kept[i] = text[i];
  kept[length] = '\0';
  return length;
}

void ShowFoundCharacter(DWORD codePoint, const char *face, const WCHAR *units,
                        const WCHAR *status) {
  Found.CodePoint = codePoint;
  lstrcpynA(Found.Face, face, LF_FACESIZE);
  Found.AtChar = AppState.CurrentChar;
  lstrcpynA(Found.AtEntry, AppState.FontEntry, FaceNameSize);
  Found.UnitCount = KeepWideText(units, Found.Units, FoundUnitsSize);
  Found.StatusLength = KeepWideText(status, Found.Status, FoundStatusSize);
}

void ForgetFoundCharacter() { Found.CodePoint = 0; }

static HFONT CreateGlyphFont(int height, int weight) {
  return CreateEntryFont(height, weight, AppState.CurrentCharset, AppState.FaceName);
}

// A selection move repaints only the preview and the status line, find
// mode's change of hint only the hint: what lies wholly outside the area
// being painted is not drawn at all, as the clip would discard every pixel
// of it.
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
  return Found.CodePoint != 0 && Found.AtChar == AppState.CurrentChar &&
         lstrcmpA(Found.AtEntry, AppState.FontEntry) == 0;
}

// A part of the status line in the window's font; the left edge of the
// next part.
static int DrawStatusText(HDC dc, const char *text, RECT *box) {
  SIZE size = {0, 0};
  DrawTextA(dc, text, -1, box, DT_LEFT | DT_TOP | DT_NOPREFIX);
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  return box->left + size.cx;
}

// The character as the grid shows it, its byte in the entry's font, on the
// baseline of the status text: π of the Symbol face, not the Western ð of
// its byte; Wingdings' ☺, not its J.
static int DrawStatusGlyph(HDC dc, int left, int top) {
  TEXTMETRICA metrics;
  SIZE size = {0, 0};
  char glyph = (char)AppState.CurrentChar;
  GetTextMetricsA(dc, &metrics);
  HFONT font = CreateGlyphFont(metrics.tmHeight, FW_NORMAL);
  if (font == NULL)
    return left;
  HGDIOBJ previous = SelectObject(dc, font);
  UINT align = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  TextOutA(dc, left, top + metrics.tmAscent, &glyph, 1);
  GetTextExtentPoint32A(dc, &glyph, 1, &size);
  SetTextAlign(dc, align);
  SelectObject(dc, previous);
  DeleteObject(font);
  return left + size.cx;
}

static void DrawStatusLine(HDC dc, int width, int height) {
  int code = AppState.CurrentChar;
  RECT box = {Scaled(StatusLeft), Scaled(StatusTop), width, height};
  char text[StatusTextSize];
  if (!NeedsDrawing(dc, box.left, box.top, width, Scaled(StripFrameTop)))
    return;
  SelectObject(dc, AppState.UiFont);
  if (ShowsFoundCharacter() && Found.StatusLength > 0) {
    DrawScriptText(dc, box.left, box.top, &box, Found.Status, Found.StatusLength);
    return;
  }
  if (ShowsFoundCharacter()) {
    wvsprintfA(text, FoundFormat, (va_list)&Found.CodePoint);
    DrawTextA(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_NOPREFIX);
    return;
  }
  CellContent cell = ReadStripCell(AppState.CurrentChar);
  // A character beyond the entry's code page has no Alt code.
  if (cell.Kind == CellBeyond) {
    wvsprintfA(text, FoundFormat, (va_list)&cell.CodePoint);
    DrawTextA(dc, text, -1, &box, DT_LEFT | DT_TOP | DT_NOPREFIX);
    return;
  }
  wvsprintfA(text, StatusFormat, (va_list)&code);
  box.left = DrawStatusText(dc, text, &box);
  box.left = DrawStatusGlyph(dc, box.left, box.top);
  if (!HoldsCharacter(cell))
    return;
  wvsprintfA(text, CodePointFormat, (va_list)&cell.CodePoint);
  DrawStatusText(dc, text, &box);
}

static void DrawHint(HDC dc, const char *hint, int width, int height) {
  char text[HintTextSize];
  RECT box = {Scaled(StripHintLeft), Scaled(StripHintTop), width - Scaled(StripHintRightMargin),
              height};
  if (!RectVisible(dc, &box))
    return;
  if (!hint && DrawViewHint(dc, box))
    return;
  lstrcpyA(text, hint ? hint : UsageHint);
  lstrcatA(text, AppState.HotkeyText);
  SetTextColor(dc, HintNavy);
  DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
}

static void DrawGrid(HDC dc, int width, int bottom) {
  HFONT font = CreateCellFont(CellSize().cy, AppState.CurrentCharset, AppState.FaceName);
  HGDIOBJ previous = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(ANSI_VAR_FONT));
  int margin = Scaled(GridClipMargin);
  RECT clip = {margin, Scaled(StripFrameTop), width - margin, bottom - Scaled(StripFrameMargin)};
  SetTextColor(dc, GlyphBlack);
  SetBkColor(dc, GridWhite);
  // The rows the view shows: the entry's bytes, and beyond them the
  // face's characters by their Unicode units; each row only where it is
  // being painted.
  int first = FirstShownCode(), height = CellSize().cy;
  for (int row = 0; row < StripRows; row++) {
    int top = Scaled(GridFirstRowTop) + row * height;
    if (!NeedsDrawing(dc, clip.left, top - height / 2, clip.right, top + height + height / 2))
      continue;
    for (int code = first + row * GridColumns; code < first + (row + 1) * GridColumns; code++) {
      POINT origin = CellOrigin(code);
      if (code <= LastGridChar) {
        char glyph = (char)code;
        ExtTextOutA(dc, origin.x, origin.y, ETO_CLIPPED, &clip, &glyph, 1, NULL);
        continue;
      }
      WCHAR units[CodePointUnitLimit];
      DWORD codePoint = ReadStripCell(code).CodePoint;
      if (codePoint != 0)
        ExtTextOutW(dc, origin.x, origin.y, ETO_CLIPPED, &clip, units,
                    CodePointUnits(codePoint, units), NULL);
    }
  }
  SelectObject(dc, previous);
  if (font)
    DeleteObject(font);
}

// The preview's own box, left of the status line and above the frame: a
// glyph wider or taller than it (an emoji of a colour face, whose cell
// Wine makes as wide as the strip) paints nothing over the status line,
// the hint or the frame.
// The paint draws the preview last: its clip is left as it is after it.
static void ClipToPreview(HDC dc) {
  IntersectClipRect(dc, 0, 1, Scaled(StatusLeft) - 1, Scaled(StripFrameTop) - 1);
}

// The ink of a character of the plane in the selected font, from the top
// left of its cell: false where the face cannot tell it.
static bool ReadGlyphInk(HDC dc, WCHAR character, RECT *ink) {
  static const MAT2 Identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS glyph;
  TEXTMETRICA metrics;
  if (GetGlyphOutlineW(dc, character, GGO_METRICS, &glyph, 0, NULL, &Identity) == GDI_ERROR ||
      !GetTextMetricsA(dc, &metrics) || glyph.gmBlackBoxY <= 1)
    return false;
  ink->left = glyph.gmptGlyphOrigin.x;
  ink->top = metrics.tmAscent - glyph.gmptGlyphOrigin.y;
  ink->right = ink->left + (int)glyph.gmBlackBoxX;
  ink->bottom = ink->top + (int)glyph.gmBlackBoxY;
  return true;
}

// A face whose ascent is far taller than its glyphs (DejaVu Math TeX
// Gyre, whose cell is four times its em) draws its glyph small in a cell
// of the preview's height, and may set it below the box; a glyph wider or
// taller than the box would be cut. Such a glyph is drawn by the face's
// em instead, as the faces of the strip are nearly, shrunk where it still
// overflows, and placed in the middle of the box. Any other stands where
// the strip's own glyphs stand. The font the glyph is drawn in; its place.
// The preview's em for such a face: its height without the leading of a
// common face, four fifths of it.
enum { TallCellRatio = 2, PreviewEmFifths = 4, Fifths = 5 };

static HFONT SwapPreviewFont(HDC dc, HFONT font, const char *face, int height) {
  HFONT other = CreateEntryFont(height, FW_EXTRALIGHT, DEFAULT_CHARSET, face);
  if (other == NULL)
    return font;
  SelectObject(dc, other);
  DeleteObject(font);
  return other;
}

static HFONT FitPreviewGlyph(HDC dc, const char *face, HFONT font, WCHAR character, POINT *at) {
  RECT box = {1, 2, Scaled(StatusLeft) - 2, Scaled(StripFrameTop) - 2}, ink;
  TEXTMETRICA metrics;
  if (!GetTextMetricsA(dc, &metrics) || !ReadGlyphInk(dc, character, &ink))
    return font;
  int em = metrics.tmHeight - metrics.tmInternalLeading;
  bool tallCell = em * TallCellRatio < metrics.tmHeight;
  if (!tallCell && at->x + ink.left >= box.left && at->x + ink.right <= box.right &&
      at->y + ink.top >= box.top && at->y + ink.bottom <= box.bottom)
    return font;
  int width = box.right - box.left, height = box.bottom - box.top;
  if (tallCell) {
    // A negative height asks for the em.
    font = SwapPreviewFont(dc, font, face, -MulDiv(Scaled(PreviewHeight), PreviewEmFifths, Fifths));
    if (!ReadGlyphInk(dc, character, &ink))
      return font;
  }
  int inkWidth = ink.right - ink.left, inkHeight = ink.bottom - ink.top;
  if (inkWidth > width || inkHeight > height) {
    GetTextMetricsA(dc, &metrics);
    int size = metrics.tmHeight;
    size = inkWidth * height > inkHeight * width ? MulDiv(size, width, inkWidth)
                                                 : MulDiv(size, height, inkHeight);
    font = SwapPreviewFont(dc, font, face, size);
    if (!ReadGlyphInk(dc, character, &ink))
      return font;
  }
  at->x = box.left + (width - (ink.right - ink.left)) / 2 - ink.left;
  at->y = box.top + (height - (ink.bottom - ink.top)) / 2 - ink.top;
  return font;
}

// In the face it was found in or is shown from, by its Unicode units.
static void DrawFoundPreview(HDC dc, DWORD codePoint, const char *face) {
  HFONT font = CreateEntryFont(Scaled(PreviewHeight), FW_EXTRALIGHT, DEFAULT_CHARSET, face);
  WCHAR units[CodePointUnitLimit];
  int count = CodePointUnits(codePoint, units);
  HGDIOBJ previous = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(ANSI_VAR_FONT));
  SetTextColor(dc, GlyphBlack);
  SetBkColor(dc, PreviewCyan);
  POINT at = {Scaled(PreviewX), Scaled(PreviewY)};
  // A sequence is joined as its face joins it.
  if (ShowsFoundCharacter() && Found.UnitCount > 0)
    DrawScriptText(dc, at.x, at.y, NULL, Found.Units, Found.UnitCount);
  else {
    if (font != NULL && count == 1)
      font = FitPreviewGlyph(dc, face, font, units[0], &at);
    ExtTextOutW(dc, at.x, at.y, 0, NULL, units, count, NULL);
  }
  SelectObject(dc, previous);
  if (font)
    DeleteObject(font);
}

static void DrawPreview(HDC dc) {
  if (!NeedsDrawing(dc, 0, 1, Scaled(StatusLeft) - 1, Scaled(StripFrameTop) - 1))
    return;
  ClipToPreview(dc);
  CellContent cell = ReadStripCell(AppState.CurrentChar);
  if (ShowsFoundCharacter() || cell.Kind == CellBeyond) {
    DrawFoundPreview(dc, ShowsFoundCharacter() ? Found.CodePoint : cell.CodePoint,
                     ShowsFoundCharacter() ? Found.Face : AppState.FaceName);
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

void PaintMainWindow(HWND window, const char *hint, bool gridCovered) {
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
  DrawHint(dc, hint, width, height);
  SetBkColor(dc, GridWhite);
  int left = Scaled(StripFrameLeft), top = Scaled(StripFrameTop);
  int right = width - Scaled(StripFrameMargin), bottom = height - Scaled(StripFrameMargin);
  if (NeedsDrawing(dc, left, top, right, bottom))
    Rectangle(dc, left, top, right, bottom);
  SizeCells(width, height);
  // A selection move repaints only the top strip; the grid is then left as
  // it is. Find mode's list covers the grid, its whole lines perhaps not to
  // the last pixel of the frame.
  if (paint.rcPaint.bottom > Scaled(GridPaintThreshold) && !gridCovered)
    DrawGrid(dc, width, height);
  if (!gridCovered)
    DrawViewBar(window, dc);
  DrawPreview(dc);
  RestoreDC(dc, saved);
  EndPaint(window, &paint);
}
