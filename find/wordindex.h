// The phrase table as find mode's index reads it (find/words.cpp holds the
// table, find/wordindex.cpp the index).
#ifndef KAVO_WORDINDEX_H
#define KAVO_WORDINDEX_H

#include "find/find.h"

void IndexPhraseWords();
int PhraseWordTotal();
int PhraseLetterTotal();
// A word's letters: each read gives the next letter's number, 0 at the end.
const BYTE *PhraseWordLetters(int word);
const BYTE *ReadLetter(const BYTE *at, int *letter);
WCHAR FoldedPhraseLetter(int letter);
bool IsPartBreak(int letter);
// Whether a query word begins the part of a word at `letters`: 1, with 2
// added when it is the whole part.
int MatchPart(const BYTE *letters, const WCHAR *word);

// The phrases in the order of the names table: a step to the next
// character's number, then its phrases, each a language and its words.
const BYTE *PhraseListStart();
const BYTE *PhraseListEnd();
const BYTE *ReadPhraseStep(const BYTE *next, int *ordinal);
bool IsPhraseStart(const BYTE *next);
bool IsPhraseWord(const BYTE *next);
const BYTE *ReadPhraseWord(const BYTE *next, int *word);
bool IsMnemonicPhrase(const BYTE *next);
// Tells `found` of the phrase at `next` of the character when the marks of
// its words answer the query; the phrase after it.
const BYTE *MatchPhraseAt(int ordinal, const BYTE *next, const WORD *wordMarks,
                          const FoldedQuery *query, PhraseMatchFound found);

#endif
