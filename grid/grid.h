// Painting of the character grid and its selection.
#ifndef KAVO_GRID_H
#define KAVO_GRID_H

#include <windows.h>

enum {
  GridColumns = 32,
  GridLeft = 12,
  GridFirstRowTop = 60,
  StripRows = 7,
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
// The selection: a code of the strip, 32..255 for the entry's cells and
// above them the characters beyond (fonts/facerows.cpp). The view shows
// seven rows from StripTopRow and follows the selection; a move of a few
// rows scrolls the pixels and paints the rows that come in.
void MoveSelection(HWND window, int offset);
void SelectStripCode(HWND window, int code);
// The mouse wheel: the view and the selection move by rows.
void ScrollStripRows(HWND window, int rows);
// A new entry starts at its first view.
void ResetStripView(HWND window);
int StripTopRow();
void SetStripTopRow(int row);
int FirstShownCode();
int LastStripCode();
// The bar right of the rows that shows how far through the face the view
// is.
RECT ViewBarArea(HWND window);
// Where the view stands beyond the entry's rows (grid/where.cpp): the
// hint's three lines, false where the usage hint stands; and the bar.
bool DrawViewHint(HDC dc, const RECT &box);
void DrawViewBar(HWND window, HDC dc);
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
// The view moved: every shown cell has a new name.
void AnnounceRows(HWND window);

#endif
