// The selected character through the real KAVO.exe: the test window is the
// application the user works in, KAVO comes up over it with its hotkey, a
// character is chosen and Enter pressed; the test window is active again
// and receives exactly the events of the form the options choose, as the
// platform adapts them (see output_keys.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kavo_test.h"
#include "output_keys.h"

using namespace kavo;
using namespace outtest;

namespace {

enum class Choose { Typed, TwoRight };

struct CharacterCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> settings;
  Choose choose;
  int code;  // the character selected
  std::vector<Key> keys;
  bool clipboard;  // Rich Text and the plain character placed
};

const char kArial[] = "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset0 Arial;}}\\sectd\\pard\\plain\\f0 ";

class OutputCharacter : public testing::TestWithParam<CharacterCase> {};

TEST_P(OutputCharacter, ArrivesInTheChosenForm) {
  const CharacterCase& c = GetParam();
  KeyRecorder rec;
  ASSERT_TRUE(rec.Create());
  ASSERT_TRUE(rec.MakeForeground());
  ASSERT_TRUE(PutText(CF_TEXT, "before"));

  Kavo app;
  std::vector<std::pair<std::string, std::string>> settings = c.settings;
  settings.push_back({"Facename", "Arial"});
  ASSERT_TRUE(app.Start(settings));
  ASSERT_TRUE(rec.MakeForeground());
  ASSERT_TRUE(app.BringUp());

  // The initial selection is 169; two steps right give 171.
  if (c.choose == Choose::Typed) {
    PostMessageA(app.hwnd, WM_CHAR, WPARAM(c.code), 0);
  } else {
    InjectTap(VK_RIGHT);
    InjectTap(VK_RIGHT);
  }
  PumpFor(100);
  rec.Clear();
  InjectTap(VK_RETURN);

  std::vector<KeyEvent> sent;
  PumpUntil([&] {
    sent = After(rec.keys, VK_RETURN);
    return sent.size() >= c.keys.size() && IsIconic(app.hwnd) &&
           GetForegroundWindow() == rec.hwnd;
  }, 5000);
  PumpFor(200);
  sent = After(rec.keys, VK_RETURN);
  EXPECT_EQ(Describe(sent), Describe(c.keys));
  EXPECT_TRUE(AllInjected(sent));
  EXPECT_TRUE(IsIconic(app.hwnd));
  EXPECT_EQ(GetForegroundWindow(), rec.hwnd);

  std::string plain;
  ClipboardView view = ReadClipboard({CF_TEXT, RichTextFormat()});
  ASSERT_TRUE(view.Text(CF_TEXT, &plain));
  bool hasRtf = view.Has(RichTextFormat());
  if (c.clipboard) {
    std::string body = c.code == '{' ? "\\{" : std::string(1, char(c.code));
    std::string document;
    EXPECT_TRUE(hasRtf);
    EXPECT_TRUE(view.Text(RichTextFormat(), &document));
    EXPECT_EQ(document, kArial + body + "}");
    EXPECT_EQ(plain, std::string(1, char(c.code)));
  } else {
    EXPECT_FALSE(hasRtf);
    EXPECT_EQ(plain, "before");
  }
  EXPECT_TRUE(app.Quit());
}

const CharacterCase kCases[] = {
    {"AltCode", {}, Choose::Typed, 233, Typed(233), false},
    {"AltCodeOutsideLatin1", {}, Choose::Typed, 128, Typed(128), false},
    {"AltCodeAfterArrows", {}, Choose::TwoRight, 171, Typed(171), false},
    {"Html", {{"HTML-Translation", "YES"}}, Choose::TwoRight, 171, TypedText("&laquo;"), false},
    {"HtmlLongest", {{"HTML-Translation", "YES"}}, Choose::Typed, 177, TypedText("&plusmn;"), false},
    {"RichText", {{"RTF-Info", "YES"}}, Choose::Typed, 233, PlainPaste(), true},
    {"BothOptionsGiveRichText", {{"RTF-Info", "YES"}, {"HTML-Translation", "YES"}}, Choose::Typed,
     '{', PlainPaste(), true},
};

INSTANTIATE_TEST_SUITE_P(Forms, OutputCharacter, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CharacterCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace

namespace {

// Nothing takes the activation when KAVO goes: only the desktop is left.
// The wait for the application's focus gives up, the keys still go out,
// and KAVO is minimised and answering.
TEST(OutputWithoutTarget, KeysGoOutAndNothingHangs) {
  KeyRecorder rec;
  ASSERT_TRUE(rec.Create());
  ShowWindow(rec.hwnd, SW_HIDE);  // its hook still records
  Kavo app;
  ASSERT_TRUE(app.Start({{"Facename", "Arial"}}));

  struct Request {
    const char* name;
    std::function<void()> send;
    DWORD lastKey;  // the test's own key before KAVO's, 0 for none
    std::vector<Key> keys;
  };
  const Request requests[] = {
      {"character",
       [&] {
         PostMessageA(app.hwnd, WM_CHAR, 233, 0);
         PumpFor(100);
         InjectTap(VK_RETURN);
       },
       VK_RETURN, Typed(233)},
      {"numbered list", [&] { PostMessageA(app.hwnd, WM_COMMAND, 154, 0); }, 0, PlainPaste()},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(app.BringUp());
    rec.Clear();
    r.send();
    auto sent = [&] { return After(rec.keys, r.lastKey); };
    // Far beyond the half second the wait may take.
    EXPECT_TRUE(PumpUntil([&] { return sent().size() >= r.keys.size() && IsIconic(app.hwnd); }, 3000));
    PumpFor(100);
    EXPECT_EQ(Describe(sent()), Describe(r.keys));
    EXPECT_TRUE(IsIconic(app.hwnd));
    EXPECT_TRUE(AnswersMessages(app.hwnd, 1000));
  }
  EXPECT_TRUE(app.Quit());
}

}  // namespace
