// Entry texts and the selection of a font, in the test's own process: a
// main-like window with a real sorted combo box in AppState.FontCombo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/fonts.h"
#include "core/appstate.h"

namespace {

// Drives SelectFont and AddFontEntry with tables of cases and compares what they leave in
// AppState, the window title and the combo box with the expected values. Each test builds its own
// FontWindow first, because both functions reach the list through AppState.FontCombo. A pass fills
// the list, sets a selection or a wrong starting value where one matters, makes the call and reads
// the result back. AppState is global and outlives a test, so a field that influences a result has
// to be set before the call, not assumed.
const char kSuffix[] = "  -  Character Map";

// Owns the main window; the combo box is its child and is destroyed with it. The object must live
// as long as calls that use AppState.FontCombo are made, and only one should exist at a time,
// since each constructor overwrites that pointer.
struct FontWindow {
  HWND main = nullptr;
  HWND combo = nullptr;
  FontWindow() {
    // The window has to be visible, since a hidden one collects no update region and the repaint
    // checks would find nothing.
    main = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    // CBS_SORT orders the entries itself, so an index in the list need not match the order in
    // which Fill was given them.
    combo = CreateWindowExA(0, "COMBOBOX", nullptr,
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT |
                                CBS_HASSTRINGS,
                            80, 4, 170, 320, main, HMENU(801), GetModuleHandleA(nullptr), nullptr);
    AppState.FontCombo = combo;
  }
  ~FontWindow() {
    // Cleared before the window goes, so that AppState does not keep the handle of a destroyed
    // list.
    AppState.FontCombo = nullptr;
    DestroyWindow(main);
  }
  void Fill(const std::vector<std::string>& entries) {
    // The reset drops the selection along with the entries; a caller that needs one must set it
    // after filling.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& e : entries) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(e.c_str()));
  }
  std::string Title() const {
    char text[256] = {};
    GetWindowTextA(main, text, sizeof text);
    return text;
  }
  // For an index outside the list, such as the -1 of no selection, the message writes nothing and
  // the zeroed buffer gives an empty string. The message takes no buffer size, so an entry must
  // stay below 256 characters.
  std::string Item(int i) const {
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    return text;
  }
};

// One call of SelectFont: the list and state before it, its arguments, then the expected face,
// character set, full entry and title.
struct Case {
  const char* what;
  std::vector<std::string> entries;
  const char* selectFirst;  // entry selected before the call, or null
  const char* text;         // null: the flag is clear
  bool allCharsets;
  const char* faceName;
  // Follows from the tag: gr gives 161, no tag gives 0, and letters outside the table give 1.
  int charset;
  // The whole entry, tag and mark included, expected both in AppState.FontEntry and as the
  // selected item of the list.
  const char* fontEntry;
  std::string title;
};

const std::string S(const char* face) { return std::string(face) + kSuffix; }

// Built once, at the first call. In a new row, a character from 0 to 9 or a to f directly after
// \xA0 would be read as part of the escape; end the literal there and begin another.
const std::vector<Case>& Cases() {
  // Tag and mark are split off only when something remains as the face: "A\xA0/gr" has five
  // characters and gives face A with set 161, while "\xA0/gr" has four and stays whole with set 0.
  // Likewise "A\xA0TT" loses its mark and "\xA0TT" does not.
  static const std::vector<Case> cases = {
      {"symbol entry", {"Symbol\xA0TT\xA0/sy"}, nullptr, "Symbol\xA0TT", false, "Symbol", 2,
       "Symbol\xA0TT\xA0/sy", S("Symbol, TT")},
      {"symbol entry, all sets", {"Symbol\xA0TT\xA0/sy"}, nullptr, "Symbol\xA0TT", true, "Symbol",
       2, "Symbol\xA0TT\xA0/sy", S("Symbol (Symbol), TT")},
      {"raster OEM entry", {"Terminal\xA0/oe", "System"}, nullptr, "Terminal", false, "Terminal",
       255, "Terminal\xA0/oe", S("Terminal")},
      {"bare raster entry", {"Terminal\xA0/oe", "System"}, nullptr, "System", true, "System", 0,
       "System", S("System (Ansi)")},
      {"tag letters not in the table", {"Foo\xA0TT\xA0/xx"}, nullptr, "Foo", true, "Foo", 1,
       "Foo\xA0TT\xA0/xx", S("Foo (Standard), TT")},
      {"one-letter face with a tag", {"A\xA0/gr"}, nullptr, "A", true, "A", 161, "A\xA0/gr",
       S("A (Greek)")},
      {"four characters: never split at a tag", {"\xA0/gr"}, nullptr, "\xA0", true, "\xA0/gr", 0,
       "\xA0/gr", S("\xA0/gr (Ansi)")},
      {"one-letter TrueType face", {"A\xA0TT"}, nullptr, "A", false, "A", 0, "A\xA0TT",
       S("A, TT")},
      {"mark alone is not split", {"\xA0TT"}, nullptr, "\xA0", false, "\xA0TT", 0, "\xA0TT",
       S("\xA0TT")},
      {"untagged entry sorts first and is found",
       {"Arial\xA0TT\xA0/gr", "Arial\xA0TT\xA0/ce", "Arial\xA0TT", "Arial Black\xA0TT"},
       nullptr, "Arial\xA0TT", true, "Arial", 0, "Arial\xA0TT", S("Arial (Ansi), TT")},
      {"tagged entry by its full text",
       {"Arial\xA0TT\xA0/gr", "Arial\xA0TT\xA0/ce", "Arial\xA0TT"}, nullptr, "Arial\xA0TT\xA0/gr",
       true, "Arial", 161, "Arial\xA0TT\xA0/gr", S("Arial (Greek), TT")},
      {"prefix without tag finds the tagged entry", {"Webdings\xA0TT\xA0/sy", "Wingdings\xA0TT\xA0/sy"},
       nullptr, "Wingdings\xA0TT", false, "Wingdings", 2, "Wingdings\xA0TT\xA0/sy",
       S("Wingdings, TT")},
      {"the search ignores case", {"Tahoma\xA0TT", "WingDings\xA0TT\xA0/sy"}, nullptr,
       "wingdings", false, "WingDings", 2, "WingDings\xA0TT\xA0/sy", S("WingDings, TT")},
      {"no entry begins with the text: selection kept",
       {"Tahoma\xA0TT", "System", "Marlett\xA0TT\xA0/sy"}, "Tahoma\xA0TT", "Verdana\xA0TT", false,
       "Tahoma", 0, "Tahoma\xA0TT", S("Tahoma, TT")},
      {"flag clear: the selected entry", {"Tahoma\xA0TT", "Fixedsys"}, "Fixedsys", nullptr, true,
       "Fixedsys", 0, "Fixedsys", S("Fixedsys (Ansi)")},
  };
  return cases;
}

void Prepare(FontWindow& w, const Case& c) {
  w.Fill(c.entries);
  // A chosen first entry shows whether a failed search keeps the selection: with Tahoma selected,
  // Marlett sorts first, so falling back to index 0 would be noticed.
  if (c.selectFirst)
    SendMessageA(w.combo, CB_SELECTSTRING, WPARAM(-1), LPARAM(c.selectFirst));
  else
    SendMessageA(w.combo, CB_SETCURSEL, 0, 0);
  AppState.AllCharsets = c.allCharsets;
  // Values that no case expects, so a field SelectFont fails to write cannot pass by keeping the
  // previous case's result.
  lstrcpyA(AppState.FaceName, "stale\xA0TT");
  AppState.CurrentCharset = 77;
}

}  // namespace

TEST(SelectFont, SplitsEntriesAndBuildsTitles) {
  FontWindow w;
  ASSERT_NE(w.combo, nullptr);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Prepare(w, c);
    SelectFont(w.main, c.text, c.text != nullptr);
    EXPECT_STREQ(AppState.FaceName, c.faceName);
    EXPECT_EQ(int(AppState.CurrentCharset), c.charset);
    EXPECT_STREQ(AppState.FontEntry, c.fontEntry);
    EXPECT_EQ(w.Title(), c.title);
    // The list must agree with AppState: a search by "Terminal" has to leave "Terminal\xA0/oe"
    // selected, not just parsed.
    int selected = int(SendMessageA(w.combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(w.Item(selected), c.fontEntry);
  }
}

// The list gives the focus back to the grid; the whole window is painted
// anew in another entry, while the entry that stands already (a refill, the
// same entry chosen again) leaves the strip as it is painted.
TEST(SelectFont, FocusAndRepaintForAnotherEntry) {
  FontWindow w;
  w.Fill({"Tahoma\xA0TT", "Verdana\xA0TT", "Verdana\xA0TT\xA0/gr"});
  // Sets the entry that the first step is compared with.
  SelectFont(w.main, "Verdana\xA0TT\xA0/gr", true);
  // The order matters, as each step starts from the entry the previous one left. "Verdana" finds
  // the untagged entry, so the step to its Greek variant changes only the character set and still
  // repaints; "tahoma" then finds Tahoma despite its case.
  const struct {
    const char* text;  // null: the flag is clear
    bool repainted;
  } steps[] = {
      {"Tahoma", true},           {"Tahoma", false},
      {nullptr, false},           {"Verdana", true},
      {"Verdana\xA0TT\xA0/gr", true}, {"tahoma", true},
  };
  RECT client{};
  GetClientRect(w.main, &client);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text ? step.text : "(flag clear)");
    // With the focus on the list beforehand, finding it on the main window proves that the call
    // moved it.
    SetFocus(w.combo);
    // Empties the update region, so whatever is found afterwards comes from this call.
    ValidateRect(w.main, nullptr);
    SelectFont(w.main, step.text, step.text != nullptr);
    EXPECT_EQ(GetFocus(), w.main);
    RECT update{};
    GetUpdateRect(w.main, &update, FALSE);
    EXPECT_EQ(EqualRect(&update, &client) != 0, step.repainted);
    // Differing from the client area would also be true of a partial update; here nothing at all
    // may be invalid.
    if (!step.repainted) EXPECT_TRUE(IsRectEmpty(&update));
  }
}

// Selecting an entry also gives the code page its grid is read in: that of
// the character set, the Windows one where a set has none of its own.
TEST(SelectFont, CodePageOfTheEntry) {
  FontWindow w;
  struct Case {
    const char* entry;
    UINT page;  // 0: the Windows code page, 1: the OEM one
  };
  // An untagged entry is character set 0 and expects 1252 on any system, whereas the rows with 0
  // follow the system's own Windows code page.
  const Case cases[] = {{"Arial\xA0TT", 1252},          {"Arial\xA0TT\xA0/ru", 1251},
                        {"Arial\xA0TT\xA0/gr", 1253},   {"Arial\xA0TT\xA0/ce", 1250},
                        {"Arial\xA0TT\xA0/tu", 1254},   {"Arial\xA0TT\xA0/ba", 1257},
                        {"Arial\xA0TT\xA0/he", 1255},   {"Arial\xA0TT\xA0/ar", 1256},
                        {"Arial\xA0TT\xA0/th", 874},    {"Symbol\xA0TT\xA0/sy", 0},
                        {"Foo\xA0TT\xA0/de", 0},        {"Foo\xA0TT\xA0/xx", 0},
                        {"Mac\xA0TT\xA0/mc", 0},        {"Terminal\xA0/oe", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    w.Fill({c.entry});
    SendMessageA(w.combo, CB_SETCURSEL, 0, 0);
    AppState.CharsetCodePage = 0;
    SelectFont(w.main, nullptr, false);
    // The markers are resolved at run time, because both system code pages depend on the machine.
    UINT page = c.page == 0 ? GetACP() : c.page == 1 ? GetOEMCP() : c.page;
    EXPECT_EQ(AppState.CharsetCodePage, page);
  }
}

// The faces of the Symbol encoding are known by name, whatever character
// set the list gives them; other symbol fonts and look-alike names are not.
TEST(SelectFont, SymbolEncodingOfTheEntry) {
  FontWindow w;
  struct Case {
    const char* entry;
    bool symbol;
  };
  // The match is on the exact face name: "symbol" in lower case and the longer "Symbola" both
  // fail, while a missing tag or TrueType mark makes no difference.
  const Case cases[] = {{"Symbol\xA0TT\xA0/sy", true},         {"Symbol\xA0TT", true},
                        {"Standard Symbols PS\xA0TT", true},    {"Standard Symbols L", true},
                        {"Wingdings\xA0TT\xA0/sy", false},     {"Symbola\xA0TT", false},
                        {"symbol\xA0TT\xA0/sy", false},        {"Arial\xA0TT\xA0/gr", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    w.Fill({c.entry});
    SendMessageA(w.combo, CB_SETCURSEL, 0, 0);
    // Starts from the opposite value, so the call has to write the flag for the check to pass.
    AppState.SymbolEncoding = !c.symbol;
    SelectFont(w.main, nullptr, false);
    EXPECT_EQ(AppState.SymbolEncoding, c.symbol);
  }
}

// An empty list keeps the face name, which is then parsed as it stands.
TEST(SelectFont, EmptyListKeepsTheFaceName) {
  FontWindow w;
  w.Fill({});
  struct Case {
    const char* before;
    const char* faceName;
    int charset;
    const char* title;
  };
  const Case cases[] = {{"Old\xA0TT", "Old", 0, "Old, TT  -  Character Map"},
                        {"Bare", "Bare", 0, "Bare  -  Character Map"},
                        {"Old\xA0/ru", "Old", 204, "Old  -  Character Map"}};
  AppState.AllCharsets = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // With no list entry to take, the text parsed is the one already in FaceName: "Old\xA0/ru" is
    // cut there to "Old" with set 204, while FontEntry keeps the full text.
    lstrcpyA(AppState.FaceName, c.before);
    SelectFont(w.main, c.before, true);
    EXPECT_STREQ(AppState.FaceName, c.faceName);
    EXPECT_STREQ(AppState.FontEntry, c.before);
    EXPECT_EQ(int(AppState.CurrentCharset), c.charset);
    EXPECT_EQ(w.Title(), c.title);
  }
}

// The entry built for each reported font: TrueType bit of the metrics,
// tag of the character set when it has one.
TEST(FontEntry, BuiltFromTheReportedMetrics) {
  FontWindow w;
  struct Case {
    const char* face;
    BYTE pitchAndFamily;
    BYTE charset;
    DWORD fontType;
    const char* entry;
  };
  // The TrueType mark depends on one bit of the pitch and family byte, so Tahoma's added FF_SWISS
  // does not disturb it and Terminal's FIXED_PITCH does not set it.
  const Case cases[] = {
      {"Tahoma", TMPF_TRUETYPE | FF_SWISS, ANSI_CHARSET, TRUETYPE_FONTTYPE, "Tahoma\xA0TT"},
      {"Symbol", TMPF_TRUETYPE, SYMBOL_CHARSET, TRUETYPE_FONTTYPE, "Symbol\xA0TT\xA0/sy"},
      {"Terminal", FIXED_PITCH, OEM_CHARSET, RASTER_FONTTYPE, "Terminal\xA0/oe"},
      {"System", 0, ANSI_CHARSET, RASTER_FONTTYPE, "System"},
      // outside the table: like its character-set-0 variant
      {"DejaVu Sans", TMPF_TRUETYPE, 163, TRUETYPE_FONTTYPE, "DejaVu Sans\xA0TT"},
      {"DejaVu Sans", TMPF_TRUETYPE, GREEK_CHARSET, TRUETYPE_FONTTYPE, "DejaVu Sans\xA0TT\xA0/gr"},
      // the metrics decide, not the font type
      {"Odd", TMPF_TRUETYPE, EASTEUROPE_CHARSET, RASTER_FONTTYPE, "Odd\xA0TT\xA0/ce"},
      {"Odd", 0, EASTEUROPE_CHARSET, TRUETYPE_FONTTYPE, "Odd\xA0/ce"},
      // the longest entry: 31 + 3 + 4 characters
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", TMPF_TRUETYPE, BALTIC_CHARSET, TRUETYPE_FONTTYPE,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde\xA0TT\xA0/ba"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    w.Fill({});
    LOGFONTA font{};
    // Copies at most 31 characters and the terminating null, which the longest face in the table
    // fills exactly.
    lstrcpynA(font.lfFaceName, c.face, LF_FACESIZE);
    TEXTMETRICA metrics{};
    metrics.tmPitchAndFamily = c.pitchAndFamily;
    metrics.tmCharSet = c.charset;
    // A font enumeration callback must return nonzero for the enumeration to go on.
    EXPECT_EQ(AddFontEntry(&font, &metrics, c.fontType, 0), 1);
    ASSERT_EQ(SendMessageA(w.combo, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(w.Item(0), c.entry);
  }
}
