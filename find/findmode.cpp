#include "find/find.h"

#include "fonts/fonts.h"
#include "grid/grid.h"
#include "output/output.h"
#include "resources/resource.h"
#include "shell/appstate.h"
#include "shell/shell.h"

static const char EditClass[] = "EDIT";
static const char ListClass[] = "LISTBOX";
static const WCHAR WideEditClass[] = L"EDIT";
static const WCHAR WideListClass[] = L"LISTBOX";
static const char WideCreateName[] = "CreateWindowExW";
static const char WideSendName[] = "SendMessageW";
static const char WideGetName[] = "GetMessageW";
static const char WideDispatchName[] = "DispatchMessageW";

enum {
  QueryStyle = WS_CHILD | ES_AUTOHSCROLL,
  ResultStyle = WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                LBS_NOINTEGRALHEIGHT,
  // The figures of the 96-DPI strip: find mode covers the grid's frame.
  FindLeft = 8,
  FindTop = 48,
  FindMargin = 8,
  QueryHeight = 20,
  LineHeight = 18,
  GlyphHeight = 16,
  GlyphLeft = 4,
  LineTextLeft = 30,
  LineTextTop = 2,
  LineTextSkip = 3  // the character and its gap, drawn as a glyph instead
};

// Windows NT and its successors have Unicode controls: a pasted sign or a
// character of a dead key reaches the query as itself, and the message
// loop takes Unicode messages so that a typed one stays itself too. The
// Windows 95 family's query is in the Windows code page.
void ChooseFindControls() {
  AppState.CreateControl = (WideCreateEntry)CreateWindowExA;
  AppState.SendControl = SendMessageA;
  AppState.GetInput = GetMessageA;
  AppState.DispatchInput = DispatchMessageA;
  if (IsWindows95Family())
    return;
  AppState.UnicodeControls = true;
  AppState.CreateControl = (WideCreateEntry)UserEntry(WideCreateName);
  AppState.SendControl = (WideSendEntry)UserEntry(WideSendName);
  AppState.GetInput = (WideGetEntry)UserEntry(WideGetName);
  AppState.DispatchInput = (WideDispatchEntry)UserEntry(WideDispatchName);
}

static bool IsFindModeOpen() {
  return AppState.FindEdit != NULL && IsWindowVisible(AppState.FindEdit);
}

// Made the first time find mode opens, over the grid's frame: the strip
// keeps its size. A class name is wide where the controls are.
static HWND CreateFindControl(HWND window, const char *name, const WCHAR *wideName, int id,
                              DWORD style, int top, int height) {
  RECT client;
  GetClientRect(window, &client);
  int left = Scaled(FindLeft);
  LPCWSTR className = AppState.UnicodeControls ? wideName : (LPCWSTR)name;
  HWND control = AppState.CreateControl(WS_EX_CLIENTEDGE, className, NULL, style, left, top,
                                        client.right - Scaled(FindMargin) - left, height, window,
                                        (HMENU)(INT_PTR)id, AppState.ModuleInstance, NULL);
  SendMessageA(control, WM_SETFONT, (WPARAM)AppState.UiFont, 0);
  return control;
}

static void CreateFindControls(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  int top = Scaled(FindTop), listTop = top + Scaled(QueryHeight);
  AppState.FindEdit = CreateFindControl(window, EditClass, WideEditClass, IDC_FINDEDIT, QueryStyle,
                                        top, Scaled(QueryHeight));
  AppState.FindList = CreateFindControl(window, ListClass, WideListClass, IDC_FINDLIST, ResultStyle,
                                        listTop, client.bottom - Scaled(FindMargin) - listTop);
  SendMessageA(AppState.FindEdit, EM_LIMITTEXT, QuerySize - 1, 0);
}

static void ReadQuery(WCHAR *query) {
  char text[QuerySize * 2];
  query[0] = '\0';
  text[0] = '\0';
  AppState.SendControl(AppState.FindEdit, WM_GETTEXT, QuerySize,
                       AppState.UnicodeControls ? (LPARAM)query : (LPARAM)text);
  if (!AppState.UnicodeControls)
    MultiByteToWideChar(CP_ACP, 0, text, -1, query, QuerySize);
}

// A Unicode list holds the character itself before the rest of the line,
// for a screen reader to read.
static void AddResultLine(int index) {
  WCHAR line[FindLineSize];
  char *text = AppState.ScratchText;
  LPARAM item = (LPARAM)line;
  if (AppState.UnicodeControls) {
    int units = CodePointUnits(FoundResult(index)->CodePoint, line);
    line[units] = line[units + 1] = ' ';
    FormatFindLineWide(index, line + units + LineTextSkip - 1);
  } else {
    FormatFindLine(index, text);
    item = (LPARAM)text;
  }
  AppState.SendControl(AppState.FindList, LB_ADDSTRING, 0, item);
}

// The results follow every change of the query; the first is highlighted,
// so Enter takes it.
static void UpdateFindResults(HWND window) {
  WCHAR query[QuerySize];
  HWND list = AppState.FindList;
  ReadQuery(query);
  int count = RunFindQuery(query);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; i++)
    AddResultLine(i);
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, NULL, TRUE);
}

static void SetClipChildren(HWND window, bool on) {
  LONG style = GetWindowLongA(window, GWL_STYLE);
  SetWindowLongA(window, GWL_STYLE, on ? style | WS_CLIPCHILDREN : style & ~WS_CLIPCHILDREN);
}

// A second F6 goes back to the query with its text selected.
void OpenFindMode(HWND window) {
  if (IsFindModeOpen()) {
    SetFocus(AppState.FindEdit);
    SendMessageA(AppState.FindEdit, EM_SETSEL, 0, -1);
    return;
  }
  if (AppState.FindEdit == NULL)
    CreateFindControls(window);
  HideTip(window);
  KeepFindEntries(window);
  SetClipChildren(window, true);
  SetWindowTextA(AppState.FindEdit, "");
  UpdateFindResults(window);
  ShowWindow(AppState.FindEdit, SW_SHOW);
  ShowWindow(AppState.FindList, SW_SHOW);
  SetFocus(AppState.FindEdit);
}

// The strip is again as it was before find mode opened.
void CloseFindMode(HWND window) {
  if (!IsFindModeOpen())
    return;
  ShowWindow(AppState.FindEdit, SW_HIDE);
  ShowWindow(AppState.FindList, SW_HIDE);
  SetClipChildren(window, false);
  SetFocus(window);
  InvalidateRect(window, NULL, TRUE);
}

bool KeepFindFocus(HWND window) {
  if (!IsFindModeOpen())
    return false;
  SetFocus(AppState.FindEdit);
  return true;
}

static LRESULT FindListItem(const char *entry) {
  return SendMessageA(AppState.FontCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
}

// A character no entry holds leaves from the face that draws it; the strip
// stays as it was.
static void DeliverFaceResult(HWND window, const FindResult *result) {
  char face[LF_FACESIZE];
  lstrcpynA(face, CodePointFaceName(result->Face), LF_FACESIZE);
  CloseFindMode(window);
  AppState.FoundCodePoint = result->CodePoint;
  lstrcpynA(AppState.FoundFace, face, LF_FACESIZE);
  AppState.FoundAtChar = AppState.CurrentChar;
  lstrcpynA(AppState.FoundAtEntry, AppState.FontEntry, FaceNameSize);
  RecordRecentCodePoint(result->CodePoint, face);
  DeliverCodePoint(window, result->CodePoint, face);
}

// The strip goes to the result's entry and cell, as if chosen there, and
// the character leaves as a pick of the grid does. An entry the list lacks
// is brought in by "All Character sets", as its menu item does.
static void DeliverFindResult(HWND window) {
  LRESULT index = SendMessageA(AppState.FindList, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR)
    return;
  FindResult result = *FoundResult((int)index);
  if (result.Entry == NoEntry) {
    DeliverFaceResult(window, &result);
    return;
  }
  char entry[EntryTextSize];
  lstrcpyA(entry, FindEntryText(result.Entry));
  CloseFindMode(window);
  if (!AppState.AllCharsets && FindListItem(entry) == CB_ERR)
    SendCommand(window, IDM_ALLCHARSETS);
  LRESULT item = FindListItem(entry);
  if (item == CB_ERR) {
    MessageBeep(MB_OK);
    return;
  }
  SendMessageA(AppState.FontCombo, CB_SETCURSEL, item, 0);
  SelectFont(window, NULL, false);
  AppState.CurrentChar = result.Code;
  OutputSelectedChar(window);
}

// The list takes the keys that move among the results while the query
// keeps the others.
bool HandleFindKey(HWND window, const MSG *message) {
  if (message->message != WM_KEYDOWN || !IsFindModeOpen())
    return false;
  bool inQuery = message->hwnd == AppState.FindEdit;
  if (!inQuery && message->hwnd != AppState.FindList)
    return false;
  switch (message->wParam) {
  case VK_RETURN: DeliverFindResult(window); return true;
  case VK_ESCAPE: CloseFindMode(window); return true;
  case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
    if (!inQuery)
      return false;
    SendMessageA(AppState.FindList, WM_KEYDOWN, message->wParam, message->lParam);
    return true;
  }
  return false;
}

void HandleFindNotification(HWND window, int control, int notification) {
  if (control == IDC_FINDEDIT && notification == EN_CHANGE)
    UpdateFindResults(window);
  else if (control == IDC_FINDLIST && notification == LBN_DBLCLK)
    DeliverFindResult(window);
}

void MeasureFindLine(MEASUREITEMSTRUCT *item) {
  if (item->CtlID == IDC_FINDLIST)
    item->itemHeight = Scaled(LineHeight);
}

// A character beyond the code pages, in the face that draws it, by its
// Unicode units.
static void DrawFaceGlyph(HDC dc, const FindResult *result, const RECT *box, int baseline) {
  LOGFONTA pattern = {};
  pattern.lfHeight = -Scaled(GlyphHeight);
  pattern.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(pattern.lfFaceName, CodePointFaceName(result->Face), LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&pattern);
  WCHAR units[CodePointUnitLimit];
  int count = CodePointUnits(result->CodePoint, units);
  HGDIOBJ previous = SelectObject(dc, font);
  ExtTextOutW(dc, box->left + Scaled(GlyphLeft), baseline, ETO_CLIPPED, box, units, count, NULL);
  SelectObject(dc, previous);
  DeleteObject(font);
}

// The character is drawn in its entry's face as the grid draws it, on the
// baseline of the line's text: faces whose ascent differs from the strip
// font's would otherwise hang their glyphs above or below the line.
static void DrawResultGlyph(HDC dc, const FindResult *result, const RECT *box, int baseline) {
  if (result->Entry == NoEntry) {
    DrawFaceGlyph(dc, result, box, baseline);
    return;
  }
  HFONT font = CreateCellFont(Scaled(GlyphHeight), FindEntryCharset(result->Entry),
                              FindEntryFace(result->Entry));
  char glyph = (char)result->Code;
  HGDIOBJ previous = SelectObject(dc, font);
  ExtTextOutA(dc, box->left + Scaled(GlyphLeft), baseline, ETO_CLIPPED, box, &glyph, 1, NULL);
  SelectObject(dc, previous);
  DeleteObject(font);
}

void DrawFindLine(const DRAWITEMSTRUCT *item) {
  if (item->CtlID != IDC_FINDLIST || item->itemID == (UINT)-1)
    return;
  HDC dc = item->hDC;
  bool selected = (item->itemState & ODS_SELECTED) != 0;
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &item->rcItem, NULL, 0, NULL);
  HGDIOBJ previous = SelectObject(dc, AppState.UiFont);
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  int baseline = item->rcItem.top + Scaled(LineTextTop) + metrics.tmAscent;
  UINT align = SetTextAlign(dc, TA_BASELINE);
  DrawResultGlyph(dc, FoundResult((int)item->itemID), &item->rcItem, baseline);
  // Wide, so that a matched word of another script than the code page's
  // shows as itself.
  WCHAR text[FindLineSize];
  int length = FormatFindLineWide((int)item->itemID, text);
  ExtTextOutW(dc, item->rcItem.left + Scaled(LineTextLeft), baseline, ETO_CLIPPED, &item->rcItem,
              text, length, NULL);
  SetTextAlign(dc, align);
  SelectObject(dc, previous);
}
