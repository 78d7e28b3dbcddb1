// Where the view stands once it has left the entry's seven rows, or the
// selection is beyond them: the hint beside the preview names the selected
// character, its Unicode block and the row among the face's rows, and a
// bar right of the rows shows how far through the face the view is. The
// entry's first view shows neither, as it always did, and asks the face
// nothing.
#include "grid/grid.h"

#include "core/appstate.h"
#include "fonts/fonts.h"

static const char RowFormat[] = "%s, row %i of %i";
static const char UnnamedFormat[] = "U+%04X";

enum {
  HintLineCount = 3,
  BarWidth = 4,
  BarLeast = 6,  // the thumb's least height, to be seen at all
  WhereTextSize = CharTipSize + 48
};

static const COLORREF BarGrey = RGB(128, 128, 128);

static bool ShowsWhere() {
  return StripTopRow() > 0 || AppState.CurrentChar > LastGridChar;
}

static int RowCount() { return (LastStripCode() - FirstGridChar) / GridColumns + 1; }

bool DrawViewHint(HDC dc, const RECT &box) {
  if (!ShowsWhere())
    return false;
  char text[WhereTextSize];
  CellContent cell = ReadStripCell(AppState.CurrentChar);
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  RECT line = box;
  line.bottom = line.top + metrics.tmHeight;
  SetTextColor(dc, RGB(0, 0, 128));
  if (!HoldsCharacter(cell) || !CodePointName(cell.CodePoint, text))
    wvsprintfA(text, UnnamedFormat, (va_list)&cell.CodePoint);
  DrawTextA(dc, text, -1, &line, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  int block = HoldsCharacter(cell) ? BlockOf(cell.CodePoint) : (int)NoBlock;
  char name[BlockNameSize] = "";
  if (block != NoBlock)
    BlockName(block, name);
  struct {
    const char *Block;
    int Row, Rows;
  } where = {name, (AppState.CurrentChar - FirstGridChar) / GridColumns + 1, RowCount()};
  wvsprintfA(text, RowFormat, (va_list)&where);
  OffsetRect(&line, 0, metrics.tmHeight);
  DrawTextA(dc, text, -1, &line, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  lstrcpyA(text, "\xA0\xA0Hotkey: ");
  lstrcatA(text, AppState.HotkeyText);
  OffsetRect(&line, 0, metrics.tmHeight);
  DrawTextA(dc, text, -1, &line, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  return true;
}

// The thumb stands for the seven rows shown among all the face's rows.
void DrawViewBar(HWND window, HDC dc) {
  RECT bar = ViewBarArea(window);
  if (!ShowsWhere() || !RectVisible(dc, &bar))
    return;
  int rows = RowCount(), height = bar.bottom - bar.top;
  int width = Scaled(BarWidth);
  bar.left += (bar.right - bar.left - width) / 2;
  bar.right = bar.left + width;
  int thumb = height * StripRows / (rows > StripRows ? rows : StripRows);
  if (thumb < Scaled(BarLeast))
    thumb = Scaled(BarLeast);
  int room = rows > StripRows ? rows - StripRows : 1;
  RECT shown = bar;
  shown.top = bar.top + MulDiv(height - thumb, StripTopRow(), room);
  shown.bottom = shown.top + thumb;
  HBRUSH brush = CreateSolidBrush(BarGrey);
  FillRect(dc, &shown, brush);
  DeleteObject(brush);
}
