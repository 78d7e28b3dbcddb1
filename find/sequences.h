// The emoji sequences of several code points find mode offers on the NT
// family (flags, skin tones, keycaps, joined emoji), their words in the
// languages of find mode and the face each is shown from.
#ifndef KAVO_SEQUENCES_H
#define KAVO_SEQUENCES_H

#include "find/find.h"

enum {
  SequenceLimit = 4096,
  SequenceCodesRoom = 12,  // a sequence's code points at most
  SequenceTextSize = 192,
  NoBaseCharacter = 0
};

int EmojiSequenceCount();
int SequenceCodePoints(int sequence, DWORD *codes);
// Its UTF-16 units (at most FoundUnitsSize - 1); their count.
int SequenceUnits(int sequence, WCHAR *units);
// The sequence of these code points, with or without its U+FE0F; NoSequence
// when none has them.
int FindSequence(const DWORD *codes, int count);
int FindSequenceOfUnits(const WCHAR *units, int length);
// The character or sequence a variant follows in the results: the base of
// a skin tone, the character of an emoji presentation. A character is its
// code point, a sequence SequenceBaseId of it; NoBaseCharacter for none.
DWORD SequenceBase(int sequence);
DWORD SequenceBaseId(int sequence);
bool IsPresentationSequence(int sequence);

// Tells `found` of each sequence whose words answer the query, whether
// they are its name (not only its keywords), and whether it answers by its
// base's words alone (a variant, listed after its base).
typedef void (*SequenceMatchFound)(int sequence, FindRank rank, int beyond, int language,
                                   bool name, bool variant);
void MatchSequences(const FoldedQuery *query, SequenceMatchFound found);

// "U+1F1E9 U+1F1EA  Flag: Germany": its code points and English name;
// with `language` not English, also its name there, "Flagge: Deutschland".
void SequenceName(int sequence, int language, WCHAR *text);
int FormatSequenceHead(int sequence, WCHAR *text);

// The face a sequence is shown from: one that draws each of its characters
// but the joiner, the variation selectors and the tag characters, the
// stored face or the current one first; among them a face that maps those
// too, being made for such sequences. NoEntry when no face draws it.
int ChooseSequenceFace(int sequence, const char *stored);

#endif
