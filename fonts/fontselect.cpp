#include "fonts/fonts.h"

#include "common/substr.h"
#include "core/appstate.h"

static const char TitleSuffix[] = "  -  Character Map";
static const char TrueTypeTitleMark[] = ", TT";
static const char CharsetOpen[] = " (";
static const char CharsetClose[] = ")";

enum {
  TagLength = 4,       // no-break space, "/" and two letters
  TrueTypeLength = 3,  // no-break space and "TT"
  TagLetterOffset = 2,
  SearchWholeList = -1
};

// Setting a title repaints the caption at once; a refill of the list selects
// twice, and a title that stands already is not set again.
static void SetFontTitle(HWND window, bool trueType) {
  char title[FaceNameSize + sizeof(TitleSuffix) + 32];
  char shown[sizeof(title)];
  lstrcpyA(title, AppState.FaceName);
  if (AppState.AllCharsets) {
    lstrcatA(title, CharsetOpen);
    lstrcatA(title, CharsetName(AppState.CurrentCharset));
    lstrcatA(title, CharsetClose);
  }
  if (trueType)
    lstrcatA(title, TrueTypeTitleMark);
  lstrcatA(title, TitleSuffix);
  GetWindowTextA(window, shown, sizeof(shown));
  if (!IsSameText(shown, title))
    SetWindowTextA(window, title);
}

// Splits the entry text in FaceName into the bare face name and its
// character set; tells whether the entry is a TrueType font.
static bool SplitEntryText() {
  char *face = AppState.FaceName;
  int n = lstrlenA(face) - TagLength;
  AppState.CurrentCharset = ANSI_CHARSET;
  if (n > 0 && (BYTE)face[n] == NoBreakSpace && face[n + 1] == TagSlash) {
    AppState.CurrentCharset = CharsetFromTag(face + n + TagLetterOffset);
    face[n] = '\0';
  }
  int k = lstrlenA(face) - TrueTypeLength;
  if (k > 0 && (BYTE)face[k] == NoBreakSpace) {
    face[k] = '\0';
    return true;
  }
  return false;
}

// Takes the text of the entry selected in the list into FaceName; a text
// that would not fit the font fields is not taken.
static void TakeSelectedEntry() {
  HWND combo = AppState.FontCombo;
  LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR)
    return;
  LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR || length >= FaceNameSize)
    return;
  SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)AppState.FaceName);
}

void SelectFont(HWND window, const char *text, bool useText) {
  if (useText) {
    char prefix[FaceNameSize];
    lstrcpynA(prefix, text, FaceNameSize);
    SendMessageA(AppState.FontCombo, CB_SELECTSTRING, (WPARAM)SearchWholeList, (LPARAM)prefix);
  }
  TakeSelectedEntry();
  bool sameEntry = IsSameText(AppState.FontEntry, AppState.FaceName);
  lstrcpyA(AppState.FontEntry, AppState.FaceName);
  bool trueType = SplitEntryText();
  AppState.CharsetCodePage = CodePageOfCharset(AppState.CurrentCharset);
  AppState.SymbolEncoding = IsSymbolEncodingFace(AppState.FaceName);
  SetEntrySymbolFaceMap(SymbolFaceMapOf(AppState.FaceName));
  SetFontTitle(window, trueType);
  SetFocus(window);
  // The entry that stands already draws the strip as it stands: a refill
  // of the list or the same entry chosen again paints only what changed.
  if (!sameEntry)
    InvalidateRgn(window, NULL, TRUE);
  SendMessageA(window, WM_ENTRYCHANGED, 0, 0);
}

void SelectTrueTypeFace(HWND window, const char *face) {
  char entry[FaceNameSize];
  lstrcpyA(entry, face);
  lstrcatA(entry, TrueTypeMark);
  SelectFont(window, entry, true);
}
