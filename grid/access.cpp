// The strip as a screen reader reads it through Active Accessibility: the
// client area's own object, whose children are the 224 cells and, after
// them, the child windows; and the events that tell where the selection
// went.
#define WIN32_LEAN_AND_MEAN
#define CINTERFACE
#define COBJMACROS
#define CONST_VTABLE

#include "grid/grid.h"

#include <oleacc.h>

#include "core/appstate.h"
#include "core/platform.h"
#include "fonts/fonts.h"
#include "resources/resource.h"

static const char AltCodeFormat[] = "Alt + %04i";
static const char CodePointFormat[] = ", U+%04X";
static const char InsertActionText[] = "Insert";
static const char NameGap[] = "  ";

enum {
  CellCount = LastGridChar - FirstGridChar + 1,
  NameGapLength = sizeof(NameGap) - 1,
  CodePointGap = 2,  // the ", " before the code point
  CellTextSize = CellTipSize + CodePointUnitLimit  // the character before the longest text
};

// The step of each direction from a cell, up to down, left, right, next and
// previous.
static const signed char NavigationSteps[] = {-GridColumns, GridColumns, -1, 1, 1, -1};

enum { StripUntried = 0, StripPresent, StripMissing };

// The strip's object as the system sees it, and what it answers with: the
// window and the system's standard object of its client area (for itself
// and its child windows).
struct StripObject {
  IAccessible object;
  HWND window;
  IAccessible *standard;
  int availability;
};

extern const IAccessibleVtbl StripMethods;
static StripObject Strip = {{&StripMethods}, NULL, NULL, StripUntried};

// ---- Cells --------------------------------------------------------------

// Children 1 to 224 are the cells in the order of their codes; the child
// windows follow them.
// Beyond the entry's rows the children are the cells the view shows; a
// cell past the face's last character is none.
static int CellOf(const VARIANT &child) {
  if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > CellCount)
    return NoCell;
  int code = child.lVal + FirstShownCode() - 1;
  return code <= LastGridChar || code <= LastStripCode() ? code : (int)NoCell;
}

static HRESULT GiveCell(VARIANT *result, int code) {
  result->vt = VT_I4;
  result->lVal = code - FirstShownCode() + 1;
  return S_OK;
}

static HRESULT GiveNothing(VARIANT *result) {
  result->vt = VT_EMPTY;
  return S_FALSE;
}

// The texts are plain ASCII; the character, where one leads them, is the
// entry's own, a pair of surrogates beyond the Basic Multilingual Plane.
static HRESULT GiveText(BSTR *result, DWORD first, const char *text) {
  WCHAR wide[CellTextSize];
  WCHAR *next = wide;
  if (first)
    next += CodePointUnits(first, next);
  while ((*next++ = (BYTE)*text++) != 0) {
  }
  *result = SystemFunctions().AllocString(wide);
  return *result ? S_OK : E_OUTOFMEMORY;
}

// The child window of that place among the child windows, counted at each
// question: controls come and go with the modes of the strip. Past the
// last one, none, with their number.
static HWND ChildWindowAt(int place, int *count) {
  int number = 0;
  HWND child = GetWindow(Strip.window, GW_CHILD);
  for (; child != NULL && number != place; child = GetWindow(child, GW_HWNDNEXT))
    number++;
  *count = number;
  return child;
}

// ---- IUnknown and IDispatch ------------------------------------------------

// The object lives as long as the program: references are not counted.
static HRESULT STDMETHODCALLTYPE QueryStrip(IAccessible *self, REFIID id, void **result) {
  if (InlineIsEqualGUID(id, IID_IAccessible) || InlineIsEqualGUID(id, IID_IDispatch) ||
      InlineIsEqualGUID(id, IID_IUnknown)) {
    *result = self;
    return S_OK;
  }
  *result = NULL;
  return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE KeepStrip(IAccessible *self) { return 2; }

static ULONG STDMETHODCALLTYPE LetGoStrip(IAccessible *self) { return 1; }

// Screen readers call the methods themselves; there is no type library to
// reach them by name.
static HRESULT STDMETHODCALLTYPE CountTypeInfo(IAccessible *self, UINT *count) {
  *count = 0;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE GetTypeInfo(IAccessible *self, UINT index, LCID locale,
                                             ITypeInfo **result) {
  *result = NULL;
  return E_NOTIMPL;
}

static HRESULT STDMETHODCALLTYPE GetIdsOfNames(IAccessible *self, REFIID id, LPOLESTR *names,
                                               UINT count, LCID locale, DISPID *result) {
  return E_NOTIMPL;
}

static HRESULT STDMETHODCALLTYPE InvokeByNumber(IAccessible *self, DISPID member, REFIID id,
                                                LCID locale, WORD flags, DISPPARAMS *arguments,
                                                VARIANT *result, EXCEPINFO *exception,
                                                UINT *argumentError) {
  return E_NOTIMPL;
}

// ---- IAccessible -----------------------------------------------------------

static HRESULT STDMETHODCALLTYPE GetParent(IAccessible *self, IDispatch **result) {
  return IAccessible_get_accParent(Strip.standard, result);
}

static HRESULT STDMETHODCALLTYPE GetChildCount(IAccessible *self, LONG *count) {
  int windows;
  ChildWindowAt(-1, &windows);
  *count = CellCount + windows;
  return S_OK;
}

// A cell is no object of its own; a child window is the object the system
// makes for it.
static HRESULT STDMETHODCALLTYPE GetChild(IAccessible *self, VARIANT child, IDispatch **result) {
  *result = NULL;
  if (CellOf(child) != NoCell)
    return S_FALSE;
  int count;
  HWND window = child.vt == VT_I4 && child.lVal > CellCount
                    ? ChildWindowAt(child.lVal - CellCount - 1, &count)
                    : NULL;
  if (window == NULL)
    return E_INVALIDARG;
  return SystemFunctions().ObjectFromWindow(window, OBJID_WINDOW, IID_IDispatch, (void **)result);
}

// A cell is named by its character and the character's name, as the tip
// has them (a symbol face's glyph by the character Unicode has for it); a
// byte the entry leaves undefined, or a character without a name, by the
// tip's own text, after the character where it is one of the rows beyond.
static HRESULT STDMETHODCALLTYPE GetName(IAccessible *self, VARIANT child, BSTR *result) {
  int code = CellOf(child);
  if (code == NoCell)
    return IAccessible_get_accName(Strip.standard, child, result);
  char text[CellTipSize];
  CellContent cell = ReadStripCell(code);
  lstrcpyA(text, NameGap);
  if (HoldsCharacter(cell) && CodePointName(cell.CodePoint, text + NameGapLength))
    return GiveText(result, cell.CodePoint, text);
  // A character beyond the entry's code page is there, named or not.
  bool beyond = cell.Kind == CellBeyond;
  FormatCharTip(code, beyond ? text + NameGapLength : text);
  return GiveText(result, beyond ? cell.CodePoint : 0, text);
}

static HRESULT STDMETHODCALLTYPE GetValue(IAccessible *self, VARIANT child, BSTR *result) {
  if (CellOf(child) == NoCell)
    return IAccessible_get_accValue(Strip.standard, child, result);
  *result = NULL;
  return S_FALSE;
}

// What the status line shows of a cell: its Alt code, and its code point
// where the entry defines it.
static HRESULT STDMETHODCALLTYPE GetDescription(IAccessible *self, VARIANT child, BSTR *result) {
  int code = CellOf(child);
  if (code == NoCell)
    return IAccessible_get_accDescription(Strip.standard, child, result);
  char text[CellTipSize];
  CellContent cell = ReadStripCell(code);
  // Beyond the entry's code page there is no Alt code.
  text[0] = '\0';
  if (cell.Kind != CellBeyond)
    wvsprintfA(text, AltCodeFormat, (va_list)&code);
  if (HoldsCharacter(cell))
    wvsprintfA(text + lstrlenA(text), CodePointFormat + (text[0] ? 0 : CodePointGap),
               (va_list)&cell.CodePoint);
  return GiveText(result, 0, text);
}

static HRESULT STDMETHODCALLTYPE GetRole(IAccessible *self, VARIANT child, VARIANT *result) {
  if (CellOf(child) == NoCell)
    return IAccessible_get_accRole(Strip.standard, child, result);
  result->vt = VT_I4;
  result->lVal = ROLE_SYSTEM_LISTITEM;
  return S_OK;
}

// The selected cell has the focus while the strip has it; a minimised
// strip shows no cell.
static HRESULT STDMETHODCALLTYPE GetState(IAccessible *self, VARIANT child, VARIANT *result) {
  int code = CellOf(child);
  if (code == NoCell)
    return IAccessible_get_accState(Strip.standard, child, result);
  LONG state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
  if (code == AppState.CurrentChar) {
    state |= STATE_SYSTEM_SELECTED;
    if (GetFocus() == Strip.window)
      state |= STATE_SYSTEM_FOCUSED;
  }
  if (IsIconic(Strip.window))
    state |= STATE_SYSTEM_INVISIBLE;
  result->vt = VT_I4;
  result->lVal = state;
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE GetHelp(IAccessible *self, VARIANT child, BSTR *result) {
  if (CellOf(child) == NoCell)
    return IAccessible_get_accHelp(Strip.standard, child, result);
  *result = NULL;
  return S_FALSE;
}

static HRESULT STDMETHODCALLTYPE GetHelpTopic(IAccessible *self, BSTR *file, VARIANT child,
                                              LONG *topic) {
  if (CellOf(child) == NoCell)
    return IAccessible_get_accHelpTopic(Strip.standard, file, child, topic);
  *file = NULL;
  *topic = 0;
  return S_FALSE;
}

static HRESULT STDMETHODCALLTYPE GetShortcut(IAccessible *self, VARIANT child, BSTR *result) {
  if (CellOf(child) == NoCell)
    return IAccessible_get_accKeyboardShortcut(Strip.standard, child, result);
  *result = NULL;
  return S_FALSE;
}

static HRESULT STDMETHODCALLTYPE GetFocusedChild(IAccessible *self, VARIANT *result) {
  if (GetFocus() == Strip.window)
    return GiveCell(result, AppState.CurrentChar);
  return IAccessible_get_accFocus(Strip.standard, result);
}

static HRESULT STDMETHODCALLTYPE GetSelection(IAccessible *self, VARIANT *result) {
  return GiveCell(result, AppState.CurrentChar);
}

static HRESULT STDMETHODCALLTYPE GetDefaultAction(IAccessible *self, VARIANT child, BSTR *result) {
  if (CellOf(child) == NoCell)
    return IAccessible_get_accDefaultAction(Strip.standard, child, result);
  return GiveText(result, 0, InsertActionText);
}

// Selecting a cell, or giving it the focus, is what a click on it does.
static HRESULT STDMETHODCALLTYPE SelectChild(IAccessible *self, LONG flags, VARIANT child) {
  int code = CellOf(child);
  if (code == NoCell)
    return IAccessible_accSelect(Strip.standard, flags, child);
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)))
    return E_INVALIDARG;
  AppState.CurrentChar = code;
  MoveSelection(Strip.window, 0);
  AnnounceSelection(Strip.window);
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE GetLocation(IAccessible *self, LONG *left, LONG *top,
                                             LONG *width, LONG *height, VARIANT child) {
  int code = CellOf(child);
  if (code == NoCell)
    return IAccessible_accLocation(Strip.standard, left, top, width, height, child);
  POINT origin = CellOrigin(code);
  ClientToScreen(Strip.window, &origin);
  *left = origin.x;
  *top = origin.y;
  SIZE size = CellSize();
  *width = size.cx;
  *height = size.cy;
  return S_OK;
}

// From a cell the directions go as the arrow keys move the selection: to
// the next code and the one before, a row up and a row down.
static HRESULT STDMETHODCALLTYPE Navigate(IAccessible *self, LONG direction, VARIANT start,
                                          VARIANT *result) {
  int code = CellOf(start);
  if (code == NoCell) {
    if (direction == NAVDIR_FIRSTCHILD && start.vt == VT_I4 && start.lVal == CHILDID_SELF)
      return GiveCell(result, FirstShownCode());
    return IAccessible_accNavigate(Strip.standard, direction, start, result);
  }
  int target = code + (direction >= NAVDIR_UP && direction <= NAVDIR_PREVIOUS
                           ? NavigationSteps[direction - NAVDIR_UP]
                           : 0);
  if (target == code || target < FirstShownCode() ||
      target >= FirstShownCode() + CellCount || (target > LastGridChar && target > LastStripCode()))
    return GiveNothing(result);
  return GiveCell(result, target);
}

static HRESULT STDMETHODCALLTYPE HitTest(IAccessible *self, LONG x, LONG y, VARIANT *result) {
  POINT point = {x, y};
  ScreenToClient(Strip.window, &point);
  int code = IsIconic(Strip.window) ? (int)NoCell : CellAtPoint(point);
  if (code == NoCell)
    return IAccessible_accHitTest(Strip.standard, x, y, result);
  return GiveCell(result, code);
}

// The cell goes into the application as Enter sends it; the screen reader
// that asked is answered first, not kept waiting for the delivery. The
// strip minimises with it, and shows the cell selected when it comes up
// again.
static HRESULT STDMETHODCALLTYPE DoDefaultAction(IAccessible *self, VARIANT child) {
  int code = CellOf(child);
  if (code == NoCell)
    return IAccessible_accDoDefaultAction(Strip.standard, child);
  AppState.CurrentChar = code;
  PostMessageA(Strip.window, WM_COMMAND, IDM_CHARACTER, 0);
  return S_OK;
}

static HRESULT STDMETHODCALLTYPE SetName(IAccessible *self, VARIANT child, BSTR name) {
  return E_NOTIMPL;
}

static HRESULT STDMETHODCALLTYPE SetValue(IAccessible *self, VARIANT child, BSTR value) {
  return E_NOTIMPL;
}

const IAccessibleVtbl StripMethods = {
    QueryStrip,     KeepStrip,     LetGoStrip,     CountTypeInfo,  GetTypeInfo,
    GetIdsOfNames,  InvokeByNumber, GetParent,     GetChildCount,  GetChild,
    GetName,        GetValue,      GetDescription, GetRole,        GetState,
    GetHelp,        GetHelpTopic,  GetShortcut,    GetFocusedChild, GetSelection,
    GetDefaultAction, SelectChild, GetLocation,    Navigate,       HitTest,
    DoDefaultAction, SetName,      SetValue};

// ---- Loading and answering -------------------------------------------------

// Decided at the first question of a screen reader, once: Active
// Accessibility and the strings it hands out are loaded then (core/), never
// imported, since a Windows 95 may lack them. Where a part is missing the
// window answers as it always did. The object is handed over through COM,
// which the window's thread then joins.
static bool LoadAccessibility(HWND window) {
  if (Strip.availability != StripUntried)
    return Strip.availability == StripPresent;
  Strip.availability = StripMissing;
  if (!LoadAccessFunctions())
    return false;
  const SystemFunctionTable &system = SystemFunctions();
  if (FAILED(system.ComStart(NULL)) ||
      FAILED(system.StandardObject(window, OBJID_CLIENT, IID_IAccessible, (void **)&Strip.standard)))
    return false;
  Strip.window = window;
  Strip.availability = StripPresent;
  return true;
}

LRESULT AnswerObjectRequest(HWND window, WPARAM flags, LPARAM object) {
  if ((LONG)object == OBJID_CLIENT && LoadAccessibility(window))
    return SystemFunctions().ResultFromObject(IID_IAccessible, flags, (LPUNKNOWN)&Strip.object);
  return DefWindowProcA(window, WM_GETOBJECT, flags, object);
}
