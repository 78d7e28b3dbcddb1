// With KAVO_WINDOWS_FAMILY set (win95, say), the prefix tells KAVO, for
// the whole run of the test program, that it runs on that Windows family;
// what the prefix holds for KAVO is removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "kavo_test.h"

namespace kavo {

constexpr char kAppDefaults[] = "Software\\Wine\\AppDefaults\\KAVO.exe";

class WindowsFamily : public testing::Environment {
 public:
  void SetUp() override {
    const char* family = getenv("KAVO_WINDOWS_FAMILY");
    if (family && *family) WriteString(HKEY_CURRENT_USER, kAppDefaults, "Version", family);
  }
  void TearDown() override { DeleteKeyTree(HKEY_CURRENT_USER, kAppDefaults); }
};

inline testing::Environment* const kFamily = testing::AddGlobalTestEnvironment(new WindowsFamily);

}  // namespace kavo
