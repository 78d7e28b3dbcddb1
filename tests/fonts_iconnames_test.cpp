// An icon face's own names, as fonts/iconnames.cpp reads them from the
// 'post' table, in the test's own process and the rig's icon kind: Font
// Awesome's icons by their names split into words; the faces whose
// private-use glyphs are named by their codes (uniE000) have none; the
// names are read once per face and again after the fonts changed.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "fonts/fonts.h"

namespace {

std::string NameOf(int repertoire, DWORD codePoint) {
  char words[64] = "";
  return IconNameOf(repertoire, codePoint, words) ? words : "(none)";
}

}  // namespace

TEST(IconNames, FontAwesomeByItsWordsAndNoCodesAsNames) {
  int awesome = RepertoireOf("FontAwesome");
  ASSERT_NE(awesome, NoRepertoire);
  int count = IconNameCount(awesome);
  // Of its 694 private-use icons Debian 12's package names 350 by words;
  // the others by their codes or numbers ("f0fe", "_279", "uniF1A0").
  EXPECT_GE(count, 340) << "of Font Awesome's 694 private-use icons";
  const struct {
    DWORD codePoint;
    const char* words;
  } cases[] = {{0xF000, "glass"},       {0xF003, "envelope"}, {0xF006, "star empty"},
               {0xF00E, "zoom in"},     {0xF013, "cog"},      {0xF0E0, "envelope alt"},
               {0xF1A0, "(none)"},      {0xF0FE, "(none)"},      {0xE000, "(none)"},   {0x0041, "(none)"}};
  for (const auto& c : cases)
    EXPECT_EQ(NameOf(awesome, c.codePoint), c.words) << std::hex << c.codePoint;
  // Every name is words of small letters and digits, one blank between.
  for (int i = 0; i < count; i++) {
    const char* words;
    DWORD codePoint = IconNameAt(awesome, i, &words);
    std::string text = words;
    EXPECT_TRUE(codePoint >= 0xE000 && codePoint <= 0xF8FF) << std::hex << codePoint;
    EXPECT_TRUE(!text.empty() && text.front() != ' ' && text.back() != ' ' &&
                text.find("  ") == std::string::npos && text.find('_') == std::string::npos &&
                text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos)
        << text;
  }
  // A name whose every part spells a code or a number is none: Unifont's
  // and Liberation's private-use glyphs have no other, DejaVu's tone
  // letters ("uni02E5.5") neither; what is left of DejaVu's is a word.
  const std::regex code("^((uni|u|glyph|cid|g)?[0-9a-f]+ ?)+$");
  for (const char* face : {"Unifont", "DejaVu Sans", "Liberation Sans"}) {
    int repertoire = RepertoireOf(face);
    for (int i = 0; i < IconNameCount(repertoire); i++) {
      const char* words;
      DWORD codePoint = IconNameAt(repertoire, i, &words);
      EXPECT_FALSE(std::regex_match(std::string(words), code))
          << face << " U+" << std::hex << codePoint << " " << words;
    }
    if (std::string(face) != "DejaVu Sans") EXPECT_EQ(IconNameCount(repertoire), 0) << face;
  }
}

TEST(IconNames, ReadOncePerFaceUntilTheFontsChange) {
  int awesome = RepertoireOf("FontAwesome");
  const char* first;
  const char* again;
  IconNameAt(awesome, 0, &first);
  IconNameAt(awesome, 0, &again);
  EXPECT_EQ(first, again) << "the names kept";
  std::string before = first;
  ForgetRepertoires();
  awesome = RepertoireOf("FontAwesome");
  ASSERT_GT(IconNameCount(awesome), 0);
  IconNameAt(awesome, 0, &again);
  EXPECT_EQ(before, again) << "read anew, the same";
}
