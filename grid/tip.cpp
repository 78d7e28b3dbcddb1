#include "grid/grid.h"

#include "core/appstate.h"
#include "fonts/fonts.h"

// The tip that names the character of a cell: a popup of its own beside
// the cell, in the interface font. It never takes the activation, so the
// strip's rule of minimising when another window is activated never fires
// because of it; the mouse passes through it to the grid below.
static const char TipClassName[] = "clsPLONTip";

enum {
  TipStyle = WS_POPUP | WS_BORDER,
  TipExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
  TipPlacement = SWP_NOACTIVATE | SWP_SHOWWINDOW,
  // The system's hover time where the system cannot tell it (Windows 95).
  DefaultHoverTime = 400,
  TipBorders = 2,
  // The cell the tip names, kept with the tip window.
  TipCodeSlot = GWL_USERDATA
};

// The tip, made when it is first shown, and where the mouse was last
// seen: a mouse message at the same place is no move.
static HWND TipWindow;
static POINT TipPoint;

// The glyph of a symbol face that Unicode has a character for, and a
// character beyond the entry's code page, lead their
// tip, at the height of the text, so that the tip shows the character it
// names; every other cell's tip is text alone. NULL for those.
static HFONT CreateTipGlyphFont(HDC dc, int code) {
  CellKind kind = ReadStripCell(code).Kind;
  if (kind != CellSymbolFace && kind != CellBeyond)
    return NULL;
  TEXTMETRICA metrics;
  SelectObject(dc, AppState.UiFont);
  GetTextMetricsA(dc, &metrics);
  return CreateEntryFont(metrics.tmHeight, FW_NORMAL, AppState.CurrentCharset, AppState.FaceName);
}

// Its width, and the byte drawn at `x` when `draw` is set; 0 without one.
static int TipGlyph(HDC dc, int code, int x, int y, bool draw) {
  HFONT font = CreateTipGlyphFont(dc, code);
  if (font == NULL)
    return 0;
  HGDIOBJ previous = SelectObject(dc, font);
  char byte = (char)code;
  SIZE extent;
  if (code > LastGridChar) {
    // A character beyond the entry's code page, by its Unicode units.
    WCHAR units[CodePointUnitLimit];
    int count = CodePointUnits(ReadStripCell(code).CodePoint, units);
    GetTextExtentPoint32W(dc, units, count, &extent);
    if (draw)
      TextOutW(dc, x, y, units, count);
  } else {
    GetTextExtentPoint32A(dc, &byte, 1, &extent);
    if (draw)
      TextOutA(dc, x, y, &byte, 1);
  }
  SelectObject(dc, previous);
  DeleteObject(font);
  return extent.cx;
}

static void PaintTip(HWND tip) {
  PAINTSTRUCT paint;
  RECT client;
  char text[CellTipSize];
  HDC dc = BeginPaint(tip, &paint);
  GetClientRect(tip, &client);
  GetWindowTextA(tip, text, CellTipSize);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  TEXTMETRICA metrics;
  SelectObject(dc, AppState.UiFont);
  GetTextMetricsA(dc, &metrics);
  int margin = metrics.tmHeight / 4;
  int glyph = TipGlyph(dc, GetWindowLongA(tip, TipCodeSlot), client.left + 2 * margin,
                       (client.bottom - metrics.tmHeight) / 2, true);
  if (glyph)
    client.left += glyph + margin;
  SelectObject(dc, AppState.UiFont);
  DrawTextA(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  EndPaint(tip, &paint);
}

static LRESULT CALLBACK TipWindowProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
  case WM_NCHITTEST: return HTTRANSPARENT;
  case WM_PAINT: PaintTip(tip); return 0;
  }
  return DefWindowProcA(tip, message, wParam, lParam);
}

void RegisterTipClass() {
  WNDCLASSA tipClass = {};
  tipClass.lpfnWndProc = TipWindowProc;
  tipClass.hInstance = AppState.ModuleInstance;
  tipClass.hbrBackground = (HBRUSH)(COLOR_INFOBK + 1);
  tipClass.lpszClassName = TipClassName;
  RegisterClassA(&tipClass);
}

// Owned by the strip, the tip is hidden with it and stays above it. Made
// when it is first shown: a popup window of its own costs the start about
// a millisecond under Wine, and most starts never show a tip.
static HWND TipWindowOf(HWND window) {
  if (TipWindow == NULL)
    TipWindow = CreateWindowExA(TipExStyle, TipClassName, NULL, TipStyle, 0, 0, 0, 0,
                                         window, NULL, AppState.ModuleInstance, NULL);
  return TipWindow;
}

void HideTip(HWND window) {
  KillTimer(window, TipTimer);
  KillTimer(window, SelectionTipTimer);
  if (TipWindow != NULL)
    ShowWindow(TipWindow, SW_HIDE);
}

// Below the cell, or above it where the screen ends (the strip at the
// bottom), and never past the screen's right edge.
static void ShowTip(HWND window, int code) {
  char text[CellTipSize];
  FormatCharTip(code, text);
  SetWindowLongA(TipWindowOf(window), TipCodeSlot, code);
  SetWindowTextA(TipWindow, text);
  HDC dc = GetDC(TipWindow);
  SelectObject(dc, AppState.UiFont);
  SIZE extent;
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
  int margin = extent.cy / 4;
  int glyph = TipGlyph(dc, code, 0, 0, false);
  ReleaseDC(TipWindow, dc);
  if (glyph)
    extent.cx += glyph + margin;
  int width = extent.cx + 4 * margin + TipBorders, height = extent.cy + 2 * margin + TipBorders;
  POINT cell = CellOrigin(code);
  ClientToScreen(window, &cell);
  int x = cell.x, y = cell.y + CellSize().cy + margin;
  if (y + height > GetSystemMetrics(SM_CYSCREEN))
    y = cell.y - height - margin;
  int rightmost = GetSystemMetrics(SM_CXSCREEN) - width;
  if (x > rightmost)
    x = rightmost;
  SetWindowPos(TipWindow, HWND_TOPMOST, x, y, width, height, TipPlacement);
}

static UINT HoverTime() {
  UINT hoverTime = DefaultHoverTime;
  SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &hoverTime, 0);
  return hoverTime;
}

// The tip comes once the selection has rested as long as the mouse must:
// a key held down or pressed in quick succession moves the selection
// without a tip following each step (placing a popup costs a move several
// times its own paint).
void ShowSelectionTip(HWND window) {
  SetTimer(window, SelectionTipTimer, HoverTime(), NULL);
}

static int CellUnderCursor(HWND window) {
  POINT cursor;
  GetCursorPos(&cursor);
  if (WindowFromPoint(cursor) != window || IsIconic(window))
    return NoCell;
  ScreenToClient(window, &cursor);
  return CellAtPoint(cursor);
}

// The timer goes on while the tip shows, so that it goes when the mouse
// has left the grid without a move over it.
void HandleTipTimer(HWND window, WPARAM timer) {
  if (timer == SelectionTipTimer) {
    KillTimer(window, SelectionTipTimer);
    if (GetActiveWindow() == window && !IsIconic(window))
      ShowTip(window, AppState.CurrentChar);
    return;
  }
  if (timer != TipTimer)
    return;
  int code = CellUnderCursor(window);
  if (code == NoCell)
    HideTip(window);
  else if (!IsWindowVisible(TipWindow))
    ShowTip(window, code);
}

// Every key and every click ends the tip; a move of the mouse ends it and
// waits for the mouse to rest again. The system also sends mouse moves
// when windows appear under a resting mouse: they are no moves.
void TrackTipInput(HWND window, const MSG *message) {
  switch (message->message) {
  case WM_MOUSEMOVE:
  case WM_NCMOUSEMOVE:
    if (message->pt.x == TipPoint.x && message->pt.y == TipPoint.y)
      return;
    TipPoint = message->pt;
    HideTip(window);
    if (message->hwnd == window)
      SetTimer(window, TipTimer, HoverTime(), NULL);
    return;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_NCLBUTTONDOWN:
  case WM_NCRBUTTONDOWN:
    HideTip(window);
    return;
  }
}
