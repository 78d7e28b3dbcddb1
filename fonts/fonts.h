// Character sets, the font list and the selection of a font.
#ifndef KAVO_FONTS_H
#define KAVO_FONTS_H

#include <windows.h>

enum { NoBreakSpace = 0xA0, TagSlash = '/' };

// The entry-text marks: no-break space and "TT"; no-break space and "/".
extern const char TrueTypeMark[];
extern const char TagMark[];

const char *CharsetName(int number);
// The two tag letters of a character set, or NULL when it has none.
const char *CharsetTag(int number);
BYTE CharsetFromTag(const char *text);
// The code page in which a character set reads the bytes of the grid.
UINT CodePageOfCharset(int number);

void FillFontList(HWND window);
int CALLBACK AddFontEntry(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM value);

void SelectFont(HWND window, const char *text, bool useText);
// Selects the TrueType entry of one face, as the font keys do.
void SelectTrueTypeFace(HWND window, const char *face);

#endif
