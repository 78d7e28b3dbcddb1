#include "output/output.h"

#include "core/appstate.h"
#include "fonts/fonts.h"

#include "chartables.inc"

enum {
  FirstNumericReference = 128,
  FirstLatin1Code = 160,
  // The two characters of the Windows range 128..159 that a Western
  // entry has always named: the trade mark sign and capital Y with
  // diaeresis; the rest of that range goes as numbers.
  NamedTradeMarkCode = 153,
  NamedYDiaeresisCode = 159,
  EntityTextSize = 16
};

static const char *HtmlNameOf(WCHAR character) {
  const char *name = HtmlCharNames;
  for (int i = 0; i < HtmlNamedCharCount; i++) {
    if (HtmlNamedChars[i] == character)
      return name;
    name += lstrlenA(name) + 1;
  }
  return NULL;
}

static void NameReference(const char *name, char *text) {
  wvsprintfA(text, "&%s;", (va_list)&name);
}

static void NumberReference(int number, char *text) {
  wvsprintfA(text, "&#%i;", (va_list)&number);
}

// A Western entry's references are what they always were, so a Western
// system sees no change.
static void WesternReference(BYTE code, char *text) {
  CellEncoding western = {NoSymbolFaceMap, ReadCodePage, WesternCodePage};
  const char *name = NULL;
  if (code >= FirstNumericReference && code < FirstLatin1Code && code != NamedTradeMarkCode &&
      code != NamedYDiaeresisCode) {
    NumberReference(code, text);
    return;
  }
  CellContent cell = ReadCell(western, code);
  if (cell.CodePoint != 0)
    name = HtmlNameOf((WCHAR)cell.CodePoint);
  if (name)
    NameReference(name, text);
}

static bool IsWesternEntry() {
  return AppState.CharsetCodePage == WesternCodePage && !AppState.SymbolEncoding;
}

// Every other entry names the character the grid shows (a symbol face's
// glyph the character Unicode has for it), since the
// reference is typed as plain ASCII whatever the page. A byte the entry's
// encoding leaves undefined goes as a Western one.
void HtmlEntityText(BYTE code, char *text) {
  CellContent cell = EntryTextCell(code);
  text[0] = '\0';
  if (cell.Kind == CellSymbolFace) {
    HtmlCodePointText(cell.CodePoint, text);
    return;
  }
  if (IsWesternEntry() || cell.Kind != CellCodePage) {
    WesternReference(code, text);
    return;
  }
  WCHAR character = (WCHAR)cell.CodePoint;
  const char *name = HtmlNameOf(character);
  if (name)
    NameReference(name, text);
  else if (character >= FirstNumericReference)
    NumberReference(character, text);
}

void HtmlCodePointText(DWORD codePoint, char *text) {
  const char *name = codePoint <= 0xFFFF ? HtmlNameOf((WCHAR)codePoint) : NULL;
  text[0] = '\0';
  if (name)
    NameReference(name, text);
  else if (codePoint >= FirstNumericReference)
    NumberReference((int)codePoint, text);
}

// The reference is typed character by character; a character without one
// is typed as itself.
void TypeHtmlEntity(BYTE code) {
  char text[EntityTextSize];
  HtmlEntityText(code, text);
  if (text[0] == '\0') {
    TypeAltCode(code);
    return;
  }
  for (int i = 0; text[i] != '\0'; i++)
    TypeAltCode((BYTE)text[i]);
}
