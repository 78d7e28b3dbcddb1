// Bad stored values, one row each: every value KAVO reads, in every damaged
// form another program or a hand in Regedit can leave behind. KAVO starts
// on it, pastes its macro, opens and leaves its dialogs, and ends with the
// same sound outcome.
#include <cstdio>
#include <cstring>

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

// The recent picks in the forms only that value has; `first` is how the
// first line of find mode's list begins then, or "" for an empty list.
struct RecentForm {
  const char* what;
  std::string text;
  const char* first;
};
std::vector<RecentForm> RecentForms() {
  std::string many;
  for (int i = 0; i < 300; ++i) many += "20AC Arial\xA0TT\t";
  return {
      {"garbage items", "zz\t\t\t12\tXYZW Arial\t20AC\t+20AC Arial\xA0TT", ""},
      {"a face no longer installed", "2260 Gone Face\xA0TT", "\xE2\x89\xA0  U+2260"},
      {"a character set not in the list", "0142 Arial\xA0TT\xA0/qq", "\xC5\x82  U+0142"},
      {"an item without its entry", "20AC ", "\xE2\x82\xAC  U+20AC"},
      {"a character no entry holds", "4E00 Arial\xA0TT\t00E9 Arial\xA0TT", "\xC3\xA9  U+00E9"},
      {"control characters", "0001 Arial\xA0TT\t000A Arial\xA0TT", ""},
      {"an entry text too long", "20AC " + std::string(200, 'A'), ""},
      {"300 items, longer than ever written", many, ""},
      {"the same character twice", "00E9 Arial\xA0TT\t00E9 Arial\xA0TT", "\xC3\xA9  U+00E9"},
      {"hyphened code points of no sequence, or without a face",
       "1F1E9-1F1E9 Symbola\t0031-FE0F DejaVu Sans\t1F1E9-1F1EA\t0031--20E3 DejaVu Sans\t"
       "-1F1EA Symbola\t00E9 Arial\xA0TT",
       "\xC3\xA9  U+00E9"},
  };
}

struct Subject {
  const char* name;
  const char* good;
};
const Subject kSubjects[] = {
    {"HotkeyOrd", "75"},       {"Facename", "Tahoma\xA0TT"}, {"RTF-Info", "YES"},
    {"HTML-Translation", "YES"}, {"All_Charsets", "YES"},    {"MacroText", kGoodMacro},
    {"Recent", "20AC Arial\xA0TT"},
    {"Restore-Clipboard", "YES"},
};

const WORD kFindCommand = IDM_FIND;
const int kFindEdit = IDC_FINDEDIT, kFindList = IDC_FINDLIST;

std::vector<std::string> ResultLines(const Kavo& kavo) {
  std::vector<std::string> lines;
  HWND list = kavo.Child(kFindList);
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t line[512] = L"";
    SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(line));
    lines.push_back(Utf8(line));
  }
  return lines;
}

// Find mode opens on whatever the recent list held, finds and delivers.
void FindAndDeliver(const Kavo& kavo, const char* first) {
  EXPECT_TRUE(Deliver(kavo, WM_COMMAND, kFindCommand, 0));
  std::vector<std::string> lines = ResultLines(kavo);
  EXPECT_LE(lines.size(), 20u) << "recent picks";
  if (first) {
    std::string front = lines.empty() ? std::string("(no line)") : lines.front();
    if (*first == '\0')
      EXPECT_TRUE(lines.empty()) << front;
    else
      EXPECT_EQ(front.compare(0, strlen(first), first), 0) << front;
  }
  SendMessageW(kavo.Child(kFindEdit), WM_SETTEXT, 0, LPARAM(L"euro"));
  lines = ResultLines(kavo);
  ASSERT_FALSE(lines.empty()) << "euro found";
  EXPECT_EQ(lines.front().compare(0, 11, "\xE2\x82\xAC  U+20AC"), 0) << lines.front();
  HWND list = kavo.Child(kFindList);
  EXPECT_TRUE(Deliver(kavo, WM_COMMAND, MAKEWPARAM(kFindList, LBN_DBLCLK), LPARAM(list)));
}

// Written back well-formed: at most 20 items of four hex digits, a blank
// and an entry, tab-separated.
void ExpectWellFormedRecent() {
  RegValue value = ReadValue(HKEY_CURRENT_USER, kSettingsKey, "Recent");
  ASSERT_TRUE(value.exists);
  EXPECT_EQ(value.type, DWORD(REG_SZ));
  std::string text = value.Text();
  int items = 0;
  for (size_t start = 0; start <= text.size() && !text.empty(); ++items) {
    size_t end = text.find('\t', start);
    std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_GE(item.size(), 5u) << item;
    EXPECT_EQ(item.find_first_not_of("0123456789ABCDEF"), 4u) << item;
    EXPECT_EQ(item[4], ' ') << item;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_LE(items, 20) << text;
  EXPECT_EQ(text.compare(0, 4, "20AC"), 0) << "the last pick first: " << text;
}

void RunRow(const Subject& subject, const Form& form, const char* first = nullptr) {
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
  EXPECT_TRUE(kavo.BringUp());
  FindAndDeliver(kavo, first);
  ExpectSoundEnd(kavo, macro_before);
  ExpectWellFormedRecent();
}

TEST(BadStoredValues, EveryValueInEveryFormStartsAndEndsSoundly) {
  int rows = 0;
  for (const Subject& subject : kSubjects)
    for (const Form& form : BadForms(subject.good)) {
      RunRow(subject, form);
      ++rows;
    }
  for (const RecentForm& form : RecentForms()) {
    RunRow({"Recent", ""}, {form.what, false, REG_SZ, form.text + '\0'}, form.first);
    ++rows;
  }
  printf("stored-value rows: %d\n", rows);
}

}  // namespace
