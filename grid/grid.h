// Painting of the character grid and its selection.
#ifndef KAVO_GRID_H
#define KAVO_GRID_H

#include <windows.h>

enum {
  GridColumns = 32,
  GridLeft = 12,
  GridFirstRowTop = 60
};

// Top-left corner of the cell of `code`, where its glyph and the caret go.
POINT CellOrigin(int code);

void PaintMainWindow(HWND window);
void MoveSelection(HWND window, int offset);
void SelectAtPoint(HWND window, LPARAM point);
void PlaceCaret(HWND window);

#endif
