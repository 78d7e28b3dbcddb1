// The order of the results, best first:
// 1. the character itself, or the code point the query spells with "U+"
//    or "0x" or in four digits;
// 2. a character the query is a mnemonic of (the compose keys, or a
//    programmer's or typist's spelling: "!=", "sqrt", "1/2", "(c)");
// 3. one whose name, informal name, short name or keyword is the whole
//    query, a letter's name counted without its script and case ("pi" is
//    Greek Small Letter Pi);
// 4. one whose words the query fills with whole words;
// 5. one whose words the query only begins;
// 6. the code point of a bare query of one to three hexadecimal digits.
// Within a rank, each rule deciding only between the equals of those
// before it:
// a. the keyboard's language first, then English, then the others (the
//    names are English, a mnemonic is everybody's);
// b. a character's Unicode name as the whole query, then its own names (an
//    informal name, a CLDR short name, a shortcode, an everyday word or a
//    typist's spelling of ours, its Unicode name), then its keywords (a
//    CLDR keyword, a compose mnemonic): "fire" 🔥 Fire before 🛱 (short
//    name "fire") and 🚒, "(c)" © before ⓒ; among keywords, the character
//    whose own name holds the query's words first: "heart" ❤ Heavy Black
//    Heart before 💌 Love Letter;
// c. the base before its variants (the circled, squared, fullwidth and
//    mathematical forms, those with a stroke or a cancellation, the
//    negated and "no ..." signs, a phase or a face of it): "bell" 🔔 before
//    🔕, "half" ½ before 🌓;
// d. fewer words beyond the query;
// e. a letter before a symbol made of it (π before ϖ Greek Pi Symbol, μ
//    before µ Micro Sign); for a query without capitals, a small letter
//    before its capital;
// f. the common before the rare: the session's code page, then the other
//    Windows code pages, then the rest ("small alpha" α before ɑ);
// g. more of its English names and words answering the query ("paragraph":
//    ¶ Pilcrow Sign, alias paragraph sign, before § Section Sign);
// h. code point order.
#include "find/order.h"
#include "find/sequences.h"

#include "fonts/fonts.h"

#include "findorder.inc"

enum {
  HexBase = 16,
  LongestCodePoint = 4,
  LetterCase = 'a' - 'A',
  NameWordLimit = 16,
  SymbolKind = 2,  // the kind of a character whose name is no letter's
  OtherCaseKind = 1,
  HoldingKeywordSource = 2,  // after the Unicode name and the other own names
  KeywordSource = 3,
  SessionPageCommon = 0,
  WindowsPageCommon = 1,
  RareCommon = 2,
  NoPage = -1
};

static const char LetterWord[] = "LETTER";
static const char CapitalWord[] = "CAPITAL";

static int Capital(int c) { return c >= 'a' && c <= 'z' ? c - LetterCase : c; }

bool HasCodePointPrefix(const WCHAR *query, int length) {
  return length > CodePointPrefixLength && ((Capital(query[0]) == 'U' && query[1] == '+') ||
                                            (query[0] == '0' && Capital(query[1]) == 'X'));
}

bool CodePointComesFirst(const WCHAR *query, int length) {
  return HasCodePointPrefix(query, length) || length >= LongestCodePoint;
}

// The words of a name, split at blanks and hyphens as the query is.
struct NameWords {
  char Text[CharTipSize];
  const char *Words[NameWordLimit];
  int Count;
};

static void SplitName(int nameAt, NameWords *name) {
  CharacterNameAt(nameAt, name->Text);
  name->Count = 0;
  for (char *c = name->Text; *c;) {
    while (*c == ' ' || *c == '-')
      *c++ = '\0';
    if (*c && name->Count < NameWordLimit)
      name->Words[name->Count++] = c;
    while (*c && *c != ' ' && *c != '-')
      c++;
  }
}

static bool SameWord(const char *a, const char *b) {
  for (; *a && *b; a++, b++)
    if (Capital((BYTE)*a) != Capital((BYTE)*b))
      return false;
  return *a == *b;
}

static int WordAt(const NameWords *name, const char *word) {
  for (int i = 0; i < name->Count; i++)
    if (SameWord(name->Words[i], word))
      return i;
  return -1;
}

// The words after "Letter" are the query's, in any order.
static bool IsLettersOwnName(const OrderQuery *query, const NameWords *name) {
  int letter = WordAt(name, LetterWord);
  if (letter < 0 || name->Count - letter - 1 != query->Count)
    return false;
  for (int i = letter + 1; i < name->Count; i++) {
    bool found = false;
    for (int q = 0; q < query->Count && !found; q++)
      found = SameWord(name->Words[i], query->Words[q]);
    if (!found)
      return false;
  }
  return true;
}

WORD PhraseMatchKey(FindRank rank, int beyond, int language, int kind) {
  if (beyond >= OrderBeyondLimit)
    beyond = OrderBeyondLimit - 1;
  return (WORD)(((rank * OrderLanguageKinds + language) * OrderPhraseKinds + kind) *
                    OrderBeyondLimit + beyond);
}

static int MatchRank(WORD matchKey) {
  return matchKey / (OrderLanguageKinds * OrderPhraseKinds * OrderBeyondLimit);
}

static int PhraseKind(WORD matchKey) { return matchKey / OrderBeyondLimit % OrderPhraseKinds; }

bool IsOwnNameHolding(WORD matchKey) {
  int rank = MatchRank(matchKey);
  return PhraseKind(matchKey) != OrderKeyword && rank >= RankExact && rank <= RankFilled;
}

WORD NameMatchKey(const OrderQuery *query, int nameAt, bool whole, int beyond, int language) {
  FindRank rank = !whole ? RankBegun : beyond <= 0 ? RankExact : RankFilled;
  if (rank == RankFilled) {
    NameWords name;
    SplitName(nameAt, &name);
    if (IsLettersOwnName(query, &name)) {
      rank = RankExact;
      beyond = 0;
    }
  }
  // The Unicode name comes before the other own names only as the whole
  // query: the words it fills count as theirs do.
  return PhraseMatchKey(rank, beyond > 0 ? beyond : 0, language,
                        rank == RankExact ? OrderUnicodeName : OrderOwnName);
}

// The session's code page among the traits' pages, found once.
static int SessionPage() {
  static int page = NoPage - 1;
  if (page < NoPage) {
    page = NoPage;
    UINT codePage = GetACP();
    for (int i = 0; i < OrderPageCount; i++)
      if (OrderPages[i] == codePage)
        page = i;
  }
  return page;
}

static int CommonKind(WORD traits) {
  int page = SessionPage();
  if (page != NoPage && (traits >> page & 1))
    return SessionPageCommon;
  return (traits & ((1 << OrderPageCount) - 1)) ? WindowsPageCommon : RareCommon;
}

static int OrderKey(WORD matchKey, int source, int variant, int kind, int common, int matches);

int CharacterOrderKey(const OrderQuery *query, WORD matchKey, bool ownNameHolds, int ordinal,
                      int nameAt, int matches) {
  if (matchKey >= NoMatchKey)
    return NoCharacterKey;
  NameWords name;
  SplitName(nameAt, &name);
  int kind = WordAt(&name, LetterWord) < 0 ? SymbolKind : 0;
  if (query->AllSmall && WordAt(&name, CapitalWord) >= 0)
    kind += OtherCaseKind;
  int source = PhraseKind(matchKey) != OrderKeyword ? PhraseKind(matchKey)
               : ownNameHolds                       ? HoldingKeywordSource
                                                    : KeywordSource;
  WORD traits = OrderTraits[ordinal];
  return OrderKey(matchKey, source, traits >> OrderVariantBit & 1, kind, CommonKind(traits),
                  matches);
}

// An emoji sequence ranks as a sign of no code page; its variants follow
// their bases by the query's own rule.
int SequenceOrderKey(WORD matchKey, int matches) {
  if (matchKey >= NoMatchKey)
    return NoCharacterKey;
  int source = PhraseKind(matchKey) != OrderKeyword ? PhraseKind(matchKey) : KeywordSource;
  return OrderKey(matchKey, source, 0, SymbolKind, RareCommon, matches);
}

static int OrderKey(WORD matchKey, int source, int variant, int kind, int common, int matches) {
  int rankAndLanguage = matchKey / (OrderPhraseKinds * OrderBeyondLimit);
  int beyond = matchKey % OrderBeyondLimit;
  if (matches > OrderMatchesLimit)
    matches = OrderMatchesLimit;
  int fewer = OrderMatchesLimit - (matches > 0 ? matches : 1);
  int key = rankAndLanguage * OrderSourceKinds + source;
  key = key * OrderVariantKinds + variant;
  key = key * OrderBeyondLimit + beyond;
  key = key * OrderKindLimit + kind;
  key = key * OrderCommonKinds + common;
  return key * OrderMatchesLimit + fewer;
}

// The keys are sorted by two digits of this base, the low one first: two
// counting passes over a few hundred buckets each, not one over every key.
enum { KeyDigitBase = 304 };
static_assert(KeyDigitBase * KeyDigitBase >= (int)CharacterKeyLimit, "two digits hold a key");

static int DigitStarts[KeyDigitBase];
// The named characters, then the emoji sequences.
enum { OrderedLimit = NamedCharacterLimit + SequenceLimit };
static short Keyed[OrderedLimit];

// One stable counting pass by a digit of the keys, `from` into `to`.
static void SortByDigit(const int *keys, const short *from, int count, int divisor, short *to) {
  for (int d = 0; d < KeyDigitBase; d++)
    DigitStarts[d] = 0;
  for (int i = 0; i < count; i++)
    DigitStarts[keys[from[i]] / divisor % KeyDigitBase]++;
  for (int d = 0, at = 0; d < KeyDigitBase; d++) {
    int digitCount = DigitStarts[d];
    DigitStarts[d] = at;
    at += digitCount;
  }
  for (int i = 0; i < count; i++)
    to[DigitStarts[keys[from[i]] / divisor % KeyDigitBase]++] = from[i];
}

// A radix sort: stable, so each key keeps code point order.
int OrderCharacters(const int *keys, int count, short *ordered) {
  int kept = 0;
  for (int i = 0; i < count; i++)
    if (keys[i] != NoCharacterKey)
      ordered[kept++] = (short)i;
  SortByDigit(keys, ordered, kept, 1, Keyed);
  SortByDigit(keys, Keyed, kept, KeyDigitBase, ordered);
  return kept;
}
