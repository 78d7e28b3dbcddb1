// The order of find mode's results, best first: every rule of it is here
// (docs/find.md, "The order of the results").
#ifndef KAVO_FIND_ORDER_H
#define KAVO_FIND_ORDER_H

#include <windows.h>

#include "find/find.h"

enum {
  // A match's key: its rank, its language (the keyboard's, English, or
  // another), whether it is the Unicode name, another own name or a
  // keyword, then the words beyond the query.
  OrderKeyboardLanguage = 0,
  OrderEnglish = 1,
  OrderOtherLanguage = 2,
  OrderLanguageKinds = 3,
  OrderUnicodeName = 0,
  OrderOwnName = 1,
  OrderKeyword = 2,
  OrderPhraseKinds = 3,
  OrderBeyondLimit = 16,
  MatchKeyLimit = RankCount * OrderLanguageKinds * OrderPhraseKinds * OrderBeyondLimit,
  NoMatchKey = MatchKeyLimit,
  // A character's key: its match's rank and language; its Unicode name,
  // another own name, a keyword of a character whose own name holds the
  // query, or a keyword only; a base or a variant; the words beyond the
  // query; what its name says; how common it is; how many of its names and
  // words answer.
  OrderSourceKinds = 4,
  OrderVariantKinds = 2,
  OrderKindLimit = 4,
  OrderCommonKinds = 3,
  OrderMatchesLimit = 4,
  CharacterKeyLimit = RankCount * OrderLanguageKinds * OrderSourceKinds * OrderVariantKinds *
                      OrderBeyondLimit * OrderKindLimit * OrderCommonKinds * OrderMatchesLimit,
  NoCharacterKey = CharacterKeyLimit
};

// The query as the order sees it: its words in capitals (as the names
// table has them), and whether it has no capital letter.
struct OrderQuery {
  const char *const *Words;
  int Count;
  bool AllSmall;
};

// A bare hexadecimal query of fewer than four digits is first a word
// ("ae", "de", "ff"), its code point after every word; with "U+" or "0x",
// or in four digits, the code point comes first.
bool CodePointComesFirst(const WCHAR *query, int length);
// Whether the query begins with "U+" or "0x" (in either case) and more.
enum { CodePointPrefixLength = 2 };
bool HasCodePointPrefix(const WCHAR *query, int length);
// The key of one match of a name or a phrase; a letter's name that the
// query fills after its script and case ("pi" in Greek Small Letter Pi)
// counts as the whole name.
WORD NameMatchKey(const OrderQuery *query, int nameAt, bool whole, int beyond, int language);
// `language` one of the Order...Language kinds above, `kind` OrderOwnName
// or OrderKeyword.
WORD PhraseMatchKey(FindRank rank, int beyond, int language, int kind);
// Whether a match holds the query in one of the character's own names: its
// whole words, not only their beginnings.
bool IsOwnNameHolding(WORD matchKey);
// The character's key from its best match's key, whether an own name of it
// holds the query, its number in the names table, its name and the number
// of its names and words that answer the query.
int CharacterOrderKey(const OrderQuery *query, WORD matchKey, bool ownNameHolds, int ordinal,
                      int nameAt, int matches);
// The same for an emoji sequence, which has no name of the names table:
// a sign of no code page, its variants following their bases by the
// query's own rule.
int SequenceOrderKey(WORD matchKey, int matches);
// The characters 0..count-1 by their keys, each key in code point order;
// those without a key are left out. The number ordered.
int OrderCharacters(const int *keys, int count, short *ordered);

#endif
