// A machine with a CJK font: the system reports its vertical-writing twin
// ("@" and the face), which draws every character turned sideways. The
// list offers only the upright face, so a first start shows upright cells.
#include <gtest/gtest.h>

#include "grid_common.h"

using namespace gridtest;

namespace {

const char kCjkFace[] = "Droid Sans Fallback";

bool Vertical(const std::string& text) { return !text.empty() && text[0] == '@'; }

int CountBeginningWith(const std::vector<std::string>& items, const std::string& prefix) {
  int n = 0;
  for (const std::string& item : items) n += item.compare(0, prefix.size(), prefix) == 0;
  return n;
}

}  // namespace

TEST(FontListVertical, PrefixReportsTheVerticalTwin) {
  bool upright = false, vertical = false;
  for (const FontReport& f : EnumerateFonts(nullptr, DEFAULT_CHARSET)) {
    upright = upright || f.face == kCjkFace;
    vertical = vertical || f.face == std::string("@") + kCjkFace;
  }
  EXPECT_TRUE(upright);
  EXPECT_TRUE(vertical) << "fixture without a vertical face: the test below shows nothing";
}

TEST(FontListVertical, OnlyUprightFacesInBothCharsetStates) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  HWND combo = GetDlgItem(kavo.main, kFontComboId);
  ASSERT_NE(combo, nullptr);
  for (bool allCharsets : {false, true}) {
    SCOPED_TRACE(allCharsets ? "all character sets" : "three character sets");
    if (allCharsets) SendMessageW(kavo.main, WM_COMMAND, kAllCharsetsCommand, 0);
    std::vector<std::string> items = ComboItems(combo);
    ASSERT_FALSE(items.empty());
    for (const std::string& item : items) EXPECT_FALSE(Vertical(item)) << item;
    // The upright face is still offered where its character sets are listed.
    if (allCharsets) EXPECT_GT(CountBeginningWith(items, kCjkFace), 0);
  }
  EXPECT_TRUE(kavo.Quit());
}

// In the sorted list "@" comes before every letter, and the first start
// (nothing stored) takes the first entry: its face must be upright.
TEST(FontListVertical, FirstStartSelectsAnUprightFace) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  HWND combo = GetDlgItem(kavo.main, kFontComboId);
  ASSERT_EQ(ComboSelection(combo), 0);
  EXPECT_FALSE(Vertical(ComboItems(combo)[0]));
  EXPECT_FALSE(Vertical(Title(kavo.main))) << Title(kavo.main);
  EXPECT_TRUE(kavo.Quit());
}
