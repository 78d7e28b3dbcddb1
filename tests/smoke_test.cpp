// The built KAVO.exe starts, shows its window and quits on command 999.
#include <gtest/gtest.h>

#include "kavo_test.h"

using namespace kavo;

TEST(Smoke, StartsAndQuitsOnCommand999) {
  ASSERT_TRUE(DeleteSettings());
  Process kavo;
  ASSERT_TRUE(kavo.StartKavo()) << KavoExe();
  HWND w = kavo.WaitWindow(kMainClass, 10000);
  ASSERT_NE(w, nullptr);
  DWORD code = 1234;
  ASSERT_TRUE(kavo.Quit(w, 10000, &code));
  EXPECT_EQ(code, 0u);
}
