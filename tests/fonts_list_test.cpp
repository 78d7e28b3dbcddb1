// The font list of the running KAVO: every entry text well formed, the
// list equal to what the system reports for the character sets asked
// for, in both states of "All Character sets", and the selection after
// each fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "grid_common.h"

using namespace gridtest;

namespace {

const std::string kArialEntry = "Arial\xA0TT";

struct ParsedEntry {
  bool ok = false;
  std::string face, tag, why;
  bool trueType = false;
};

// Splits an entry text from its end: optional tag, optional TrueType mark,
// then a face of at most 31 characters.
ParsedEntry Parse(std::string text) {
  ParsedEntry p;
  if (text.size() > 38) {
    p.why = "longer than 38";
    return p;
  }
  if (text.size() > 4 && text.compare(text.size() - 4, 2, "\xA0/") == 0) {
    p.tag = text.substr(text.size() - 2);
    text.resize(text.size() - 4);
    bool known = false;
    for (const CharsetRow& row : kCharsets) known = known || (row.tag && p.tag == row.tag);
    if (!known) {
      p.why = "tag not in the table";
      return p;
    }
  }
  if (text.size() > 3 && text.compare(text.size() - 3, 3, "\xA0TT") == 0) {
    p.trueType = true;
    text.resize(text.size() - 3);
  }
  p.face = text;
  if (text.empty() || text.size() > 31) {
    p.why = "face empty or longer than 31";
  } else if (text.find('\xA0') != std::string::npos) {
    p.why = "stray no-break space";
  } else {
    p.ok = true;
  }
  return p;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// An entry the system reports twice (a face of two files, or two character
// sets that the list shows untagged) is listed once.
std::vector<std::string> Once(std::vector<std::string> v) {
  v = Sorted(v);
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

std::vector<std::string> Entries(const std::vector<FontReport>& fonts) {
  std::vector<std::string> v;
  for (const FontReport& f : fonts) v.push_back(f.entry);
  return v;
}

std::vector<std::string> ExpectedList(bool allCharsets) {
  std::vector<std::string> v;
  std::vector<BYTE> sets = allCharsets ? std::vector<BYTE>{DEFAULT_CHARSET}
                                       : std::vector<BYTE>{ANSI_CHARSET, SYMBOL_CHARSET, OEM_CHARSET};
  for (BYTE set : sets)
    for (const std::string& e : Entries(EnumerateFonts(nullptr, set))) v.push_back(e);
  return Once(v);
}

// Index of the first entry that begins with prefix, as the combo box's
// own case-insensitive search finds it; 0 when none does.
int FirstBeginningWith(const std::vector<std::string>& items, const std::string& prefix) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].size() >= prefix.size() &&
        CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, items[i].c_str(), int(prefix.size()),
                       prefix.c_str(), int(prefix.size())) == CSTR_EQUAL)
      return int(i);
  return 0;
}

void ExpectWellFormed(const std::vector<std::string>& items, bool allCharsets) {
  for (const std::string& item : items) {
    ParsedEntry p = Parse(item);
    EXPECT_TRUE(p.ok) << "\"" << item << "\": " << p.why;
    if (!allCharsets)
      EXPECT_TRUE(p.tag.empty() || p.tag == "sy" || p.tag == "oe") << item;
  }
}

HWND Combo(const Kavo& kavo) { return GetDlgItem(kavo.main, kFontComboId); }

}  // namespace

// The rig's prefix must offer what these tests rely on.
TEST(FontList, PrefixOffersTheFacesUsed) {
  EXPECT_FALSE(EnumerateFonts("Arial", ANSI_CHARSET).empty()) << "Arial alias missing";
  EXPECT_FALSE(EnumerateFonts("Symbol", SYMBOL_CHARSET).empty());
  EXPECT_GT(EnumerateFonts("DejaVu Sans", DEFAULT_CHARSET).size(), 2u);
}

TEST(FontList, ThreeCharsetsByDefaultThenAllAndBack) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  HWND combo = Combo(kavo);
  ASSERT_NE(combo, nullptr);

  // First start: no stored entry, so the first entry of the fill is taken.
  std::vector<std::string> items = ComboItems(combo);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(Sorted(items), ExpectedList(false));
  ExpectWellFormed(items, false);
  EXPECT_EQ(ComboSelection(combo), 0);
  ParsedEntry first = Parse(items[0]);
  EXPECT_EQ(Title(kavo.main),
            first.face + (first.trueType ? ", TT" : "") + kTitleSuffix);

  // A TrueType symbol font is listed in character set 2 only.
  int symbolEntries = 0;
  for (const std::string& item : items) symbolEntries += item == "Symbol\xA0TT\xA0/sy";
  EXPECT_EQ(symbolEntries, 1);

  struct Step {
    bool allCharsets;
    const char* title;
  };
  const Step steps[] = {{true, "Arial (Ansi), TT  -  Character Map"},
                        {false, "Arial, TT  -  Character Map"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.allCharsets ? "all character sets" : "three character sets");
    SendMessageW(kavo.main, WM_COMMAND, kAllCharsetsCommand, 0);
    items = ComboItems(combo);
    EXPECT_EQ(Sorted(items), ExpectedList(step.allCharsets));
    ExpectWellFormed(items, step.allCharsets);
    // Refilled, then the Arial shortcut's entry selected.
    int selected = ComboSelection(combo);
    EXPECT_EQ(selected, FirstBeginningWith(items, kArialEntry));
    ASSERT_GE(selected, 0);
    EXPECT_EQ(items[size_t(selected)], kArialEntry);
    EXPECT_EQ(Title(kavo.main), step.title);
  }
  EXPECT_TRUE(kavo.Quit());
}

// One entry per character set the system reports for a multi-charset
// TrueType face; sets without a tag (0, or 163 outside the table) give
// the bare entry.
TEST(FontList, AllCharsetsListsEachCharsetOfAFace) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"All_Charsets", "YES"}}));
  std::vector<std::string> items = ComboItems(Combo(kavo));
  ExpectWellFormed(items, true);
  std::vector<FontReport> all = EnumerateFonts(nullptr, DEFAULT_CHARSET);
  for (const char* face : {"DejaVu Sans", "Liberation Sans"}) {
    SCOPED_TRACE(face);
    // Asked for by name, the system reports each style of the face: the
    // character sets it covers.
    std::set<std::string> perCharset;
    for (const FontReport& f : EnumerateFonts(face, DEFAULT_CHARSET))
      if (f.face == face) perCharset.insert(f.entry);
    ASSERT_GE(perCharset.size(), 6u) << "face not multi-charset in this prefix";
    std::vector<std::string> listed, reported;
    std::string bare = std::string(face) + "\xA0TT";
    for (const std::string& item : items)
      if (item == bare || item.compare(0, bare.size() + 2, bare + "\xA0/") == 0) listed.push_back(item);
    for (const FontReport& f : all)
      if (f.face == face) reported.push_back(f.entry);
    EXPECT_EQ(Sorted(listed), Once(reported));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), perCharset);
    for (const char* tag : {"ce", "ru", "gr", "tu", "ba"})
      EXPECT_NE(std::find(listed.begin(), listed.end(), bare + "\xA0/" + tag), listed.end()) << tag;
  }
  EXPECT_EQ(ComboSelection(Combo(kavo)), 0);
  EXPECT_TRUE(kavo.Quit());
}

// A stored entry that no list entry begins with leaves the fill's first
// entry selected.
TEST(FontList, UnknownStoredEntryKeepsTheFirstEntry) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", "Zz No Such Face\xA0TT"}}));
  HWND combo = Combo(kavo);
  std::vector<std::string> items = ComboItems(combo);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(ComboSelection(combo), 0);
  EXPECT_EQ(Title(kavo.main).find(Parse(items[0]).face), 0u) << Title(kavo.main);
  EXPECT_TRUE(kavo.Quit());
}
