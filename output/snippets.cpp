/*
 * Builds a piece of text (date, time, number list, day or month names, or the stored macro) in
 * AppState.ScratchText and pastes it into another application. Each Insert function fills that
 * shared buffer, then goes through DeliverSnippet, directly or by way of DeliverFormatted, which
 * first checks that formatting succeeded. Since the buffer is shared, it must stay untouched
 * between filling and delivery.
 */
#include "output/output.h"

#include "common/regstr.h"
#include "core/appstate.h"
#include "core/platform.h"

static const char WeekdayPicture[] = "dddd";
static const char MonthPicture[] = "MMMM";
static const char UnusedMonthName[] = "???";
static const char LineEnd[] = "\t\r\n";
static const char NumberLineFormat[] = "%i.\t\r\n";

enum {
  NameYear = 1980,
  NameMonth = 6,  // 1 June 1980 was a Sunday
  FirstMonth = 1,
  LastMonth = 12,
  // The room passed to GetDateFormatA counts the terminator, so a name has at most 19 characters.
  NameRoom = NameEntrySize - 1,
  // Exactly holds the longest int: 11 characters for -2147483648, four for ".\t\r\n" and the
  // terminator.
  NumberLineSize = 16
};

typedef void (*PasteKeystroke)();

// A name the system cannot format is left empty rather than half written.
static bool FormatName(int month, int day, const char *picture, char *name) {
  SYSTEMTIME date = {};
  date.wYear = NameYear;
  date.wMonth = (WORD)month;
  date.wDay = (WORD)day;
  if (GetDateFormatA(KeyboardLanguage(), 0, &date, picture, name, NameRoom) != 0)
    return true;
  name[0] = '\0';
  return false;
}

bool BuildDateNameTables() {
  bool complete = true;
  // Day 0 becomes 1 June, a Sunday, and day 6 becomes 7 June, a Saturday. The &= does not
  // short-circuit, so later names are still formatted after one fails.
  for (int day = 0; day < WeekdayTableSize; day++)
    complete &= FormatName(NameMonth, day + 1, WeekdayPicture, AppState.WeekdayNames[day]);
  for (int month = FirstMonth; month <= LastMonth; month++)
    complete &= FormatName(month, 1, MonthPicture, AppState.MonthNames[month]);
  // Months are indexed 1 to 12, which leaves slot 0 without a name.
  lstrcpyA(AppState.MonthNames[0], UnusedMonthName);
  return complete;
}

// Clipboard, then minimise, then the paste keystroke into the application
// that is active again.
static void DeliverSnippet(HWND window, PasteKeystroke paste) {
  PutClipboardText(window, CF_TEXT, true, AppState.ScratchText);
  HandOverToTarget(window);
  paste();
}

// When the system cannot format the text, the clipboard keeps what it has
// and nothing is pasted; the window still steps aside.
static void DeliverFormatted(HWND window, bool formatted, PasteKeystroke paste) {
  if (formatted) {
    DeliverSnippet(window, paste);
    return;
  }
  // The buffer may already hold lines built from a partly filled table.
  AppState.ScratchText[0] = '\0';
  MinimiseMainWindow(window);
}

void InsertLongDate(HWND window) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  int length = GetDateFormatA(KeyboardLanguage(), DATE_LONGDATE, &now, NULL,
                              AppState.ScratchText, ScratchTextSize);
  DeliverFormatted(window, length != 0, SendShiftInsert);
}

void InsertTime(HWND window) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  int length = GetTimeFormatA(KeyboardLanguage(), 0, &now, NULL, AppState.ScratchText, ScratchTextSize);
  DeliverFormatted(window, length != 0, SendShiftInsert);
}

void InsertNumberList(HWND window, int lineCount) {
  char line[NumberLineSize];
  AppState.ScratchText[0] = '\0';
  // lstrcatA checks no size, so this cap is what bounds the text.
  if (lineCount > LargestNumberList)
    lineCount = LargestNumberList;
  for (int number = 1; number <= lineCount; number++) {
    // The address of number serves as the argument list, which works where va_list is a plain
    // pointer to the arguments.
    wvsprintfA(line, NumberLineFormat, (va_list)&number);
    lstrcatA(AppState.ScratchText, line);
  }
  DeliverSnippet(window, SendPasteKeystroke);
}

static void AppendLine(const char *text) {
  lstrcatA(AppState.ScratchText, text);
  lstrcatA(AppState.ScratchText, LineEnd);
}

void InsertWeekdayNames(HWND window) {
  // Rebuilt at each call, so the names follow the current keyboard language. A failed month name
  // also stops this list.
  bool complete = BuildDateNameTables();
  AppState.ScratchText[0] = '\0';
  for (int day = 0; day < WeekdayTableSize; day++)
    AppendLine(AppState.WeekdayNames[day]);
  DeliverFormatted(window, complete, SendShiftInsert);
}

void InsertMonthNames(HWND window) {
  bool complete = BuildDateNameTables();
  AppState.ScratchText[0] = '\0';
  // Twelve lines of at most 19 + 3 characters make 264, well inside ScratchText.
  for (int month = FirstMonth; month <= LastMonth; month++)
    AppendLine(AppState.MonthNames[month]);
  DeliverFormatted(window, complete, SendShiftInsert);
}

void InsertMacroText(HWND window) {
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, MacroValueName, AppState.ScratchText, ScratchTextSize);
  DeliverSnippet(window, SendPasteKeystroke);
}
