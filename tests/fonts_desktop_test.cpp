// KAVO among the fonts of a Linux desktop's Wine (the URW base fonts,
// DejaVu, Liberation, Noto, Droid): every entry of the font list, in both
// states of "All Character sets", selected as the user selects it and
// painted with KAVO still running; and the start with a stored face whose
// glyphs Wine's antialiased rasteriser cannot draw.
#include <gtest/gtest.h>

#include <map>

#include <cstdio>
#include <cstdlib>

#include "grid_common.h"

using namespace gridtest;

namespace {

// A Western face whose glyphs are the Symbol encoding's; Wine's
// antialiased rasteriser ends the process drawing its byte 96 at the
// grid's height.
const char kSymbolTwinEntry[] = "Standard Symbols PS";

HWND Combo(const Kavo& kavo) { return GetDlgItem(kavo.main, kFontComboId); }

// Nothing of the window or its children waits to be painted.
bool IsPainted(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetUpdateRect(child, nullptr, FALSE)) return false;
  return true;
}

// The caption an entry gives: face, character set when all are listed,
// TrueType mark.
std::string TitleOf(const std::string& entry, bool allCharsets) {
  std::string face = entry.substr(0, entry.find('\xA0'));
  bool trueType = entry.find("\xA0TT") != std::string::npos;
  size_t slash = entry.find("\xA0/");
  std::string title = face;
  if (allCharsets) {
    const char* name = "Ansi";
    if (slash != std::string::npos)
      for (const CharsetRow& row : kCharsets)
        if (row.tag && entry.compare(slash + 2, std::string::npos, row.tag) == 0) name = row.name;
    title += std::string(" (") + name + ")";
  }
  if (trueType) title += ", TT";
  return title + kTitleSuffix;
}

// KAVO still runs and answers, its window painted.
bool RunsPainted(Kavo& kavo) {
  bool painted = kavo::PumpUntil([&] { return !kavo.process.Running() || IsPainted(kavo.main); },
                                 10000);
  return painted && kavo.process.Running() && kavo::AnswersMessages(kavo.main, 5000);
}

// Each entry chosen from the list as the user chooses it: the list drops
// down, the entry is highlighted, the list closes up, and the combo box
// itself notifies KAVO of both; the whole window, grid and preview, is
// then painted in it. Stops at the first entry that ends KAVO.
void SelectEveryEntry(Kavo& kavo, bool allCharsets, size_t first, size_t end, size_t* selected) {
  HWND combo = Combo(kavo);
  std::vector<std::string> items = ComboItems(combo);
  ASSERT_FALSE(items.empty());
  for (size_t i = first; i < end && i < items.size(); ++i) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(combo, CB_SHOWDROPDOWN, TRUE, 0, SMTO_NORMAL, 5000, &answer);
    SendMessageTimeoutW(combo, CB_SETCURSEL, WPARAM(i), 0, SMTO_NORMAL, 5000, &answer);
    SendMessageTimeoutW(combo, CB_SHOWDROPDOWN, FALSE, 0, SMTO_NORMAL, 5000, &answer);
    ASSERT_TRUE(RunsPainted(kavo)) << "KAVO ended at entry " << i << " \"" << items[i] << "\"";
    ASSERT_EQ(Title(kavo.main), TitleOf(items[i], allCharsets)) << "entry " << i;
    ++*selected;
  }
}

// The part of the list a test takes: KAVO_LIST_PART=k/n is the k-th of n
// runs of consecutive entries, so that a long list is gone through by
// tests side by side; without it, the whole list.
void ListPart(size_t entries, size_t* first, size_t* end) {
  unsigned part = 1, parts = 1;
  const char* text = getenv("KAVO_LIST_PART");
  if (!text || sscanf(text, "%u/%u", &part, &parts) != 2 || parts == 0 || part == 0 ||
      part > parts)
    part = parts = 1;
  *first = entries * (part - 1) / parts;
  *end = entries * part / parts;
}

// Twice through the list in one run: what a glyph drawn earlier damaged
// would show in a later paint.
void SelectEveryEntryTwice(bool allCharsets) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"All_Charsets", allCharsets ? "YES" : "NO"}}));
  ASSERT_TRUE(kavo.ShowRestored());
  size_t entries = ComboItems(Combo(kavo)).size(), selected = 0, first = 0, end = 0;
  ListPart(entries, &first, &end);
  DWORD started = GetTickCount();
  for (int pass = 0; pass < 2 && !testing::Test::HasFatalFailure(); ++pass)
    SelectEveryEntry(kavo, allCharsets, first, end, &selected);
  printf("%s: %zu entries, %zu selections of entries %zu to %zu painted in %lu ms\n",
         allCharsets ? "all character sets" : "three character sets", entries, selected, first,
         end - 1, GetTickCount() - started);
  if (!testing::Test::HasFatalFailure()) EXPECT_TRUE(kavo.Quit());
}

}  // namespace

// The rig's prefix must offer what a desktop has.
TEST(DesktopFonts, PrefixOffersTheFacesOfADesktop) {
  for (const char* face : {kSymbolTwinEntry, "Nimbus Sans", "URW Bookman", "DejaVu Sans",
                           "Liberation Sans", "Noto Mono", "Droid Sans Fallback"})
    EXPECT_FALSE(EnumerateFonts(face, DEFAULT_CHARSET).empty()) << face;
}

TEST(DesktopFonts, EveryEntryOfTheThreeCharsetsListDraws) { SelectEveryEntryTwice(false); }

TEST(DesktopFonts, EveryEntryOfTheAllCharsetsListDraws) { SelectEveryEntryTwice(true); }

// A stored face of that kind is taken and drawn at start, and stays the
// stored one.
TEST(DesktopFonts, StoredSymbolTwinStarts) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", kSymbolTwinEntry}}));
  ASSERT_TRUE(kavo.ShowRestored());
  ASSERT_TRUE(RunsPainted(kavo)) << "KAVO ended painting " << kSymbolTwinEntry;
  EXPECT_EQ(Title(kavo.main), TitleOf(kSymbolTwinEntry, false));
  EXPECT_TRUE(kavo.Quit());
  std::string stored;
  EXPECT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, kavo::kSettingsKey, "Facename", &stored));
  EXPECT_EQ(stored, kSymbolTwinEntry);
}

// A face that two font files install is listed once, in both lists.
TEST(DesktopFonts, EachEntryListedOnce) {
  for (bool allCharsets : {false, true}) {
    Kavo kavo;
    ASSERT_TRUE(kavo.Start({{"All_Charsets", allCharsets ? "YES" : "NO"}}));
    std::vector<std::string> items = ComboItems(Combo(kavo));
    ASSERT_FALSE(items.empty());
    std::map<std::string, int> seen;
    for (std::string item : items) {
      for (char& c : item) c = char(tolower((unsigned char)c));
      seen[item]++;
    }
    for (const auto& [item, count] : seen) EXPECT_EQ(count, 1) << item << " " << allCharsets;
    printf("%s: %zu entries\n", allCharsets ? "all character sets" : "three character sets",
           items.size());
    EXPECT_TRUE(kavo.Quit());
  }
}
