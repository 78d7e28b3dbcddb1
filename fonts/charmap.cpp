// What a cell holds: the one reading of a byte, in a code page, in the
// Symbol encoding, in a symbol face's table or as a symbol font's
// private-use glyph.
#include "fonts/fonts.h"

#include "common/substr.h"
#include "core/appstate.h"

#include "chartables.inc"
#include "symbolfaces.inc"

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
  LastControlOfPassThrough = 0x9F,
  BitsPerByte = 8,
  AstralPlaneBase = 0x10000
};

static_assert((int)SymbolFaceTables == (int)SymbolFaceMapCount, "a table for every face");

// The selected entry's symbol face table, set with the font.
static BYTE EntrySymbolFaceMap = NoSymbolFaceMap;

bool IsSymbolEncodingFace(const char *face) {
  for (int i = 0; i < SymbolEncodingFaceCount; i++)
    if (IsSameText(face, SymbolEncodingFaces[i]))
      return true;
  return false;
}

// The character a byte stands for in a symbol face's table, or 0 where the
// face leaves it undefined.
static DWORD SymbolFaceCodePoint(BYTE map, BYTE code) {
  if (map == NoSymbolFaceMap || map > SymbolFaceMapCount || code < FirstGridChar)
    return 0;
  int index = code - FirstGridChar;
  DWORD low = SymbolFaceLow[map - 1][index];
  if (low == 0)
    return 0;
  bool astral = (SymbolFaceAstral[map - 1][index / BitsPerByte] >> (index % BitsPerByte)) & 1;
  return astral ? AstralPlaneBase + low : low;
}

// The lead byte of a two-byte page is no character alone: it is refused
// rather than turned into a stand-in.
static CellContent ReadInCodePage(UINT codePage, BYTE code) {
  CellContent cell = {0, CellUndefined, code};
  CHAR byte = (CHAR)code;
  WCHAR character;
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) != 1)
    return cell;
  cell.CodePoint = character;
  cell.Kind = character >= FirstControlOfPassThrough && character <= LastControlOfPassThrough
                  ? CellPassedThrough
                  : CellCodePage;
  return cell;
}

// A symbol face's byte that its table leaves undefined is still a glyph
// of the symbol font, where it is one.
CellContent ReadCell(const CellEncoding &encoding, BYTE code) {
  CellContent cell = {SymbolFaceCodePoint(encoding.SymbolFaceMap, code), CellSymbolFace, code};
  if (cell.CodePoint != 0)
    return cell;
  switch (encoding.Reading) {
  case ReadCodePage: return ReadInCodePage(encoding.CodePage, code);
  case ReadSymbolEncoding:
    cell.CodePoint = code < FirstGridChar ? 0 : SymbolEncodingTable[code - FirstGridChar];
    cell.Kind = cell.CodePoint != 0 ? CellCodePage : CellUndefined;
    return cell;
  case ReadPrivateUse:
    cell.CodePoint = SymbolFontPrivateBase + code;
    cell.Kind = CellPrivateUse;
    return cell;
  default: cell.Kind = CellUndefined; return cell;
  }
}

// Other symbol fonts (Wingdings and its kind on the Windows 95 family)
// have no character of their own in Unicode: they are named by their
// private-use codes.
CellEncoding EntryEncoding() {
  CellEncoding encoding = {EntrySymbolFaceMap, ReadCodePage, AppState.CharsetCodePage};
  if (AppState.SymbolEncoding)
    encoding.Reading = ReadSymbolEncoding;
  else if (AppState.CurrentCharset == SYMBOL_CHARSET)
    encoding.Reading = ReadPrivateUse;
  return encoding;
}

CellContent ReadEntryCell(BYTE code) { return ReadCell(EntryEncoding(), code); }

void SetEntrySymbolFaceMap(BYTE map) { EntrySymbolFaceMap = map; }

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
