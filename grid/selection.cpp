#include "grid/grid.h"

#include "core/appstate.h"

// The top strip areas that show the selected character, the preview and
// the status line, as the 96-DPI strip has them.
static const RECT PreviewArea = {0, 0, 80, 48};
static const RECT StatusArea = {80, 30, 210, 48};

// A strip area at the screen's scale.
static void InvalidateScaled(HWND window, const RECT &area, BOOL erase) {
  RECT box = {Scaled(area.left), Scaled(area.top), Scaled(area.right), Scaled(area.bottom)};
  InvalidateRect(window, &box, erase);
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
  if (AppState.CellWidth > 0 && AppState.CellHeight > 0) {
    int column = CellIndex(x, Scaled(GridLeft), AppState.CellWidth);
    int row = CellIndex(y, Scaled(GridFirstRowTop), AppState.CellHeight);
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
  POINT origin = {Scaled(GridLeft) + (code % GridColumns) * AppState.CellWidth,
                  Scaled(GridFirstRowTop) + (code / GridColumns - 1) * AppState.CellHeight};
  return origin;
}

int CellAtPoint(POINT point) {
  if (AppState.CellWidth <= 0 || AppState.CellHeight <= 0)
    return NoCell;
  POINT first = CellOrigin(FirstGridChar);
  if (point.x < first.x || point.y < first.y)
    return NoCell;
  int column = (point.x - first.x) / AppState.CellWidth;
  int code = FirstGridChar + column + GridColumns * ((point.y - first.y) / AppState.CellHeight);
  return column < GridColumns && code <= LastGridChar ? code : (int)NoCell;
}

void PlaceCaret(HWND window) {
  if (GetActiveWindow() != window)
    return;
  POINT origin = CellOrigin(AppState.CurrentChar);
  CreateCaret(window, NULL, AppState.CellWidth, AppState.CellHeight + 1);
  // Placed while still hidden: shown first, the caret would be drawn at the
  // top-left corner, wiped there and drawn again on its cell.
  SetCaretPos(origin.x, origin.y);
  ShowCaret(window);
}
