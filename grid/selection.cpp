#include "grid/grid.h"

#include "core/appstate.h"
#include "fonts/fonts.h"

enum {
  CellWidthMargin = 24,
  CellHeightMargin = 56,
  CellHeightDivisor = 8,
  LastEntryRow = (LastGridChar - FirstGridChar) / GridColumns
};

// The size of every cell of the grid, as the last paint found it.
struct CellSizeRecord {
  int Width = 0;
  int Height = 0;
};

static CellSizeRecord Cells;

// The top strip areas that show the selected character, the preview and
// the status line, as the 96-DPI strip has them.
static const RECT PreviewArea = {0, 0, 80, 48};
static const RECT StatusArea = {80, 30, 210, 48};
// The hint beside them, which tells where the view stands beyond the
// entry's rows.
static const RECT HintArea = {420, 0, 600, 48};

// A strip area at the screen's scale.
static void InvalidateScaled(HWND window, const RECT &area, BOOL erase) {
  RECT box = {Scaled(area.left), Scaled(area.top), Scaled(area.right), Scaled(area.bottom)};
  InvalidateRect(window, &box, erase);
}

// The grid's 32 columns and seven rows share what the frame leaves.
void SizeCells(int clientWidth, int clientHeight) {
  Cells.Width = (clientWidth - Scaled(CellWidthMargin)) / GridColumns;
  Cells.Height = (clientHeight - Scaled(CellHeightMargin)) / CellHeightDivisor;
}

void SetCellSize(int width, int height) {
  Cells.Width = width;
  Cells.Height = height;
}

SIZE CellSize() {
  SIZE size = {Cells.Width, Cells.Height};
  return size;
}

static int RowOf(int code) { return (code - FirstGridChar) / GridColumns; }

int LastStripCode() { return LastGridChar + BeyondCount(); }

// The rows the grid's cells take, where the view scrolls, and the bar
// right of them, inside the frame.
static RECT RowsArea() {
  int top = Scaled(GridFirstRowTop);
  RECT rows = {Scaled(StripFrameLeft) + 1, top, Scaled(GridLeft) + GridColumns * Cells.Width,
               top + StripRows * Cells.Height};
  return rows;
}

RECT ViewBarArea(HWND window) {
  RECT client, bar = RowsArea();
  GetClientRect(window, &client);
  bar.left = bar.right;
  bar.right = client.right - Scaled(StripFrameMargin) - 1;
  return bar;
}

// A move of a few rows scrolls the pixels and paints the rows that come
// in; a longer one paints them all. The screen reader hears that every
// shown cell has a new name.
static void ScrollToRow(HWND window, int top) {
  int rows = top - StripTopRow();
  if (rows == 0)
    return;
  SetStripTopRow(top);
  RECT area = RowsArea();
  if (rows > -StripRows && rows < StripRows && Cells.Height > 0)
    ScrollWindowEx(window, 0, -rows * Cells.Height, &area, &area, NULL, NULL, SW_INVALIDATE);
  else
    InvalidateRect(window, &area, FALSE);
  // The bar beside the rows shows how far through the face the view is.
  RECT bar = ViewBarArea(window);
  InvalidateRect(window, &bar, FALSE);
  AnnounceRows(window);
}

// The view follows the selection: the entry's seven rows are its first
// view whenever the selection is on one of their cells; beyond them it
// moves as little as shows the selected row.
static void FollowSelection(HWND window) {
  int row = RowOf(AppState.CurrentChar);
  if (row < StripRows)
    ScrollToRow(window, 0);
  else if (row < StripTopRow())
    ScrollToRow(window, row);
  else if (row >= StripTopRow() + StripRows)
    ScrollToRow(window, row - StripRows + 1);
}

// The selection moves to a code: the preview, the status line and, beyond
// the entry's rows, the hint show it; the view follows it unless the wheel
// has moved the view itself.
static void SelectCode(HWND window, int target, bool follow) {
  bool beyond = target > LastGridChar || AppState.CurrentChar > LastGridChar;
  HideCaret(window);
  AppState.CurrentChar = target;
  InvalidateScaled(window, PreviewArea, FALSE);
  InvalidateScaled(window, StatusArea, TRUE);
  if (beyond || StripTopRow() > 0)
    InvalidateScaled(window, HintArea, TRUE);
  if (follow)
    FollowSelection(window);
}

// Down into the last row beyond, where it has no cell below, goes to the
// face's last character; the entry's own rows refuse, as they always did.
void MoveSelection(HWND window, int offset) {
  SetFocus(window);
  int target = AppState.CurrentChar + offset;
  if (target < FirstGridChar)
    return;
  if (target > LastGridChar) {
    int last = LastStripCode();
    if (target > last && offset == GridColumns && target > LastGridChar + GridColumns &&
        RowOf(AppState.CurrentChar) < RowOf(last))
      target = last;
    else if (target > last)
      return;
  }
  SelectCode(window, target, true);
}

void SelectStripCode(HWND window, int code) {
  SetFocus(window);
  if (code < FirstGridChar)
    code = FirstGridChar;
  else if (code > LastGridChar && code > LastStripCode())
    code = LastStripCode();
  SelectCode(window, code, true);
}

// The wheel moves the view by rows, within the rows there are, and the
// selection with it, on the same place of the view.
void ScrollStripRows(HWND window, int rows) {
  SetFocus(window);
  int lastTop = RowOf(LastStripCode()) - StripRows + 1;
  int top = StripTopRow() + rows;
  if (top > lastTop)
    top = lastTop;
  if (top < 0)
    top = 0;
  int target = AppState.CurrentChar + (top - StripTopRow()) * GridColumns;
  if (target > LastGridChar && target > LastStripCode())
    target = LastStripCode();
  HideCaret(window);
  ScrollToRow(window, top);
  SelectCode(window, target, false);
}

// A new entry starts again at its first view.
void ResetStripView(HWND window) {
  if (AppState.CurrentChar <= LastGridChar && StripTopRow() == 0)
    return;
  if (AppState.CurrentChar > LastGridChar)
    AppState.CurrentChar = FirstGridChar;
  SetStripTopRow(0);
  InvalidateRect(window, NULL, TRUE);
}

static int CellIndex(int position, int origin, int size) {
  int index = (position - origin) / size;
  return index < 0 ? 0 : index;
}

// A click right of the last column means the row's last cell; before the
// first paint there are no cells to hit.
void SelectAtPoint(HWND window, LPARAM point) {
  int x = LOWORD(point), y = HIWORD(point);
  if (Cells.Width > 0 && Cells.Height > 0) {
    int column = CellIndex(x, Scaled(GridLeft), Cells.Width);
    int row = CellIndex(y, Scaled(GridFirstRowTop), Cells.Height);
    if (column >= GridColumns)
      column = GridColumns - 1;
    int code = FirstShownCode() + column + GridColumns * (row < StripRows ? row : StripRows);
    if (code <= LastGridChar || (row < StripRows && code <= LastStripCode()))
      AppState.CurrentChar = code;
  }
  MoveSelection(window, 0);
  AnnounceSelection(window);
}

POINT CellOrigin(int code) {
  POINT origin = {Scaled(GridLeft) + (code % GridColumns) * Cells.Width,
                  Scaled(GridFirstRowTop) + (RowOf(code) - StripTopRow()) * Cells.Height};
  return origin;
}

int CellAtPoint(POINT point) {
  if (Cells.Width <= 0 || Cells.Height <= 0)
    return NoCell;
  POINT first = CellOrigin(FirstShownCode());
  if (point.x < first.x || point.y < first.y)
    return NoCell;
  int column = (point.x - first.x) / Cells.Width;
  int row = (point.y - first.y) / Cells.Height;
  int code = FirstShownCode() + column + GridColumns * row;
  bool shown = code <= LastGridChar || (row < StripRows && code <= LastStripCode());
  return column < GridColumns && shown ? code : (int)NoCell;
}

// The thread has one caret, the keyboard focus's: while find mode's query
// has the focus the query's caret stays, and the grid's is not made.
void PlaceCaret(HWND window) {
  if (GetActiveWindow() != window || GetFocus() != window)
    return;
  POINT origin = CellOrigin(AppState.CurrentChar);
  CreateCaret(window, NULL, Cells.Width, Cells.Height + 1);
  // Placed while still hidden: shown first, the caret would be drawn at the
  // top-left corner, wiped there and drawn again on its cell.
  SetCaretPos(origin.x, origin.y);
  ShowCaret(window);
}
