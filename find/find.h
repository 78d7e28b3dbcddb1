// Find mode: a character found by its name, its code point or itself among
// the entries of every installed font, and the characters picked lately.
#ifndef KAVO_FIND_H
#define KAVO_FIND_H

#include <windows.h>

#include "fonts/fonts.h"

enum {
  FindResultLimit = 100,
  RecentLimit = 20,
  EntryTextSize = LF_FACESIZE + 8,  // a face, "TT" and a tag, with their marks
  FindLineSize = 392,
  NoEntry = -1,
  NoName = -1,
  NoSequence = -1
};

// One result: the character, the entry that shows it and its byte there;
// or, for a character no entry's code page holds (Entry NoEntry, Code 0),
// the face that draws it.
struct FindResult {
  WCHAR Character;
  BYTE Code;
  int Entry;
  int NameAt;    // where its name stands in the names table, or NoName
  int PhraseAt;  // the other words it was found by, or NoPhrase
  DWORD CodePoint;  // the character's code point, beyond the plane too
  int Face;         // the face of a result without an entry, or NoEntry
  // An emoji sequence of several code points (find/sequences.h), or
  // NoSequence; the language whose words found it.
  int Sequence;
  int SequenceLanguage;
};

// How well a character answers a query, best first: it is the query or
// the code point the query spells; the query is a mnemonic of it; its
// name, alias, short name or keyword is the whole query; the query fills
// whole words of one of them; it only begins them.
enum FindRank { RankItself, RankMnemonic, RankExact, RankFilled, RankBegun, RankCount };

enum {
  QuerySize = 64,
  QueryWordSize = 32,
  PhraseTextSize = 64,
  NoPhrase = -1,
  NoLanguage = -1
};

// The query as the words are matched: trimmed, and split into words at
// blanks and hyphens, each letter folded to its small form.
struct FoldedQuery {
  const WCHAR *Text;
  int Length;
  WCHAR Words[QueryWordLimit][QueryWordSize];
  int Count;
};

// Each phrase of a character that answers the query, in the order of the
// names table (`ordinal` as NamedCharacter numbers it); `beyond` its words
// beyond the query's; `language` the phrase's number in the table.
typedef void (*PhraseMatchFound)(int ordinal, FindRank rank, int beyond, int language,
                                 int phraseAt);
void MatchFindWords(const FoldedQuery *query, PhraseMatchFound found);
// A query letter as the words are compared: small, the Turkish i's alike.
WCHAR FoldFindLetter(WCHAR letter);
// The phrase's number among the table's languages for a keyboard's
// language, or NoLanguage; the names and aliases are English.
int PhraseLanguageOf(LANGID language);
int PhraseLanguage(int phraseAt);
bool IsEnglishPhrase(int language);
// A phrase's language as the order ranks it: a chat app's shortcode is
// English, though not one of the English names and words it counts.
int SpokenLanguage(int language);
// A keyword (a CLDR keyword, a compose mnemonic), not one of the
// character's own names (an informal name, a short name, a shortcode, an
// everyday word or a typist's spelling of ours).
bool IsKeywordPhrase(int phraseAt);
// The words of a phrase, blank between them, within PhraseTextSize.
void FindPhraseText(int phraseAt, WCHAR *text);

// The entries of the installed fonts in every character set, in the order
// of the font list.
void CollectFindEntries(HWND window);
// Collected again only after the fonts changed (WM_FONTCHANGE).
void KeepFindEntries(HWND window);
void ForgetFindEntries();
// The number of the last collection, counted up with each.
int FindEntriesCollection();
// The entry a found character is shown from: the stored one when it still
// holds it, then the current face's (its character set first), the first
// entry of a code page that holds it, a face of the Symbol encoding (only
// with `symbolEncoding`), the first entry that holds it. NoEntry when none.
int ChooseFindEntry(WCHAR character, const char *stored, bool symbolEncoding, BYTE *code);
// A glyph of Wingdings and its kind by the character Unicode has for it,
// beyond the plane too: the current face's entry when it is such a face
// and holds it; unless `currentOnly`, else the first such entry in the
// list's order. NoEntry when none holds it.
int ChooseSymbolFaceEntry(DWORD codePoint, bool currentOnly, BYTE *code);
// A private-use code is a sign of its own in each symbol face: the entries
// of the symbol faces that draw it, the current face first, then in the
// list's order, and its byte; NoEntry for any other character.
int ListSymbolFaceEntries(WCHAR character, int *entries, BYTE *code);
int FindEntryCount();
// The entry at a position of the list's order.
int FindEntryInOrder(int position);
const char *FindEntryText(int entry);
const char *FindEntryFace(int entry);
BYTE FindEntryCharset(int entry);

// Beyond the code pages (the NT family): the face a character is shown
// from, the stored face or the current one when it draws the character,
// else the first face of the list that does; NoEntry when none does.
int ChooseCodePointFace(DWORD codePoint, const char *stored);
// Changes whenever the choices above may change: the current face or the
// installed faces have changed.
int CodePointChoiceGeneration();
// Asks a few more faces what they draw; false once every face is asked.
bool ReadFacesAhead();
// What the faces draw is asked ahead, a slice at a time on the window's
// FacesAheadTimer: from now on, or from a while after the start on.
void StartReadingFacesAhead(HWND window);
void StartReadingFacesAheadLater(HWND window);
void HandleFacesAheadTimer(HWND window, WPARAM timer);
// What each face draws is asked again once the entries were collected
// anew, after the fonts changed.
const char *CodePointFaceName(int face);
// The faces in the list's order, each with its repertoire.
int CodePointFaceCount();
int CodePointFaceRepertoire(int face);
bool CodePointFaceDraws(int face, DWORD codePoint);

// The results of a query (the recent picks for an empty one); their count.
// They stay until the next query, which tells of each place whether it
// holds another result than the query before had there.
int RunFindQuery(const WCHAR *query);
bool FoundResultChanged(int index);
int FoundResultCount();
const FindResult *FoundResult(int index);
// The line of a result after its character: its code point, its name, the
// words it was found by when they are not its name, and its entry; in the
// Windows code page, and in full as Unicode.
void FormatFindLine(int index, char *text);
// Its length.
int FormatFindLineWide(int index, WCHAR *line);
// What the result's line begins with: the character's UTF-16 units, or a
// sequence's; their count.
int ResultUnits(const FindResult *result, WCHAR *units);

void LoadRecentPicks();
void SaveRecentPicks();
// A delivered character of the selected entry goes to the front.
void RecordRecentPick();
int RecentPickCount();
// A pick's code point, and its entry, or its face where `face` says so.
DWORD RecentPickCodePoint(int index, const char **entry, bool *face);
// A character beyond the code pages, delivered from the face, goes to the
// front.
void RecordRecentCodePoint(DWORD codePoint, const char *face);
// A sequence of several code points, by its UTF-16 units, likewise.
void RecordRecentSequence(const WCHAR *units, const char *face);
// A pick's sequence, or NoSequence.
int RecentPickSequence(int index);

void OpenFindMode(HWND window);
void CloseFindMode(HWND window);
// Keys addressed to the query or the results; true when taken.
bool HandleFindKey(HWND window, const MSG *message);
void HandleFindNotification(HWND window, int control, int notification);
void MeasureFindLine(MEASUREITEMSTRUCT *item);
void DrawFindLine(const DRAWITEMSTRUCT *item);
// The keyboard stays with the query while find mode is open; false when
// it is closed.
bool KeepFindFocus(HWND window);
bool IsFindModeOpen();
// The hint that says what the list shows, while find mode is open; null
// where the grid's own hint stands.
const char *FindModeHint();
// The result beyond the code pages picked last, and its face, which
// IDM_FOUNDCHAR delivers; 0 before any.
DWORD PickedFaceResult(const char **face);
// Where that pick is an emoji sequence of several code points (its code
// point is the first): its UTF-16 units and the status line's text, the
// sequence, its code points and its name; their count, 0 for one code
// point.
int PickedSequence(const WCHAR **units, const WCHAR **status);

#endif
