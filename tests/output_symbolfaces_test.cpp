// The symbol faces that Unicode has characters for, as a user meets them:
// a Wingdings whose glyphs stand where Windows' own face has them (the
// rig's, tests/rig/symbol_faces.py), its cells picked and confirmed with
// Enter in Notepad and WordPad, their tip, and find mode's words for them.
// Marlett, which no table knows, stays as it was; so does the whole
// Windows 95 family.
#include <gtest/gtest.h>

#include "find_keys.h"
#include "output_arrival.h"

using namespace kavo;
using namespace outtest;
using namespace findtest;

namespace {

const char kWingdings[] = "Wingdings\xA0TT\xA0/sy";
const char kMarlett[] = "Marlett\xA0TT\xA0/sy";
constexpr char kTipClass[] = "clsPLONTip";
constexpr char kAppDefaults[] = "Software\\Wine\\AppDefaults\\KAVO.exe";

struct Pick {
  const char* entry;
  int code;
  const wchar_t* typed;  // also pasted with font information into Notepad
  const char* html;
};

// A sign of the Basic Multilingual Plane, one beyond it (a pair of
// surrogates) and a byte whose character has an HTML 4 name; Marlett's
// byte as the Windows code page reads it, as before.
const Pick kPicks[] = {
    {kWingdings, 252, L"\x2713", "&#10003;"},
    {kWingdings, 74, L"\x263A", "&#9786;"},
    {kWingdings, 33, L"\xD83D\xDD89", "&#128393;"},
    {kWingdings, 159, L"\x2022", "&bull;"},
    {kMarlett, 97, L"a", "a"},
};

void DeliverOnce(Application& target, const std::vector<std::pair<std::string, std::string>>& settings,
         const Action& action, const Expected& expected, const std::string& label) {
  Kavo kavo;
  std::vector<std::pair<std::string, std::string>> all = settings;
  all.push_back({"All_Charsets", "YES"});
  ASSERT_TRUE(kavo.Start(all)) << label;
  outtest::Deliver(target, kavo, action, expected, label);
  EXPECT_TRUE(kavo.Quit()) << label;
}

// The tip over the selected cell once the selection has rested there.
std::string TipOf(Kavo& kavo, int code) {
  PostMessageA(kavo.hwnd, WM_CHAR, WPARAM(code), 0);
  std::string seen = "(no tip)";
  PumpUntil([&] {
    HWND tip = FindProcessWindow(kavo.process.pi.dwProcessId, kTipClass);
    if (!tip || !IsWindowVisible(tip)) return false;
    seen = WindowTextA(tip);
    return seen.find(std::to_string(code)) != std::string::npos || seen.find("U+F0") == 0;
  }, 4000);
  return seen;
}

}  // namespace

TEST(SymbolFaces, PicksArriveInNotepadAsTheirCharacters) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  for (const Pick& p : kPicks) {
    std::string label = std::string(p.entry).substr(0, 9) + " " + std::to_string(p.code);
    DeliverOnce(notepad, {{"Facename", p.entry}}, PickAndEnter(p.code), IsWide(p.typed),
        label + " typed");
    DeliverOnce(notepad, {{"Facename", p.entry}, {"RTF-Info", "YES"}}, PickAndEnter(p.code),
        IsWide(p.typed), label + " with font information");
    DeliverOnce(notepad, {{"Facename", p.entry}, {"HTML-Translation", "YES"}}, PickAndEnter(p.code),
        Is(p.html), label + " as HTML");
  }
}

// With font information the face and its byte go as before: WordPad keeps
// the glyph in the face's private range.
TEST(SymbolFaces, WordPadKeepsTheFaceAndTheByte) {
  Application wordpad;
  ASSERT_TRUE(wordpad.StartWordPad());
  DeliverOnce(wordpad, {{"Facename", kWingdings}, {"RTF-Info", "YES"}}, PickAndEnter(252),
      IsWide(L"\xF0FC"), "Wingdings 252 with font information");
  DeliverOnce(wordpad, {{"Facename", kWingdings}}, PickAndEnter(33), IsWide(L"\xD83D\xDD89"),
      "Wingdings 33 typed, beyond the plane");
}

// The tip names the character with its byte; Marlett's names its private
// code alone, as before.
TEST(SymbolFaces, TheTipNamesTheCharacter) {
  struct TipRow {
    const char* entry;
    int code;
    const char* tip;
  };
  const TipRow rows[] = {
      {kWingdings, 252, "U+2713  Check Mark  (byte 252)"},
      {kWingdings, 81, "U+2708  Airplane  (byte 81)"},
      {kMarlett, 97, "U+F061"},
  };
  for (const TipRow& r : rows) {
    SCOPED_TRACE(std::string(r.entry) + " " + std::to_string(r.code));
    Kavo kavo;
    ASSERT_TRUE(kavo.Start({{"Facename", r.entry}, {"All_Charsets", "YES"}}));
    ASSERT_TRUE(kavo.BringUp());
    EXPECT_EQ(TipOf(kavo, r.code), r.tip);
    EXPECT_TRUE(kavo.Quit());
  }
}

// Find mode knows the glyphs of the current face by their characters'
// words, and the pick arrives as the character.
TEST(SymbolFaces, FindFindsTheGlyphByItsWords) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  // Both ticks answer "check mark" in full; which comes first is the
  // order's business (the heavy one has more English words that answer).
  const Expected tick = [] { return std::vector<std::wstring>{L"\x2713", L"\x2714"}; };
  DeliverOnce(notepad, {{"Facename", kWingdings}}, FindAndEnter(L"check mark"), tick,
      "check mark");
  DeliverOnce(notepad, {{"Facename", kWingdings}}, FindAndEnter(L"airplane"), IsWide(L"\x2708"),
      "airplane");
}

// The Zapf Dingbats twin of the URW base fonts that a desktop has (its
// prefix, as output_symbolfaces_desktop_test), listed as a Western face,
// reads its bytes in that encoding: a tick, a star and an ornamental
// bracket that the vendor had only a private code for.
TEST(SymbolFacesDesktop, ZapfDingbatsArriveAsTheirCharacters) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  const Pick picks[] = {{"D050000L", 51, L"\x2713", "&#10003;"},
                        {"D050000L", 72, L"\x2605", "&#9733;"},
                        {"D050000L", 128, L"\x2768", "&#10088;"}};
  for (const Pick& p : picks) {
    std::string label = "D050000L " + std::to_string(p.code);
    DeliverOnce(notepad, {{"Facename", p.entry}}, PickAndEnter(p.code), IsWide(p.typed),
                label + " typed");
    DeliverOnce(notepad, {{"Facename", p.entry}, {"HTML-Translation", "YES"}},
                PickAndEnter(p.code), Is(p.html), label + " as HTML");
  }
}

// Told that it runs on the Windows 95 family, KAVO types what it always
// typed: the byte as the Windows code page reads it, its reference too.
TEST(SymbolFaces, Windows95FamilyAsBefore) {
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kAppDefaults, "Version", "win95"));
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  DeliverOnce(notepad, {{"Facename", kWingdings}}, PickAndEnter(252), Is("\xFC"), "Wingdings 252 typed");
  DeliverOnce(notepad, {{"Facename", kWingdings}, {"HTML-Translation", "YES"}}, PickAndEnter(252),
      Is("&uuml;"), "Wingdings 252 as HTML");
  {
    Kavo kavo;
    ASSERT_TRUE(kavo.Start({{"Facename", kWingdings}, {"All_Charsets", "YES"}}));
    ASSERT_TRUE(kavo.BringUp());
    EXPECT_EQ(TipOf(kavo, 252), "U+F0FC");
    EXPECT_TRUE(kavo.Quit());
  }
  DeleteKeyTree(HKEY_CURRENT_USER, kAppDefaults);
}
