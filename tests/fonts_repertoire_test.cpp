// What a face draws, as fonts/repertoire.cpp keeps it for find mode and the
// strip, against the face's own glyphs, in the test's own process.
#include <gtest/gtest.h>

#include <string>

#include "fonts/fonts.h"
#include "kavo_test.h"

namespace {

bool Draws(int repertoire, DWORD codePoint) {
  HDC dc = nullptr;
  bool draws = RepertoireDraws(repertoire, codePoint, &dc);
  if (dc) ReleaseDC(nullptr, dc);
  return draws;
}

// Letters, accents, Cyrillic, arrows, box drawing, CJK and the private use
// area: what the rig's faces have of them and what they lack.
const WCHAR kProbes[] = {L'A', 0x00E9, 0x0416, 0x2192, 0x2500, 0x4E00, 0xE000, 0xF8FF};

TEST(Repertoire, AnswersAsTheFacesOwnGlyphs) {
  for (const char* face : {"DejaVu Sans", "Liberation Serif", "Tahoma", "DejaVu Sans Mono"}) {
    int repertoire = RepertoireOf(face);
    ASSERT_NE(repertoire, NoRepertoire) << face;
    EXPECT_STREQ(RepertoireFace(repertoire), face);
    int drawn = 0;
    for (WCHAR probe : kProbes) {
      EXPECT_EQ(Draws(repertoire, probe), kavo::FaceHasGlyph(face, probe))
          << face << " U+" << std::hex
                                                                 << int(probe);
      drawn += kavo::FaceHasGlyph(face, probe);
    }
    EXPECT_GT(drawn, 2) << face << " is no face of the rig";
    // Nothing lies past the last code point.
    EXPECT_FALSE(Draws(repertoire, 0x110000)) << face;
  }
}

// One copy per face, by the name the font list gives it; made anew once
// the fonts changed, with the same answers. Liberation has no characters
// beyond the plane; DejaVu Sans has some (its format-12 map).
TEST(Repertoire, OneCopyPerFaceUntilTheFontsChange) {
  int first = RepertoireOf("DejaVu Sans");
  EXPECT_EQ(RepertoireOf("DejaVu Sans"), first);
  int other = RepertoireOf("Liberation Sans");
  EXPECT_NE(other, first);
  EXPECT_EQ(RepertoireOf("Liberation Sans"), other);
  EXPECT_TRUE(Draws(first, 0x2192));
  EXPECT_FALSE(Draws(other, 0x1F600));
  ForgetRepertoires();
  int again = RepertoireOf("Liberation Sans");
  EXPECT_STREQ(RepertoireFace(again), "Liberation Sans");
  EXPECT_EQ(Draws(again, 0x0416), kavo::FaceHasGlyph("Liberation Sans", 0x0416));
  EXPECT_FALSE(Draws(NoRepertoire, L'A'));
}

}  // namespace
