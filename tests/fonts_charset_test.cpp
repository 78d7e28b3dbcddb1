// The character-set table and its lookups, in the test's own process.
#include <gtest/gtest.h>

#include "common/substr.h"
#include "fonts/fonts.h"
#include "grid_common.h"

using gridtest::kCharsets;

TEST(CharsetTable, EveryRowByNumberAndByTag) {
  for (const auto& row : kCharsets) {
    SCOPED_TRACE(row.number);
    EXPECT_STREQ(CharsetName(row.number), row.name);
    EXPECT_STREQ(CharsetTag(row.number), row.tag);
    if (row.tag) EXPECT_EQ(int(CharsetFromTag(row.tag)), row.number);
  }
}

TEST(CharsetTable, NumbersOutsideTheTable) {
  for (int number : {3, 163, 254, 256, -1}) {
    SCOPED_TRACE(number);
    EXPECT_STREQ(CharsetName(number), "Unknown");
    EXPECT_EQ(CharsetTag(number), nullptr);
  }
}

TEST(CharsetTable, TagLookup) {
  struct Case {
    const char* text;
    int charset;
  };
  const Case cases[] = {
      {"oe", 255}, {"ce", 238}, {"de", 1}, {"gr", 161}, {"sy", 2},
      {"xx", 1},   // no tag: the default character set, not 0
      {"GR", 1},   // tags are case-sensitive
      {"", 1},     {"g", 1},
      {"ogr", 161},  // the first tag of the table found in the text wins
  };
  for (const Case& c : cases) EXPECT_EQ(int(CharsetFromTag(c.text)), c.charset) << c.text;
}

TEST(CharsetTable, FindSubstring) {
  struct Case {
    const char* text;
    const char* pattern;
    int position;
  };
  const Case cases[] = {
      {"gr", "gr", 0},       {"gr", "GR", SubstringNotFound}, {"aab", "ab", 1},
      {"ababc", "abc", 2},   {"hello", "lo", 3},              {"x\xA0/gr", "gr", 3},
      {"ab", "abc", SubstringNotFound},  // pattern longer than the text
      {"", "a", SubstringNotFound},      {"abab", "ba", 1},   {"abc", "c", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindSubstring(c.text, c.pattern), c.position) << c.text << " / " << c.pattern;
}
