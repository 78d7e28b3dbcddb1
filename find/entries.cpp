#include "find/find.h"

#include "common/substr.h"
#include "core/appstate.h"
#include "core/platform.h"
#include "fonts/fonts.h"

enum {
  PageLimit = 32,
  PageCells = LastGridChar - FirstGridChar + 1,
  SymbolEncodingPage = 0,
  PrivateSymbolPage = 1,
  FirstSymbolFacePage = 2,  // a page for each table of fonts/symbolfaces.cpp
  FirstCodePage = FirstSymbolFacePage + SymbolFaceTables,
  KeepEnumerating = 1,
  FirstEntryCapacity = 256,
  FaceEntryLimit = 64,  // a face's entries: one per character set at most
  FirstPrivateSymbol = 0xF000 + FirstGridChar,
  LastPrivateSymbol = 0xF000 + LastGridChar,
  MissingGlyph = 0xFFFF,
  BitsPerWord = 32,
  PlaneSize = 0x10000,
  SymbolFacePlanes = 2,  // the tables hold characters of planes 0 and 1
  // A sort key takes a few bytes a letter: its weights, its marks and its
  // case, and the separators of these.
  SortKeySize = 8 * EntryTextSize,
  FirstSortKeysSize = FirstEntryCapacity * 64
};

struct EntryRecord {
  char Text[EntryTextSize];
  char Face[LF_FACESIZE];
  BYTE Charset;
  BYTE Page;
};

// As many entries as the fonts give, on the process heap; a font list too
// long for the memory left is found as far as it was kept.
static EntryRecord *Entries;
static int *Order;
static int EntryCount, EntryCapacity;
// While the entries are collected, each one's sort key, in the order
// lstrcmpiA compares by: placing thousands of entries takes tens of
// thousands of comparisons, which as keys are plain byte comparisons.
// Without the memory for them the entries are compared by lstrcmpiA.
static BYTE *SortKeys;
static int *SortKeyStart;
static int SortKeysUsed, SortKeysSize;
static bool SortKeysKept;
static bool EntriesKept;
// Counted up with every collection: what is kept of the entries elsewhere
// (the faces beyond the code pages) is made anew when it changes.
static int Collections;
static DWORD PageChars[PageLimit][PageCells];
static UINT PageNumbers[PageLimit];
static int PageCount;
// Every character some page holds: most named characters are in none, and
// a query's thousands of them are told so without a look into each page.
static DWORD InSomePage[PlaneSize / BitsPerWord];

static void NotePageCharacter(WCHAR character) {
  InSomePage[character / BitsPerWord] |= 1u << (character % BitsPerWord);
}
// The same for the pages of Wingdings and its kind, whose characters reach
// into plane 1: their private-use codes, and what their tables map to.
static DWORD InSymbolFacePage[SymbolFacePlanes * PlaneSize / BitsPerWord];

static void NoteSymbolFaceCharacter(DWORD character) {
  if (character >= SymbolFacePlanes * PlaneSize)
    return;
  InSymbolFacePage[character / BitsPerWord] |= 1u << (character % BitsPerWord);
  if (character < PlaneSize)
    NotePageCharacter((WCHAR)character);
}

static bool InSymbolFaces(DWORD character) {
  return character < SymbolFacePlanes * PlaneSize &&
         (InSymbolFacePage[character / BitsPerWord] & 1u << (character % BitsPerWord)) != 0;
}
// Where in the order each page is first held: the entry a result falls
// back on, found without going through thousands of entries per result.
static int FirstOfPage[PageLimit];
// The current face's entries in the order of the list, kept while the
// face stays the same.
static int FaceEntries[FaceEntryLimit];
static int FaceEntryCount;
static char FaceOfEntries[LF_FACESIZE];
// The grid shows each byte as the page reads it; a byte the page leaves
// undefined stands for nothing.
static void FillCodePage(int page, UINT number) {
  CellEncoding encoding = {NoSymbolFaceMap, ReadCodePage, number};
  PageNumbers[page] = number;
  for (int code = FirstGridChar; code <= LastGridChar; code++) {
    CellContent cell = ReadCell(encoding, (BYTE)code);
    WCHAR character = cell.Kind == CellCodePage ? (WCHAR)cell.CodePoint : 0;
    PageChars[page][code - FirstGridChar] = character;
    NotePageCharacter(character);
  }
}

// A symbol font without a Unicode mapping of its own is named by the
// private-use codes, as its tips name it; one that Unicode has characters
// for by those characters.
static void FillSymbolPages() {
  const CellEncoding symbolEncoding = {NoSymbolFaceMap, ReadSymbolEncoding, 0};
  const CellEncoding privateUse = {NoSymbolFaceMap, ReadPrivateUse, 0};
  for (int code = FirstGridChar; code <= LastGridChar; code++) {
    PageChars[SymbolEncodingPage][code - FirstGridChar] = ReadCell(symbolEncoding, (BYTE)code).CodePoint;
    PageChars[PrivateSymbolPage][code - FirstGridChar] = ReadCell(privateUse, (BYTE)code).CodePoint;
    NotePageCharacter(PageChars[SymbolEncodingPage][code - FirstGridChar]);
    NotePageCharacter(PageChars[PrivateSymbolPage][code - FirstGridChar]);
    NoteSymbolFaceCharacter(PageChars[PrivateSymbolPage][code - FirstGridChar]);
    for (int map = 1; map <= SymbolFaceTables; map++) {
      CellEncoding table = {(BYTE)map, ReadNothing, 0};
      DWORD character = ReadCell(table, (BYTE)code).CodePoint;
      PageChars[FirstSymbolFacePage + map - 1][code - FirstGridChar] = character;
      NoteSymbolFaceCharacter(character);
    }
  }
  PageCount = FirstCodePage;
}

static bool IsSymbolFacePage(int page) {
  return page >= FirstSymbolFacePage && page < FirstCodePage;
}

static int PageOfEntry(const char *face, BYTE charset) {
  if (IsSymbolEncodingFace(face))
    return SymbolEncodingPage;
  BYTE map = SymbolFaceMapOf(face);
  if (map != NoSymbolFaceMap)
    return FirstSymbolFacePage + map - 1;
  if (charset == SYMBOL_CHARSET)
    return PrivateSymbolPage;
  UINT number = CodePageOfCharset(charset);
  for (int page = FirstCodePage; page < PageCount; page++)
    if (PageNumbers[page] == number)
      return page;
  if (PageCount == PageLimit)
    return NoEntry;
  FillCodePage(PageCount, number);
  return PageCount++;
}

static void *GrowBlock(void *block, int size) {
  HANDLE heap = GetProcessHeap();
  return block ? HeapReAlloc(heap, 0, block, size) : HeapAlloc(heap, 0, size);
}

// Doubled when full; false when the memory is not there.
static bool MakeRoomForEntry() {
  if (EntryCount < EntryCapacity)
    return true;
  int capacity = EntryCapacity ? EntryCapacity * 2 : FirstEntryCapacity;
  EntryRecord *entries = (EntryRecord *)GrowBlock(Entries, capacity * sizeof(EntryRecord));
  if (entries == NULL)
    return false;
  Entries = entries;
  int *order = (int *)GrowBlock(Order, capacity * sizeof(int));
  if (order == NULL)
    return false;
  Order = order;
  EntryCapacity = capacity;
  if (SortKeysKept && SortKeyStart != NULL) {
    int *starts = (int *)GrowBlock(SortKeyStart, (capacity + 1) * sizeof(int));
    if (starts != NULL)
      SortKeyStart = starts;
    SortKeysKept = starts != NULL;
  }
  return true;
}

static void FreeBlock(void *block) {
  if (block != NULL)
    HeapFree(GetProcessHeap(), 0, block);
}

static void ForgetSortKeys() {
  FreeBlock(SortKeys);
  FreeBlock(SortKeyStart);
  SortKeys = NULL;
  SortKeyStart = NULL;
  SortKeysUsed = SortKeysSize = 0;
  SortKeysKept = false;
}

// The key of the comparison lstrcmpiA makes: the thread's locale,
// case ignored, a word sort.
static void KeepSortKey(int entry) {
  BYTE key[SortKeySize];
  if (SortKeysKept && SortKeyStart == NULL) {
    SortKeyStart = (int *)GrowBlock(NULL, (EntryCapacity + 1) * sizeof(int));
    SortKeysKept = SortKeyStart != NULL;
  }
  int length = SortKeysKept ? LCMapStringA(GetThreadLocale(), LCMAP_SORTKEY | NORM_IGNORECASE,
                                           Entries[entry].Text, -1, (LPSTR)key, SortKeySize)
                            : 0;
  if (length > 0 && SortKeysUsed + length > SortKeysSize) {
    int size = SortKeysSize ? SortKeysSize * 2 : FirstSortKeysSize;
    BYTE *keys = (BYTE *)GrowBlock(SortKeys, size);
    if (keys != NULL) {
      SortKeys = keys;
      SortKeysSize = size;
    } else
      length = 0;
  }
  if (length <= 0) {
    ForgetSortKeys();
    return;
  }
  SortKeyStart[entry] = SortKeysUsed;
  for (int i = 0; i < length; i++)
    SortKeys[SortKeysUsed++] = key[i];
  SortKeyStart[entry + 1] = SortKeysUsed;
}

// Negative, zero or positive as lstrcmpiA of the two entries' texts.
static int CompareEntries(int first, int second) {
  if (!SortKeysKept)
    return lstrcmpiA(Entries[first].Text, Entries[second].Text);
  const BYTE *a = SortKeys + SortKeyStart[first], *b = SortKeys + SortKeyStart[second];
  int lengthA = SortKeyStart[first + 1] - SortKeyStart[first];
  int lengthB = SortKeyStart[second + 1] - SortKeyStart[second];
  for (int i = 0; i < lengthA && i < lengthB; i++)
    if (a[i] != b[i])
      return a[i] - b[i];
  return lengthA - lengthB;
}

// Each entry goes into the order of the list as it comes, found by halving;
// moving the later ones costs less than the comparisons even with
// thousands of entries. The system gives a face's character sets one
// after the other, mostly in the list's order: an entry that follows the
// last one is placed with one comparison. An entry whose text stands
// already (a face that two font files install, a character set listed
// untagged beside the Western one) is left out, as the font list lists it
// once: false then.
static bool PlaceInOrder(int entry) {
  int low = 0, high = entry;
  KeepSortKey(entry);
  if (entry > 0 && CompareEntries(Order[entry - 1], entry) <= 0)
    low = entry;
  while (low < high) {
    int middle = (low + high) / 2;
    if (CompareEntries(Order[middle], entry) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  if (low > 0 && CompareEntries(Order[low - 1], entry) == 0) {
    if (SortKeysKept)
      SortKeysUsed = SortKeyStart[entry];
    return false;
  }
  for (int i = entry; i > low; i--)
    Order[i] = Order[i - 1];
  Order[low] = entry;
  return true;
}

static int CALLBACK AddFindEntry(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType,
                                 LPARAM value) {
  if (!MakeRoomForEntry())
    return KeepEnumerating;
  EntryRecord *entry = &Entries[EntryCount];
  if (!FormatEntryText(font, metrics, entry->Text))
    return KeepEnumerating;
  // A character set without a tag is listed untagged and shown as the
  // Western one, as its entry text reads.
  BYTE charset = CharsetTag(metrics->tmCharSet) ? metrics->tmCharSet : (BYTE)ANSI_CHARSET;
  int page = PageOfEntry(font->lfFaceName, charset);
  if (page == NoEntry)
    return KeepEnumerating;
  lstrcpynA(entry->Face, font->lfFaceName, LF_FACESIZE);
  entry->Charset = charset;
  entry->Page = (BYTE)page;
  if (PlaceInOrder(EntryCount))
    EntryCount++;
  return KeepEnumerating;
}

// Whether the first entry of a symbol face's page draws a byte, asked once
// per byte until the entries are collected anew: a key in the query asks
// again for the same characters, and each asking makes a font.
enum { DrawsUnknown = 0, DrawsYes, DrawsNo };
static BYTE FirstEntryDraws[SymbolFaceTables][PageCells];

static void ForgetFirstEntryDraws() {
  for (int t = 0; t < SymbolFaceTables; t++)
    for (int i = 0; i < PageCells; i++)
      FirstEntryDraws[t][i] = DrawsUnknown;
}

static void FindFirstOfPages() {
  for (int page = 0; page < PageLimit; page++)
    FirstOfPage[page] = EntryCount;
  for (int i = EntryCount - 1; i >= 0; i--)
    FirstOfPage[Entries[Order[i]].Page] = i;
}

// Every character set, whatever the list offers now: a character of an
// entry the list lacks is found as well.
void CollectFindEntries(HWND window) {
  EntryCount = 0;
  FaceOfEntries[0] = '\0';
  FaceEntryCount = 0;
  FillSymbolPages();
  LookUpFaceFunctionsAgain();
  LOGFONTA pattern = {};
  pattern.lfCharSet = DEFAULT_CHARSET;
  ForgetSortKeys();
  SortKeysKept = true;
  HDC dc = GetDC(window);
  EnumFontFamiliesExA(dc, &pattern, AddFindEntry, 0, 0);
  ReleaseDC(window, dc);
  ForgetSortKeys();
  FindFirstOfPages();
  ForgetFirstEntryDraws();
  Collections++;
  EntriesKept = true;
}

// Thousands of entries take longer to enumerate than find mode to open:
// they are kept until the system says the fonts changed.
void KeepFindEntries(HWND window) {
  if (!EntriesKept)
    CollectFindEntries(window);
}

void ForgetFindEntries() { EntriesKept = false; }

int FindEntriesCollection() { return Collections; }

// Such a face still draws its glyphs at their private-use codes, the
// characters its bytes were named by before.
static BYTE CodeInPage(int page, DWORD character) {
  if (IsSymbolFacePage(page) && character >= FirstPrivateSymbol && character <= LastPrivateSymbol)
    return (BYTE)character;
  for (int i = 0; i < PageCells; i++)
    if (PageChars[page][i] == character)
      return (BYTE)(FirstGridChar + i);
  return 0;
}

static void FindFaceEntries() {
  if (IsSameText(FaceOfEntries, AppState.FaceName))
    return;
  lstrcpynA(FaceOfEntries, AppState.FaceName, LF_FACESIZE);
  FaceEntryCount = 0;
  for (int i = 0; i < EntryCount && FaceEntryCount < FaceEntryLimit; i++)
    if (IsSameText(Entries[Order[i]].Face, AppState.FaceName))
      FaceEntries[FaceEntryCount++] = Order[i];
}

// The stored entry, found by halving in the list's order.
static int FindStoredEntry(const char *stored) {
  int low = 0, high = EntryCount;
  while (low < high) {
    int middle = (low + high) / 2;
    if (lstrcmpiA(Entries[Order[middle]].Text, stored) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  for (; low < EntryCount && lstrcmpiA(Entries[Order[low]].Text, stored) == 0; low++)
    if (IsSameText(Entries[Order[low]].Text, stored))
      return Order[low];
  return NoEntry;
}

static int ChooseFaceEntry(const BYTE *codes, bool charsetToo) {
  for (int i = 0; i < FaceEntryCount; i++) {
    const EntryRecord *entry = &Entries[FaceEntries[i]];
    if (codes[entry->Page] && (!charsetToo || entry->Charset == AppState.CurrentCharset))
      return FaceEntries[i];
  }
  return NoEntry;
}

int ChooseFindEntry(WCHAR character, const char *stored, bool symbolEncoding, BYTE *code) {
  if ((InSomePage[character / BitsPerWord] & 1u << (character % BitsPerWord)) == 0)
    return NoEntry;
  BYTE codes[PageLimit];
  int first = EntryCount;
  // Wingdings and its kind show a character only where they are chosen,
  // by the pick or as the current face: elsewhere a face that draws the
  // character goes first (ChooseSymbolFaceEntry). So does a face of the
  // Symbol encoding unless `symbolEncoding`: its bytes arrive as private-use
  // codes where a Unicode face would give the character itself.
  for (int page = 0; page < PageCount; page++)
    if ((codes[page] = CodeInPage(page, character)) != 0 && FirstOfPage[page] < first &&
        !IsSymbolFacePage(page) && (symbolEncoding || page != SymbolEncodingPage))
      first = FirstOfPage[page];
  FindFaceEntries();
  int chosen = stored ? FindStoredEntry(stored) : NoEntry;
  if (first == EntryCount && (chosen == NoEntry || !codes[Entries[chosen].Page]) &&
      ChooseFaceEntry(codes, false) == NoEntry)
    return NoEntry;
  int entry = chosen;
  if (entry == NoEntry || !codes[Entries[entry].Page])
    entry = ChooseFaceEntry(codes, true);
  if (entry == NoEntry)
    entry = ChooseFaceEntry(codes, false);
  // A code page's entry gives the character itself; the Symbol encoding's
  // signs only where no code page holds them and a face of it is installed.
  if (entry == NoEntry && first < EntryCount && Entries[Order[first]].Page >= FirstCodePage)
    entry = Order[first];
  if (entry == NoEntry && symbolEncoding && codes[SymbolEncodingPage] &&
      FirstOfPage[SymbolEncodingPage] < EntryCount)
    entry = Order[FirstOfPage[SymbolEncodingPage]];
  if (entry == NoEntry && first < EntryCount)
    entry = Order[first];
  if (entry == NoEntry)
    return NoEntry;
  *code = codes[Entries[entry].Page];
  return entry;
}

// The glyph the grid would draw for the byte, by the face's own glyphs.
// Windows 2000 and later tell which bytes a symbol face draws; without
// them every byte counts, as the grid shows it.
static bool DrawsGlyph(HDC dc, const EntryRecord *entry, BYTE code) {
  decltype(&::GetGlyphIndicesA) glyphIndices = SystemFunctions().GlyphIndices;
  if (glyphIndices == NULL)
    return true;
  HFONT font = CreateEntryFont(0, FW_NORMAL, entry->Charset, entry->Face);
  HGDIOBJ previous = SelectObject(dc, font);
  char byte = (char)code;
  WORD glyph = MissingGlyph;
  glyphIndices(dc, &byte, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, previous);
  DeleteObject(font);
  return glyph != MissingGlyph;
}

// Chosen by the user, the face offers its bytes as its grid shows them;
// any other only the glyphs it draws.
int ChooseSymbolFaceEntry(DWORD codePoint, bool currentOnly, BYTE *code) {
  if (!InSymbolFaces(codePoint))
    return NoEntry;
  FindFaceEntries();
  for (int i = 0; i < FaceEntryCount; i++) {
    int page = Entries[FaceEntries[i]].Page;
    if (IsSymbolFacePage(page) && (*code = CodeInPage(page, codePoint)) != 0)
      return FaceEntries[i];
  }
  int chosen = NoEntry;
  HDC dc = NULL;
  for (int page = FirstSymbolFacePage; !currentOnly && page < FirstCodePage; page++) {
    int first = FirstOfPage[page];
    BYTE byte = first < EntryCount ? CodeInPage(page, codePoint) : 0;
    if (byte == 0 || (chosen != NoEntry && first >= FirstOfPage[Entries[chosen].Page]))
      continue;
    // A private-use code below the grid's bytes is asked each time.
    BYTE asked = DrawsUnknown;
    BYTE *draws = byte >= FirstGridChar
                      ? &FirstEntryDraws[page - FirstSymbolFacePage][byte - FirstGridChar]
                      : &asked;
    if (*draws == DrawsUnknown) {
      if (dc == NULL)
        dc = GetDC(NULL);
      *draws = DrawsGlyph(dc, &Entries[Order[first]], byte) ? DrawsYes : DrawsNo;
    }
    if (*draws == DrawsYes) {
      chosen = Order[first];
      *code = byte;
    }
  }
  if (dc != NULL)
    ReleaseDC(NULL, dc);
  return chosen;
}

int ListSymbolFaceEntries(WCHAR character, int *entries, BYTE *code) {
  if (character < FirstPrivateSymbol || character > LastPrivateSymbol)
    return NoEntry;
  *code = (BYTE)character;
  int count = 0;
  HDC dc = GetDC(NULL);
  for (int current = 1; current >= 0; current--)
    for (int i = 0; i < EntryCount && count < FindResultLimit; i++) {
      const EntryRecord *entry = &Entries[Order[i]];
      if ((entry->Page == PrivateSymbolPage || IsSymbolFacePage(entry->Page)) &&
          IsSameText(entry->Face, AppState.FaceName) == (current != 0) &&
          DrawsGlyph(dc, entry, *code))
        entries[count++] = Order[i];
    }
  ReleaseDC(NULL, dc);
  return count;
}

int FindEntryCount() { return EntryCount; }
int FindEntryInOrder(int position) { return Order[position]; }
const char *FindEntryText(int entry) { return Entries[entry].Text; }
const char *FindEntryFace(int entry) { return Entries[entry].Face; }
BYTE FindEntryCharset(int entry) { return Entries[entry].Charset; }
