#include "fonts/fonts.h"

#include "common/substr.h"
#include "shell/appstate.h"

#include "chartables.inc"

// The faces drawn in the Symbol encoding whatever character set the system
// lists them with: the face itself and its metric twins.
static const char *const SymbolEncodingFaces[] = {"Symbol", "Standard Symbols PS",
                                                  "Standard Symbols L"};

enum {
  SymbolEncodingFaceCount = sizeof(SymbolEncodingFaces) / sizeof(SymbolEncodingFaces[0]),
  // Where a symbol font without a Unicode mapping of its own keeps its
  // glyphs: the byte's offset in the private-use area.
  SymbolFontPrivateBase = 0xF000,
  FirstControlOfPassThrough = 0x80,
  LastControlOfPassThrough = 0x9F
};

bool IsSymbolEncodingFace(const char *face) {
  for (int i = 0; i < SymbolEncodingFaceCount; i++)
    if (IsSameText(face, SymbolEncodingFaces[i]))
      return true;
  return false;
}

// The lead byte of a two-byte page is no character alone: it is refused
// rather than turned into a stand-in.
bool ReadInCodePage(BYTE code, UINT codePage, WCHAR *character) {
  CHAR byte = (CHAR)code;
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, character, 1) == 1;
}

// A code page passes a byte it leaves undefined through as a control
// character of the range 128..159, which no grid shows.
bool PageCharacter(BYTE code, UINT codePage, WCHAR *character) {
  return ReadInCodePage(code, codePage, character) &&
         (*character < FirstControlOfPassThrough || *character > LastControlOfPassThrough);
}

bool EntryCharacter(BYTE code, WCHAR *character) {
  if (!AppState.SymbolEncoding)
    return PageCharacter(code, AppState.CharsetCodePage, character);
  *character = SymbolEncodingChar(code);
  return *character != 0;
}

WCHAR SymbolEncodingChar(BYTE code) {
  return code < FirstGridChar ? 0 : SymbolEncodingTable[code - FirstGridChar];
}

// Other symbol fonts (Wingdings and its kind) have no character of their
// own in Unicode: they are named by their private-use code.
WCHAR PrivateSymbolChar(BYTE code) { return (WCHAR)(SymbolFontPrivateBase + code); }

bool EntryCodePoint(BYTE code, WCHAR *character) {
  if (AppState.CurrentCharset == SYMBOL_CHARSET && !AppState.SymbolEncoding) {
    *character = PrivateSymbolChar(code);
    return true;
  }
  return EntryCharacter(code, character);
}

enum {
  FirstSupplementary = 0x10000,
  HighSurrogateBase = 0xD800,
  LowSurrogateBase = 0xDC00,
  SurrogateBits = 10,
  SurrogateMask = (1 << SurrogateBits) - 1
};

int CodePointUnits(DWORD codePoint, WCHAR *units) {
  if (codePoint < FirstSupplementary) {
    units[0] = (WCHAR)codePoint;
    return 1;
  }
  DWORD above = codePoint - FirstSupplementary;
  units[0] = (WCHAR)(HighSurrogateBase + (above >> SurrogateBits));
  units[1] = (WCHAR)(LowSurrogateBase + (above & SurrogateMask));
  return CodePointUnitLimit;
}
