// Find mode's matching in the test's own process, against the installed
// fonts of the prefix: queries to results, the entry each result comes
// from and their order; code points; a pasted character; no result; the
// recent list read from the registry. Names are checked against the
// generator's check file, the entries' bytes against the system's code
// pages and the Symbol encoding of the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "find/find.h"
#include "fonts/fonts.h"
#include "kavo_test.h"
#include "shell/appstate.h"

#include "charnames_check.inc"

using kavo::Utf8;

namespace {

struct Found {
  unsigned character;
  std::string entry;
  int code;
  std::string line;
};

std::wstring Widen(const std::string& ansi) {
  std::wstring w(ansi.size() + 1, L'\0');
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &w[0], int(w.size()));
  w.resize(n > 0 ? size_t(n - 1) : 0);
  return w;
}

std::string Visible(const std::string& entry) {
  std::string s;
  for (char c : entry) s += (unsigned char)c == 0xA0 ? std::string("\xC2\xB7") : std::string(1, c);
  return s;
}

std::vector<Found> Query(const std::wstring& query) {
  std::vector<Found> found;
  int count = RunFindQuery(query.c_str());
  for (int i = 0; i < count; ++i) {
    const FindResult* r = FoundResult(i);
    char text[FindLineSize] = {};
    FormatFindLine(i, text);
    std::wstring line(1, wchar_t(r->Character));
    line += L"  " + Widen(text);
    found.push_back({r->Character, FindEntryText(r->Entry), r->Code, Utf8(line)});
  }
  return found;
}

std::string Dump(const std::vector<Found>& found) {
  std::string s;
  for (size_t i = 0; i < found.size() && i < 12; ++i) s += "\n  " + Visible(found[i].line);
  return s;
}

std::map<unsigned, std::string> Names() {
  std::map<unsigned, std::string> names;
  for (const ExpectedName& e : kExpectedNames) {
    std::string upper = e.name;
    for (char& c : upper) c = char(toupper((unsigned char)c));
    names[e.code] = upper;
  }
  return names;
}

std::vector<std::string> NameWords(const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name + " ") {
    if (c == ' ' || c == '-') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// 2 when every query word is a whole word of the name, 1 when each begins
// one, 0 otherwise.
int MatchKind(const std::string& query, const std::string& name) {
  std::string upper = query;
  for (char& c : upper) c = char(toupper((unsigned char)c));
  bool whole = true;
  for (const std::string& q : NameWords(upper)) {
    bool begun = false, filled = false;
    for (const std::string& w : NameWords(name)) {
      if (w.compare(0, q.size(), q) == 0) begun = true;
      if (w == q) filled = true;
    }
    if (!begun) return 0;
    whole = whole && filled;
  }
  return whole ? 2 : 1;
}

// The character that byte `code` of an entry stands for, by the system's
// code page of its character set or the Symbol encoding of its face.
unsigned ReadEntry(const std::string& entry, int code) {
  std::string face = entry.substr(0, entry.find('\xA0'));
  if (IsSymbolEncodingFace(face.c_str())) return kExpectedSymbol[code - 32];
  BYTE charset = ANSI_CHARSET;
  size_t tag = entry.find("\xA0/");
  if (tag != std::string::npos) charset = CharsetFromTag(entry.c_str() + tag + 2);
  if (charset == SYMBOL_CHARSET) return 0xF000u + unsigned(code);
  char b = char(code);
  WCHAR c = 0;
  MultiByteToWideChar(CodePageOfCharset(charset), MB_ERR_INVALID_CHARS, &b, 1, &c, 1);
  return c;
}

class FindMatch : public testing::Test {
 protected:
  void SetUp() override {
    kavo::DeleteSettings();
    lstrcpyA(AppState.FaceName, "Arial");
    AppState.CurrentCharset = ANSI_CHARSET;
    CollectFindEntries(nullptr);
    LoadRecentPicks();
  }
};

struct QueryRow {
  const wchar_t* query;
  unsigned first;
  const char* entry;  // the first result's entry; nullptr: a face of "Arial"
  int code;
};

// The first result, its entry and byte: the current face (Arial, Western)
// where it holds the character, its other character sets next, the Symbol
// face for the signs only it has.
const QueryRow kRows[] = {
    {L"not eq", 0x2260, "Symbol\xA0TT\xA0/sy", 185},
    {L"NOT EQUAL", 0x2260, "Symbol\xA0TT\xA0/sy", 185},
    {L"e acute", 0x00C9, "Arial\xA0TT", 201},
    {L"acute e", 0x00C9, "Arial\xA0TT", 201},
    {L"euro", 0x20AC, "Arial\xA0TT", 128},
    {L"small l stroke", 0x0142, nullptr, 0},
    {L"U+2192", 0x2192, "Symbol\xA0TT\xA0/sy", 174},
    {L"u+2192", 0x2192, "Symbol\xA0TT\xA0/sy", 174},
    {L"2192", 0x2192, "Symbol\xA0TT\xA0/sy", 174},
    {L"  00e9 ", 0x00E9, "Arial\xA0TT", 233},
    {L"\x2260", 0x2260, "Symbol\xA0TT\xA0/sy", 185},
    {L"\x0142", 0x0142, nullptr, 0},
    {L"\x00E9", 0x00E9, "Arial\xA0TT", 233},
    {L"a", 0x0061, "Arial\xA0TT", 97},
    {L"hyphen-minus", 0x002D, "Arial\xA0TT", 45},
    {L"alpha", 0x0386, nullptr, 0},
};

TEST_F(FindMatch, FirstResultAndItsEntry) {
  for (const QueryRow& row : kRows) {
    std::vector<Found> found = Query(row.query);
    std::string label = Utf8(row.query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_EQ(found[0].character, row.first) << label << Dump(found);
    if (row.entry) {
      EXPECT_EQ(Visible(found[0].entry), Visible(row.entry)) << label << Dump(found);
      EXPECT_EQ(found[0].code, row.code) << label;
    } else {
      EXPECT_EQ(found[0].entry.compare(0, 10, "Arial\xA0TT\xA0/"), 0) << label << Dump(found);
    }
  }
}

// Every result names a character whose name the query matches (or the
// character itself, or its code point, at the front), its entry's byte
// stands for it, and the order is the one rule: whole words first, then
// the others, each by code point.
TEST_F(FindMatch, EveryResultMatchesInTheOrderOfTheRule) {
  std::map<unsigned, std::string> names = Names();
  const std::vector<std::wstring> queries = {L"arrow", L"e acute", L"not eq", L"latin small e",
                                             L"greek small", L"dagger", L"sign", L"a"};
  for (const std::wstring& query : queries) {
    std::vector<Found> found = Query(query);
    std::string label = Utf8(query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_LE(found.size(), size_t(FindResultLimit)) << label;
    size_t i = 0;
    if (query.size() == 1 && found[0].character == query[0]) i = 1;
    int lastKind = 2;
    unsigned last = 0;
    for (; i < found.size(); ++i) {
      const Found& f = found[i];
      int kind = MatchKind(Utf8(query), names[f.character]);
      ASSERT_GT(kind, 0) << label << ": " << Visible(f.line);
      EXPECT_EQ(ReadEntry(f.entry, f.code), f.character) << label << ": " << Visible(f.line);
      EXPECT_TRUE(kind < lastKind || f.character > last) << label << " out of order at "
                                                         << Visible(f.line) << Dump(found);
      EXPECT_LE(kind, lastKind) << label << Dump(found);
      lastKind = kind;
      last = f.character;
    }
  }
  // Every arrow of an installed entry: those of the Symbol face at least.
  std::vector<Found> arrows = Query(L"arrow");
  for (unsigned arrow : {0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2194u, 0x21D0u, 0x21D2u, 0x21D4u}) {
    bool seen = false;
    for (const Found& f : arrows) seen = seen || f.character == arrow;
    EXPECT_TRUE(seen) << std::hex << arrow << Dump(arrows);
  }
}

TEST_F(FindMatch, TheLineNamesCharacterCodeNameAndEntry) {
  std::vector<Found> found = Query(L"not equal to");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].line, "\xE2\x89\xA0  U+2260  Not Equal To  \xE2\x80\x94  Symbol, 185");
  found = Query(L"small l stroke");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].line.substr(0, 37), "\xC5\x82  U+0142  Latin Small Letter L With");
  EXPECT_NE(found[0].line.find("  \xE2\x80\x94  Arial ("), std::string::npos) << found[0].line;
}

TEST_F(FindMatch, NoResult) {
  for (const wchar_t* query : {L"zzzz", L"not qqq", L"U+0007", L"U+12345", L"\x4E00", L"cafe",
                               L"\x2260\x2260", L""})
    EXPECT_TRUE(Query(query).empty()) << Utf8(query) << Dump(Query(query));
}

// The recent list as stored: items of four hex digits, a blank and an
// entry, tab-separated; a face that is gone gives way to the rule.
TEST_F(FindMatch, RecentPicksFromTheRegistry) {
  ASSERT_TRUE(kavo::ResetSettings(
      {{"Recent", "2260 Symbol\xA0TT\xA0/sy\t0142 Arial\xA0TT\xA0/ce\t00E9 Gone Face\xA0TT\t"
                  "zz\t20AC Arial\xA0TT"}}));
  LoadRecentPicks();
  std::vector<Found> found = Query(L"");
  ASSERT_EQ(found.size(), 4u) << Dump(found);
  EXPECT_EQ(found[0].character, 0x2260u);
  EXPECT_EQ(found[1].character, 0x0142u);
  EXPECT_EQ(Visible(found[1].entry), Visible("Arial\xA0TT\xA0/ce"));
  EXPECT_EQ(found[2].character, 0x00E9u);
  EXPECT_EQ(Visible(found[2].entry), Visible("Arial\xA0TT"));
  EXPECT_EQ(found[3].character, 0x20ACu);
  // Written back as read.
  SaveRecentPicks();
  std::string stored;
  ASSERT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, kavo::kSettingsKey, "Recent", &stored));
  EXPECT_EQ(Visible(stored), Visible("2260 Symbol\xA0TT\xA0/sy\t0142 Arial\xA0TT\xA0/ce\t"
                                     "00E9 Gone Face\xA0TT\t20AC Arial\xA0TT"));
}

}  // namespace
