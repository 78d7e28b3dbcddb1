// The text snippets through the real KAVO.exe: exact clipboard texts in the
// keyboard's language, and the paste keystroke that follows into the test
// window. Built twice: in the default prefix and in the German one.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "kavo_test.h"
#include "output_keys.h"

using namespace kavo;
using namespace outtest;

namespace {

const WORD kNumbersCommand = 154, kMacroCommand = 157;

struct Language {
  LANGID id;
  const char* weekdays[7];  // from Sunday
  const char* months[12];
};

const Language kLanguages[] = {
    {0x0409,
     {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"}},
    {0x0407,
     {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
     {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August", "September",
      "Oktober", "November", "Dezember"}},
};

LANGID KeyboardLanguageHere() { return LOWORD(HandleToUlong(GetKeyboardLayout(0))); }

const Language* CurrentLanguage() {
  for (const Language& l : kLanguages)
    if (l.id == KeyboardLanguageHere()) return &l;
  return nullptr;
}

std::string NumberList(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += std::to_string(i) + ".\t\r\n";
  return text;
}

std::string LongDateNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[401] = "";
  GetDateFormatA(KeyboardLanguageHere(), DATE_LONGDATE, &now, nullptr, text, sizeof text);
  return text;
}

std::string TimeNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[401] = "";
  GetTimeFormatA(KeyboardLanguageHere(), 0, &now, nullptr, text, sizeof text);
  return text;
}

struct Result {
  std::vector<KeyEvent> keys;  // sent by KAVO
  std::string text;            // CF_TEXT afterwards
  std::vector<BYTE> bytes;     // its whole block
  bool iconic = false;
  bool backInFront = false;
};

class OutputSnippets : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rec.Create());
    ASSERT_TRUE(rec.MakeForeground());
  }
  void Start(const std::vector<std::pair<std::string, std::string>>& settings = {}) {
    ASSERT_TRUE(app.Start(settings));
    ASSERT_TRUE(rec.MakeForeground());
  }
  // KAVO comes up over the test window, trigger() asks for the snippet;
  // lastKey is the test's own key whose release precedes KAVO's events
  // (0 when the request is a posted menu command).
  Result Run(const std::function<void()>& trigger, DWORD lastKey) {
    Result r;
    EXPECT_TRUE(ClearClipboard());
    EXPECT_TRUE(app.BringUp());
    rec.Clear();
    trigger();
    auto sent = [&] { return After(rec.keys, lastKey); };
    PumpUntil([&] { return sent().size() >= 4 && IsIconic(app.hwnd); }, 5000);
    PumpFor(200);
    r.keys = sent();
    // One read: KAVO puts back what the clipboard held once it is read.
    ClipboardBytes(CF_TEXT, &r.bytes);
    r.text.assign(r.bytes.begin(), std::find(r.bytes.begin(), r.bytes.end(), BYTE(0)));
    r.iconic = IsIconic(app.hwnd) != 0;
    r.backInFront = GetForegroundWindow() == rec.hwnd;
    return r;
  }
  Result FKey(BYTE vk) {
    return Run([=] { InjectTap(vk); }, vk);
  }
  Result CtrlKey(BYTE vk) {
    return Run([=] { InjectChord(VK_CONTROL, vk); }, VK_CONTROL);
  }
  Result Menu(WORD command) {
    return Run([=] { PostMessageA(app.hwnd, WM_COMMAND, command, 0); }, 0);
  }
  void ExpectPasted(const Result& r, const std::vector<Key>& paste) {
    EXPECT_EQ(Describe(r.keys), Describe(paste));
    EXPECT_TRUE(AllInjected(r.keys));
    EXPECT_TRUE(r.iconic);
    EXPECT_TRUE(r.backInFront);
  }
  KeyRecorder rec;
  Kavo app;
};

TEST_F(OutputSnippets, NumberListsWithCtrlDigitPasteWithCtrlV) {
  Start();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    Result r = CtrlKey(BYTE('0' + n));
    ExpectPasted(r, CtrlV());
    EXPECT_EQ(r.text, NumberList(10 * n));
    if (n == 1) EXPECT_EQ(r.text.size(), 51u);
    if (n == 5) EXPECT_EQ(r.text.size(), 291u);
  }
  EXPECT_TRUE(app.Quit());
}

TEST_F(OutputSnippets, MenuCommandsPasteWithoutCtrl) {
  const std::string macro = "Line one\r\nLine two\r\n\tend";
  Start({{"MacroText", macro}});
  Result r = Menu(kNumbersCommand);
  ExpectPasted(r, PlainPaste());
  EXPECT_EQ(r.text, NumberList(10));
  r = Menu(kMacroCommand);
  ExpectPasted(r, PlainPaste());
  EXPECT_EQ(r.text, macro);
  EXPECT_TRUE(app.Quit());
}

TEST_F(OutputSnippets, MacroWithCtrlMIsTheStoredTextAndCtrlV) {
  const std::string macro = "Dear Sir,\r\n\r\nyours \xE9t\xE9\r\n";
  Start({{"MacroText", macro}});
  Result r = CtrlKey('M');
  ExpectPasted(r, CtrlV());
  EXPECT_EQ(r.text, macro);
  // Nothing stored: an empty text is placed and still pasted.
  ASSERT_TRUE(DeleteSettings());
  r = CtrlKey('M');
  ExpectPasted(r, CtrlV());
  EXPECT_EQ(r.text, "");
  EXPECT_TRUE(!r.bytes.empty() && r.bytes[0] == 0);
  EXPECT_TRUE(app.Quit());
}

TEST(OutputSnippetsLanguage, KeyboardLanguageOfThisPrefix) {
#ifdef KAVO_GERMAN_PREFIX
  EXPECT_EQ(KeyboardLanguageHere(), 0x0407);
#else
  EXPECT_EQ(KeyboardLanguageHere(), 0x0409);
#endif
}

TEST_F(OutputSnippets, WeekdayAndMonthNamesInTheKeyboardLanguage) {
  const Language* language = CurrentLanguage();
  ASSERT_NE(language, nullptr) << "keyboard language " << std::hex << KeyboardLanguageHere();
  std::string weekdays, months;
  for (const char* name : language->weekdays) weekdays += std::string(name) + "\t\r\n";
  for (const char* name : language->months) months += std::string(name) + "\t\r\n";
  Start();
  Result r = FKey(VK_F7);
  ExpectPasted(r, PlainPaste());
  EXPECT_EQ(r.text, weekdays);
  r = FKey(VK_F8);
  ExpectPasted(r, PlainPaste());
  EXPECT_EQ(r.text, months);
  EXPECT_EQ(r.text.find("???"), std::string::npos);
  EXPECT_TRUE(app.Quit());
}

// The platform's own long date and time for the keyboard language; the
// texts before and after the key bracket a change of minute or day.
TEST_F(OutputSnippets, DateAndTimeAsThePlatformFormatsThem) {
  Start();
  struct Case {
    BYTE key;
    std::function<std::string()> now;
  };
  const Case cases[] = {{VK_F2, LongDateNow}, {VK_F3, TimeNow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.key));
    std::string before = c.now();
    Result r = FKey(c.key);
    std::string after = c.now();
    ExpectPasted(r, PlainPaste());
    EXPECT_FALSE(r.text.empty());
    EXPECT_TRUE(r.text == before || r.text == after) << r.text << " / " << before;
    EXPECT_EQ(r.text.find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_TRUE(app.Quit());
}

}  // namespace
