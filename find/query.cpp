#include "find/find.h"

#include "core/appstate.h"
#include "core/platform.h"
#include "find/order.h"
#include "find/sequences.h"
#include "fonts/fonts.h"

enum {
  HexBase = 16,
  LongestCodePoint = 6,  // hex digits of the last code point
  NoLetter = 0x7F,       // stands for a query character no name has
  LetterCase = 'a' - 'A',
  FirstBeyondPages = 0x100,  // below it every character is a code page's
  LastCodePoint = 0x10FFFF,
  PlaneEnd = 0x10000,
  HighSurrogate = 0xD800,
  LowSurrogate = 0xDC00,
  SurrogateEnd = 0xE000,
  SurrogateBits = 10,
  PrivateGlyphFirst = 0xF020,  // a symbol face's byte 32..255 by its private-use code
  PrivateGlyphLast = 0xF0FF
};

static const char HeadFormat[] = "U+%04X%s%s";
static const char TailFormat[] = "  \x97  %s%s%s%s, %u";
static const char FaceTailFormat[] = "  \x97  %s";
static const char NameGap[] = "  ";
static const char CharsetOpen[] = " (";
static const char CharsetClose[] = ")";
static const WCHAR MatchOpen[] = L" (";
static const WCHAR MatchClose[] = L")";

// The results of the last query, the one copy of them: each notes whether
// the query before had it at the same place, and the list keeps what it
// shows there.
static FindResult Results[FindResultLimit];
static bool ChangedAt[FindResultLimit];
static int ResultCount;
// The entries and the faces are numbered anew when the fonts change: no
// result of a query before is then the same.
static int ResultsOfCollection = -1;
static char Words[QueryWordLimit][QueryWordSize];
static FoldedQuery Folded;

// The best key of each named character for the query, the phrase it came
// by, how many of its English names and phrases answer and whether one of
// its own names holds the query; ordered once the names and the phrases
// are matched.
// The emoji sequences follow the named characters there, each by its
// number after theirs; BestPhrase holds the language of its words.
enum { OrdinalLimit = NamedCharacterLimit + SequenceLimit };
static WORD BestKey[OrdinalLimit];
static int BestPhrase[OrdinalLimit];
static BYTE Matches[OrdinalLimit];
static bool OwnNameHolds[OrdinalLimit];
static int CharacterKeys[OrdinalLimit];
static short Ranked[OrdinalLimit];
// A sequence that answers by its base's words alone follows its base; the
// sequences that may follow a result (those and the emoji presentations),
// listed once the query is matched.
static bool Variant[SequenceLimit];
static short Followers[SequenceLimit];
static int FollowerCount;
static int KeyboardPhrases;
static OrderQuery Order;

// Wide texts are measured and copied here: the Windows 95 family's kernel
// has no wide string functions.
static int WideLength(const WCHAR *text) {
  int length = 0;
  while (text[length])
    length++;
  return length;
}

static WCHAR *AppendWide(WCHAR *out, const WCHAR *text) {
  while (*text)
    *out++ = *text++;
  *out = '\0';
  return out;
}

static bool IsSameResult(const FindResult *shown, const FindResult *found) {
  return shown->Character == found->Character && shown->Code == found->Code &&
         shown->Entry == found->Entry && shown->NameAt == found->NameAt &&
         shown->PhraseAt == found->PhraseAt && shown->CodePoint == found->CodePoint &&
         shown->Face == found->Face && shown->Sequence == found->Sequence &&
         shown->SequenceLanguage == found->SequenceLanguage;
}

// Into the next place, compared with what the last query left there.
static void StoreResult(const FindResult &result) {
  FindResult *place = &Results[ResultCount];
  ChangedAt[ResultCount++] =
      ResultsOfCollection != FindEntriesCollection() || !IsSameResult(place, &result);
  *place = result;
}

static bool IsListed(DWORD codePoint, int sequence = NoSequence) {
  for (int i = 0; i < ResultCount; i++)
    if (Results[i].CodePoint == codePoint && Results[i].Sequence == sequence)
      return true;
  return false;
}

// A recent pick of a glyph of Wingdings and its kind beyond the plane is
// kept as its byte's private-use code (an entry's item has four digits):
// its line names the character Unicode has for it ("U+1F589  Lower Left
// Pencil  —  Wingdings, 33"), as the tip does.
static DWORD NamedSymbolGlyph(const FindResult *result, DWORD codePoint) {
  if (result->Entry == NoEntry || codePoint < PrivateGlyphFirst || codePoint > PrivateGlyphLast)
    return codePoint;
  CellEncoding table = {SymbolFaceMapOf(FindEntryFace(result->Entry)), ReadNothing, 0};
  CellContent cell = ReadCell(table, result->Code);
  return HoldsCharacter(cell) ? cell.CodePoint : codePoint;
}

static void NoSequenceOf(FindResult *result) {
  result->Sequence = NoSequence;
  result->SequenceLanguage = NoLanguage;
}

// A character no entry holds is offered on the NT family from a face that
// draws it (its Unicode controls show it); the Windows 95 family keeps to
// the entries.
static void AddResult(DWORD codePoint, const char *stored, bool storedFace, int nameAt,
                      int phraseAt) {
  FindResult result;
  if (ResultCount == FindResultLimit || IsListed(codePoint))
    return;
  result.Entry = NoEntry;
  result.Face = NoEntry;
  result.Code = 0;
  NoSequenceOf(&result);
  // A face of the Symbol encoding or of Wingdings' kind only where the user
  // chose it or no Unicode face draws the character: its bytes arrive as
  // private-use codes.
  const char *storedEntry = storedFace ? NULL : stored;
  if (codePoint < PlaneEnd)
    result.Entry = ChooseFindEntry((WCHAR)codePoint, storedEntry, false, &result.Code);
  if (result.Entry == NoEntry)
    result.Entry = ChooseSymbolFaceEntry(codePoint, true, &result.Code);
  if (result.Entry == NoEntry && AppState.UnicodeControls && codePoint >= FirstBeyondPages &&
      codePoint <= LastCodePoint)
    result.Face = ChooseCodePointFace(codePoint, storedFace ? stored : NULL);
  if (result.Entry == NoEntry && result.Face == NoEntry && codePoint < PlaneEnd)
    result.Entry = ChooseFindEntry((WCHAR)codePoint, storedEntry, true, &result.Code);
  if (result.Entry == NoEntry && result.Face == NoEntry)
    result.Entry = ChooseSymbolFaceEntry(codePoint, false, &result.Code);
  if (result.Entry == NoEntry && result.Face == NoEntry)
    return;
  result.Character = (WCHAR)codePoint;
  result.CodePoint = NamedSymbolGlyph(&result, codePoint);
  result.NameAt = nameAt;
  result.PhraseAt = phraseAt;
  StoreResult(result);
}

// An emoji sequence, on the NT family only, from a face that draws it.
static void AddSequenceResult(int sequence, const char *stored, int language) {
  DWORD codes[SequenceCodesRoom];
  SequenceCodePoints(sequence, codes);
  if (!AppState.UnicodeControls || ResultCount == FindResultLimit || IsListed(codes[0], sequence))
    return;
  int face = ChooseSequenceFace(sequence, stored);
  if (face == NoEntry)
    return;
  FindResult result;
  result.Character = 0;
  result.CodePoint = codes[0];
  result.Code = 0;
  result.Entry = NoEntry;
  result.Face = face;
  result.NameAt = NoName;
  result.PhraseAt = NoPhrase;
  result.Sequence = sequence;
  result.SequenceLanguage = language;
  StoreResult(result);
}

// After a character or a sequence, its variants that answered by its words:
// its skin tones, its emoji presentation.
static void ListFollowers() {
  FollowerCount = 0;
  for (int s = 0; AppState.UnicodeControls && s < EmojiSequenceCount(); s++)
    if (Variant[s] || IsPresentationSequence(s))
      Followers[FollowerCount++] = (short)s;
}

static void AddVariantsOf(DWORD base) {
  for (int i = 0; i < FollowerCount && ResultCount < FindResultLimit; i++)
    if (SequenceBase(Followers[i]) == base)
      AddSequenceResult(Followers[i], NULL, BestPhrase[NamedCharacterCount() + Followers[i]]);
}

// The character itself or its code point: a private-use one gives a line
// for each symbol face that draws it.
static void AddQueried(DWORD codePoint) {
  int entries[FindResultLimit];
  BYTE code;
  WCHAR character = (WCHAR)codePoint;
  int count = codePoint < PlaneEnd ? ListSymbolFaceEntries(character, entries, &code) : NoEntry;
  if (count == NoEntry)
    AddResult(codePoint, NULL, false, NoName, NoPhrase);
  for (int i = 0; i < count && ResultCount < FindResultLimit; i++) {
    FindResult result;
    result.Character = character;
    result.CodePoint = character;
    result.Face = NoEntry;
    result.Code = code;
    result.Entry = entries[i];
    result.NameAt = NoName;
    result.PhraseAt = NoPhrase;
    NoSequenceOf(&result);
    StoreResult(result);
  }
}

// "U+2260", "u+2260", "0x2260" or "2260": the code point, or -1.
static int ReadCodePoint(const WCHAR *query, int length) {
  if (HasCodePointPrefix(query, length)) {
    query += CodePointPrefixLength;
    length -= CodePointPrefixLength;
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

static bool IsSurrogatePair(const WCHAR *query, int length) {
  return length == 2 && query[0] >= HighSurrogate && query[0] < LowSurrogate &&
         query[1] >= LowSurrogate && query[1] < SurrogateEnd;
}

// The character itself, or the code point the query spells where it
// comes before the words or, with `late`, after them. Beyond the plane
// only a named one is looked for among the faces: a word of hex letters
// ("decade") would otherwise have every face's map read.
static void AddQueryCharacters(const WCHAR *query, int length, bool late) {
  if (length == 1 && !late)
    AddQueried(query[0]);
  int sequence = late ? NoSequence : FindSequenceOfUnits(query, length);
  if (sequence != NoSequence)
    AddSequenceResult(sequence, NULL, NoLanguage);
  if (IsSurrogatePair(query, length) && !late)
    AddQueried(PlaneEnd + ((DWORD)(query[0] - HighSurrogate) << SurrogateBits) +
               (DWORD)(query[1] - LowSurrogate));
  int codePoint = ReadCodePoint(query, length);
  char name[CharTipSize];
  if (codePoint < FirstGridChar || CodePointComesFirst(query, length) == late ||
      (codePoint >= PlaneEnd && !CodePointName(codePoint, name)))
    return;
  // After a full list of words the code point still has the last line.
  if (late && ResultCount == FindResultLimit && !IsListed((DWORD)codePoint, NoSequence))
    ResultCount--;
  AddQueried((DWORD)codePoint);
}

// An underscore reads as a blank, as in a chat app's shortcode
// (":white_check_mark:").
static bool IsWordBreak(WCHAR c) { return c == ' ' || c == '-' || c == '_'; }

// The colons around a shortcode (":tada:") are no part of its words; a
// colon inside a word ("1:00") is.
static bool IsShortcodeColon(const WCHAR *query, int length, int at) {
  return query[at] == ':' && (at == 0 || IsWordBreak(query[at - 1]) || at == length - 1 ||
                              IsWordBreak(query[at + 1]) || query[at + 1] == ':');
}

// The query's words folded for the phrases, and in the capitals of the
// names table; a character that no name has keeps its word from matching
// a name. Words beyond the limit are left out, and so are letters beyond a
// word's room.
static void SplitWords(const WCHAR *query, int length) {
  Folded.Text = query;
  Folded.Length = length;
  Folded.Count = 0;
  for (int i = 0; i < length && Folded.Count < QueryWordLimit;) {
    if (IsWordBreak(query[i]) || IsShortcodeColon(query, length, i)) {
      i++;
      continue;
    }
    WCHAR *word = Folded.Words[Folded.Count];
    char *name = Words[Folded.Count];
    int used = 0;
    for (; i < length && !IsWordBreak(query[i]); i++) {
      WCHAR c = FoldFindLetter(query[i]);
      if (used == QueryWordSize - 1 || IsShortcodeColon(query, length, i))
        continue;
      word[used] = c;
      name[used++] = c >= 'a' && c <= 'z' ? (char)(c - LetterCase) : c < NoLetter ? (char)c
                                                                               : (char)NoLetter;
    }
    word[used] = '\0';
    name[used] = '\0';
    Folded.Count++;
  }
}

static void NoteKey(int ordinal, WORD key, int phraseAt, bool english) {
  if (english && Matches[ordinal] < 0xFF)
    Matches[ordinal]++;
  OwnNameHolds[ordinal] = OwnNameHolds[ordinal] || IsOwnNameHolding(key);
  if (key < BestKey[ordinal]) {
    BestKey[ordinal] = key;
    BestPhrase[ordinal] = phraseAt;
  }
}

// The names are English: they go with the phrases of an English keyboard.
static void NoteName(DWORD, int ordinal, bool whole, int beyond, int nameAt) {
  int language = IsEnglishPhrase(KeyboardPhrases) ? OrderKeyboardLanguage : OrderEnglish;
  NoteKey(ordinal, NameMatchKey(&Order, nameAt, whole, beyond, language), NoPhrase, true);
}

// A mnemonic is no language's: it ranks as the keyboard's own.
static void NotePhrase(int ordinal, FindRank rank, int beyond, int language, int phraseAt) {
  int spoken = SpokenLanguage(language);
  int kind = rank == RankMnemonic || spoken == KeyboardPhrases ? OrderKeyboardLanguage
             : IsEnglishPhrase(spoken)                         ? OrderEnglish
                                                               : OrderOtherLanguage;
  int phrase = IsKeywordPhrase(phraseAt) ? OrderKeyword : OrderOwnName;
  NoteKey(ordinal, PhraseMatchKey(rank, beyond, kind, phrase), phraseAt,
          IsEnglishPhrase(language));
}

// A sequence's words: it ranks as a character does; a variant is also
// noted to follow its base.
static void NoteSequence(int sequence, FindRank rank, int beyond, int language, bool name,
                         bool variant) {
  int kind = language == KeyboardPhrases  ? OrderKeyboardLanguage
             : IsEnglishPhrase(language) ? OrderEnglish
                                         : OrderOtherLanguage;
  NoteKey(NamedCharacterCount() + sequence,
          PhraseMatchKey(rank, beyond, kind, name ? OrderOwnName : OrderKeyword), language,
          IsEnglishPhrase(language));
  Variant[sequence] = Variant[sequence] || variant;
}

// The named characters and the sequences in their order, as long as
// results are wanted; only those that answered the query are looked at.
static void AddRankedResults() {
  int named = NamedCharacterCount(), nameAt;
  int count = named + (AppState.UnicodeControls ? EmojiSequenceCount() : 0);
  for (int i = 0; i < count; i++) {
    CharacterKeys[i] = NoCharacterKey;
    if (BestKey[i] == NoMatchKey)
      continue;
    if (i >= named) {
      CharacterKeys[i] = SequenceOrderKey(BestKey[i], Matches[i]);
      continue;
    }
    NamedCharacter(i, &nameAt);
    CharacterKeys[i] =
        CharacterOrderKey(&Order, BestKey[i], OwnNameHolds[i], i, nameAt, Matches[i]);
  }
  int ranked = OrderCharacters(CharacterKeys, count, Ranked);
  for (int i = 0; i < ranked && ResultCount < FindResultLimit; i++) {
    int ordinal = Ranked[i], before = ResultCount;
    if (ordinal >= named) {
      AddSequenceResult(ordinal - named, NULL, BestPhrase[ordinal]);
      if (ResultCount > before)
        AddVariantsOf(SequenceBaseId(ordinal - named));
      continue;
    }
    DWORD character = NamedCharacter(ordinal, &nameAt);
    AddResult(character, NULL, false, nameAt, BestPhrase[ordinal]);
    if (ResultCount > before)
      AddVariantsOf(character);
  }
}

// Whether every query word begins a word of an icon's name.
static bool IconNameAnswers(const char *words) {
  for (int q = 0; q < Folded.Count; q++) {
    const WCHAR *word = Folded.Words[q];
    bool found = false;
    for (const char *at = words; *at && !found; ) {
      int i = 0;
      while (word[i] && at[i] && at[i] != ' ' && (WCHAR)(BYTE)at[i] == word[i])
        i++;
      found = word[i] == '\0';
      while (*at && *at != ' ')
        at++;
      while (*at == ' ')
        at++;
    }
    if (!found)
      return false;
  }
  return true;
}

static void AddIconResultsOf(int repertoire) {
  const char *words;
  int count = IconNameCount(repertoire);
  for (int i = 0; i < count && ResultCount < FindResultLimit; i++) {
    DWORD codePoint = IconNameAt(repertoire, i, &words);
    if (IconNameAnswers(words))
      AddResult(codePoint, RepertoireFace(repertoire), true, NoName, NoPhrase);
  }
}

// An icon face's glyphs by their own names, after the named characters:
// the current face's first, then the other faces in the list's order (the
// NT family, whose faces tell what they draw).
static void AddIconResults() {
  if (!AppState.UnicodeControls || Folded.Count == 0)
    return;
  int current = RepertoireOf(AppState.FaceName);
  AddIconResultsOf(current);
  for (int i = 0; i < CodePointFaceCount() && ResultCount < FindResultLimit; i++)
    if (CodePointFaceRepertoire(i) != current)
      AddIconResultsOf(CodePointFaceRepertoire(i));
}

// The order tells small letters first for a query without capitals.
static bool HasNoCapital(const WCHAR *query, int length) {
  for (int i = 0; i < length; i++)
    if (FoldFindLetter(query[i]) != query[i])
      return false;
  return true;
}

static void AddRecentResults() {
  for (int i = 0; i < RecentPickCount(); i++) {
    const char *entry;
    bool face;
    DWORD codePoint = RecentPickCodePoint(i, &entry, &face);
    if (RecentPickSequence(i) != NoSequence)
      AddSequenceResult(RecentPickSequence(i), entry, NoLanguage);
    else
      AddResult(codePoint, entry, face, NoName, NoPhrase);
  }
}

// One order, best first (find/order.cpp): the character itself or its
// code point; then each named character by its best rank over its name
// and its phrases; a short hexadecimal query's code point last.
static int CollectResults(const WCHAR *query) {
  while (*query == ' ')
    query++;
  int length = WideLength(query);
  while (length > 0 && query[length - 1] == ' ')
    length--;
  if (length == 0) {
    AddRecentResults();
    return ResultCount;
  }
  AddQueryCharacters(query, length, false);
  SplitWords(query, length);
  KeyboardPhrases = PhraseLanguageOf(KeyboardLanguage());
  for (int i = 0; i < NamedCharacterCount() + EmojiSequenceCount(); i++) {
    BestKey[i] = NoMatchKey;
    Matches[i] = 0;
    OwnNameHolds[i] = false;
  }
  for (int s = 0; s < EmojiSequenceCount(); s++)
    Variant[s] = false;
  const char *words[QueryWordLimit];
  for (int i = 0; i < Folded.Count; i++)
    words[i] = Words[i];
  Order.Words = words;
  Order.Count = Folded.Count;
  Order.AllSmall = HasNoCapital(query, length);
  if (Folded.Count > 0)
    MatchCharacterNames(words, Folded.Count, NoteName);
  MatchFindWords(&Folded, NotePhrase);
  if (AppState.UnicodeControls)
    MatchSequences(&Folded, NoteSequence);
  ListFollowers();
  AddRankedResults();
  AddIconResults();
  AddQueryCharacters(query, length, true);
  return ResultCount;
}

int RunFindQuery(const WCHAR *query) {
  ResultCount = 0;
  CollectResults(query);
  ResultsOfCollection = FindEntriesCollection();
  return ResultCount;
}

bool FoundResultChanged(int index) { return ChangedAt[index]; }

int FoundResultCount() { return ResultCount; }

const FindResult *FoundResult(int index) { return &Results[index]; }

// "U+2260  Not Equal To  \x97  Symbol, 185": the dash of the Windows code
// pages, drawn in the strip's Western font; an entry of another character
// set than the Western one names it, as the title does. Between the name
// and the dash, the words it was found by when they are not its name:
// "U+2260  Not Equal To (ungleich)  \x97  Symbol, 185".
// The arguments of HeadFormat and TailFormat, in their order.
struct LineHeadParts {
  DWORD CodePoint;
  const char *Gap;
  const char *Name;
};

struct LineTailParts {
  const char *Face;
  const char *Open;
  const char *Charset;
  const char *Close;
  UINT Code;
};

static void FormatLineHead(const FindResult *result, char *text) {
  char name[CharTipSize] = "";
  if (result->NameAt != NoName)
    CharacterNameAt(result->NameAt, name);
  else if (!CodePointName(result->CodePoint, name) && result->Face != NoEntry)
    IconNameOf(RepertoireOf(CodePointFaceName(result->Face)), result->CodePoint, name);
  LineHeadParts parts = {result->CodePoint, name[0] ? NameGap : "", name};
  wvsprintfA(text, HeadFormat, (va_list)&parts);
}

static void FormatLineTail(const FindResult *result, char *text) {
  if (result->Entry == NoEntry) {
    const char *face = CodePointFaceName(result->Face);
    wvsprintfA(text, FaceTailFormat, (va_list)&face);
    return;
  }
  int charset = FindEntryCharset(result->Entry);
  bool named = charset != ANSI_CHARSET && charset != SYMBOL_CHARSET;
  LineTailParts parts = {FindEntryFace(result->Entry), named ? CharsetOpen : "",
                         named ? CharsetName(charset) : "", named ? CharsetClose : "",
                         result->Code};
  wvsprintfA(text, TailFormat, (va_list)&parts);
}

// "(не равно)", or nothing for a result found by its name.
static void FormatMatch(const FindResult *result, WCHAR *text) {
  text[0] = '\0';
  if (result->PhraseAt == NoPhrase)
    return;
  WCHAR phrase[PhraseTextSize];
  FindPhraseText(result->PhraseAt, phrase);
  AppendWide(AppendWide(AppendWide(text, MatchOpen), phrase), MatchClose);
}

// A head or a tail: a code point and a name, or the dash, an entry, a
// character set's name and a byte. A matched text of a double-byte code
// page takes two bytes a character.
enum {
  MatchTextSize = PhraseTextSize + 4,
  LinePartSize = 128,
  DoubleByte = 2
};

static_assert(sizeof("U+10FFFF") + sizeof(NameGap) + (int)CharTipSize <= (int)LinePartSize, "a head holds every name");
static_assert(LinePartSize * 2 + MatchTextSize * DoubleByte <= FindLineSize,
              "a line holds its longest parts");

// A sequence's line: its code points, its English name, its name in the
// language whose words found it, and its face.
static int FormatSequenceLine(const FindResult *result, WCHAR *line) {
  WCHAR *end = line + FormatSequenceHead(result->Sequence, line);
  if (result->SequenceLanguage != NoLanguage && !IsEnglishPhrase(result->SequenceLanguage)) {
    WCHAR name[SequenceTextSize];
    SequenceName(result->Sequence, result->SequenceLanguage, name);
    // As much of the name as leaves room for the tail.
    int room = (int)(line + FindLineSize - LinePartSize - sizeof(MatchClose) - end) -
               (int)(sizeof(MatchOpen) / sizeof(WCHAR));
    if (name[0] && room > 0) {
      name[WideLength(name) < room ? WideLength(name) : room] = '\0';
      end = AppendWide(AppendWide(AppendWide(end, MatchOpen), name), MatchClose);
    }
  }
  char part[LinePartSize];
  FormatLineTail(result, part);
  int used = MultiByteToWideChar(CP_ACP, 0, part, -1, end, LinePartSize);
  end += used > 0 ? used - 1 : 0;
  *end = '\0';
  return (int)(end - line);
}

static_assert(SequenceTextSize + LinePartSize + 8 <= FindLineSize, "a sequence's line fits");

int ResultUnits(const FindResult *result, WCHAR *units) {
  if (result->Sequence != NoSequence)
    return SequenceUnits(result->Sequence, units);
  return CodePointUnits(result->CodePoint, units);
}

// A matched word outside the Windows code page stands as a question mark
// there: the Unicode line has it as itself.
void FormatFindLine(int index, char *text) {
  const FindResult *result = &Results[index];
  if (result->Sequence != NoSequence) {
    WCHAR line[FindLineSize];
    FormatSequenceLine(result, line);
    WideCharToMultiByte(CP_ACP, 0, line, -1, text, FindLineSize, NULL, NULL);
    return;
  }
  WCHAR match[MatchTextSize];
  FormatLineHead(result, text);
  FormatMatch(result, match);
  char *end = text + lstrlenA(text);
  int used = WideCharToMultiByte(CP_ACP, 0, match, -1, end, MatchTextSize * DoubleByte, NULL,
                                 NULL);
  end += used > 0 ? used - 1 : 0;
  *end = '\0';
  FormatLineTail(result, end);
}

int FormatFindLineWide(int index, WCHAR *line) {
  const FindResult *result = &Results[index];
  if (result->Sequence != NoSequence)
    return FormatSequenceLine(result, line);
  char part[LinePartSize];
  FormatLineHead(result, part);
  int used = MultiByteToWideChar(CP_ACP, 0, part, -1, line, LinePartSize);
  WCHAR *end = line + (used > 0 ? used - 1 : 0);
  *end = '\0';
  FormatMatch(result, end);
  end += WideLength(end);
  FormatLineTail(result, part);
  used = MultiByteToWideChar(CP_ACP, 0, part, -1, end, LinePartSize);
  end += used > 0 ? used - 1 : 0;
  *end = '\0';
  return (int)(end - line);
}
