// Painting of the character grid and its selection.
#ifndef KAVO_GRID_H
#define KAVO_GRID_H

#include <windows.h>

enum {
  GridColumns = 32,
  GridRows = 7,
  GridLeft = 12,
  GridFirstRowTop = 60
};

void PaintMainWindow(HWND window);
void MoveSelection(HWND window, int offset);
void SelectAtPoint(HWND window, LPARAM point);
void PlaceCaret(HWND window);

#endif
