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

// The tip that names a cell's character: after the mouse has rested on the
// cell, and after the selection moved by the keyboard has rested there,
// until the next input.
void CreateTipWindow(HWND window);
void HideTip(HWND window);
void ShowSelectionTip(HWND window);
void HandleTipTimer(HWND window, WPARAM timer);
// Every input message of the thread passes here before it is handled.
void TrackTipInput(HWND window, const MSG *message);

#endif
