#include "find/find.h"

#include "common/regstr.h"
#include "core/appstate.h"
#include "find/sequences.h"
#include "fonts/fonts.h"

static const char RecentValueName[] = "Recent";
static const char ItemFormat[] = "%04X ";
// A pick beyond the code pages: five or six digits and the face. A copy
// that reads four digits and a blank finds no blank after the fourth and
// leaves the item out.
static const char FaceItemFormat[] = "%05X ";
// An emoji sequence: its code points, a hyphen between them, and the face,
// "1F1E9-1F1EA Symbola". An older copy finds a hyphen after the first code
// point where it looks for the blank, and leaves the item out.
static const char SequenceCodeFormat[] = "%04X";

enum {
  ItemSeparator = '\t',
  CodeSeparator = ' ',
  SequenceCodeSeparator = '-',
  ItemCodeDigits = 4,
  FaceItemLeastDigits = 5,
  FaceItemMostDigits = 6,
  LastCodePoint = 0x10FFFF,
  HexBase = 16,
  // Room for what KAVO writes: every item with the longest entry text.
  RecentValueSize = RecentLimit * (ItemCodeDigits + 2 + EntryTextSize) + 1,
  // An item as it is made: a sequence's code points, a hyphen or the blank
  // after each, and its face.
  ItemSize = SequenceCodesRoom * (FaceItemMostDigits + 1) + EntryTextSize
};

struct RecentPick {
  DWORD Character;
  char Entry[EntryTextSize];  // the entry, or the face of a pick by face
  bool ByFace;
  int Sequence;  // an emoji sequence by face, its first code point Character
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

int RecentPickSequence(int index) { return Picks[index].Sequence; }

// Inserts at the front; the same character picked before leaves its place.
static void PutFirst(DWORD character, const char *entry, bool byFace, int sequence = NoSequence) {
  int last = PickCount < RecentLimit ? PickCount : RecentLimit - 1;
  for (int i = 0; i < PickCount; i++)
    if (Picks[i].Character == character && Picks[i].Sequence == sequence)
      last = i;
  for (int i = last; i > 0; i--)
    Picks[i] = Picks[i - 1];
  if (last == PickCount)
    PickCount++;
  Picks[0].Character = character;
  Picks[0].ByFace = byFace;
  Picks[0].Sequence = sequence;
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


void RecordRecentSequence(const WCHAR *units, const char *face) {
  int length = 0;
  while (units[length])
    length++;
  int sequence = FindSequenceOfUnits(units, length);
  DWORD codes[SequenceCodesRoom];
  if (sequence != NoSequence && SequenceCodePoints(sequence, codes) > 0)
    PutFirst(codes[0], face, true, sequence);
}

static int ReadHex(const char **item, DWORD *value) {
  int digits = 0;
  *value = 0;
  for (int digit; digits < FaceItemMostDigits && (digit = HexDigitValue((BYTE)**item)) >= 0;
       digits++, (*item)++)
    *value = *value * HexBase + digit;
  return digits;
}

// "1F1E9-1F1EA Symbola": a sequence of the table and the face it came from.
static void TakeSequenceItem(DWORD first, const char *item) {
  DWORD codes[SequenceCodesRoom];
  int count = 1;
  codes[0] = first;
  while (*item == SequenceCodeSeparator && count < SequenceCodesRoom) {
    item++;
    if (ReadHex(&item, &codes[count]) < ItemCodeDigits)
      return;
    count++;
  }
  int sequence = *item == CodeSeparator ? FindSequence(codes, count) : NoSequence;
  if (sequence == NoSequence || lstrlenA(++item) >= LF_FACESIZE)
    return;
  for (int i = 0; i < PickCount; i++)
    if (Picks[i].Sequence == sequence)
      return;
  Picks[PickCount].Character = first;
  Picks[PickCount].ByFace = true;
  Picks[PickCount].Sequence = sequence;
  lstrcpyA(Picks[PickCount++].Entry, item);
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
  if (*item == SequenceCodeSeparator && digits >= ItemCodeDigits) {
    TakeSequenceItem(value, item);
    return;
  }
  bool byFace = digits >= FaceItemLeastDigits;
  if ((digits != ItemCodeDigits && !byFace) || *item++ != CodeSeparator ||
      value < FirstGridChar || value > LastCodePoint ||
      lstrlenA(item) >= (byFace ? LF_FACESIZE : EntryTextSize))
    return;
  for (int i = 0; i < PickCount; i++)
    if (Picks[i].Character == value && Picks[i].Sequence == NoSequence)
      return;
  Picks[PickCount].Character = value;
  Picks[PickCount].ByFace = byFace;
  Picks[PickCount].Sequence = NoSequence;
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

// A sequence's code points, a hyphen between them, and the blank.
static int FormatSequenceCodes(int sequence, char *text) {
  DWORD codes[SequenceCodesRoom];
  int count = SequenceCodePoints(sequence, codes), used = 0;
  for (int i = 0; i < count; i++) {
    if (i > 0)
      text[used++] = SequenceCodeSeparator;
    used += wvsprintfA(text + used, SequenceCodeFormat, (va_list)&codes[i]);
  }
  text[used++] = CodeSeparator;
  text[used] = '\0';
  return used;
}

// The list stays within the size an older copy reads (it drops a longer
// value whole): the oldest picks that the sequences' longer items push
// beyond it are left out.
void SaveRecentPicks() {
  char *out = RecentValue;
  *out = '\0';
  for (int i = 0; i < PickCount; i++) {
    char item[ItemSize];
    UINT number = Picks[i].Character;
    int used = Picks[i].Sequence != NoSequence
                   ? FormatSequenceCodes(Picks[i].Sequence, item)
                   : wvsprintfA(item, Picks[i].ByFace ? FaceItemFormat : ItemFormat,
                                (va_list)&number);
    lstrcpynA(item + used, Picks[i].Entry, EntryTextSize);
    int length = lstrlenA(item) + (i > 0 ? 1 : 0);
    if (out + length >= RecentValue + RecentValueSize)
      break;
    if (i > 0)
      *out++ = ItemSeparator;
    lstrcpyA(out, item);
    out += lstrlenA(out);
  }
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, RecentValueName, RecentValue);
}
