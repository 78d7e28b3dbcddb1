#include "find/find.h"

#include "common/substr.h"
#include "fonts/fonts.h"
#include "shell/appstate.h"

enum {
  EntryLimit = 640,
  PageLimit = 32,
  PageCells = LastGridChar - FirstGridChar + 1,
  SymbolEncodingPage = 0,
  PrivateSymbolPage = 1,
  FirstCodePage = 2,
  KeepEnumerating = 1
};

struct EntryRecord {
  char Text[EntryTextSize];
  char Face[LF_FACESIZE];
  BYTE Charset;
  BYTE Page;
};

// Left to the loader (zero-filled): no part of the program file.
static EntryRecord Entries[EntryLimit];
static short Order[EntryLimit];
static int EntryCount;
static WCHAR PageChars[PageLimit][PageCells];
static UINT PageNumbers[PageLimit];
static int PageCount;

// The grid shows each byte as the page reads it; a byte the page leaves
// undefined stands for nothing.
static void FillCodePage(int page, UINT number) {
  PageNumbers[page] = number;
  for (int code = FirstGridChar; code <= LastGridChar; code++) {
    WCHAR character = 0;
    if (!PageCharacter((BYTE)code, number, &character))
      character = 0;
    PageChars[page][code - FirstGridChar] = character;
  }
}

// A symbol font without a Unicode mapping of its own is named by the
// private-use codes, as its tips name it.
static void FillSymbolPages() {
  for (int code = FirstGridChar; code <= LastGridChar; code++) {
    PageChars[SymbolEncodingPage][code - FirstGridChar] = SymbolEncodingChar((BYTE)code);
    PageChars[PrivateSymbolPage][code - FirstGridChar] = PrivateSymbolChar((BYTE)code);
  }
  PageCount = FirstCodePage;
}

static int PageOfEntry(const char *face, BYTE charset) {
  if (IsSymbolEncodingFace(face))
    return SymbolEncodingPage;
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

// Each entry goes into the order of the list as it comes, found by halving.
static void PlaceInOrder(int entry) {
  int low = 0, high = entry;
  while (low < high) {
    int middle = (low + high) / 2;
    if (lstrcmpiA(Entries[Order[middle]].Text, Entries[entry].Text) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  for (int i = entry; i > low; i--)
    Order[i] = Order[i - 1];
  Order[low] = (short)entry;
}

static int CALLBACK AddFindEntry(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType,
                                 LPARAM value) {
  EntryRecord *entry = &Entries[EntryCount];
  if (EntryCount == EntryLimit || !FormatEntryText(font, metrics, entry->Text))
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
  PlaceInOrder(EntryCount++);
  return KeepEnumerating;
}

// Every character set, whatever the list offers now: a character of an
// entry the list lacks is found as well.
void CollectFindEntries(HWND window) {
  EntryCount = 0;
  FillSymbolPages();
  LOGFONTA pattern = {};
  pattern.lfCharSet = DEFAULT_CHARSET;
  HDC dc = GetDC(window);
  EnumFontFamiliesExA(dc, &pattern, AddFindEntry, 0, 0);
  ReleaseDC(window, dc);
}

static BYTE CodeInPage(int page, WCHAR character) {
  for (int i = 0; i < PageCells; i++)
    if (PageChars[page][i] == character)
      return (BYTE)(FirstGridChar + i);
  return 0;
}

enum { PreferStored, PreferCurrentCharset, PreferCurrentFace, PreferSymbolFace, PreferAny,
       PreferenceCount };

static bool IsPreferred(const EntryRecord *entry, int preference, const char *stored) {
  switch (preference) {
  case PreferStored: return stored && IsSameText(entry->Text, stored);
  case PreferCurrentCharset:
    return entry->Charset == AppState.CurrentCharset && IsSameText(entry->Face, AppState.FaceName);
  case PreferCurrentFace: return IsSameText(entry->Face, AppState.FaceName);
  case PreferSymbolFace: return entry->Page == SymbolEncodingPage;
  }
  return true;
}

int ChooseFindEntry(WCHAR character, const char *stored, BYTE *code) {
  BYTE codes[PageLimit];
  bool anywhere = false;
  for (int page = 0; page < PageCount; page++)
    anywhere |= (codes[page] = CodeInPage(page, character)) != 0;
  for (int preference = 0; anywhere && preference < PreferenceCount; preference++)
    for (int i = 0; i < EntryCount; i++) {
      const EntryRecord *entry = &Entries[Order[i]];
      if (codes[entry->Page] && IsPreferred(entry, preference, stored)) {
        *code = codes[entry->Page];
        return Order[i];
      }
    }
  return NoEntry;
}

const char *FindEntryText(int entry) { return Entries[entry].Text; }
const char *FindEntryFace(int entry) { return Entries[entry].Face; }
BYTE FindEntryCharset(int entry) { return Entries[entry].Charset; }
