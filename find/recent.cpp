#include "find/find.h"

#include "common/regstr.h"
#include "core/appstate.h"
#include "fonts/fonts.h"

static const char RecentValueName[] = "Recent";
static const char ItemFormat[] = "%04X ";
// A pick beyond the code pages: five or six digits and the face. A copy
// that reads four digits and a blank finds no blank after the fourth and
// leaves the item out.
static const char FaceItemFormat[] = "%05X ";

enum {
  ItemSeparator = '\t',
  CodeSeparator = ' ',
  ItemCodeDigits = 4,
  FaceItemLeastDigits = 5,
  FaceItemMostDigits = 6,
  LastCodePoint = 0x10FFFF,
  HexBase = 16,
  // Room for what KAVO writes: every item with the longest entry text.
  RecentValueSize = RecentLimit * (ItemCodeDigits + 2 + EntryTextSize) + 1
};

struct RecentPick {
  DWORD Character;
  char Entry[EntryTextSize];  // the entry, or the face of a pick by face
  bool ByFace;
};

static RecentPick Picks[RecentLimit];
static int PickCount;
static char RecentValue[RecentValueSize];

int RecentPickCount() { return PickCount; }

DWORD RecentPickCodePoint(int index, const char **entry, bool *face) {
  *entry = Picks[index].Entry;
  *face = Picks[index].ByFace;
  return Picks[index].Character;
}

// Inserts at the front; the same character picked before leaves its place.
static void PutFirst(DWORD character, const char *entry, bool byFace) {
  int last = PickCount < RecentLimit ? PickCount : RecentLimit - 1;
  for (int i = 0; i < PickCount; i++)
    if (Picks[i].Character == character)
      last = i;
  for (int i = last; i > 0; i--)
    Picks[i] = Picks[i - 1];
  if (last == PickCount)
    PickCount++;
  Picks[0].Character = character;
  Picks[0].ByFace = byFace;
  lstrcpynA(Picks[0].Entry, entry, EntryTextSize);
}

void RecordRecentCodePoint(DWORD codePoint, const char *face) { PutFirst(codePoint, face, true); }

// A character of the rows beyond is kept by its face, as find mode's from
// a face. A symbol face's glyph is kept as the character Unicode has for it, where
// an entry's item (four digits) holds it; beyond the plane as its byte's
// private-use code (the cell as the entry reads it without the face's
// table), which the entry still answers to.
void RecordRecentPick() {
  if (AppState.CurrentChar > LastGridChar) {
    RecordRecentCodePoint(ReadStripCell(AppState.CurrentChar).CodePoint, AppState.FaceName);
    return;
  }
  CellContent cell = ReadEntryCell((BYTE)AppState.CurrentChar);
  if (cell.Kind == CellSymbolFace && cell.CodePoint != (WCHAR)cell.CodePoint) {
    CellEncoding withoutTable = EntryEncoding();
    withoutTable.SymbolFaceMap = NoSymbolFaceMap;
    cell = ReadCell(withoutTable, cell.Code);
  }
  if (HoldsCharacter(cell))
    PutFirst(cell.CodePoint, AppState.FontEntry, false);
}


// An item: four hex digits, a blank and the entry text. Anything else is
// dropped; an entry no longer listed is left to the choice of entries.
// Five or six digits: a pick beyond the code pages and its face.
static void TakeItem(const char *item) {
  DWORD value = 0;
  int digits = 0;
  for (int digit; digits < FaceItemMostDigits && (digit = HexDigitValue((BYTE)*item)) >= 0;
       digits++, item++)
    value = value * HexBase + digit;
  bool byFace = digits >= FaceItemLeastDigits;
  if ((digits != ItemCodeDigits && !byFace) || *item++ != CodeSeparator ||
      value < FirstGridChar || value > LastCodePoint ||
      lstrlenA(item) >= (byFace ? LF_FACESIZE : EntryTextSize))
    return;
  for (int i = 0; i < PickCount; i++)
    if (Picks[i].Character == value)
      return;
  Picks[PickCount].Character = value;
  Picks[PickCount].ByFace = byFace;
  lstrcpyA(Picks[PickCount++].Entry, item);
}

// A value of another type, or longer than KAVO ever writes, is no list of
// KAVO's: it is left out whole, and nothing is read past it.
static bool ReadRecentValue() {
  HKEY key;
  DWORD type = REG_NONE, size = RecentValueSize - 1;
  RecentValue[0] = '\0';
  if (RegOpenKeyA(HKEY_CURRENT_USER, SettingsKey, &key) != ERROR_SUCCESS)
    return false;
  LONG status = RegQueryValueExA(key, RecentValueName, NULL, &type, (BYTE *)RecentValue, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ)
    return false;
  RecentValue[size < RecentValueSize ? size : RecentValueSize - 1] = '\0';
  return true;
}

void LoadRecentPicks() {
  PickCount = 0;
  if (!ReadRecentValue())
    return;
  for (char *next = RecentValue; *next && PickCount < RecentLimit;) {
    char *item = next;
    while (*next && *next != ItemSeparator)
      next++;
    if (*next)
      *next++ = '\0';
    TakeItem(item);
  }
}

void SaveRecentPicks() {
  char *out = RecentValue;
  *out = '\0';
  for (int i = 0; i < PickCount; i++) {
    UINT number = Picks[i].Character;
    if (i > 0)
      *out++ = ItemSeparator;
    out += wvsprintfA(out, Picks[i].ByFace ? FaceItemFormat : ItemFormat, (va_list)&number);
    lstrcpyA(out, Picks[i].Entry);
    out += lstrlenA(out);
  }
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, RecentValueName, RecentValue);
}
