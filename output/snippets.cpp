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
  MonthTableSize = 13,
  WeekdayTableSize = 7,
  NameEntrySize = 21,
  NameRoom = NameEntrySize - 1,
  NumberLineSize = 16,
  // The longest snippet: a long date, a number list or the macro.
  SnippetSize = 401
};

typedef void (*PasteKeystroke)();

// The weekday and month names in the keyboard's language, made at start
// and again for each insertion of them; month 0 is unused.
struct DateNameRecord {
  char Months[MonthTableSize][NameEntrySize] = {};
  char Weekdays[WeekdayTableSize][NameEntrySize] = {};
};

static DateNameRecord DateNames;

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
  for (int day = 0; day < WeekdayTableSize; day++)
    complete &= FormatName(NameMonth, day + 1, WeekdayPicture, DateNames.Weekdays[day]);
  for (int month = FirstMonth; month <= LastMonth; month++)
    complete &= FormatName(month, 1, MonthPicture, DateNames.Months[month]);
  lstrcpyA(DateNames.Months[0], UnusedMonthName);
  return complete;
}

// Clipboard, then minimise, then the paste keystroke into the application
// that is active again.
static void DeliverSnippet(HWND window, const char *text, PasteKeystroke paste) {
  PutClipboardText(window, CF_TEXT, true, text);
  HandOverToTarget(window);
  paste();
}

// When the system cannot format the text, the clipboard keeps what it has
// and nothing is pasted; the window still steps aside.
static void DeliverFormatted(HWND window, bool formatted, const char *text, PasteKeystroke paste) {
  if (formatted) {
    DeliverSnippet(window, text, paste);
    return;
  }
  MinimiseMainWindow(window);
}

void InsertLongDate(HWND window) {
  char text[SnippetSize];
  SYSTEMTIME now;
  GetLocalTime(&now);
  int length = GetDateFormatA(KeyboardLanguage(), DATE_LONGDATE, &now, NULL, text, SnippetSize);
  DeliverFormatted(window, length != 0, text, SendPlatformPaste);
}

void InsertTime(HWND window) {
  char text[SnippetSize];
  SYSTEMTIME now;
  GetLocalTime(&now);
  int length = GetTimeFormatA(KeyboardLanguage(), 0, &now, NULL, text, SnippetSize);
  DeliverFormatted(window, length != 0, text, SendPlatformPaste);
}

void InsertNumberList(HWND window, int lineCount) {
  char text[SnippetSize];
  char line[NumberLineSize];
  text[0] = '\0';
  if (lineCount > LargestNumberList)
    lineCount = LargestNumberList;
  for (int number = 1; number <= lineCount; number++) {
    wvsprintfA(line, NumberLineFormat, (va_list)&number);
    lstrcatA(text, line);
  }
  DeliverSnippet(window, text, SendPasteKeystroke);
}

static_assert(LargestNumberList * sizeof("50.\t\r\n") < SnippetSize, "the longest list fits");
static_assert(WeekdayTableSize * (NameEntrySize + sizeof(LineEnd)) < SnippetSize &&
                  LastMonth * (NameEntrySize + sizeof(LineEnd)) < SnippetSize,
              "every name fits");

static void AppendLine(char *text, const char *line) {
  lstrcatA(text, line);
  lstrcatA(text, LineEnd);
}

void InsertWeekdayNames(HWND window) {
  char text[SnippetSize];
  text[0] = '\0';
  bool complete = BuildDateNameTables();
  for (int day = 0; day < WeekdayTableSize; day++)
    AppendLine(text, DateNames.Weekdays[day]);
  DeliverFormatted(window, complete, text, SendPlatformPaste);
}

void InsertMonthNames(HWND window) {
  char text[SnippetSize];
  text[0] = '\0';
  bool complete = BuildDateNameTables();
  for (int month = FirstMonth; month <= LastMonth; month++)
    AppendLine(text, DateNames.Months[month]);
  DeliverFormatted(window, complete, text, SendPlatformPaste);
}

void InsertMacroText(HWND window) {
  char text[SnippetSize];
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, MacroValueName, text, SnippetSize);
  DeliverSnippet(window, text, SendPasteKeystroke);
}
