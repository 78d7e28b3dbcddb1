// The clipboard writer: the empty-first flag, the data block, and a
// clipboard that another process holds open (in process and through the
// real KAVO.exe, whose paste keystroke still goes out).
#include <gtest/gtest.h>

#include <algorithm>

#include "kavo_test.h"
#include "output/output.h"
#include "output_keys.h"

using namespace kavo;
using namespace outtest;

namespace {

bool Has(const std::vector<UINT>& formats, UINT format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

class OutputClipboard : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(owner.Create()); }
  StandInWindow owner;
  const UINT marker = RegisterClipboardFormatA("KAVO test marker");
};

TEST_F(OutputClipboard, EmptyFirstThenAddedFormatStandSideBySide) {
  ASSERT_TRUE(PutText(marker, "left over"));
  PutClipboardText(owner.hwnd, RichTextFormat(), true, "{\\rtf1 x}");
  PutClipboardText(owner.hwnd, CF_TEXT, false, "x");
  std::vector<UINT> formats = ClipboardFormats();
  EXPECT_FALSE(Has(formats, marker));
  EXPECT_TRUE(Has(formats, RichTextFormat()));
  EXPECT_TRUE(Has(formats, CF_TEXT));
  std::string text;
  EXPECT_TRUE(ClipboardText(RichTextFormat(), &text));
  EXPECT_EQ(text, "{\\rtf1 x}");
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_EQ(text, "x");
  EXPECT_EQ(GetClipboardOwner(), owner.hwnd);
}

TEST_F(OutputClipboard, TwoEmptyFirstWritesLeaveOnlyTheSecond) {
  PutClipboardText(owner.hwnd, RichTextFormat(), true, "{\\rtf1 first}");
  PutClipboardText(owner.hwnd, CF_TEXT, true, "second");
  std::vector<UINT> formats = ClipboardFormats();
  EXPECT_FALSE(Has(formats, RichTextFormat()));
  std::string text;
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_EQ(text, "second");
}

TEST_F(OutputClipboard, EmptyTextIsABlockWithOnlyTheNul) {
  PutClipboardText(owner.hwnd, CF_TEXT, true, "");
  std::vector<BYTE> bytes;
  ASSERT_TRUE(ClipboardBytes(CF_TEXT, &bytes));
  // The system may round the block up; the data is the NUL alone.
  printf("block of an empty text: %zu bytes\n", bytes.size());
  ASSERT_GE(bytes.size(), 1u);
  EXPECT_EQ(bytes[0], 0);
  std::string text = "unset";
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_EQ(text, "");
}

TEST_F(OutputClipboard, HeldByAnotherProcessNothingChanges) {
  ASSERT_TRUE(PutText(CF_TEXT, "before"));
  ValidateRect(owner.hwnd, nullptr);
  ClipboardHolder holder;
  ASSERT_TRUE(holder.Start());
  std::vector<HWND> windows = VisibleTopLevelWindows();
  PutClipboardText(owner.hwnd, CF_TEXT, true, "after");
  // The window is repainted whether or not the text was placed.
  EXPECT_TRUE(GetUpdateRect(owner.hwnd, nullptr, FALSE));
  PumpFor(300);
  EXPECT_TRUE(NewWindows(windows).empty());
  ASSERT_TRUE(holder.Stop());
  std::string text;
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_EQ(text, "before");
}

// The real program with the clipboard held: the snippet and the Rich Text
// character still minimise and send their paste keystroke, no message
// appears, and the clipboard keeps what it had.
TEST(OutputClipboardHeld, KavoStillPastes) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    bool enter;  // Enter on the character, else the menu's number list
  };
  const Case cases[] = {
      {"number list", {}, false},
      {"Rich Text character", {{"RTF-Info", "YES"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyRecorder rec;
    ASSERT_TRUE(rec.Create());
    ASSERT_TRUE(rec.MakeForeground());
    ASSERT_TRUE(PutText(CF_TEXT, "before"));
    Kavo app;
    ASSERT_TRUE(app.Start(c.settings));
    ASSERT_TRUE(rec.MakeForeground());
    ASSERT_TRUE(app.BringUp());
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Start());
    std::vector<HWND> windows = VisibleTopLevelWindows();
    rec.Clear();
    if (c.enter)
      InjectTap(VK_RETURN);
    else
      PostMessageA(app.hwnd, WM_COMMAND, 154, 0);
    std::vector<KeyEvent> sent;
    PumpUntil([&] {
      sent = After(rec.keys, c.enter ? VK_RETURN : 0);
      return sent.size() >= 4 && IsIconic(app.hwnd);
    }, 5000);
    PumpFor(300);
    sent = After(rec.keys, c.enter ? VK_RETURN : 0);
    EXPECT_EQ(Describe(sent), Describe(PlainPaste()));
    EXPECT_TRUE(IsIconic(app.hwnd));
    EXPECT_EQ(GetForegroundWindow(), rec.hwnd);
    EXPECT_TRUE(NewWindows(windows).empty());
    ASSERT_TRUE(holder.Stop());
    std::string text;
    EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
    EXPECT_EQ(text, "before");
    EXPECT_FALSE(Has(ClipboardFormats(), RichTextFormat()));
    EXPECT_TRUE(app.Quit());
  }
}

}  // namespace
