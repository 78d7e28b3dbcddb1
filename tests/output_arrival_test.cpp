// What the user picks stands in the application they work in afterwards.
// The platform's Notepad and WordPad are that application: it has the
// focus, Alt+Ctrl+Z (held until KAVO is there, as a person does) brings
// KAVO up over it, a character is typed and Enter
// pressed (or a snippet asked for), and the application's own text is read
// back. Built three times: in the default prefix, in the German one and in
// the Russian one (Windows code page 1251).
#include <gtest/gtest.h>

#include "find_keys.h"
#include "output_arrival.h"

using namespace kavo;
using namespace outtest;
using namespace findtest;

namespace {

const char kSymbolEntry[] = "Symbol\xA0TT\xA0/sy";

struct ArrivalCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> settings;
  Action action;
  Expected expected;
  int runs;
};

class Arrival : public testing::Test {
 protected:
  void Deliver(Application& target, Kavo& kavo, const Action& action, const Expected& expect,
               const std::string& label) {
    outtest::Deliver(target, kavo, action, expect, label);
  }
  void RunCases(Application& target, const std::vector<ArrivalCase>& cases) {
    for (const ArrivalCase& c : cases) {
      Kavo kavo;
      std::vector<std::pair<std::string, std::string>> settings = c.settings;
      settings.push_back({"MacroText", kMacro});
      ASSERT_TRUE(kavo.Start(settings)) << c.name;
      for (int run = 1; run <= c.runs; ++run)
        Deliver(target, kavo, c.action, c.expected,
                c.name + " by " + c.action.what + ", run " + std::to_string(run));
      EXPECT_TRUE(kavo.Quit()) << c.name;
    }
  }
};

#if !defined(KAVO_GERMAN_PREFIX) && !defined(KAVO_RUSSIAN_PREFIX)

TEST_F(Arrival, Notepad) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  const std::vector<ArrivalCase> cases = {
      {"e acute", {}, PickAndEnter(233), Is("\xE9"), 2},
      {"euro sign", {}, PickAndEnter(128), Is("\x80"), 2},
      {"HTML e acute", {{"HTML-Translation", "YES"}}, PickAndEnter(233), Is("&eacute;"), 2},
      {"HTML less-than", {{"HTML-Translation", "YES"}}, PickAndEnter(60), Is("&lt;"), 1},
      {"font information e acute", {{"RTF-Info", "YES"}}, PickAndEnter(233), Is("\xE9"), 2},
      {"date", {}, Key(VK_F2), Now(true), 3},
      {"date", {}, Command(kDateCommand), Now(true),
       2},
      {"time", {}, Key(VK_F3), Now(false), 3},
      {"numbers", {}, Command(kNumbersCommand), Is(NumberList(10)), 2},
      {"numbers", {}, CtrlKey('1'), Is(NumberList(10)), 3},
      {"weekdays", {}, Key(VK_F7), Is(NameLines("dddd", 7, 0, 1)), 2},
      {"months", {}, Command(kMonthsCommand), Is(NameLines("MMMM", 12, 1, 1)), 2},
      {"macro", {}, CtrlKey('M'), Is(kMacro), 3},
      {"macro", {}, Command(kMacroCommand), Is(kMacro), 2},
  };
  RunCases(notepad, cases);
}

TEST_F(Arrival, WordPad) {
  Application wordpad;
  ASSERT_TRUE(wordpad.StartWordPad());
  const std::vector<ArrivalCase> cases = {
      {"e acute", {}, PickAndEnter(233), Is("\xE9"), 2},
      {"weekdays", {}, Command(kWeekdaysCommand), Is(NameLines("dddd", 7, 0, 1)), 2},
  };
  RunCases(wordpad, cases);

  // The Symbol "a" arrives in the Symbol face: WordPad keeps the character
  // in the font's private range, and its own copy of it names the face and
  // its character set.
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}, {"Facename", kSymbolEntry}}));
  for (int run = 1; run <= 2; ++run) {
    wordpad.Clear();
    ASSERT_TRUE(wordpad.MakeForeground());
    ASSERT_TRUE(kavo.BringUpHeld());
    PickAndEnter('a').act(kavo.hwnd);
    PumpUntil([&] { return wordpad.Text() == L"\xF061" && IsIconic(kavo.hwnd); },
              kArrivalLimit);
    EXPECT_EQ(Printable(wordpad.Text()), "<F061>") << "run " << run;
    EXPECT_TRUE(IsIconic(kavo.hwnd));
  }
  std::string copy;
  ASSERT_TRUE(CopyFromWordPad(wordpad, &copy));
  EXPECT_NE(copy.find("Symbol"), std::string::npos) << copy;
  EXPECT_NE(copy.find("\\fcharset2"), std::string::npos) << copy;
  EXPECT_TRUE(kavo.Quit());
}

#endif

#ifndef KAVO_GERMAN_PREFIX

// Every character set of the font list, picked and confirmed with Enter,
// typed and with font information: the character the grid shows is the
// one that stands in the application, in an English session (Windows code
// page 1252) and in a Russian one (1251). Entries of the session's own code
// page keep the keys of before, the others go as the character itself.
struct CharsetArrival {
  const char* name;
  const char* entry;
  int code;
  wchar_t english;
  wchar_t russian;
  wchar_t wordpadWithFontInfo;  // 0: the same as everywhere else
};

const CharsetArrival kCharsetRows[] = {
    {"Cyrillic", "Arial\xA0TT\xA0/ru", 192, 0x0410, 0x0410, 0},
    {"Greek", "Arial\xA0TT\xA0/gr", 193, 0x0391, 0x0391, 0},
    {"Eastern Europe", "Arial\xA0TT\xA0/ce", 165, 0x0104, 0x0104, 0},
    {"Turkish", "Arial\xA0TT\xA0/tu", 208, 0x011E, 0x011E, 0},
    {"Baltic", "Arial\xA0TT\xA0/ba", 192, 0x0104, 0x0104, 0},
    {"Hebrew", "DejaVu Sans Condensed\xA0TT\xA0/he", 224, 0x05D0, 0x05D0, 0},
    {"Arabic", "DejaVu Sans\xA0TT\xA0/ar", 199, 0x0627, 0x0627, 0},
    {"Western e acute", "Arial\xA0TT", 233, 0x00E9, 0x00E9, 0},
    {"Western euro sign", "Arial\xA0TT", 128, 0x20AC, 0x20AC, 0},
    // The Symbol face's byte stands for the sign its grid shows, in every
    // session; WordPad keeps the face and its private range.
    {"Symbol", "Symbol\xA0TT\xA0/sy", 224, 0x25CA, 0x25CA, 0xF0E0},
};

class ArrivalCharsets : public Arrival {
 protected:
  void RunRows(bool wordpad) {
    Application target;
    ASSERT_TRUE(StartTarget(target, wordpad));
    const bool russian = GetACP() == 1251;
    ASSERT_TRUE(russian || GetACP() == 1252) << GetACP();
    std::vector<ArrivalCase> cases;
    for (const CharsetArrival& row : kCharsetRows)
      for (bool fontInfo : {false, true}) {
        wchar_t character = russian ? row.russian : row.english;
        if (wordpad && fontInfo && row.wordpadWithFontInfo) character = row.wordpadWithFontInfo;
        cases.push_back({std::string(row.name) + (fontInfo ? " with font information" : " typed"),
                         {{"Facename", row.entry},
                          {"All_Charsets", "YES"},
                          {"RTF-Info", fontInfo ? "YES" : "NO"}},
                         PickAndEnter(row.code),
                         IsWide(std::wstring(1, character)),
                         2});
      }
    RunCases(target, cases);
  }
};

TEST_F(ArrivalCharsets, Notepad) { RunRows(false); }

TEST_F(ArrivalCharsets, WordPad) { RunRows(true); }

// The signs of the Symbol face, one row from each group of its grid: what
// the grid shows arrives, typed or with font information, in Notepad and
// WordPad; WordPad keeps a pasted sign in the face's private range.
struct SymbolRow {
  int code;
  wchar_t sign;
};
const SymbolRow kSymbolRows[] = {
    {97, 0x03B1},  {68, 0x0394},  {229, 0x2211}, {165, 0x221E}, {163, 0x2264}, {214, 0x221A},
    {34, 0x2200},  {174, 0x2192}, {169, 0x2665}, {210, 0x00AE}, {211, 0x00A9}, {228, 0x2122},
    {230, 0x239B},
};

class ArrivalEntries : public Arrival {
 protected:
  void RunSymbolRows(bool wordpad) {
    Application target;
    ASSERT_TRUE(StartTarget(target, wordpad));
    for (bool fontInfo : {false, true}) {
      Kavo kavo;
      ASSERT_TRUE(kavo.Start({{"Facename", kSymbolEntry}, {"RTF-Info", fontInfo ? "YES" : "NO"}}));
      for (const SymbolRow& row : kSymbolRows) {
        wchar_t want = wordpad && fontInfo ? wchar_t(0xF000 + row.code) : row.sign;
        Deliver(target, kavo, PickAndEnter(row.code), IsWide(std::wstring(1, want)),
                std::string(fontInfo ? "with font information " : "typed ") +
                    std::to_string(row.code));
      }
      EXPECT_TRUE(kavo.Quit());
    }
  }
};

TEST_F(ArrivalEntries, SymbolInNotepad) { RunSymbolRows(false); }

TEST_F(ArrivalEntries, SymbolInWordPad) { RunSymbolRows(true); }

// A KAVO told that it runs on the Windows 95 family decides as before:
// Wine's keys, whatever version the system reports, so the same signs
// arrive (the 95 family's own Alt codes are checked in process).
TEST_F(ArrivalEntries, Windows95FamilyUnderWine) {
  const char appDefaults[] = "Software\\Wine\\AppDefaults\\KAVO.exe";
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, appDefaults, "Version", "win95"));
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  const std::vector<ArrivalCase> cases = {
      {"Symbol alpha", {{"Facename", kSymbolEntry}}, PickAndEnter(97), IsWide(L"\x03B1"), 1},
      {"HTML Symbol alpha", {{"Facename", kSymbolEntry}, {"HTML-Translation", "YES"}},
       PickAndEnter(97), Is("&alpha;"), 1},
      // The default entry is Western in every session.
      {"e acute", {}, PickAndEnter(233), IsWide(L"\x00E9"), 1},
  };
  RunCases(notepad, cases);
  DeleteKeyTree(HKEY_CURRENT_USER, appDefaults);
}

// HTML-Translation names the character the grid shows; the default entry,
// Western in every session, keeps the references it always had.
TEST_F(ArrivalEntries, HtmlInNotepad) {
  struct HtmlRow {
    const char* entry;
    std::vector<std::pair<int, const char*>> picks;
  };
  const HtmlRow rows[] = {
      {kSymbolEntry, {{97, "&alpha;"}, {229, "&sum;"}, {165, "&infin;"}, {214, "&radic;"},
                      {174, "&rarr;"}}},
      {"Arial\xA0TT\xA0/ru", {{192, "&#1040;"}, {255, "&#1103;"}}},
      {"Arial\xA0TT\xA0/gr", {{193, "&Alpha;"}, {242, "&sigmaf;"}}},
      {"Arial\xA0TT\xA0/ce", {{165, "&#260;"}, {138, "&Scaron;"}}},
      {nullptr, {{233, "&eacute;"}, {128, "&#128;"}, {153, "&trade;"}, {60, "&lt;"}}},
  };
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  for (const HtmlRow& row : rows) {
    std::vector<std::pair<std::string, std::string>> settings = {{"HTML-Translation", "YES"},
                                                                  {"All_Charsets", "YES"}};
    if (row.entry) settings.push_back({"Facename", row.entry});
    Kavo kavo;
    ASSERT_TRUE(kavo.Start(settings));
    for (const auto& pick : row.picks)
      Deliver(notepad, kavo, PickAndEnter(pick.first), Is(pick.second),
              std::string(row.entry ? row.entry : "default entry") + " " +
                  std::to_string(pick.first));
    EXPECT_TRUE(kavo.Quit());
  }
}

#else

// With the German keyboard, the date and the names arrive in German words.
TEST_F(Arrival, GermanWordsInNotepad) {
  ASSERT_EQ(KeyboardLanguageHere(), 0x0407);
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  const char* months[] = {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli",
                          "August", "September", "Oktober", "November", "Dezember"};
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::string date = FormatNow(true);
  ASSERT_NE(date.find(months[now.wMonth - 1]), std::string::npos) << date;
  const std::vector<ArrivalCase> cases = {
      {"date", {}, Key(VK_F2), Now(true), 2},
      {"weekdays", {}, Key(VK_F7), Is("Sonntag\t\r\nMontag\t\r\nDienstag\t\r\nMittwoch\t\r\n"
                                      "Donnerstag\t\r\nFreitag\t\r\nSamstag\t\r\n"), 1},
  };
  RunCases(notepad, cases);
}

#endif

// Find mode as the user works it: the application in front, the hotkey,
// F6, the query typed on the keyboard (or pasted), Enter; the character
// arrives as a pick of the grid does, in English, Russian and German
// sessions and with the Windows 95 family reported.

// The first result shows what it was found by, "(->)", before Enter.
void ExpectShown(HWND kavo, const std::wstring& shown) {
  std::vector<std::wstring> lines = ResultLines(kavo);
  EXPECT_TRUE(!lines.empty() && lines[0].find(L" (" + shown + L")  ") != std::wstring::npos)
      << Printable(lines.empty() ? L"" : lines[0]);
}

Action FindShownAndEnter(const std::wstring& query, const std::wstring& shown) {
  return {"F6, the query, its words shown, Enter", [query, shown](HWND kavo) {
            ASSERT_TRUE(OpenFind(kavo));
            TypeOnKeyboard(query);
            EXPECT_TRUE(QueryStands(kavo, query)) << Printable(query);
            ExpectShown(kavo, shown);
            InjectTap(VK_RETURN);
          }};
}

// Typed, edited with Ctrl and a key as in the platform's edit boxes (Ctrl+A
// selects the whole query, Ctrl+Backspace takes the word before the
// caret), typed on; the query then stands as `edited`.
Action FindEditedAndEnter(const std::wstring& first, BYTE key, const std::wstring& then,
                          const std::wstring& edited) {
  return {"F6, typed, edited with Ctrl, typed on, Enter", [=](HWND kavo) {
            auto stands = [&](const std::wstring& query) {
              return PumpUntil([&] {
                return ControlText(GetDlgItem(kavo, kFindEdit)) == query;
              }, 3000);
            };
            ASSERT_TRUE(OpenFind(kavo));
            TypeOnKeyboard(first);
            EXPECT_TRUE(stands(first)) << Printable(first);
            InjectChord(VK_CONTROL, key);
            TypeOnKeyboard(then);
            EXPECT_TRUE(stands(edited))
                << Printable(ControlText(GetDlgItem(kavo, kFindEdit))) << " stands";
            EXPECT_TRUE(QueryStands(kavo, edited));
            InjectTap(VK_RETURN);
          }};
}

bool PutClipboardUnicode(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  return put;
}

// The character copied from elsewhere and pasted into the query; with
// `shown`, the first result's words are checked too.
Action PasteAndEnter(const std::wstring& character, BYTE modifier, BYTE key,
                     const std::wstring& shown = L"") {
  return {"F6, pasted, Enter", [=](HWND kavo) {
            ASSERT_TRUE(PutClipboardUnicode(character));
            ASSERT_TRUE(OpenFind(kavo));
            InjectChord(modifier, key);
            EXPECT_TRUE(QueryStands(kavo, character))
                << Printable(ControlText(GetDlgItem(kavo, kFindEdit))) << " stands";
            if (!shown.empty()) ExpectShown(kavo, shown);
            InjectTap(VK_RETURN);
          }};
}

Expected IsOneOf(const std::vector<std::wstring>& texts) {
  return [texts] { return texts; };
}

// Everyday characters beyond the code pages, from the face that draws them
// (DejaVu in this prefix), typed, with font information and as HTML; the
// session's own words too.
void AddBeyondRows(std::vector<ArrivalCase>& cases) {
  const std::vector<std::pair<std::string, std::string>> liberation = {
      {"Facename", "Liberation Sans TT"}};
  const Expected checkMark = IsOneOf({L"\x2713", L"\x2714"});
  cases.push_back({"check mark", liberation, FindAndEnter(L"check mark"), checkMark, 2});
  cases.push_back({"interrobang", liberation, FindAndEnter(L"interrobang"), IsWide(L"\x203D"), 1});
  cases.push_back({"subscript two", liberation, FindAndEnter(L"subscript two"),
                   IsWide(L"\x2082"), 1});
  cases.push_back({"snowman", liberation, FindAndEnter(L"snowman"),
                   IsOneOf({L"\x2603", L"\x26C4"}), 1});
  cases.push_back({"font information check mark", {{"RTF-Info", "YES"}},
                   FindAndEnter(L"U+2713"), IsWide(L"\x2713"), 2});
  cases.push_back({"HTML check mark", {{"HTML-Translation", "YES"}}, FindAndEnter(L"U+2713"),
                   Is("&#10003;"), 1});
  cases.push_back({"HTML right arrow", {{"HTML-Translation", "YES"}},
                   FindAndEnter(L"U+21D2"), Is("&rArr;"), 1});
  // The words of a tick, each checked or not: whichever ranks first.
  const Expected tick = IsOneOf({L"\x2611", L"\x2713", L"\x2714"});
#if defined(KAVO_RUSSIAN_PREFIX)
  cases.push_back({"galochka", liberation,
                   PasteAndEnter(L"\x0433\x0430\x043B\x043E\x0447\x043A\x0430", VK_CONTROL, 'V'),
                   tick, 1});
  cases.push_back({"snegovik", liberation,
                   PasteAndEnter(L"\x0441\x043D\x0435\x0433\x043E\x0432\x0438\x043A", VK_CONTROL,
                                 'V'),
                   IsOneOf({L"\x2603", L"\x26C4"}), 1});
#elif defined(KAVO_GERMAN_PREFIX)
  // Pasted: typed, the umlaut did not reach the query under Wine
  // (docs/wine.md).
  cases.push_back({"Haekchen", liberation, PasteAndEnter(L"H\x00E4kchen", VK_CONTROL, 'V'), tick,
                   1});
  cases.push_back({"Schneemann", liberation, FindAndEnter(L"Schneemann"),
                   IsOneOf({L"\x2603", L"\x26C4"}), 1});
#endif
}

class ArrivalFind : public Arrival {
 protected:
  void RunFindRows(bool windows95) {
    Application notepad;
    ASSERT_TRUE(notepad.StartNotepad());
    const std::vector<std::pair<std::string, std::string>> arial = {{"Facename", "Arial\xA0TT"}};
    std::vector<ArrivalCase> cases = {
        {"not equal", arial, FindAndEnter(L"not equal"), IsWide(L"\x2260"), 2},
        {"small l stroke", arial, FindAndEnter(L"small l stroke"), IsWide(L"\x0142"), 2},
        {"euro", arial, FindAndEnter(L"euro"), IsWide(L"\x20AC"), 1},
        {"U+2192", arial, FindAndEnter(L"U+2192"), IsWide(L"\x2192"), 1},
        {"HTML not equal", {{"HTML-Translation", "YES"}}, FindAndEnter(L"not equal"), Is("&ne;"),
         1},
        // Everyday words and the compose mnemonics, in every session.
        {"times", arial, FindAndEnter(L"times"), IsWide(L"\x00D7"), 1},
        {"u umlaut", arial, FindAndEnter(L"u umlaut"), IsWide(L"\x00FC"), 1},
        {"->", arial, FindShownAndEnter(L"->", L"->"), IsWide(L"\x2192"), 1},
        {"=/", arial, FindAndEnter(L"=/"), IsWide(L"\x2260"), 1},
        {"quote", arial, FindAndEnter(L"quote"), IsWide(L"\""), 1},
        // The edit box's keys: "heart", Ctrl+A, "pi" is "pi"; "times not",
        // Ctrl+Backspace is "times ".
        {"Ctrl+A", arial, FindEditedAndEnter(L"heart", 'A', L"pi", L"pi"), IsWide(L"\x03C0"), 1},
        {"Ctrl+Backspace", arial, FindEditedAndEnter(L"times not", VK_BACK, L"", L"times "),
         IsWide(L"\x00D7"), 1},
    };
#if defined(KAVO_RUSSIAN_PREFIX)
    // The session's own words, pasted: keys injected into Wine on the
    // Russian layout type no Cyrillic letter (docs/wine.md). The Windows
    // 95 family's query takes them in code page 1251.
    const std::wstring neRavno = L"\x043D\x0435 \x0440\x0430\x0432\x043D\x043E";
    cases.push_back({"ne ravno", arial, PasteAndEnter(neRavno, VK_CONTROL, 'V', neRavno),
                     IsWide(L"\x2260"), 1});
    cases.push_back({"kavychki", arial,
                     PasteAndEnter(L"\x043A\x0430\x0432\x044B\x0447\x043A\x0438", VK_SHIFT,
                                   VK_INSERT),
                     IsWide(L"\x00AB"), 1});
#elif defined(KAVO_GERMAN_PREFIX)
    cases.push_back({"ungleich", arial, FindShownAndEnter(L"ungleich", L"ungleich"),
                     IsWide(L"\x2260"), 1});
    cases.push_back({"Grad", arial, FindAndEnter(L"Grad"), IsWide(L"\x00B0"), 1});
#endif
    // The Windows 95 family's query is an ANSI control: a pasted sign
    // outside the Windows code page cannot stand in it.
    if (!windows95) {
      cases.push_back({"pasted not equal", arial, PasteAndEnter(L"\x2260", VK_CONTROL, 'V'),
                       IsWide(L"\x2260"), 1});
      cases.push_back({"pasted arrow", arial, PasteAndEnter(L"\x2192", VK_SHIFT, VK_INSERT),
                       IsWide(L"\x2192"), 1});
      AddBeyondRows(cases);
    }
    RunCases(notepad, cases);
  }
};

TEST_F(ArrivalFind, Notepad) {
  RunFindRows(false);
  // The strip is left on the result's entry and cell, with every character
  // set listed as the Eastern one needed.
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Arial\xA0TT"}}));
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Deliver(notepad, kavo, FindAndEnter(L"small l stroke"), IsWide(L"\x0142"), "l stroke");
  EXPECT_NE(WindowTextA(kavo.hwnd).find("Arial (Baltic), TT"), std::string::npos)
      << WindowTextA(kavo.hwnd);
  EXPECT_TRUE(kavo.Quit());
  std::string stored;
  EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, kSettingsKey, "All_Charsets", &stored));
  EXPECT_EQ(stored, "YES");
  EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, kSettingsKey, "Facename", &stored));
  EXPECT_EQ(stored, "Arial\xA0TT\xA0/ba");
}

TEST_F(ArrivalFind, Windows95FamilyUnderWine) {
  const char appDefaults[] = "Software\\Wine\\AppDefaults\\KAVO.exe";
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, appDefaults, "Version", "win95"));
  RunFindRows(true);
  // Find keeps to what the entries show: no check mark, which no code page
  // holds, and the entries' characters as ever.
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Liberation Sans\xA0TT"}}));
  ASSERT_TRUE(kavo.BringUpHeld());
  ASSERT_TRUE(OpenFind(kavo.hwnd));
  TypeOnKeyboard(L"check mark");
  PumpUntil([&] { return ControlText(GetDlgItem(kavo.hwnd, kFindEdit)) == L"check mark"; }, 3000);
  PumpFor(300);
  EXPECT_TRUE(ResultLines(kavo.hwnd).empty()) << Printable(ResultLines(kavo.hwnd).front());
  EXPECT_TRUE(kavo.Quit());
  DeleteKeyTree(HKEY_CURRENT_USER, appDefaults);
}

// Escape leaves find mode with the strip as it was, so Enter then sends
// the grid's own character; a second Escape minimises as always.
TEST_F(ArrivalFind, EscapePaths) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Arial\xA0TT"}}));
  std::string title;
  Action escapeThenEnter = {"F6, query, Escape, Enter", [&](HWND w) {
                              title = WindowTextA(w);
                              ASSERT_TRUE(OpenFind(w));
                              TypeOnKeyboard(L"euro");
                              EXPECT_TRUE(QueryStands(w, L"euro"));
                              InjectTap(VK_ESCAPE);
                              EXPECT_TRUE(PumpUntil([&] {
                                return !IsWindowVisible(GetDlgItem(w, kFindEdit));
                              }, 3000));
                              EXPECT_FALSE(IsIconic(w));
                              EXPECT_EQ(WindowTextA(w), title);
                              InjectTap(VK_RETURN);
                            }};
  Deliver(notepad, kavo, escapeThenEnter, IsWide(L"\x00A9"), "Escape, then Enter");
  Action twice = {"F6, Escape, Escape", [](HWND w) {
                    ASSERT_TRUE(OpenFind(w));
                    InjectTap(VK_ESCAPE);
                    PumpUntil([&] { return !IsWindowVisible(GetDlgItem(w, kFindEdit)); }, 3000);
                    EXPECT_FALSE(IsIconic(w));
                    InjectTap(VK_ESCAPE);
                  }};
  Deliver(notepad, kavo, twice, IsWide(L""), "Escape twice");
  // Enter with no result does nothing: the strip stays up in find mode.
  notepad.Clear();
  ASSERT_TRUE(notepad.MakeForeground());
  ASSERT_TRUE(kavo.BringUpHeld());
  ASSERT_TRUE(OpenFind(kavo.hwnd));
  TypeOnKeyboard(L"zzzz");
  PumpUntil([&] { return ControlText(GetDlgItem(kavo.hwnd, kFindEdit)) == L"zzzz"; }, 3000);
  InjectTap(VK_RETURN);
  PumpFor(500);
  EXPECT_TRUE(FindModeOpen(kavo.hwnd));
  EXPECT_FALSE(IsIconic(kavo.hwnd));
  EXPECT_EQ(notepad.Text(), L"");
  EXPECT_TRUE(kavo.Quit());
}

// The hint beside the preview as painted: its box of the 96-DPI strip.
std::vector<uint32_t> HintPixels(HWND kavo) {
  Capture shot;
  std::vector<uint32_t> hint;
  if (!CaptureClient(kavo, &shot)) return hint;
  for (int y = 4; y < 46 && y < shot.height; ++y)
    for (int x = 420; x < 590 && x < shot.width; ++x) hint.push_back(shot.At(x, y));
  return hint;
}

const int kFindNote = 806;

// The note over an empty list, or "" while it is hidden.
std::wstring EmptyNote(HWND kavo) {
  HWND note = GetDlgItem(kavo, kFindNote);
  return note && IsWindowVisible(note) ? ControlText(note) : L"";
}

// An empty list says why: nothing found for the query, or no recent pick
// yet for the empty one; the hint beside the preview says the same, says
// "Recent picks" over the recent picks, and over a query's results tells
// the two keys, Enter and Shift+Enter (which shows the result in the
// strip).
TEST_F(ArrivalFind, EmptyListAndRecentPicksSaySo) {
  ASSERT_TRUE(DeleteSettings());
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Arial\xA0TT"}}));
  std::vector<uint32_t> grid, noRecent, nothing, results, recent;
  Action euro = {"the hint and note of each state, then euro", [&](HWND w) {
                   PumpFor(300);
                   grid = HintPixels(w);
                   ASSERT_TRUE(OpenFind(w));
                   EXPECT_TRUE(PumpUntil([&] { return !EmptyNote(w).empty(); }, 3000));
                   EXPECT_EQ(Printable(EmptyNote(w)),
                             "No recent picks yet. Type a name, a code point or the character itself.");
                   PumpFor(300);
                   noRecent = HintPixels(w);
                   TypeOnKeyboard(L"zzzz");
                   EXPECT_TRUE(PumpUntil([&] {
                     return ControlText(GetDlgItem(w, kFindEdit)) == L"zzzz" &&
                            EmptyNote(w).find(L"No character found") == 0;
                   }, 3000)) << Printable(EmptyNote(w));
                   EXPECT_TRUE(ResultLines(w).empty());
                   PumpFor(300);
                   nothing = HintPixels(w);
                   InjectChord(VK_CONTROL, 'A');
                   TypeOnKeyboard(L"euro");
                   EXPECT_TRUE(QueryStands(w, L"euro"));
                   EXPECT_EQ(Printable(EmptyNote(w)), "");
                   PumpFor(300);
                   results = HintPixels(w);
                   InjectTap(VK_RETURN);
                 }};
  Deliver(notepad, kavo, euro, IsWide(L"\x20AC"), "euro");
  Action again = {"F6 over the recent picks, Enter", [&](HWND w) {
                    ASSERT_TRUE(OpenFind(w));
                    EXPECT_TRUE(PumpUntil([&] { return !ResultLines(w).empty(); }, 3000));
                    EXPECT_EQ(Printable(EmptyNote(w)), "");
                    PumpFor(300);
                    recent = HintPixels(w);
                    InjectTap(VK_RETURN);
                  }};
  Deliver(notepad, kavo, again, IsWide(L"\x20AC"), "the recent pick");
  ASSERT_FALSE(grid.empty());
  const std::vector<uint32_t>* hints[] = {&grid, &noRecent, &nothing, &results, &recent};
  for (size_t a = 0; a < 5; ++a)
    for (size_t b = a + 1; b < 5; ++b)
      EXPECT_TRUE(*hints[a] != *hints[b]) << "hints " << a << " and " << b << " alike";
  EXPECT_TRUE(kavo.Quit());
}

// A query no character answers to well: a pasted emoji, right-to-left
// text and control codes. KAVO lists what it lists, stays up, and the
// next query finds and delivers as ever.
TEST_F(ArrivalFind, BadQueryThenAGoodOne) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Arial\xA0TT"}}));
  const std::wstring bad = L"\xD83D\xDE00 \x05E9\x05DC\x05D5\x05DD \x0001\x001B ->";
  Action badThenGood = {"F6, a pasted bad query, F6, times, Enter", [&](HWND w) {
                          ASSERT_TRUE(PutClipboardUnicode(bad));
                          ASSERT_TRUE(OpenFind(w));
                          InjectChord(VK_CONTROL, 'V');
                          EXPECT_TRUE(PumpUntil([&] {
                            return !ControlText(GetDlgItem(w, kFindEdit)).empty();
                          }, 3000));
                          PumpFor(300);
                          for (const std::wstring& line : ResultLines(w))
                            EXPECT_NE(line.find(L"U+"), std::wstring::npos) << Printable(line);
                          ASSERT_TRUE(OpenFind(w));
                          TypeOnKeyboard(L"times");
                          EXPECT_TRUE(QueryStands(w, L"times"));
                          InjectTap(VK_RETURN);
                        }};
  Deliver(notepad, kavo, badThenGood, IsWide(L"\x00D7"), "bad query, then times");
  EXPECT_TRUE(kavo.Quit());
}

// The characters picked lately, from find mode and from the grid, most
// recent first: F6 and Enter repeat the last pick, also after a restart.
TEST_F(ArrivalFind, RecentPicksAfterTwoPicksAndARestart) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Arial\xA0TT"}}));
  Deliver(notepad, kavo, FindAndEnter(L"euro"), IsWide(L"\x20AC"), "euro from find mode");
  Deliver(notepad, kavo, PickAndEnter(233), IsWide(L"\x00E9"), "e acute from the grid");
  std::vector<std::wstring> lines;
  Action repeat = {"F6, Enter", [&](HWND w) {
                     ASSERT_TRUE(OpenFind(w));
                     PumpUntil([&] { return ResultLines(w).size() >= 2; }, 3000);
                     lines = ResultLines(w);
                     InjectTap(VK_RETURN);
                   }};
  Deliver(notepad, kavo, repeat, IsWide(L"\x00E9"), "the last pick repeated");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Printable(lines[0]), Printable(L"\x00E9  U+00E9  Latin Small Letter E With Acute"
                                           L"  \x2014  Arial, 233"));
  EXPECT_EQ(Printable(lines[1]), Printable(L"\x20AC  U+20AC  Euro Sign  \x2014  Arial, 128"));
  ASSERT_TRUE(kavo.Quit());
  std::string stored;
  ASSERT_TRUE(ReadString(HKEY_CURRENT_USER, kSettingsKey, "Recent", &stored));
  EXPECT_EQ(stored, "00E9 Arial\xA0TT\t20AC Arial\xA0TT");

  // Started again over the stored settings: the same list, and Down then
  // Enter takes the second.
  Kavo again;
  ASSERT_TRUE(again.process.StartKavo());
  again.hwnd = again.process.WaitWindow(kMainClass, 10000);
  ASSERT_TRUE(again.hwnd && PumpUntil([&] { return AnswersMessages(again.hwnd, 1000); }, 5000));
  Action second = {"F6, Down, Enter", [&](HWND w) {
                     ASSERT_TRUE(OpenFind(w));
                     PumpUntil([&] { return ResultLines(w).size() >= 2; }, 3000);
                     lines = ResultLines(w);
                     InjectTap(VK_DOWN);
                     InjectTap(VK_RETURN);
                   }};
  Deliver(notepad, again, second, IsWide(L"\x20AC"), "the second pick after a restart");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 1), L"\x00E9");
  EXPECT_EQ(lines[1].substr(0, 1), L"\x20AC");
  EXPECT_TRUE(again.Quit());
  ASSERT_TRUE(ReadString(HKEY_CURRENT_USER, kSettingsKey, "Recent", &stored));
  EXPECT_EQ(stored, "20AC Arial\xA0TT\t00E9 Arial\xA0TT");
}

#if !defined(KAVO_GERMAN_PREFIX) && !defined(KAVO_RUSSIAN_PREFIX)

// A character beyond the Basic Multilingual Plane arrives whole, typed as a
// pair of surrogates and, with font information, as Rich Text naming the
// face that draws it (Symbola in the desktop prefix), in Notepad and in
// WordPad; after a restart the recent list offers it first.
// An emoji sequence of several code points arrives whole, as one input:
// a flag, a skin tone, a keycap and a joined emoji, typed, pasted with font
// information (WordPad's own copy naming the face) and as HTML, in Notepad
// and in WordPad, from the desktop prefix's Symbola; after a restart the
// recent list offers the last one first and it arrives whole again.
class ArrivalSequences : public Arrival {};

struct SequenceArrival {
  const wchar_t* query;
  std::wstring units;
  const char* html;
};

const SequenceArrival kSequenceArrivals[] = {
    {L"flag germany", L"\xD83C\xDDE9\xD83C\xDDEA", "&#127465;&#127466;"},
    {L"thumbs up medium skin tone", L"\xD83D\xDC4D\xD83C\xDFFD", "&#128077;&#127997;"},
    {L"keycap 1", L"1\xFE0F\x20E3", "1&#65039;&#8419;"},
    {L"woman technologist", L"\xD83D\xDC69\x200D\xD83D\xDCBB", "&#128105;&zwj;&#128187;"},
};

TEST_F(ArrivalSequences, NotepadAndWordPadAndARestart) {
  // Typed last: the restart below starts over those settings.
  const std::vector<std::pair<std::string, std::string>> modes[] = {
      {{"HTML-Translation", "YES"}}, {{"RTF-Info", "YES"}}, {}};
  const char* modeNames[] = {"HTML", "font information", "typed"};
  Application notepad, wordpad;
  ASSERT_TRUE(notepad.StartNotepad());
  ASSERT_TRUE(wordpad.StartWordPad());
  for (Application* target : {&notepad, &wordpad}) {
    for (int mode = 0; mode < 3; ++mode) {
      Kavo kavo;
      ASSERT_TRUE(kavo.Start(modes[mode]));
      for (const SequenceArrival& row : kSequenceArrivals) {
        Expected expected = mode == 0 ? Is(row.html) : IsWide(row.units);
        Deliver(*target, kavo, FindAndEnter(row.query), expected,
                std::string(target == &notepad ? "Notepad, " : "WordPad, ") + modeNames[mode] +
                    ", " + Utf8(row.query));
      }
      if (target == &wordpad && mode == 1) {
        std::string copy;
        ASSERT_TRUE(CopyFromWordPad(wordpad, &copy));
        EXPECT_NE(copy.find("Symbola"), std::string::npos) << copy;
      }
      ASSERT_TRUE(kavo.Quit());
    }
  }
  std::string stored;
  ASSERT_TRUE(ReadString(HKEY_CURRENT_USER, kSettingsKey, "Recent", &stored));
  // The picks, the last first, each with the face it came from.
  std::string order;
  for (size_t at = 0; at < stored.size();) {
    size_t blank = stored.find(' ', at), tab = stored.find('\t', at);
    if (blank == std::string::npos) break;
    order += stored.substr(at, blank - at) + "\t";
    at = tab == std::string::npos ? stored.size() : tab + 1;
  }
  EXPECT_EQ(order.find("1F469-200D-1F4BB\t0031-FE0F-20E3\t1F44D-1F3FD\t1F1E9-1F1EA\t"), 0u)
      << stored;
  Kavo again;
  ASSERT_TRUE(again.process.StartKavo());
  again.hwnd = again.process.WaitWindow(kMainClass, 10000);
  ASSERT_TRUE(again.hwnd && PumpUntil([&] { return AnswersMessages(again.hwnd, 1000); }, 5000));
  std::vector<std::wstring> lines;
  Action recent = {"F6, Enter", [&](HWND w) {
                     ASSERT_TRUE(OpenFind(w));
                     PumpUntil([&] { return ResultLines(w).size() >= 4; }, 3000);
                     lines = ResultLines(w);
                     InjectTap(VK_RETURN);
                   }};
  Deliver(notepad, again, recent, IsWide(kSequenceArrivals[3].units), "the recent pick after a restart");
  ASSERT_GE(lines.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Printable(lines[i].substr(0, kSequenceArrivals[3 - i].units.size())),
              Printable(kSequenceArrivals[3 - i].units)) << Printable(lines[i]);
  EXPECT_NE(lines[0].find(L"U+1F469 U+200D U+1F4BB  Woman Technologist  \x2014  Symbola"),
            std::wstring::npos) << Printable(lines[0]);
  EXPECT_TRUE(again.Quit());
}

class ArrivalBeyondPlane : public Arrival {};

TEST_F(ArrivalBeyondPlane, NotepadAndWordPad) {
  const std::wstring rocket = L"\xD83D\xDE80";
  const std::vector<std::pair<std::string, std::string>> rtf = {{"RTF-Info", "YES"}};
  {
    Application notepad;
    ASSERT_TRUE(notepad.StartNotepad());
    // Russian's word for it, pasted, whatever the session's language.
    RunCases(notepad, {{"rocket", {}, FindAndEnter(L"rocket"), IsWide(rocket), 2},
                       {"raketa", {},
                        PasteAndEnter(L"\x0440\x0430\x043A\x0435\x0442\x0430", VK_CONTROL, 'V'),
                        IsWide(rocket), 1},
                       {"font information rocket", rtf, FindAndEnter(L"U+1F680"), IsWide(rocket), 1},
                       // A chat app's shortcode, typed with its colons.
                       {":tada:", {}, FindAndEnter(L":tada:"), IsWide(L"\xD83C\xDF89"), 1},
                       {":+1:", {}, FindAndEnter(L":+1:"), IsWide(L"\xD83D\xDC4D"), 1},
                       {"HTML rocket", {{"HTML-Translation", "YES"}}, FindAndEnter(L"rocket"),
                        Is("&#128640;"), 1}});
  }
  Application wordpad;
  ASSERT_TRUE(wordpad.StartWordPad());
  RunCases(wordpad, {{"rocket", {}, FindAndEnter(L"rocket"), IsWide(rocket), 1}});
  Kavo kavo;
  ASSERT_TRUE(kavo.Start(rtf));
  std::vector<std::wstring> lines;
  Action enter = {"F6, rocket, Enter", [&](HWND w) {
                    ASSERT_TRUE(OpenFind(w));
                    TypeOnKeyboard(L"rocket");
                    EXPECT_TRUE(QueryStands(w, L"rocket"));
                    lines = ResultLines(w);
                    InjectTap(VK_RETURN);
                  }};
  Deliver(wordpad, kavo, enter, IsWide(rocket), "WordPad, font information");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Printable(lines[0].substr(0, 2)), Printable(rocket)) << Printable(lines[0]);
  std::wstring::size_type dash = lines[0].find(L"  \x2014  ");
  ASSERT_NE(dash, std::wstring::npos) << Printable(lines[0]);
  std::string face = Utf8(lines[0].substr(dash + 5));
  EXPECT_EQ(Printable(lines[0].substr(2)),
            Printable(L"  U+1F680  Rocket  \x2014  " + Wide(face)));
  std::string copy;
  ASSERT_TRUE(CopyFromWordPad(wordpad, &copy));
  EXPECT_NE(copy.find(face), std::string::npos) << face << " in " << copy;
  ASSERT_TRUE(kavo.Quit());
  std::string stored;
  ASSERT_TRUE(ReadString(HKEY_CURRENT_USER, kSettingsKey, "Recent", &stored));
  EXPECT_EQ(stored, "1F680 " + face);

  Kavo again;
  ASSERT_TRUE(again.process.StartKavo());
  again.hwnd = again.process.WaitWindow(kMainClass, 10000);
  ASSERT_TRUE(again.hwnd && PumpUntil([&] { return AnswersMessages(again.hwnd, 1000); }, 5000));
  Action recent = {"F6, Enter", [&](HWND w) {
                     ASSERT_TRUE(OpenFind(w));
                     PumpUntil([&] { return !ResultLines(w).empty(); }, 3000);
                     lines = ResultLines(w);
                     InjectTap(VK_RETURN);
                   }};
  Deliver(wordpad, again, recent, IsWide(rocket), "the recent pick after a restart");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Printable(lines[0].substr(0, 2)), Printable(rocket));
  EXPECT_TRUE(again.Quit());
}

#endif

}  // namespace
