#include "grid/grid.h"

#include "core/appstate.h"

enum {
  CellWidthMargin = 24,
  CellHeightMargin = 56,
  CellHeightDivisor = 8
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

void MoveSelection(HWND window, int offset) {
  SetFocus(window);
  int target = AppState.CurrentChar + offset;
  if (target < FirstGridChar || target > LastGridChar)
    return;
  HideCaret(window);
  AppState.CurrentChar = target;
  InvalidateScaled(window, PreviewArea, FALSE);
  InvalidateScaled(window, StatusArea, TRUE);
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
    int code = FirstGridChar + column + GridColumns * row;
    if (code <= LastGridChar)
      AppState.CurrentChar = code;
  }
  MoveSelection(window, 0);
  AnnounceSelection(window);
}

POINT CellOrigin(int code) {
  POINT origin = {Scaled(GridLeft) + (code % GridColumns) * Cells.Width,
                  Scaled(GridFirstRowTop) + (code / GridColumns - 1) * Cells.Height};
  return origin;
}

int CellAtPoint(POINT point) {
  if (Cells.Width <= 0 || Cells.Height <= 0)
    return NoCell;
  POINT first = CellOrigin(FirstGridChar);
  if (point.x < first.x || point.y < first.y)
    return NoCell;
  int column = (point.x - first.x) / Cells.Width;
  int code = FirstGridChar + column + GridColumns * ((point.y - first.y) / Cells.Height);
  return column < GridColumns && code <= LastGridChar ? code : (int)NoCell;
}

void PlaceCaret(HWND window) {
  if (GetActiveWindow() != window)
    return;
  POINT origin = CellOrigin(AppState.CurrentChar);
  CreateCaret(window, NULL, Cells.Width, Cells.Height + 1);
  // Placed while still hidden: shown first, the caret would be drawn at the
  // top-left corner, wiped there and drawn again on its cell.
  SetCaretPos(origin.x, origin.y);
  ShowCaret(window);
}
