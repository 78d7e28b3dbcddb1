// Painting of the character grid and its selection.
#ifndef KAVO_GRID_H
#define KAVO_GRID_H

#include <windows.h>

enum {
  GridColumns = 32,
  GridLeft = 12,
  GridFirstRowTop = 60,
  NoCell = -1
};

// The size of every cell, set by each paint from the client area; zero
// before the first paint.
void SizeCells(int clientWidth, int clientHeight);
void SetCellSize(int width, int height);
SIZE CellSize();
// Top-left corner of the cell of `code`, where its glyph and the caret go.
POINT CellOrigin(int code);
// The cell drawn at a point of the client area, or NoCell where none is
// (and before the first paint, which sizes the cells).
int CellAtPoint(POINT point);

// The strip's paint: the hint beside the preview (the grid's own where
// `hint` is null), and the grid unless something covers it.
void PaintMainWindow(HWND window, const char *hint = NULL, bool gridCovered = false);
// A character beyond the code pages, delivered from its face: the preview
// and the status line show it while the selection stays on the cell and
// entry it was on at the pick; forgotten with the next pick of the grid.
// An emoji sequence of several code points comes with its UTF-16 units
// and the status line's text, which name it whole.
void ShowFoundCharacter(DWORD codePoint, const char *face, const WCHAR *units = NULL,
                        const WCHAR *status = NULL);
void ForgetFoundCharacter();
void MoveSelection(HWND window, int offset);
void SelectAtPoint(HWND window, LPARAM point);
void PlaceCaret(HWND window);

// The tip that names a cell's character: after the mouse has rested on the
// cell, and after the selection moved by the keyboard has rested there,
// until the next input.
void RegisterTipClass();
void HideTip(HWND window);
void ShowSelectionTip(HWND window);
void HandleTipTimer(HWND window, WPARAM timer);
// Every input message of the thread passes here before it is handled.
void TrackTipInput(HWND window, const MSG *message);

// The strip as a screen reader reads it: the client area's own object,
// loaded with Active Accessibility at the first question for it
// (grid/access.cpp), and the events that tell where the selection went and
// that the entry changed (grid/events.cpp).
LRESULT AnswerObjectRequest(HWND window, WPARAM flags, LPARAM object);
void AnnounceSelection(HWND window);
void AnnounceEntry(HWND window);

#endif
