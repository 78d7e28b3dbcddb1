// The Macro and About dialogs of the real program: what they show, what
// the Macro dialog stores, where they open and where the caret is after.
#include <gtest/gtest.h>

#include "dialogs_common.h"

using namespace kavo;
using namespace dlgtest;

namespace {

const char kMacroValue[] = "MacroText";

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::string EditText(HWND edit) {
  wchar_t text[512];
  LRESULT n = SendMessageW(edit, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return std::string(text, text + n);  // the texts here are ASCII
}

// KAVO up from the recorder, the Macro dialog open over it.
struct MacroSession {
  KeyRecorder rec;
  Kavo kavo;
  Caret before{};
  HWND dialog = nullptr;
  HWND edit = nullptr;
  bool Open() {
    if (!rec.Create() || !kavo.Start() || !BringUp(kavo, rec, 'Z')) return false;
    before = CaretOf(kavo);
    dialog = OpenDialog(kavo, kMacroCommand, kMacroCaption);
    edit = dialog ? GetDlgItem(dialog, kEditId) : nullptr;
    return edit != nullptr;
  }
  // The selection settles once the dialog manager is done with the focus.
  bool CaretAtStart() {
    return PumpUntil([&] { return SendMessageW(edit, EM_GETSEL, 0, 0) == 0; }, 2000);
  }
  bool Focused(HWND w) {
    return PumpUntil([&] { return GuiThreadInfo(kavo.thread).hwndFocus == w; }, 3000);
  }
  // Closes with the button and checks the caret is placed again on KAVO.
  void Close(int button) {
    Click(dialog, button);
    ASSERT_TRUE(WaitGone(dialog));
    EXPECT_TRUE(PumpUntil([&] {
      return GetForegroundWindow() == kavo.main && SameCaret(CaretOf(kavo), before);
    }, 3000)) << "caret not placed again after the Macro dialog: " << Describe(CaretOf(kavo))
              << " instead of " << Describe(before) << ", KAVO "
              << (GetForegroundWindow() == kavo.main ? "in front" : "not in front")
              << (GuiThreadInfo(kavo.thread).hwndActive == kavo.main ? ", active" : ", not active");
  }
};

// Nothing stored: the notice's third line onward is offered; Cancel then
// writes nothing. The caret starts before the first character, also when
// Tab brings the focus back into the edit box.
TEST(Macro, DefaultTextLimitCaretAndCancel) {
  ASSERT_TRUE(DeleteSettings());
  MacroSession s;
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(CentreMismatch(s.dialog), "");
  EXPECT_EQ(EditText(s.edit), std::string(kNoticeText).substr(42, 91));
  EXPECT_EQ(SendMessageW(s.edit, EM_GETLIMITTEXT, 0, 0), 200);
  ASSERT_TRUE(s.Focused(s.edit));
  EXPECT_TRUE(s.CaretAtStart()) << "first focus";
  EXPECT_EQ(GuiThreadInfo(s.kavo.thread).hwndCaret, s.edit);

  HWND del = GetDlgItem(s.dialog, kDeleteId);
  PostMessageA(s.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(del), TRUE);
  ASSERT_TRUE(s.Focused(del));
  PressKey(VK_TAB);  // Delete is the last tab stop: on to the edit box
  ASSERT_TRUE(s.Focused(s.edit));
  EXPECT_TRUE(s.CaretAtStart()) << "after Tab";
  PressKey(VK_TAB, true);
  ASSERT_TRUE(s.Focused(del)) << "Shift+Tab from the edit box";
  PostMessageA(s.dialog, WM_NEXTDLGCTL, 0, FALSE);  // the dialog manager's own step
  ASSERT_TRUE(s.Focused(s.edit));
  EXPECT_TRUE(s.CaretAtStart()) << "after WM_NEXTDLGCTL";

  s.Close(IDCANCEL);
  ASSERT_TRUE(s.kavo.Quit());
  EXPECT_EQ(Stored(kMacroValue), "<missing>");
}

// What OK stores: exactly the edit box's text.
struct StoreCase {
  const char* name;
  const char* stored;   // before the dialog opens; null: nothing
  const char* entered;  // put into the edit box; null: left as shown
  bool press_delete;
  std::string expected;
};

const std::string k200(200, 'm');

const StoreCase kStoreCases[] = {
    {"LineBreaksKept", nullptr, "First line\r\nSecond line\r\n\r\nlast", false,
     "First line\r\nSecond line\r\n\r\nlast"},
    {"StoredTextShownAndKept", "Kind regards,\r\nN.", nullptr, false, "Kind regards,\r\nN."},
    {"TwoHundredShownWhole", k200.c_str(), nullptr, false, k200},
    {"DeleteStoresEmpty", "to be deleted", nullptr, true, ""},
};

class MacroStore : public testing::TestWithParam<StoreCase> {};

TEST_P(MacroStore, OkWritesTheEditText) {
  const StoreCase& c = GetParam();
  ASSERT_TRUE(DeleteSettings());
  if (c.stored) ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, kMacroValue, c.stored));
  MacroSession s;
  ASSERT_TRUE(s.Open());
  if (c.stored) EXPECT_EQ(EditText(s.edit), c.stored);
  if (c.entered)
    SendMessageW(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(c.entered).c_str()));
  if (c.stored && lstrlenA(c.stored) == 200) {
    ASSERT_TRUE(s.Focused(s.edit));
    ASSERT_TRUE(s.CaretAtStart());
    PressKey('X');  // the limit: nothing more goes in
    PumpFor(100);
    EXPECT_EQ(EditText(s.edit), c.stored);
  }
  if (c.press_delete) {
    Click(s.dialog, kDeleteId);
    EXPECT_TRUE(PumpUntil([&] { return EditText(s.edit).empty(); }, 3000));
    EXPECT_TRUE(s.Focused(s.edit));
  }
  s.Close(IDOK);
  RegValue v = ReadValue(HKEY_CURRENT_USER, kSettingsKey, kMacroValue);
  EXPECT_TRUE(v.exists);
  EXPECT_EQ(v.type, DWORD(REG_SZ));
  EXPECT_EQ(v.data.size(), c.expected.size() + 1) << "length + 1 bytes";
  EXPECT_EQ(v.Text(), c.expected);
  if (c.press_delete) {  // the next opening offers the default again
    HWND again = OpenDialog(s.kavo, kMacroCommand, kMacroCaption);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(EditText(GetDlgItem(again, kEditId)), std::string(kNoticeText).substr(42, 91));
    Click(again, IDCANCEL);
    ASSERT_TRUE(WaitGone(again));
  }
  ASSERT_TRUE(s.kavo.Quit());
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroStore, testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Caption with the middle dot, the notice, and the sentence with the
// current hotkey; centred like the others.
TEST(About, CaptionNoticeAndHotkeySentence) {
  ASSERT_TRUE(DeleteSettings());
  KeyRecorder rec;
  ASSERT_TRUE(rec.Create());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(BringUp(kavo, rec, 'Z'));
  HWND about = OpenDialog(kavo, kAboutCommand, kAboutCaption);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(CentreMismatch(about), "");
  EXPECT_EQ(WindowTextW(about), kAboutCaption);
  EXPECT_EQ(WindowTextA(about), "About - Character Map \xB7 32-Bit");
  EXPECT_EQ(WindowTextA(GetDlgItem(about, kNoticeId)), kNoticeText);
  EXPECT_EQ(WindowTextA(GetDlgItem(about, kSentenceId)),
            std::string(kSentence) + "<Alt>+<Ctrl>+<Z>");
  Click(about, IDOK);
  ASSERT_TRUE(WaitGone(about));
  ASSERT_TRUE(kavo.Quit());
}

}  // namespace
