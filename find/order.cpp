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
// Within a rank: fewer words beyond the query first; a letter before a
// symbol made of it (π before ϖ Greek Pi Symbol, μ before µ Micro Sign);
// for a query without capitals, a small letter before its capital; the
// keyboard's language first; more of its English names and words
// answering the query first ("paragraph": ¶ Pilcrow Sign, alias paragraph
// sign, before § Section Sign); then code point order.
#include "find/order.h"

#include "fonts/fonts.h"

enum {
  HexBase = 16,
  LongestCodePoint = 4,
  LetterCase = 'a' - 'A',
  NameWordLimit = 16,
  SymbolKind = 2,  // the kind of a character whose name is no letter's
  OtherCaseKind = 1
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

WORD PhraseMatchKey(FindRank rank, int beyond, bool keyboardLanguage) {
  if (beyond >= OrderBeyondLimit)
    beyond = OrderBeyondLimit - 1;
  return (WORD)((rank * OrderBeyondLimit + beyond) * OrderLanguageKinds + (keyboardLanguage ? 0 : 1));
}

WORD NameMatchKey(const OrderQuery *query, int nameAt, bool whole, int beyond,
                  bool keyboardLanguage) {
  FindRank rank = !whole ? RankBegun : beyond <= 0 ? RankExact : RankFilled;
  if (rank == RankFilled) {
    NameWords name;
    SplitName(nameAt, &name);
    if (IsLettersOwnName(query, &name)) {
      rank = RankExact;
      beyond = 0;
    }
  }
  return PhraseMatchKey(rank, beyond > 0 ? beyond : 0, keyboardLanguage);
}

static int OrderKey(WORD matchKey, int kind, int matches);

int CharacterOrderKey(const OrderQuery *query, WORD matchKey, int nameAt, int matches) {
  if (matchKey >= NoMatchKey)
    return NoCharacterKey;
  NameWords name;
  SplitName(nameAt, &name);
  int kind = WordAt(&name, LetterWord) < 0 ? SymbolKind : 0;
  if (query->AllSmall && WordAt(&name, CapitalWord) >= 0)
    kind += OtherCaseKind;
  return OrderKey(matchKey, kind, matches);
}

// An emoji sequence ranks as a sign: it is no letter.
int SequenceOrderKey(WORD matchKey, int matches) {
  return matchKey >= NoMatchKey ? (int)NoCharacterKey : OrderKey(matchKey, SymbolKind, matches);
}

static int OrderKey(WORD matchKey, int kind, int matches) {
  int rankAndBeyond = matchKey / OrderLanguageKinds, language = matchKey % OrderLanguageKinds;
  if (matches > OrderMatchesLimit)
    matches = OrderMatchesLimit;
  int fewer = OrderMatchesLimit - (matches > 0 ? matches : 1);
  return ((rankAndBeyond * OrderKindLimit + kind) * OrderLanguageKinds + language) *
             OrderMatchesLimit + fewer;
}

static int KeyStarts[CharacterKeyLimit + 1];

// A counting sort: stable, so each key keeps code point order.
int OrderCharacters(const int *keys, int count, short *ordered) {
  for (int key = 0; key <= CharacterKeyLimit; key++)
    KeyStarts[key] = 0;
  for (int i = 0; i < count; i++)
    KeyStarts[keys[i]]++;
  for (int key = 0, at = 0; key <= CharacterKeyLimit; key++) {
    int keyCount = KeyStarts[key];
    KeyStarts[key] = at;
    at += keyCount;
  }
  int kept = KeyStarts[NoCharacterKey];
  for (int i = 0; i < count; i++)
    ordered[KeyStarts[keys[i]]++] = (short)i;
  return kept;
}
