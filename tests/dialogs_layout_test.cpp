// The hotkey where the X keyboard has one layout and no Latin letters
// (the rig's kind onelayout: Russian, Greek or Hebrew): Alt+Ctrl and the
// key at Z's place (the one that carries "я", "ζ" or "ז"), pressed at the
// X server as a person presses them, bring KAVO up from Notepad every
// time, and a letter chosen in the Hotkey dialog takes its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialogs_common.h"
#include "letterkeys_check.inc"
#include "target_app.h"

using namespace kavo;
using namespace dlgtest;

namespace {

LANGID ExpectedLanguage() {
  const char* layout = getenv("KAVO_RIG_LAYOUT");
  std::string name = layout && *layout ? layout : "ru";
  if (name == "gr") return 0x0408;
  if (name == "il") return 0x040D;
  return 0x0419;
}

// The X key codes of the left Ctrl and Alt keys (X.org's evdev codes).
constexpr int kLeftCtrlCode = 37;
constexpr int kLeftAltCode = 64;

// The X key code of the key at the letter's place, the same on every
// layout of the table.
int PlaceCode(char letter) {
  for (const auto& place : LetterPlaceCheck)
    if (place.Letter == letter) return place.KeyCode;
  return 0;
}

// Alt+Ctrl and the key at the letter's place, at the X server by their
// key codes: xdotool's "ctrl+alt+z" would type through a spare key code
// that it maps to "z" for the moment, which no keyboard has.
void PressAtPlace(char letter) {
  RunXdotool("keydown " + std::to_string(kLeftCtrlCode) + " keydown " +
                 std::to_string(kLeftAltCode) + " key " + std::to_string(PlaceCode(letter)) +
                 " keyup " + std::to_string(kLeftAltCode) + " keyup " + std::to_string(kLeftCtrlCode),
             4);
}

// From Notepad in front, Alt+Ctrl and the key at the letter's place; true
// when KAVO came up at its place. Escape then gives Notepad the keyboard
// back.
bool UpFromNotepad(Kavo& kavo, Application& notepad, char letter) {
  if (!notepad.MakeForeground()) return false;
  if (!PumpUntil([&] { return IsIconic(kavo.main); }, 3000)) return false;
  PressAtPlace(letter);
  bool up = PumpUntil([&] { return IsUp(kavo.main); }, 3000);
  if (up) PressKey(VK_ESCAPE);
  return up;
}

}  // namespace

// The rig is what such a user has: the layout of the session's language,
// and no key that types a small Latin letter (Hebrew keeps the capitals on
// Shift, Russian and Greek have none).
TEST(OneLayout, TheKeyboardHasNoLatinLetters) {
  EXPECT_EQ(LOWORD(GetKeyboardLayout(0)), ExpectedLanguage());
  for (char letter = 'a'; letter <= 'z'; ++letter)
    EXPECT_EQ(VkKeyScanA(letter), -1) << "a key types " << letter;
}

TEST(OneLayout, HotkeyFromNotepadEveryTimeAndTheDialogsLetter) {
  ASSERT_TRUE(DeleteSettings());
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  const int kTries = 11;
  int up = 0;
  for (int i = 0; i < kTries; ++i) up += UpFromNotepad(kavo, notepad, 'Z');
  EXPECT_EQ(up, kTries) << "Alt+Ctrl and the key at Z's place brought KAVO up " << up
                        << " times in " << kTries;
  EXPECT_EQ(AboutSentence(kavo), std::string(kSentence) + "<Alt>+<Ctrl>+<Z>");

  // The dialog lists the letters and assigns the chosen one without the
  // error box.
  HWND dialog = OpenDialog(kavo, kHotkeyCommand, kHotkeyCaption);
  ASSERT_NE(dialog, nullptr);
  HWND combo = GetDlgItem(dialog, kComboId);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 26);
  SendMessageW(combo, CB_SETCURSEL, 'Q' - 'A', 0);
  Click(dialog, IDOK);
  EXPECT_TRUE(WaitGone(dialog)) << "the dialog stayed (error box?)";
  EXPECT_EQ(FindVisibleWindow(kavo.process.pi.dwProcessId, "#32770", kErrorCaption), nullptr);
  EXPECT_TRUE(UpFromNotepad(kavo, notepad, 'Q')) << "Alt+Ctrl+Q did not bring KAVO up";
  ASSERT_TRUE(notepad.MakeForeground());
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(kavo.main); }, 3000));
  PressAtPlace('Z');
  PumpFor(500);
  EXPECT_TRUE(IsIconic(kavo.main)) << "Alt+Ctrl+Z still brings KAVO up";
  ASSERT_TRUE(kavo.Quit());
  EXPECT_EQ(Stored("HotkeyOrd"), "81");
}
