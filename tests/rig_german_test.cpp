// The German prefix: its wineserver was started with LANG=de_DE.UTF-8.
#include <gtest/gtest.h>

#include "kavo_test.h"

TEST(RigGerman, KeyboardLayoutAndNames) {
  EXPECT_EQ(LOWORD(HandleToUlong(GetKeyboardLayout(0))), 0x0407);
  SYSTEMTIME t{};
  t.wYear = 2024; t.wMonth = 3; t.wDay = 4;  // a Monday in March
  char text[64] = "";
  GetDateFormatA(MAKELCID(0x0407, SORT_DEFAULT), 0, &t, "dddd MMMM", text, sizeof text);
  EXPECT_STREQ(text, "Montag M\xE4rz");
}
