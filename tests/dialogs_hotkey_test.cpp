// KAVO's hotkey through the real program: brought up by Alt+Ctrl+letter
// from another application, moved by the Hotkey dialog, and the dialog
// itself with its error box.
#include <gtest/gtest.h>

#include "dialogs_common.h"

using namespace kavo;
using namespace dlgtest;

namespace {

const std::string kLetterForm = std::string(kSentence) + "<Alt>+<Ctrl>+<";
const int kHeldId = 0x4B01;

std::wstring Item(HWND combo, int index) {
  wchar_t text[16] = L"";
  // Across processes only the wide message brings back the text as asked.
  LRESULT n = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return n == CB_ERR ? L"<error>" : std::wstring(text, n);
}

void ExpectLetterList(HWND dialog, int selected) {
  HWND combo = GetDlgItem(dialog, kComboId);
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 26);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(Item(combo, i), std::wstring(1, wchar_t('A' + i)));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), selected);
}

// The hotkey brings KAVO up from another application; the dialog moves it
// to Q, and everything that shows or keeps the hotkey follows.
TEST(Hotkey, BringsKavoUpAndMovesToTheChosenLetter) {
  ASSERT_TRUE(DeleteSettings());
  KeyRecorder rec;
  ASSERT_TRUE(rec.Create());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(BringUp(kavo, rec, 'Z')) << "Alt+Ctrl+Z did not bring KAVO up at its place";
  EXPECT_EQ(AboutSentence(kavo), kLetterForm + "Z>");
  ASSERT_TRUE(PumpUntil([&] { return IsUp(kavo.main); }, 3000));
  Caret before = CaretOf(kavo);
  EXPECT_EQ(before.window, kavo.main);

  HWND dialog = OpenDialog(kavo, kHotkeyCommand, kHotkeyCaption);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CentreMismatch(dialog), "");
  ExpectLetterList(dialog, 'Z' - 'A');
  SendMessageW(GetDlgItem(dialog, kComboId), CB_SETCURSEL, 'Q' - 'A', 0);
  Click(dialog, IDOK);
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_TRUE(PumpUntil([&] {
    return GetForegroundWindow() == kavo.main && SameCaret(CaretOf(kavo), before);
  }, 3000)) << "caret not back on the selected cell: " << Describe(CaretOf(kavo)) << " instead of "
              << Describe(before);

  ASSERT_TRUE(rec.MakeForeground());
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(kavo.main); }, 3000));
  PressHotkey('Z');
  PumpFor(500);
  EXPECT_TRUE(IsIconic(kavo.main)) << "Alt+Ctrl+Z still brings KAVO up";
  EXPECT_EQ(GetForegroundWindow(), rec.hwnd);
  EXPECT_TRUE(BringUp(kavo, rec, 'Q')) << "Alt+Ctrl+Q did not bring KAVO up";
  EXPECT_EQ(AboutSentence(kavo), kLetterForm + "Q>");
  ASSERT_TRUE(kavo.Quit());
  EXPECT_EQ(Stored("HotkeyOrd"), "81");
}

// No assignment: Alt+Ctrl+Z belongs to another program when KAVO starts,
// or the letter chosen in the dialog does. Both end unassigned, with the
// error box for the dialog's OK, and Abort keeps that state.
struct UnassignedCase {
  const char* name;
  BYTE held_before_start;  // 0: none
  BYTE held_then_chosen;   // 0: OK without a choice
  int shown_selection;     // when the dialog opens
};

const UnassignedCase kUnassignedCases[] = {
    {"ZHeldAtStart", 'Z', 0, -1},
    {"ChosenLetterHeld", 0, 'K', 'Z' - 'A'},
};

class HotkeyUnassigned : public testing::TestWithParam<UnassignedCase> {};

TEST_P(HotkeyUnassigned, ErrorBoxAndUndefined) {
  const UnassignedCase& c = GetParam();
  ASSERT_TRUE(DeleteSettings());
  Kavo kavo;
  {
    HeldHotkey at_start(kHeldId, c.held_before_start);
    ASSERT_EQ(at_start.held, c.held_before_start != 0);
    ASSERT_TRUE(kavo.Start());
    std::string expected = kLetterForm + "Z>";
    if (c.held_before_start) expected = std::string(kSentence) + "[undefined]";
    EXPECT_EQ(AboutSentence(kavo), expected);

    HeldHotkey chosen(kHeldId + 1, c.held_then_chosen);
    ASSERT_EQ(chosen.held, c.held_then_chosen != 0);
    HWND dialog = OpenDialog(kavo, kHotkeyCommand, kHotkeyCaption);
    ASSERT_NE(dialog, nullptr);
    ExpectLetterList(dialog, c.shown_selection);
    if (c.held_then_chosen)
      SendMessageW(GetDlgItem(dialog, kComboId), CB_SETCURSEL, c.held_then_chosen - 'A', 0);
    Click(dialog, IDOK);
    ExpectHotkeyErrorBox(kavo.process.pi.dwProcessId, dialog);
    ASSERT_TRUE(IsWindow(dialog)) << "the dialog stays open for another choice";
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kComboId), CB_GETCURSEL, 0, 0), -1);
    Click(dialog, IDCANCEL);
    ASSERT_TRUE(WaitGone(dialog));
  }
  EXPECT_EQ(AboutSentence(kavo), std::string(kSentence) + "[undefined]");
  ASSERT_TRUE(kavo.Quit());
  EXPECT_EQ(Stored("HotkeyOrd"), "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, HotkeyUnassigned, testing::ValuesIn(kUnassignedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
