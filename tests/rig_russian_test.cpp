// The Russian prefix: its wineserver was started with LANG and LC_ALL
// ru_RU.UTF-8, so programs there see the Windows code page 1251.
#include <gtest/gtest.h>

#include "kavo_test.h"

TEST(RigRussian, CodePagesOfTheSession) {
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(GetOEMCP(), 866u);
  // The byte 233 is the Cyrillic short i there, not the e acute.
  char byte = char(233);
  WCHAR wide = 0;
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1), 1);
  EXPECT_EQ(unsigned(wide), 0x0439u);
}
