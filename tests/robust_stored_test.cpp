// Bad stored values, one row each: every value KAVO reads, in every damaged
// form another program or a hand in Regedit can leave behind. KAVO starts
// on it, pastes its macro, opens and leaves its dialogs, and ends with the
// same sound outcome.
#include <cstdio>

#include "robust_common.h"

using namespace kavo;
using namespace robust;

namespace {

struct Form {
  std::string what;
  bool missing;
  DWORD type;
  std::string bytes;  // as written
};

// A value in every bad form; `good` is a text the value could hold.
std::vector<Form> BadForms(const std::string& good) {
  std::string high;
  for (int c = 0x80; c <= 0xFF; ++c) high.push_back(char(c));
  std::string number("\0\0\0\0", 4);
  number[0] = good.empty() ? 'Z' : good[0];
  return {
      {"missing", true, REG_NONE, ""},
      {"empty REG_SZ", false, REG_SZ, std::string(1, '\0')},
      {"REG_SZ of 0 bytes", false, REG_SZ, ""},
      {"REG_BINARY without terminator", false, REG_BINARY, good},
      {"REG_DWORD", false, REG_DWORD, number},
      {"REG_MULTI_SZ", false, REG_MULTI_SZ, good + '\0' + "second" + '\0' + '\0'},
      {"REG_EXPAND_SZ", false, REG_EXPAND_SZ, good + '\0'},
      {"259 characters", false, REG_SZ, std::string(259, 'A') + '\0'},
      {"260 characters", false, REG_SZ, std::string(260, 'A') + '\0'},
      {"261 characters", false, REG_SZ, std::string(261, 'A') + '\0'},
      {"5000 characters", false, REG_SZ, std::string(5000, 'B') + '\0'},
      {"bytes 0x80 to 0xFF", false, REG_SZ, high + '\0'},
      {"embedded NUL", false, REG_SZ, good + '\0' + "tail" + '\0'},
  };
}

struct Subject {
  const char* name;
  const char* good;
};
const Subject kSubjects[] = {
    {"HotkeyOrd", "75"},       {"Facename", "Tahoma\xA0TT"}, {"RTF-Info", "YES"},
    {"HTML-Translation", "YES"}, {"All_Charsets", "YES"},    {"MacroText", kGoodMacro},
    {"Restore-Clipboard", "YES"},
};

void RunRow(const Subject& subject, const Form& form) {
  SCOPED_TRACE(std::string(subject.name) + " as " + form.what);
  ASSERT_TRUE(StoreGoodSettings());
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  LONG written = form.missing
                     ? RegDeleteValueA(key, subject.name)
                     : RegSetValueExA(key, subject.name, 0, form.type,
                                      reinterpret_cast<const BYTE*>(form.bytes.data()),
                                      DWORD(form.bytes.size()));
  RegCloseKey(key);
  ASSERT_EQ(written, ERROR_SUCCESS);
  RegValue macro_before = StoredMacro();

  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  Sink sink;
  ASSERT_TRUE(sink.Create());
  // The macro is read by Ctrl+M and by its dialog; the hotkey dialog shows
  // the stored letter; the paint shows the stored face.
  EXPECT_TRUE(Deliver(kavo, WM_COMMAND, IDM_MACRO, 0));
  int dialogs = 0;
  EXPECT_TRUE(Deliver(kavo, WM_COMMAND, IDM_EDITMACRO, 0, &dialogs));
  EXPECT_TRUE(Deliver(kavo, WM_COMMAND, IDM_HOTKEY, 0, &dialogs));
  EXPECT_EQ(dialogs, 2) << "the macro and hotkey dialogs opened and closed";
  EXPECT_TRUE(kavo.BringUp());
  EXPECT_TRUE(RedrawWindow(kavo.main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
  EXPECT_TRUE(Deliver(kavo, WM_COMMAND, IDM_ABORT, 0));
  ExpectSoundEnd(kavo, macro_before);
}

TEST(BadStoredValues, EveryValueInEveryFormStartsAndEndsSoundly) {
  int rows = 0;
  for (const Subject& subject : kSubjects)
    for (const Form& form : BadForms(subject.good)) {
      RunRow(subject, form);
      ++rows;
    }
  printf("stored-value rows: %d\n", rows);
}

}  // namespace
