// The words a character answers to besides its Unicode name: the informal
// aliases, the CLDR keywords and short names of many languages, the
// compose mnemonics and our own everyday words, in one generated table.
#include "find/find.h"
#include "find/wordindex.h"

#include "findwords.inc"

// The bytes of PhraseList fall into three ranges by value: below PhraseSteps a step to another
// character, from there to FirstWordByte a phrase's language, and from FirstWordByte on a word.
enum {
  LongStep = PhraseSteps - 1,
  // A phrase's language byte: its language, past PhraseLanguageCount for a
  // keyword.
  FirstWordByte = PhraseSteps + 2 * PhraseLanguageCount,
  BitsPerByte = 8,
  BegunMark = 1,
  WholeMark = 2,
  WholeMarkShift = 8,
  EnglishPhrase = 0,
  WordGap = ' ',
  PartBreak = '-'
};

// Query word q sets bit q when begun and bit q + WholeMarkShift when whole, so a ninth word's
// begun mark would land on the first word's whole mark.
static_assert((int)QueryWordLimit <= (int)WholeMarkShift, "a query word's marks fit a byte each");

static const BYTE *const PhraseEnd = PhraseList + sizeof(PhraseList);

// Where each word begins and how many parts its hyphens make, found once.
static int WordStart[PhraseWordCount];
static BYTE WordParts[PhraseWordCount];
static bool WordsIndexed;

// Letter numbers start at 1, as 0 ends a word.
static WCHAR LetterOf(int code) { return PhraseAlphabet[code - 1]; }

// A letter is one byte, a rare one the escape and a second byte; 0 ends
// the word.
const BYTE *ReadLetter(const BYTE *at, int *letter) {
  *letter = *at;
  // The end is not stepped over, so reading again there gives 0 again; whoever walks on to the
  // next word skips it.
  if (*at == 0)
    return at;
  if (*at++ == RareLetterEscape)
    *letter = RareLetterEscape + *at++;
  return at;
}

// The words lie end to end without stored offsets, so one walk finds them all. It must run before
// anything that uses WordStart or WordParts; a word such as "a-b" counts as two parts.
void IndexPhraseWords() {
  if (WordsIndexed)
    return;
  const BYTE *at = PhraseWords;
  for (int word = 0; word < PhraseWordCount; word++) {
    WordStart[word] = (int)(at - PhraseWords);
    WordParts[word] = 1;
    for (int letter; (at = ReadLetter(at, &letter)), letter != 0;)
      WordParts[word] = (BYTE)(WordParts[word] + (LetterOf(letter) == PartBreak));
    at++;
  }
  WordsIndexed = true;
}

// A binary search, so FoldFrom must stay in ascending order; a letter not in it folds to itself.
WCHAR FoldFindLetter(WCHAR letter) {
  int low = 0, high = FoldPairCount - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    if (FoldFrom[middle] == letter)
      return FoldTo[middle];
    if (FoldFrom[middle] < letter)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return letter;
}

int PhraseLanguageOf(LANGID language) {
  for (int i = 0; i < (int)sizeof(PhraseLanguages); i++)
    if (PhraseLanguages[i] == PRIMARYLANGID(language))
      return i;
  return NoLanguage;
}

// A keyword's byte is PhraseLanguageCount higher than a name's, and the remainder brings both to
// the same language.
static int LanguageOfByte(BYTE language) { return (language - PhraseSteps) % PhraseLanguageCount; }

int PhraseLanguage(int phraseAt) { return LanguageOfByte(PhraseList[phraseAt]); }

bool IsKeywordPhrase(int phraseAt) {
  return phraseAt != NoPhrase && PhraseList[phraseAt] - PhraseSteps >= PhraseLanguageCount;
}

bool IsEnglishPhrase(int language) { return language == EnglishPhrase; }

int SpokenLanguage(int language) { return language == ChatLanguage ? EnglishPhrase : language; }

// Whether a query word begins the part of a word at `letters`: BegunMark,
// with WholeMark when it is the whole part.
int MatchPart(const BYTE *letters, const WCHAR *word) {
  int letter;
  for (; *word; word++) {
    letters = ReadLetter(letters, &letter);
    if (letter == 0 || PhraseFolded[letter - 1] != *word)
      return 0;
  }
  // The letter after the matched beginning decides: on "cat-eye", "ca" gives BegunMark alone,
  // while "cat" stops at the hyphen and gives both marks.
  ReadLetter(letters, &letter);
  return letter == 0 || LetterOf(letter) == PartBreak ? BegunMark | WholeMark : BegunMark;
}

const BYTE *ReadPhraseStep(const BYTE *next, int *ordinal) {
  BYTE step = *next++;
  // A long step holds the number itself, low byte first; a short one is added to the last number,
  // less one. From the initial -1, a step of 0 gives character 0.
  if (step == LongStep) {
    *ordinal = next[0] | next[1] << BitsPerByte;
    return next + 2;
  }
  *ordinal += step + 1;
  return next;
}

bool IsPhraseStart(const BYTE *next) {
  return next < PhraseEnd && *next >= PhraseSteps && *next < FirstWordByte;
}

bool IsPhraseWord(const BYTE *next) { return next < PhraseEnd && *next >= FirstWordByte; }

const BYTE *ReadPhraseWord(const BYTE *next, int *word) {
  int number = *next++ - FirstWordByte;
  // Higher numbers take a second byte: ShortPhraseWords + 1 followed by 5 is word ShortPhraseWords
  // + 261.
  if (number >= ShortPhraseWords)
    number = ShortPhraseWords + ((number - ShortPhraseWords) << BitsPerByte | *next++);
  *word = number;
  return next;
}

// A mnemonic is keys as typed: compared as they stand, capitals apart.
static bool IsMnemonic(int word, const FoldedQuery *query) {
  const BYTE *letters = PhraseWords + WordStart[word];
  int i = 0;
  for (int letter; (letters = ReadLetter(letters, &letter)), letter != 0; i++)
    if (i == query->Length || LetterOf(letter) != query->Text[i])
      return false;
  // A mnemonic that ends before the typed text does is no match either.
  return i == query->Length;
}

static void MatchPhrase(int ordinal, int language, WORD marks, int parts,
                        const FoldedQuery *query, int phraseAt, PhraseMatchFound found) {
  WORD all = (WORD)((1 << query->Count) - 1);
  // With no query words `all` is 0 and each phrase would pass. For three it is 7: each query word
  // must begin some part, in whatever order.
  if (query->Count == 0 || (marks & all) != all)
    return;
  bool whole = (marks >> WholeMarkShift & all) == all;
  // Several query words can match the same part, hence the floor of 0. Two whole words against
  // three parts leave 1 beyond and rank as RankFilled.
  int beyond = parts > query->Count ? parts - query->Count : 0;
  FindRank rank = !whole ? RankBegun : beyond == 0 ? RankExact : RankFilled;
  found(ordinal, rank, beyond, language, phraseAt);
}

const BYTE *MatchPhraseAt(int ordinal, const BYTE *next, const WORD *wordMarks,
                          const FoldedQuery *query, PhraseMatchFound found) {
  // The offset of the language byte identifies the phrase to PhraseLanguage, IsKeywordPhrase and
  // FindPhraseText.
  int phraseAt = (int)(next - PhraseList);
  int language = LanguageOfByte(*next++);
  WORD marks = 0;
  int parts = 0, word = 0;
  while (IsPhraseWord(next)) {
    next = ReadPhraseWord(next, &word);
    marks |= wordMarks[word];
    parts += WordParts[word];
  }
  // Mnemonics are tested against the typed text, not the marks, so the index has to offer them for
  // each query. Only the last word read is compared.
  if (language != MnemonicLanguage)
    MatchPhrase(ordinal, language, marks, parts, query, phraseAt, found);
  else if (IsMnemonic(word, query))
    found(ordinal, RankMnemonic, 0, language, phraseAt);
  return next;
}

const BYTE *PhraseListStart() { return PhraseList; }
const BYTE *PhraseListEnd() { return PhraseEnd; }
bool IsMnemonicPhrase(const BYTE *next) { return LanguageOfByte(*next) == MnemonicLanguage; }
int PhraseWordTotal() { return PhraseWordCount; }
const BYTE *PhraseWordLetters(int word) { return PhraseWords + WordStart[word]; }
int PhraseLetterTotal() { return PhraseLetterCount; }
WCHAR FoldedPhraseLetter(int letter) { return PhraseFolded[letter - 1]; }
bool IsPartBreak(int letter) { return LetterOf(letter) == PartBreak; }

// `text` needs room for PhraseTextSize units; what does not fit is dropped, with the last place
// kept for the terminator.
void FindPhraseText(int phraseAt, WCHAR *text) {
  IndexPhraseWords();
  int used = 0;
  for (const BYTE *next = PhraseList + phraseAt + 1; IsPhraseWord(next);) {
    int word;
    next = ReadPhraseWord(next, &word);
    if (used > 0 && used < PhraseTextSize - 1)
      text[used++] = WordGap;
    const BYTE *letters = PhraseWords + WordStart[word];
    for (int letter; (letters = ReadLetter(letters, &letter)), letter != 0;)
      if (used < PhraseTextSize - 1)
        text[used++] = LetterOf(letter);
  }
  text[used] = '\0';
}
