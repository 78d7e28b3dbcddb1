#include "fonts/fonts.h"

#include "core/appstate.h"

// Without "All Character sets" the list offers the three character sets
// the grid is mostly used with.
static const BYTE ListedCharsets[] = {ANSI_CHARSET, SYMBOL_CHARSET, OEM_CHARSET};

enum {
  ListedCharsetCount = sizeof(ListedCharsets) / sizeof(ListedCharsets[0]),
  KeepEnumerating = 1,
  VerticalFaceMark = '@'
};

bool FormatEntryText(const LOGFONTA *font, const TEXTMETRICA *metrics, char *entry) {
  // The vertical-writing twin of a face draws every character turned on
  // its side: no use in a grid of upright characters.
  if (font->lfFaceName[0] == VerticalFaceMark)
    return false;
  lstrcpynA(entry, font->lfFaceName, LF_FACESIZE);
  if (metrics->tmPitchAndFamily & TMPF_TRUETYPE)
    lstrcatA(entry, TrueTypeMark);
  const char *tag = CharsetTag(metrics->tmCharSet);
  if (tag) {
    lstrcatA(entry, TagMark);
    lstrcatA(entry, tag);
  }
  return true;
}

int CALLBACK AddFontEntry(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM value) {
  char entry[FaceNameSize];
  if (FormatEntryText(font, metrics, entry))
    SendMessageA(AppState.FontCombo, CB_ADDSTRING, 0, (LPARAM)entry);
  return KeepEnumerating;
}

static void EnumerateCharset(HDC dc, BYTE charset) {
  LOGFONTA pattern = {};
  pattern.lfCharSet = charset;
  EnumFontFamiliesExA(dc, &pattern, AddFontEntry, 0, 0);
}

// With its redraw held, the list neither redraws nor sets its scroll bar
// after every entry, only once when it is full.
void FillFontList(HWND window) {
  SendMessageA(AppState.FontCombo, WM_SETREDRAW, FALSE, 0);
  SendMessageA(AppState.FontCombo, CB_RESETCONTENT, 0, 0);
  HDC dc = GetDC(window);
  if (AppState.AllCharsets) {
    EnumerateCharset(dc, DEFAULT_CHARSET);
  } else {
    for (int i = 0; i < ListedCharsetCount; i++)
      EnumerateCharset(dc, ListedCharsets[i]);
  }
  ReleaseDC(window, dc);
  SendMessageA(AppState.FontCombo, WM_SETREDRAW, TRUE, 0);
  SendMessageA(AppState.FontCombo, CB_SETCURSEL, 0, 0);
}
