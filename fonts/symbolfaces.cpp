#include "fonts/fonts.h"

#include "common/substr.h"
#include "core/appstate.h"
#include "core/platform.h"

#include "symbolfaces.inc"

enum {
  WingdingsMap = 1,
  Wingdings2Map,
  Wingdings3Map,
  WebdingsMap,
  ZapfDingbatsMap,
  BitsPerByte = 8,
  AstralPlaneBase = 0x10000
};

struct SymbolFaceRow {
  const char *Face;
  BYTE Map;
};

// The faces by the names they are installed under: Windows' own, and the
// Zapf Dingbats twin of the URW base fonts with the names that face has had.
static const SymbolFaceRow SymbolFaceRows[] = {
    {"Wingdings", WingdingsMap},       {"Wingdings 2", Wingdings2Map},
    {"Wingdings 3", Wingdings3Map},    {"Webdings", WebdingsMap},
    {"D050000L", ZapfDingbatsMap},     {"Dingbats", ZapfDingbatsMap},
    {"Zapf Dingbats", ZapfDingbatsMap}, {"ITC Zapf Dingbats", ZapfDingbatsMap},
};

enum { SymbolFaceRowCount = sizeof(SymbolFaceRows) / sizeof(SymbolFaceRows[0]) };

static_assert((int)ZapfDingbatsMap == (int)SymbolFaceMapCount &&
                  (int)SymbolFaceTables == (int)SymbolFaceMapCount,
              "a table for every face");

// The Windows 95 family has no Unicode text to hand such a character on
// in: its faces stay what they always were.
BYTE SymbolFaceMapOf(const char *face) {
  if (IsWindows95Family())
    return NoSymbolFaceMap;
  for (int i = 0; i < SymbolFaceRowCount; i++)
    if (IsSameText(face, SymbolFaceRows[i].Face))
      return SymbolFaceRows[i].Map;
  return NoSymbolFaceMap;
}

DWORD SymbolFaceCodePoint(BYTE map, BYTE code) {
  if (map == NoSymbolFaceMap || map > SymbolFaceMapCount || code < FirstGridChar)
    return 0;
  int index = code - FirstGridChar;
  DWORD low = SymbolFaceLow[map - 1][index];
  if (low == 0)
    return 0;
  bool astral = (SymbolFaceAstral[map - 1][index / BitsPerByte] >> (index % BitsPerByte)) & 1;
  return astral ? AstralPlaneBase + low : low;
}

bool EntrySymbolCodePoint(BYTE code, DWORD *codePoint) {
  *codePoint = SymbolFaceCodePoint(AppState.SymbolFaceMap, code);
  return *codePoint != 0;
}

bool EntryNamingCodePoint(BYTE code, DWORD *codePoint) {
  if (EntrySymbolCodePoint(code, codePoint))
    return true;
  WCHAR character;
  if (!EntryCodePoint(code, &character))
    return false;
  *codePoint = character;
  return true;
}
