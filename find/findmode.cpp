#include "find/find.h"

#include "core/appstate.h"
#include "core/platform.h"
#include "find/sequences.h"
#include "fonts/fonts.h"
#include "resources/resource.h"

static const char EditClass[] = "EDIT";
static const char ListClass[] = "LISTBOX";
static const char StaticClass[] = "STATIC";
static const WCHAR WideEditClass[] = L"EDIT";
static const WCHAR WideListClass[] = L"LISTBOX";
// The hint beside the preview says what the list shows; it has the three
// lines of the grid's hint, completed by the hotkey text when painted.
static const char NothingFoundHint[] = "\xB7 No character found\r\n\xB7 Change the query.\r\n\xA0\xA0Hotkey: ";
static const char RecentHint[] = "\xB7 Recent picks\r\n\xB7 Press ENTER.\r\n\xA0\xA0Hotkey: ";
// Shift+Enter shows the result in the strip, where the NT family's rows
// reach what a face draws beyond its code page.
static const char FoundHint[] = "\xB7 ENTER inserts it\r\n\xB7 Shift+ENTER shows it\r\n\xA0\xA0Hotkey: ";
static const char NoRecentHint[] = "\xB7 No recent picks\r\n\xB7 Type a name.\r\n\xA0\xA0Hotkey: ";
// And an empty list says why it is empty.
static const char NothingFoundNote[] = "No character found. Try another name, a code point or the character itself.";
static const char NoRecentNote[] = "No recent picks yet. Type a name, a code point or the character itself.";
static const WCHAR NoText[] = L"";

enum {
  QueryStyle = WS_CHILD | ES_AUTOHSCROLL,
  ResultStyle = WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                LBS_NOINTEGRALHEIGHT,
  QueryTextMargin = 3,  // between the query's text and the box's borders
  GlyphMargin = 1,      // above and below a result's glyph
  // The figures of the 96-DPI strip: find mode covers the grid's frame
  // (StripFrameLeft, StripFrameTop, StripFrameMargin).
  QueryHeight = 20,
  LineHeight = 18,
  GlyphHeight = 16,
  GlyphLeft = 4,
  LineTextLeft = 30,
  LineTextTop = 2,
  LineTextSkip = 3,  // the character and its gap, drawn as a glyph instead
  NoteStyle = WS_CHILD | SS_OWNERDRAW,
  NoteInset = 4,
  WordBreak = ' ',
  PartBreak = '-',
  LetterA = 'A'
};

// Find mode's query and results, made when it first opens and shown over
// the grid while it is open; the note over an empty list; the hint that
// replaces the grid's (null: the grid's own); the height of a line.
struct FindWindowsRecord {
  HWND Query = NULL;
  HWND List = NULL;
  HWND EmptyNote = NULL;
  const char *Hint = NULL;
  const char *Note = NULL;  // the empty list's
  int LineHeight = 0;
};

static FindWindowsRecord Find;

// A result no entry's code page holds, picked: it leaves from its face
// through the main window. An emoji sequence leaves whole, by its units,
// and the status line names it.
struct FacePickRecord {
  DWORD CodePoint = 0;
  char Face[LF_FACESIZE] = "";
  int UnitCount = 0;  // a sequence's; 0 for one code point
  WCHAR Units[FoundUnitsSize] = L"";
  WCHAR Status[FoundStatusSize] = L"";
};

static FacePickRecord FacePick;

// The script functions draw a line's text as the edit box draws the query:
// each character as itself, from another face where the strip's face
// lacks it. Windows 2000 and later (and Wine) have them; Windows NT 4.0
// draws the text with the strip's face alone. Loaded with the controls,
// the first time find mode opens on a system of Unicode controls.

enum {
  UnicodeCharset = -1,
  ScriptFlags = SSA_GLYPHS | SSA_FALLBACK | SSA_CLIP,
  // The glyphs the script functions are given room for: one and a half
  // a character, and some.
  GlyphsPerTwoCharacters = 3,
  GlyphSlack = 16
};

bool IsFindModeOpen() { return Find.Query != NULL && IsWindowVisible(Find.Query); }

const char *FindModeHint() { return IsFindModeOpen() ? Find.Hint : NULL; }

DWORD PickedFaceResult(const char **face) {
  *face = FacePick.Face;
  return FacePick.CodePoint;
}

int PickedSequence(const WCHAR **units, const WCHAR **status) {
  *units = FacePick.Units;
  *status = FacePick.Status;
  return FacePick.UnitCount;
}

// Made the first time find mode opens, over the grid's frame: the strip
// keeps its size. A class name is wide where the controls are.
static HWND CreateFindControl(HWND window, const char *name, const WCHAR *wideName, int id,
                              DWORD style, int top, int height) {
  RECT client;
  GetClientRect(window, &client);
  int left = Scaled(StripFrameLeft);
  LPCWSTR className = AppState.UnicodeControls ? wideName : (LPCWSTR)name;
  HWND control = AppState.CreateControl(WS_EX_CLIENTEDGE, className, NULL, style, left, top,
                                        client.right - Scaled(StripFrameMargin) - left, height, window,
                                        (HMENU)(INT_PTR)id, AppState.ModuleInstance, NULL);
  SendMessageA(control, WM_SETFONT, (WPARAM)AppState.UiFont, 0);
  return control;
}

static int ResultLineHeight();

// Over the list's first line, above it in the order of the siblings; the
// list leaves it alone when it paints, and a click goes through it.
static void CreateEmptyNote(HWND window, int listTop) {
  RECT client;
  GetClientRect(window, &client);
  int edge = GetSystemMetrics(SM_CXEDGE), left = Scaled(StripFrameLeft) + edge;
  Find.EmptyNote = CreateWindowExA(0, StaticClass, "", NoteStyle, left, listTop + edge,
                                   client.right - Scaled(StripFrameMargin) - edge - left -
                                       GetSystemMetrics(SM_CXVSCROLL),
                                   ResultLineHeight(), window, (HMENU)(INT_PTR)IDC_FINDNOTE,
                                   AppState.ModuleInstance, NULL);
  SetWindowPos(Find.EmptyNote, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  LONG style = GetWindowLongA(Find.List, GWL_STYLE);
  SetWindowLongA(Find.List, GWL_STYLE, style | WS_CLIPSIBLINGS);
}

static int UiFontHeight() {
  HDC dc = GetDC(NULL);
  HGDIOBJ previous = SelectObject(dc, AppState.UiFont);
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(NULL, dc);
  return metrics.tmHeight;
}

// A line holds the glyph's whole cell (its marks stand in the cell above
// the letters) with a pixel above and below, at every scale; the lines
// share what is left of the list's room, so that it shows whole lines only.
static int LeastLineHeight() {
  int glyph = Scaled(GlyphHeight) + 2 * Scaled(GlyphMargin);
  return glyph > Scaled(LineHeight) ? glyph : Scaled(LineHeight);
}

static int ResultLineHeight() { return Find.LineHeight > 0 ? Find.LineHeight : LeastLineHeight(); }

// The query box as tall as its text with a margin, so that the text stands
// in its middle at every scale; the list below it shows whole lines only.
static void CreateFindControls(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  int edge = GetSystemMetrics(SM_CYEDGE), margin = Scaled(QueryTextMargin);
  int queryHeight = UiFontHeight() + 2 * (edge + margin / 2);
  if (queryHeight > Scaled(QueryHeight))
    queryHeight = Scaled(QueryHeight);
  int top = Scaled(StripFrameTop), listTop = top + queryHeight;
  int room = client.bottom - Scaled(StripFrameMargin) - listTop - 2 * edge, line = LeastLineHeight();
  int lines = room / line > 0 ? room / line : 1;
  Find.LineHeight = room / lines > line ? room / lines : line;
  line = Find.LineHeight;
  Find.Query = CreateFindControl(window, EditClass, WideEditClass, IDC_FINDEDIT, QueryStyle, top,
                                 queryHeight);
  Find.List = CreateFindControl(window, ListClass, WideListClass, IDC_FINDLIST, ResultStyle,
                                listTop, lines * line + 2 * edge);
  SendMessageA(Find.Query, EM_LIMITTEXT, QuerySize - 1, 0);
  SendMessageA(Find.Query, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELONG(margin, margin));
  CreateEmptyNote(window, listTop);
  if (AppState.UnicodeControls)
    LoadScriptFunctions();
}

// The hint changes with what the list shows; the grid's own hint is back
// when find mode closes. Only the hint's box is drawn again, not the
// status line and the preview beside it.
static void ShowListState(HWND window, bool emptyQuery, int count) {
  const char *hint = count > 0 ? (emptyQuery ? RecentHint : FoundHint)
                               : (emptyQuery ? NoRecentHint : NothingFoundHint);
  const char *note = emptyQuery ? NoRecentNote : NothingFoundNote;
  if (note != Find.Note) {
    Find.Note = note;
    SetWindowTextA(Find.EmptyNote, note);
  }
  if ((IsWindowVisible(Find.EmptyNote) != FALSE) != (count == 0))
    ShowWindow(Find.EmptyNote, count > 0 ? SW_HIDE : SW_SHOW);
  if (hint == Find.Hint)
    return;
  Find.Hint = hint;
  RECT box;
  GetClientRect(window, &box);
  SetRect(&box, Scaled(StripHintLeft), Scaled(StripHintTop),
          box.right - Scaled(StripHintRightMargin), Scaled(StripFrameTop));
  InvalidateRect(window, &box, TRUE);
}

static bool IsEmptyQuery(const WCHAR *query) {
  while (*query == WordBreak)
    query++;
  return *query == '\0';
}

static void ReadQuery(WCHAR *query) {
  char text[QuerySize * 2];
  query[0] = '\0';
  text[0] = '\0';
  AppState.SendControl(Find.Query, WM_GETTEXT, QuerySize,
                       AppState.UnicodeControls ? (LPARAM)query : (LPARAM)text);
  if (!AppState.UnicodeControls)
    MultiByteToWideChar(CP_ACP, 0, text, -1, query, QuerySize);
}

// A Unicode list holds the character itself before the rest of the line,
// for a screen reader to read. The line's text, in the list's own
// characters; its length.
static int FormatResultLine(int index, WCHAR *line) {
  if (!AppState.UnicodeControls) {
    FormatFindLine(index, (char *)line);
    return lstrlenA((char *)line);
  }
  int units = ResultUnits(FoundResult(index), line);
  line[units] = line[units + 1] = ' ';
  return units + LineTextSkip - 1 + FormatFindLineWide(index, line + units + LineTextSkip - 1);
}

// True where the list's line already reads `line`.
static bool LineReads(int index, const WCHAR *line, int length) {
  WCHAR shown[FindLineSize];
  LRESULT shownLength = AppState.SendControl(Find.List, LB_GETTEXTLEN, index, 0);
  if (shownLength != length || shownLength >= FindLineSize)
    return false;
  AppState.SendControl(Find.List, LB_GETTEXT, index, (LPARAM)shown);
  const BYTE *a = (const BYTE *)shown, *b = (const BYTE *)line;
  int bytes = length * (AppState.UnicodeControls ? (int)sizeof(WCHAR) : 1);
  for (int i = 0; i < bytes; i++)
    if (a[i] != b[i])
      return false;
  return true;
}

// The list's drawing is turned off while its lines change. Turned back on,
// Wine redraws the list's themed scroll bar even where it stays as it was,
// the costliest part of a key (docs/performance.md): so it is turned on
// while the list is hidden, as the system's own way of turning drawing off
// does, and the list then redraws only what changed: its lines from the
// first that changed, and its scroll bar where that changed.
struct ListBar {
  bool Shown;
  SCROLLINFO Info;
};

static void ReadBar(HWND list, ListBar *bar) {
  bar->Shown = (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0;
  bar->Info.cbSize = sizeof(bar->Info);
  bar->Info.fMask = SIF_ALL;
  if (!GetScrollInfo(list, SB_VERT, &bar->Info))
    bar->Info.nMax = bar->Info.nMin = bar->Info.nPage = bar->Info.nPos = 0;
}

static bool SameBar(const ListBar *a, const ListBar *b) {
  return a->Shown == b->Shown && a->Info.nMin == b->Info.nMin && a->Info.nMax == b->Info.nMax &&
         a->Info.nPage == b->Info.nPage && a->Info.nPos == b->Info.nPos;
}

// Whether `count` lines show whole in the list without a scroll bar.
static bool LinesFit(HWND list, int count) {
  RECT client;
  GetClientRect(list, &client);
  LRESULT line = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  return line > 0 && line != LB_ERR && count * (int)line <= client.bottom;
}

// The lines from the first that changed to the list's end.
static void InvalidateLinesFrom(HWND list, int firstChanged) {
  RECT lines, first;
  GetClientRect(list, &lines);
  if (SendMessageA(list, LB_GETITEMRECT, firstChanged, (LPARAM)&first) != LB_ERR &&
      first.top > lines.top)
    lines.top = first.top;
  InvalidateRect(list, &lines, TRUE);
}

static void EndQuietChange(HWND list, const ListBar *before, int firstChanged, int count) {
  // Without a scroll bar before and after there is none to redraw: the
  // list's drawing is turned on as it stands, which costs no change of its
  // style.
  if (!before->Shown && LinesFit(list, count)) {
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateLinesFrom(list, firstChanged);
    return;
  }
  LONG style = GetWindowLongA(list, GWL_STYLE);
  SetWindowLongA(list, GWL_STYLE, style & ~WS_VISIBLE);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  style = GetWindowLongA(list, GWL_STYLE);
  SetWindowLongA(list, GWL_STYLE, style | WS_VISIBLE);
  ListBar after;
  ReadBar(list, &after);
  if (SameBar(before, &after))
    InvalidateLinesFrom(list, firstChanged);
  else
    RedrawWindow(list, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// The list changes only where the results did: a line whose result stayed
// at its place, or that reads as before, stays; another is put in its
// place, and the list grows or shrinks at its end.
static void ShowResultLines(int count) {
  HWND list = Find.List;
  int shown = (int)SendMessageA(list, LB_GETCOUNT, 0, 0), firstChanged = -1;
  ListBar bar;
  for (int i = 0; i < count || i < shown; i++) {
    if (i < count && i < shown && !FoundResultChanged(i))
      continue;
    WCHAR line[FindLineSize];
    int length = i < count ? FormatResultLine(i, line) : 0;
    if (i < count && i < shown && LineReads(i, line, length))
      continue;
    if (firstChanged < 0) {
      firstChanged = i;
      ReadBar(list, &bar);
      SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    }
    if (i >= count) {
      while (shown > count)
        SendMessageA(list, LB_DELETESTRING, --shown, 0);
      break;
    }
    if (i < shown)
      SendMessageA(list, LB_DELETESTRING, i, 0);
    AppState.SendControl(list, LB_INSERTSTRING, i, (LPARAM)line);
  }
  if (firstChanged >= 0 || SendMessageA(list, LB_GETCURSEL, 0, 0) != 0)
    SendMessageA(list, LB_SETCURSEL, 0, 0);
  if (firstChanged >= 0)
    EndQuietChange(list, &bar, firstChanged, count);
}

// The results follow every change of the query; the first is highlighted,
// so Enter takes it.
static void UpdateFindResults(HWND window) {
  WCHAR query[QuerySize];
  ReadQuery(query);
  int count = RunFindQuery(query);
  ShowResultLines(count);
  ShowListState(window, IsEmptyQuery(query), count);
}

// Set while find mode empties the query it opens with: the list is filled
// once as it opens, not once more for the emptied query.
static bool EmptyingQuery;

// A second F6 goes back to the query with its text selected.
void OpenFindMode(HWND window) {
  if (IsFindModeOpen()) {
    SetFocus(Find.Query);
    SendMessageA(Find.Query, EM_SETSEL, 0, -1);
    return;
  }
  if (Find.Query == NULL)
    CreateFindControls(window);
  Find.Hint = NULL;
  KeepFindEntries(window);
  EmptyingQuery = true;
  SetWindowTextA(Find.Query, "");
  EmptyingQuery = false;
  UpdateFindResults(window);
  ShowWindow(Find.Query, SW_SHOW);
  ShowWindow(Find.List, SW_SHOW);
  SetFocus(Find.Query);
}

static void ForgetFaceFonts();

// The strip is again as it was before find mode opened.
void CloseFindMode(HWND window) {
  if (!IsFindModeOpen())
    return;
  ShowWindow(Find.Query, SW_HIDE);
  ShowWindow(Find.List, SW_HIDE);
  ShowWindow(Find.EmptyNote, SW_HIDE);
  // Emptied while hidden, the list draws nothing of its last lines, nor its
  // scroll bar, when find mode opens again on the recent picks.
  SendMessageA(Find.List, LB_RESETCONTENT, 0, 0);
  ForgetFaceFonts();
  Find.Hint = NULL;
  SetFocus(window);
  InvalidateRect(window, NULL, TRUE);
}

bool KeepFindFocus(HWND window) {
  if (!IsFindModeOpen())
    return false;
  SetFocus(Find.Query);
  return true;
}

static LRESULT FindListItem(const char *entry) {
  return SendMessageA(AppState.FontCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
}

// A sequence leaves whole; the status line names it and its code points,
// after the sequence itself.
static void NoteFoundSequence(const FindResult *result) {
  FacePick.UnitCount = 0;
  FacePick.Units[0] = FacePick.Status[0] = '\0';
  if (result->Sequence == NoSequence)
    return;
  int units = ResultUnits(result, FacePick.Units);
  FacePick.UnitCount = units;
  WCHAR *status = FacePick.Status;
  for (int i = 0; i < units; i++)
    *status++ = FacePick.Units[i];
  *status++ = ' ';
  *status++ = ' ';
  FormatSequenceHead(result->Sequence, status);
}

// A character no entry holds leaves from the face that draws it; the strip
// stays as it was.
static void DeliverFaceResult(HWND window, const FindResult *result) {
  char face[LF_FACESIZE];
  lstrcpynA(face, CodePointFaceName(result->Face), LF_FACESIZE);
  CloseFindMode(window);
  FacePick.CodePoint = result->CodePoint;
  lstrcpynA(FacePick.Face, face, LF_FACESIZE);
  NoteFoundSequence(result);
  SendMessageA(window, WM_COMMAND, IDM_FOUNDCHAR, 0);
}

// The first entry of a face that is no symbol set's, where the rows beyond
// its cells hold what the face draws; NoEntry where the list has none.
static int FaceEntry(const char *face) {
  for (int i = 0; i < FindEntryCount(); i++) {
    int entry = FindEntryInOrder(i);
    if (FindEntryCharset(entry) != SYMBOL_CHARSET && lstrcmpiA(FindEntryFace(entry), face) == 0)
      return entry;
  }
  return NoEntry;
}

// The strip goes to the result's entry and cell, as if chosen there; with
// `deliver` the character leaves as a pick of the grid does, else the strip
// shows it (a face's character in the rows beyond the entry's cells). An
// entry the list lacks is brought in by "All Character sets", as its menu
// item does.
static void TakeFindResult(HWND window, bool deliver) {
  LRESULT index = SendMessageA(Find.List, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR || index >= FoundResultCount())
    return;
  FindResult result = *FoundResult((int)index);
  if (result.Entry == NoEntry && deliver) {
    DeliverFaceResult(window, &result);
    return;
  }
  int entryOf = result.Entry != NoEntry ? result.Entry : FaceEntry(CodePointFaceName(result.Face));
  if (entryOf == NoEntry) {
    MessageBeep(MB_OK);
    return;
  }
  char entry[EntryTextSize];
  lstrcpyA(entry, FindEntryText(entryOf));
  CloseFindMode(window);
  if (!AppState.AllCharsets && FindListItem(entry) == CB_ERR)
    SendMessageA(window, WM_COMMAND, IDM_ALLCHARSETS, 0);
  LRESULT item = FindListItem(entry);
  if (item == CB_ERR) {
    MessageBeep(MB_OK);
    return;
  }
  SendMessageA(AppState.FontCombo, CB_SETCURSEL, item, 0);
  SelectFont(window, NULL, false);
  AppState.CurrentChar = result.Code;
  if (result.Entry == NoEntry) {
    int place = BeyondIndexFrom(result.CodePoint);
    if (BeyondCharacter(place) != result.CodePoint) {
      MessageBeep(MB_OK);
      return;
    }
    AppState.CurrentChar = LastGridChar + 1 + place;
  }
  SendMessageA(window, WM_COMMAND, deliver ? IDM_CHARACTER : IDM_SHOWCHAR, 0);
}

static void DeliverFindResult(HWND window) { TakeFindResult(window, true); }

// The query in the control's own characters, a byte each on the Windows
// 95 family as its positions count them there.
static int ReadQueryAsShown(WCHAR *text) {
  char narrow[QuerySize];
  if (AppState.UnicodeControls)
    return (int)AppState.SendControl(Find.Query, WM_GETTEXT, QuerySize, (LPARAM)text);
  int length = (int)SendMessageA(Find.Query, WM_GETTEXT, QuerySize, (LPARAM)narrow);
  for (int i = 0; i <= length; i++)
    text[i] = (BYTE)narrow[i];
  return length;
}

static bool IsQueryBreak(WCHAR c) { return c == WordBreak || c == PartBreak; }

// Ctrl+Backspace takes the word before the caret, with the blanks after
// it, or the selection, as in the platform's other edit boxes.
static void DeleteWordBeforeCaret() {
  WCHAR text[QuerySize];
  DWORD start = 0, end = 0;
  int length = ReadQueryAsShown(text);
  SendMessageA(Find.Query, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  if (end > (DWORD)length)
    end = (DWORD)length;
  if (start == end) {
    while (start > 0 && IsQueryBreak(text[start - 1]))
      start--;
    while (start > 0 && !IsQueryBreak(text[start - 1]))
      start--;
  }
  SendMessageA(Find.Query, EM_SETSEL, start, end);
  AppState.SendControl(Find.Query, EM_REPLACESEL, TRUE, (LPARAM)NoText);
}

// Ctrl+A and Ctrl+Backspace, which the platform's edit control leaves to
// its programs.
static bool HandleQueryEditKey(WPARAM key) {
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
    return false;
  if (key == LetterA)
    SendMessageA(Find.Query, EM_SETSEL, 0, -1);
  else if (key == VK_BACK)
    DeleteWordBeforeCaret();
  else
    return false;
  return true;
}

// The list takes the keys that move among the results while the query
// keeps the others.
bool HandleFindKey(HWND window, const MSG *message) {
  if (message->message != WM_KEYDOWN || !IsFindModeOpen())
    return false;
  bool inQuery = message->hwnd == Find.Query;
  if (!inQuery && message->hwnd != Find.List)
    return false;
  if (inQuery && HandleQueryEditKey(message->wParam))
    return true;
  switch (message->wParam) {
  case VK_RETURN: TakeFindResult(window, GetKeyState(VK_SHIFT) >= 0); return true;
  case VK_ESCAPE: CloseFindMode(window); return true;
  case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
    if (!inQuery)
      return false;
    SendMessageA(Find.List, WM_KEYDOWN, message->wParam, message->lParam);
    return true;
  }
  return false;
}

void HandleFindNotification(HWND window, int control, int notification) {
  if (control == IDC_FINDEDIT && notification == EN_CHANGE && !EmptyingQuery)
    UpdateFindResults(window);
  else if (control == IDC_FINDLIST && notification == LBN_DBLCLK)
    DeliverFindResult(window);
}

void MeasureFindLine(MEASUREITEMSTRUCT *item) {
  if (item->CtlID == IDC_FINDLIST)
    item->itemHeight = ResultLineHeight();
}

// A glyph stands on the baseline of the line's text: faces whose ascent
// differs from the strip font's would otherwise hang their glyphs above or
// below the line. The baseline is low enough for the face's whole ascent,
// so that a ring, an accent or a quotation mark above the letters stays
// whole; but never so low that the line's text leaves the line: a face
// whose ascent is far taller than its letters (DejaVu Math TeX Gyre, Noto
// Sans Cuneiform) has its glyph cut at the top, its line whole.
struct LineBaselines {
  int Text;    // the baseline of the line's text in the strip's font
  int Lowest;  // the lowest that keeps that text on the line
};

static int GlyphBaseline(HDC dc, const RECT *box, const LineBaselines *line) {
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  int baseline = box->top + Scaled(GlyphMargin) + metrics.tmAscent;
  if (baseline <= line->Text)
    return line->Text;
  return baseline < line->Lowest ? baseline : line->Lowest;
}

// A character beyond the code pages, in the face that draws it, by its
// Unicode units.
// The faces of such characters are many and change from line to line: their
// fonts are kept while find mode is open, so that a repaint creates none.
enum { FaceFontLimit = 8 };

struct FaceFont {
  HFONT Font;
  char Face[LF_FACESIZE];
};

static FaceFont FaceFonts[FaceFontLimit];
static int NextFaceFont;

static HFONT KeptFaceFont(const char *face) {
  for (int i = 0; i < FaceFontLimit; i++)
    if (FaceFonts[i].Font != NULL && lstrcmpA(FaceFonts[i].Face, face) == 0)
      return FaceFonts[i].Font;
  FaceFont *slot = &FaceFonts[NextFaceFont];
  NextFaceFont = (NextFaceFont + 1) % FaceFontLimit;
  if (slot->Font != NULL)
    DeleteObject(slot->Font);
  slot->Font = CreateEntryFont(-Scaled(GlyphHeight), FW_DONTCARE, DEFAULT_CHARSET, face);
  lstrcpynA(slot->Face, face, LF_FACESIZE);
  return slot->Font;
}

static void ForgetFaceFonts() {
  for (int i = 0; i < FaceFontLimit; i++) {
    if (FaceFonts[i].Font != NULL)
      DeleteObject(FaceFonts[i].Font);
    FaceFonts[i].Font = NULL;
  }
}

// A sequence is drawn by the script functions, which join it as its face
// does.
static int DrawFaceGlyph(HDC dc, const FindResult *result, const RECT *box,
                         const LineBaselines *line) {
  HFONT font = KeptFaceFont(CodePointFaceName(result->Face));
  WCHAR units[FoundUnitsSize];
  int count = ResultUnits(result, units);
  HGDIOBJ previous = SelectObject(dc, font);
  int baseline = GlyphBaseline(dc, box, line);
  if (result->Sequence != NoSequence) {
    // Kept to the glyph's column: a face that draws its characters apart
    // would run into the line's text.
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    RECT column = *box;
    column.right = box->left + Scaled(LineTextLeft) - Scaled(GlyphMargin);
    DrawScriptText(dc, box->left + Scaled(GlyphLeft), baseline - metrics.tmAscent, &column, units,
                   count);
  } else
    ExtTextOutW(dc, box->left + Scaled(GlyphLeft), baseline, ETO_CLIPPED, box, units, count,
                NULL);
  SelectObject(dc, previous);
  return baseline;
}

// The character is drawn in its entry's face as the grid draws it; the
// baseline it was drawn on.
static int DrawResultGlyph(HDC dc, const FindResult *result, const RECT *box,
                           const LineBaselines *line) {
  if (result->Entry == NoEntry)
    return DrawFaceGlyph(dc, result, box, line);
  HFONT font = CreateCellFont(Scaled(GlyphHeight), FindEntryCharset(result->Entry),
                              FindEntryFace(result->Entry));
  char glyph = (char)result->Code;
  HGDIOBJ previous = SelectObject(dc, font);
  int baseline = GlyphBaseline(dc, box, line);
  ExtTextOutA(dc, box->left + Scaled(GlyphLeft), baseline, ETO_CLIPPED, box, &glyph, 1, NULL);
  SelectObject(dc, previous);
  DeleteObject(font);
  return baseline;
}

// The note of an empty list in the list's colours, greyed.
static void DrawEmptyNote(const DRAWITEMSTRUCT *item) {
  char text[sizeof(NothingFoundNote) + sizeof(NoRecentNote)];
  GetWindowTextA(item->hwndItem, text, sizeof(text));
  RECT box = item->rcItem;
  HDC dc = item->hDC;
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, NULL, 0, NULL);
  HGDIOBJ previous = SelectObject(dc, AppState.UiFont);
  box.left += Scaled(NoteInset);
  DrawTextA(dc, text, -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, previous);
}

// The line's text as the list holds it, formatted once as it was added;
// a Unicode line without the character and its gap before it.
static int ReadLineText(const DRAWITEMSTRUCT *item, WCHAR *wide, char *narrow) {
  if (!AppState.UnicodeControls)
    return (int)SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM)narrow);
  WCHAR line[FindLineSize];
  WCHAR units[FoundUnitsSize];
  int length = (int)AppState.SendControl(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM)line);
  int skip = ResultUnits(FoundResult((int)item->itemID), units) + LineTextSkip - 1;
  if (length < skip)
    return 0;
  for (int i = skip; i <= length; i++)
    wide[i - skip] = line[i];
  return length - skip;
}

// On the NT family the line is Unicode and every word of it shows as
// itself; the Windows 95 family's line is in the Windows code page, another
// script's letters as "?", as its list holds it.
static void DrawLineText(HDC dc, const DRAWITEMSTRUCT *item, int baseline, int top) {
  const RECT *box = &item->rcItem;
  int left = box->left + Scaled(LineTextLeft);
  WCHAR text[FindLineSize];
  char narrow[FindLineSize];
  int length = ReadLineText(item, text, narrow);
  if (!AppState.UnicodeControls) {
    ExtTextOutA(dc, left, baseline, ETO_CLIPPED, box, narrow, length > 0 ? length : 0, NULL);
    return;
  }
  const SystemFunctionTable &system = SystemFunctions();
  SCRIPT_STRING_ANALYSIS analysis;
  if (system.ScriptAnalyse == NULL || length == 0 ||
      FAILED(system.ScriptAnalyse(dc, text, length,
                                  length * GlyphsPerTwoCharacters / 2 + GlyphSlack, UnicodeCharset,
                                  ScriptFlags, box->right - left, NULL, NULL, NULL, NULL, NULL,
                                  &analysis))) {
    ExtTextOutW(dc, left, baseline, ETO_CLIPPED, box, text, length, NULL);
    return;
  }
  // Drawn from the text's top: the script functions place the runs of
  // the faces they fall back to themselves.
  UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  system.ScriptOut(analysis, left, top, ETO_CLIPPED, box, 0, 0, FALSE);
  SetTextAlign(dc, align);
  system.ScriptFree(&analysis);
}

void DrawFindLine(const DRAWITEMSTRUCT *item) {
  if (item->CtlID == IDC_FINDNOTE) {
    DrawEmptyNote(item);
    return;
  }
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
  LineBaselines line;
  line.Text = item->rcItem.top + Scaled(LineTextTop) + metrics.tmAscent;
  line.Lowest = item->rcItem.bottom - Scaled(GlyphMargin) - metrics.tmDescent;
  if (line.Lowest < line.Text)
    line.Lowest = line.Text;
  UINT align = SetTextAlign(dc, TA_BASELINE);
  int baseline = DrawResultGlyph(dc, FoundResult((int)item->itemID), &item->rcItem, &line);
  DrawLineText(dc, item, baseline, baseline - metrics.tmAscent);
  SetTextAlign(dc, align);
  SelectObject(dc, previous);
}
