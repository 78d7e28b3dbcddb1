// The order of find mode's results, best first: every rule of it is here
// (docs/find.md, "The order of the results").
#ifndef KAVO_FIND_ORDER_H
#define KAVO_FIND_ORDER_H

#include <windows.h>

#include "find/find.h"

enum {
  // A match's key: its rank, then the words beyond the query, then
  // whether it is in the keyboard's language.
  OrderBeyondLimit = 16,
  OrderLanguageKinds = 2,
  MatchKeyLimit = RankCount * OrderBeyondLimit * OrderLanguageKinds,
  NoMatchKey = MatchKeyLimit,
  // A character's key adds what its name says and how many of its names
  // and words answer the query.
  OrderKindLimit = 4,
  OrderMatchesLimit = 4,
  CharacterKeyLimit = MatchKeyLimit * OrderKindLimit * OrderMatchesLimit,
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
WORD NameMatchKey(const OrderQuery *query, int nameAt, bool whole, int beyond,
                  bool keyboardLanguage);
WORD PhraseMatchKey(FindRank rank, int beyond, bool keyboardLanguage);
// The character's key from its best match's key, its name and the number
// of its names and words that answer the query.
int CharacterOrderKey(const OrderQuery *query, WORD matchKey, int nameAt, int matches);
// The same for an emoji sequence, which has no name of the names table.
int SequenceOrderKey(WORD matchKey, int matches);
// The characters 0..count-1 by their keys, each key in code point order;
// those without a key are left out. The number ordered.
int OrderCharacters(const int *keys, int count, short *ordered);

#endif
