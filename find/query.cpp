#include "find/find.h"

#include "fonts/fonts.h"
#include "shell/appstate.h"

enum {
  QueryWordSize = 32,
  HexBase = 16,
  LongestCodePoint = 4,  // hex digits of the characters an entry can show
  NoLetter = 0x7F,       // stands for a query character no name has
  LetterCase = 'a' - 'A'
};

static const char LineFormat[] = "U+%04X%s%s  \x97  %s%s%s%s, %u";
static const char NameGap[] = "  ";
static const char CharsetOpen[] = " (";
static const char CharsetClose[] = ")";

static FindResult Results[FindResultLimit];
static int ResultCount;
// Names whose query words begin but do not all fill their words come after
// those that fill them: kept apart during the one pass over the names.
static FindResult Partial[FindResultLimit];
static int PartialCount;
static char Words[QueryWordLimit][QueryWordSize];

// Wide texts are measured and copied here: the Windows 95 family's kernel
// has no wide string functions.
static int WideLength(const WCHAR *text) {
  int length = 0;
  while (text[length])
    length++;
  return length;
}

static bool IsListed(WCHAR character) {
  for (int i = 0; i < ResultCount; i++)
    if (Results[i].Character == character)
      return true;
  return false;
}

static void AddResult(FindResult *list, int *count, WCHAR character, const char *stored,
                      int nameAt) {
  FindResult *result = &list[*count];
  if (*count == FindResultLimit || IsListed(character))
    return;
  result->Entry = ChooseFindEntry(character, stored, &result->Code);
  if (result->Entry == NoEntry)
    return;
  result->Character = character;
  result->NameAt = nameAt;
  (*count)++;
}

// The character itself or its code point: a private-use one gives a line
// for each symbol face that draws it.
static void AddQueried(WCHAR character) {
  int entries[FindResultLimit];
  BYTE code;
  int count = ListSymbolFaceEntries(character, entries, &code);
  if (count == NoEntry)
    AddResult(Results, &ResultCount, character, NULL, NoName);
  for (int i = 0; i < count && ResultCount < FindResultLimit; i++) {
    FindResult *result = &Results[ResultCount++];
    result->Character = character;
    result->Code = code;
    result->Entry = entries[i];
    result->NameAt = NoName;
  }
}

static void AddNamed(WCHAR character, bool whole, int nameAt) {
  if (whole)
    AddResult(Results, &ResultCount, character, NULL, nameAt);
  else
    AddResult(Partial, &PartialCount, character, NULL, nameAt);
}

// "U+2260", "u+2260" or "2260": the code point, or -1.
static int ReadCodePoint(const WCHAR *query, int length) {
  if (length > 2 && (query[0] | LetterCase) == 'u' && query[1] == '+') {
    query += 2;
    length -= 2;
  }
  if (length > LongestCodePoint)
    return -1;
  int value = 0;
  for (int i = 0; i < length; i++) {
    int digit = HexDigitValue(query[i]);
    if (digit < 0)
      return -1;
    value = value * HexBase + digit;
  }
  return value;
}

static bool IsWordBreak(WCHAR c) { return c == ' ' || c == '-'; }

// The query's words in the capitals of the names table; a character that
// no name has keeps its word from matching.
static int SplitWords(const WCHAR *query, int length) {
  int count = 0;
  for (int i = 0; i < length && count < QueryWordLimit;) {
    if (IsWordBreak(query[i])) {
      i++;
      continue;
    }
    int used = 0;
    for (; i < length && !IsWordBreak(query[i]); i++) {
      WCHAR c = query[i];
      if (c >= 'a' && c <= 'z')
        c = (WCHAR)(c - LetterCase);
      if (used < QueryWordSize - 1)
        Words[count][used++] = c < NoLetter ? (char)c : (char)NoLetter;
    }
    Words[count++][used] = '\0';
  }
  return count;
}

static void AddRecentResults() {
  for (int i = 0; i < RecentPickCount(); i++) {
    const char *entry;
    WCHAR character = RecentPickCharacter(i, &entry);
    AddResult(Results, &ResultCount, character, entry, NoName);
  }
}

// One order: the character itself or its code point first, then the names
// whose words the query fills whole, then the other names; each group in
// code point order.
int RunFindQuery(const WCHAR *query) {
  ResultCount = PartialCount = 0;
  while (*query == ' ')
    query++;
  int length = WideLength(query);
  while (length > 0 && query[length - 1] == ' ')
    length--;
  if (length == 0) {
    AddRecentResults();
    return ResultCount;
  }
  if (length == 1)
    AddQueried(query[0]);
  int codePoint = ReadCodePoint(query, length);
  if (codePoint >= FirstGridChar)
    AddQueried((WCHAR)codePoint);
  const char *words[QueryWordLimit];
  int count = SplitWords(query, length);
  for (int i = 0; i < count; i++)
    words[i] = Words[i];
  if (count > 0)
    MatchCharacterNames(words, count, AddNamed);
  for (int i = 0; i < PartialCount; i++)
    AddResult(Results, &ResultCount, Partial[i].Character, NULL, Partial[i].NameAt);
  return ResultCount;
}

const FindResult *FoundResult(int index) { return &Results[index]; }

// "U+2260  Not Equal To  \x97  Symbol, 185": the dash of the Windows code
// pages, drawn in the strip's Western font; an entry of another character
// set than the Western one names it, as the title does.
void FormatFindLine(int index, char *text) {
  const FindResult *result = &Results[index];
  char name[CharTipSize] = "";
  if (result->NameAt != NoName)
    CharacterNameAt(result->NameAt, name);
  else
    CharacterName(result->Character, name);
  int charset = FindEntryCharset(result->Entry);
  bool named = charset != ANSI_CHARSET && charset != SYMBOL_CHARSET;
  UINT parts[] = {result->Character,
                  (UINT)(DWORD_PTR)(name[0] ? NameGap : ""),
                  (UINT)(DWORD_PTR)name,
                  (UINT)(DWORD_PTR)FindEntryFace(result->Entry),
                  (UINT)(DWORD_PTR)(named ? CharsetOpen : ""),
                  (UINT)(DWORD_PTR)(named ? CharsetName(charset) : ""),
                  (UINT)(DWORD_PTR)(named ? CharsetClose : ""),
                  result->Code};
  wvsprintfA(text, LineFormat, (va_list)parts);
}
