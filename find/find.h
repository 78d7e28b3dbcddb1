// Find mode: a character found by its name, its code point or itself among
// the entries of every installed font, and the characters picked lately.
#ifndef KAVO_FIND_H
#define KAVO_FIND_H

#include <windows.h>

enum {
  FindResultLimit = 100,
  RecentLimit = 20,
  EntryTextSize = LF_FACESIZE + 8,  // a face, "TT" and a tag, with their marks
  FindLineSize = 192,
  NoEntry = -1,
  NoName = -1
};

// One result: the character, the entry that shows it and its byte there.
struct FindResult {
  WCHAR Character;
  BYTE Code;
  int Entry;
  int NameAt;  // where its name stands in the names table, or NoName
};

// The entries of the installed fonts in every character set, in the order
// of the font list.
void CollectFindEntries(HWND window);
// Collected again only after the fonts changed (WM_FONTCHANGE).
void KeepFindEntries(HWND window);
void ForgetFindEntries();
// The entry a found character is shown from: the stored one when it still
// holds it, then the current face's (its character set first), a face of
// the Symbol encoding, the first entry that holds it. NoEntry when none.
int ChooseFindEntry(WCHAR character, const char *stored, BYTE *code);
// A private-use code is a sign of its own in each symbol face: the entries
// of the symbol faces that draw it, the current face first, then in the
// list's order, and its byte; NoEntry for any other character.
int ListSymbolFaceEntries(WCHAR character, int *entries, BYTE *code);
const char *FindEntryText(int entry);
const char *FindEntryFace(int entry);
BYTE FindEntryCharset(int entry);

// The results of a query (the recent picks for an empty one); their count.
int RunFindQuery(const WCHAR *query);
const FindResult *FoundResult(int index);
// The line of a result after its character: its code point, its name and
// its entry.
void FormatFindLine(int index, char *text);

void LoadRecentPicks();
void SaveRecentPicks();
// A delivered character of the selected entry goes to the front.
void RecordRecentPick();
int RecentPickCount();
WCHAR RecentPickCharacter(int index, const char **entry);

// The window part, decided once at start: Unicode controls on the NT family.
void ChooseFindControls();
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

#endif
