#include "fonts/fonts.h"

#include "common/substr.h"
#include "core/platform.h"

enum {
  WingdingsMap = 1,
  Wingdings2Map,
  Wingdings3Map,
  WebdingsMap,
  ZapfDingbatsMap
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

static_assert((int)ZapfDingbatsMap == (int)SymbolFaceTables, "a table for every face");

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
