// Find mode's index of the phrases: a key in the query looks only at the
// word parts that begin with the first letters of its words, and only at
// the phrases that hold a word the rarest query word begins, not at the
// whole table. Made at the first query with words (the recent picks of
// F6 need none of it), on the process heap; without the memory for it the
// phrases find nothing and the names still do.
#include "find/wordindex.h"

enum {
  BitsPerMark = 32,
  PartOffsetBits = 16,
  PartOffsetMask = (1 << PartOffsetBits) - 1,
  BegunMark = 1,
  WholeMarkShift = 8,
  NoClass = -1
};

static bool IndexTried, IndexMade;
// The folded letters, each a class; every letter's class.
static WCHAR *Classes;
static int ClassCount;
static short *LetterClass;
// Each class's word parts, a word's number and the offset of the part in
// its letters: those of class c from ClassStart[c] to ClassStart[c + 1].
static int *ClassStart;
static DWORD *Parts;
// Each phrase: its character's number and where it stands in the table;
// each word's phrases, in the table's order; the phrases of mnemonics.
static int PhraseCount;
static int *PhraseOrdinal, *PhraseAt;
static int *PostingStart, *Postings;
static int *Mnemonics;
static int MnemonicCount;
// Per query: the marks of each word, the words marked, the phrases to test.
static WORD *WordMarks;
static int *Touched;
static int TouchedCount;
static DWORD *Candidates;

static void *Take(int count, int size) {
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (SIZE_T)(count > 0 ? count : 1) * size);
}

static int ClassOf(WCHAR folded) {
  for (int c = 0; c < ClassCount; c++)
    if (Classes[c] == folded)
      return c;
  return NoClass;
}

static bool MakeClasses() {
  int letters = PhraseLetterTotal();
  Classes = (WCHAR *)Take(letters, sizeof(WCHAR));
  LetterClass = (short *)Take(letters + 1, sizeof(short));
  if (Classes == NULL || LetterClass == NULL)
    return false;
  for (int letter = 1; letter <= letters; letter++) {
    WCHAR folded = FoldedPhraseLetter(letter);
    int c = ClassOf(folded);
    if (c == NoClass) {
      c = ClassCount++;
      Classes[c] = folded;
    }
    LetterClass[letter] = (short)c;
  }
  return true;
}

// Counted in the first pass, placed in the second.
static void WalkParts(int *cursor, bool place) {
  for (int word = 0; word < PhraseWordTotal(); word++) {
    const BYTE *start = PhraseWordLetters(word);
    bool atStart = true;
    for (const BYTE *at = start;;) {
      int letter;
      const BYTE *next = ReadLetter(at, &letter);
      if (letter == 0)
        break;
      if (atStart) {
        int c = LetterClass[letter];
        if (place)
          Parts[cursor[c]] = (DWORD)word << PartOffsetBits | (DWORD)(at - start);
        cursor[c]++;
      }
      atStart = IsPartBreak(letter);
      at = next;
    }
  }
}

// The counts of the first pass become each bucket's start, where the
// second pass begins to place.
static void StartBuckets(int *start, int *cursor, int count) {
  for (int i = 0; i < count; i++)
    start[i + 1] = start[i] + cursor[i];
  for (int i = 0; i < count; i++)
    cursor[i] = start[i];
}

static bool MakeParts() {
  ClassStart = (int *)Take(ClassCount + 1, sizeof(int));
  int *cursor = (int *)Take(ClassCount + 1, sizeof(int));
  if (ClassStart == NULL || cursor == NULL)
    return false;
  WalkParts(cursor, false);
  StartBuckets(ClassStart, cursor, ClassCount);
  Parts = (DWORD *)Take(ClassStart[ClassCount], sizeof(DWORD));
  if (Parts == NULL)
    return false;
  WalkParts(cursor, true);
  HeapFree(GetProcessHeap(), 0, cursor);
  return true;
}

// Counted in the first pass, placed in the second; a word twice in one
// phrase is one posting.
static void WalkPhrases(int *cursor, bool place) {
  int ordinal = -1, phrase = 0;
  const BYTE *end = PhraseListEnd();
  for (const BYTE *next = PhraseListStart(); next < end;) {
    next = ReadPhraseStep(next, &ordinal);
    for (; IsPhraseStart(next); phrase++) {
      if (place) {
        PhraseOrdinal[phrase] = ordinal;
        PhraseAt[phrase] = (int)(next - PhraseListStart());
        if (IsMnemonicPhrase(next))
          Mnemonics[MnemonicCount] = phrase;
      }
      MnemonicCount += IsMnemonicPhrase(next);
      next++;
      for (int word; IsPhraseWord(next);) {
        next = ReadPhraseWord(next, &word);
        if (!place) {
          cursor[word]++;
        } else if (cursor[word] == PostingStart[word] || Postings[cursor[word] - 1] != phrase) {
          Postings[cursor[word]++] = phrase;
        }
      }
    }
  }
  PhraseCount = phrase;
}

static bool MakePostings() {
  int words = PhraseWordTotal();
  PostingStart = (int *)Take(words + 1, sizeof(int));
  int *cursor = (int *)Take(words + 1, sizeof(int));
  if (PostingStart == NULL || cursor == NULL)
    return false;
  WalkPhrases(cursor, false);
  StartBuckets(PostingStart, cursor, words);
  Postings = (int *)Take(PostingStart[words], sizeof(int));
  PhraseOrdinal = (int *)Take(PhraseCount, sizeof(int));
  PhraseAt = (int *)Take(PhraseCount, sizeof(int));
  Mnemonics = (int *)Take(MnemonicCount, sizeof(int));
  WordMarks = (WORD *)Take(words, sizeof(WORD));
  Touched = (int *)Take(words, sizeof(int));
  Candidates = (DWORD *)Take(PhraseCount / BitsPerMark + 1, sizeof(DWORD));
  if (!Postings || !PhraseOrdinal || !PhraseAt || !Mnemonics || !WordMarks || !Touched ||
      !Candidates)
    return false;
  MnemonicCount = 0;
  WalkPhrases(cursor, true);
  HeapFree(GetProcessHeap(), 0, cursor);
  return true;
}

static bool MakeIndex() {
  if (!IndexTried) {
    IndexTried = true;
    IndexPhraseWords();
    IndexMade = MakeClasses() && MakeParts() && MakePostings();
  }
  return IndexMade;
}

// Marks the words the query word begins a part of; their phrases counted.
static int MarkQueryWord(const FoldedQuery *query, int q) {
  int c = ClassOf(query->Words[q][0]);
  if (c == NoClass)
    return 0;
  int postings = 0;
  for (int i = ClassStart[c]; i < ClassStart[c + 1]; i++) {
    int word = (int)(Parts[i] >> PartOffsetBits);
    int match = MatchPart(PhraseWordLetters(word) + (Parts[i] & PartOffsetMask), query->Words[q]);
    if (match == 0)
      continue;
    if (WordMarks[word] == 0)
      Touched[TouchedCount++] = word;
    if ((WordMarks[word] & (BegunMark << q)) == 0)
      postings += PostingStart[word + 1] - PostingStart[word];
    WordMarks[word] |= (WORD)((match & BegunMark) << q | (match >> 1) << (q + WholeMarkShift));
  }
  return postings;
}

static void MarkCandidate(int phrase) {
  Candidates[phrase / BitsPerMark] |= 1u << (phrase % BitsPerMark);
}

// The same answers, in the same order, as a pass over every phrase.
void MatchFindWords(const FoldedQuery *query, PhraseMatchFound found) {
  if (!MakeIndex())
    return;
  int rarest = -1, fewest = 0;
  for (int q = 0; q < query->Count; q++) {
    int postings = MarkQueryWord(query, q);
    if (rarest < 0 || postings < fewest) {
      rarest = q;
      fewest = postings;
    }
  }
  for (int t = 0; rarest >= 0 && t < TouchedCount; t++) {
    int word = Touched[t];
    if (WordMarks[word] & (BegunMark << rarest))
      for (int p = PostingStart[word]; p < PostingStart[word + 1]; p++)
        MarkCandidate(Postings[p]);
  }
  for (int m = 0; m < MnemonicCount; m++)
    MarkCandidate(Mnemonics[m]);
  for (int block = 0; block <= PhraseCount / BitsPerMark; block++) {
    for (DWORD bits = Candidates[block]; bits != 0; bits &= bits - 1) {
      int bit = 0;
      while ((bits >> bit & 1) == 0)
        bit++;
      int phrase = block * BitsPerMark + bit;
      MatchPhraseAt(PhraseOrdinal[phrase], PhraseListStart() + PhraseAt[phrase], WordMarks, query,
                    found);
    }
    Candidates[block] = 0;
  }
  for (int t = 0; t < TouchedCount; t++)
    WordMarks[Touched[t]] = 0;
  TouchedCount = 0;
}
