// Wild window messages, a clipboard held by another process, a macro far
// too long, a second start inside every dialog and box, and the end of the
// session followed by a kill: each row ends with the same sound outcome.
#include <cstdio>
#include <functional>

#include "dialogs_common.h"
#include "output_keys.h"
#include "robust_common.h"

using namespace kavo;
using namespace robust;

namespace {

constexpr DWORD kNoHang = 1000;  // what a held clipboard may cost at most

// Commands that start programs, uninstall or quit.
bool StartsOrEnds(int id) {
  // ExpectSoundEnd needs a KAVO that still runs, so a sweep over the ids has to leave these three
  // out or it would end the program in mid-row.
  return id == IDM_INSTALLFONTS || id == IDM_UNINSTALL || id == IDM_QUIT;
}
// Keys that start programs.
bool LaunchKey(int vk) { return vk == VK_F9 || vk == VK_F11 || vk == VK_F12; }

// True means the window procedure returned within 2 s; what it returned is dropped. Unlike Deliver
// this closes no dialog, so a message that opens a modal one would run into the timeout: use it
// only where none is expected.
bool SendQuick(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutA(w, msg, wp, lp, SMTO_ABORTIFHUNG, 2000, &answer) != 0;
}

// What a row starts from. The members are destroyed in reverse order, so the sink goes before the
// KAVO whose keys it receives.
struct Started {
  Kavo kavo;
  Sink sink;
  RegValue macro_before;
  bool Start() {
    if (!StoreGoodSettings()) return false;
    // Read between storing the settings and starting KAVO, so that nothing KAVO does can get into
    // the value the row is compared with at its end.
    macro_before = StoredMacro();
    return kavo.Start() && sink.Create();
  }
};

// ---- Wild messages -------------------------------------------------------

struct MessageRow {
  const char* what;
  // An ASSERT inside run returns from run alone. The failure is recorded, and RunMessageRows still
  // closes the dialogs and checks the outcome.
  std::function<void(Started&)> run;
};

void RunMessageRows(const std::vector<MessageRow>& rows) {
  for (const MessageRow& row : rows) {
    SCOPED_TRACE(row.what);
    // A KAVO and a sink of its own for each row, so that no row depends on what an earlier one
    // left behind. If Start fails, the ASSERT gives up the remaining rows too.
    Started s;
    ASSERT_TRUE(s.Start());
    DWORD start = GetTickCount();
    row.run(s);
    printf("%s: %lu ms\n", row.what, GetTickCount() - start);
    // A row may leave a dialog or box open, since SendQuick and posted messages close none. It is
    // cleared here so that the final checks meet the main window without one.
    EXPECT_TRUE(CloseDialogs(s.kavo.proc.pi.dwProcessId));
    ExpectSoundEnd(s.kavo, s.macro_before);
  }
  printf("%s rows: %zu\n", testing::UnitTest::GetInstance()->current_test_info()->name(),
         rows.size());
}

// The notification goes into the high word of wParam and the id into the low word. The ASSERT ends
// only this sweep, so a row that calls it several times goes on with its next notification.
void EveryCommand(Started& s, WORD notification, LPARAM lp) {
  int dialogs = 0;
  for (int id = 0; id <= 1000; ++id) {
    if (StartsOrEnds(id)) continue;
    ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, MAKEWPARAM(id, notification), lp, &dialogs)) << id;
    // A command may have brought another window to the front or minimised KAVO; the sink goes back
    // in front so that keys sent by the next command land there and not in some other window.
    s.sink.MakeForeground();
  }
  // Hotkey, Macro and About at least.
  EXPECT_GE(dialogs, 3);
}

// The client rectangle excludes its right and bottom edge, hence the -1 for the last pixel.
// MAKELPARAM keeps 16 bits of each coordinate: -1 travels as 0xFFFF, and -32768 and 32767 are the
// ends of the signed range.
void AtPoints(Started& s, UINT msg) {
  RECT rc;
  GetClientRect(s.kavo.main, &rc);
  const POINT points[] = {{0, 0},           {rc.right - 1, 0},     {0, rc.bottom - 1},
                          {rc.right - 1, rc.bottom - 1}, {rc.right + 50, rc.bottom + 50},
                          {5000, 5000},     {-1, -1},              {-200, 40},
                          {40, -200},       {-32768, -32768},      {32767, 32767}};
  for (const POINT& p : points) {
    ASSERT_TRUE(s.kavo.BringUp());
    // EXPECT, not ASSERT: a point that fails is reported with its coordinates and the remaining
    // points are still tried.
    EXPECT_TRUE(Deliver(s.kavo, msg, MK_LBUTTON, MAKELPARAM(p.x, p.y))) << p.x << "," << p.y;
    s.sink.MakeForeground();
  }
}

void Bursts(Started& s) {
  const WPARAM size_types[] = {SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_MAXSHOW,
                               SIZE_MAXHIDE, 77};
  // Round 0 meets the window minimised, as the start leaves it; round 1 sends the same messages
  // with the window up.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) ASSERT_TRUE(s.kavo.BringUp());
    for (int i = 0; i < 60; ++i) {
      // The sizes run out of range on purpose: the width goes from -500 to 1683 and the height
      // from 40000 down to -19000. Each is cut to a word, so -500 arrives as 65036, and 40000 read
      // as a signed value is -25536.
      ASSERT_TRUE(SendQuick(s.kavo.main, WM_SIZE, size_types[i % 6],
                            MAKELPARAM(i * 37 - 500, 40000 - i * 1000)));
      // The remainders by 3 and by 2 together run through all six pairs of activation state and
      // minimised flag in any six messages in a row. The window handle alternates between null and
      // the sink.
      ASSERT_TRUE(SendQuick(s.kavo.main, WM_ACTIVATE, MAKEWPARAM(i % 3, i % 2),
                            LPARAM(i % 2 ? s.sink.hwnd : nullptr)));
      // Ten times in a round, at i = 0, 6, ... 54. The font list is built anew each time, which is
      // far slower than the other two messages.
      if (i % 6 == 0) ASSERT_TRUE(SendQuick(s.kavo.main, WM_FONTCHANGE, 0, 0));
    }
  }
}

void FontChangeWhileDropped(Started& s) {
  ASSERT_TRUE(s.kavo.BringUp());
  HWND combo = s.kavo.Child(IDC_FONTCOMBO);
  PostMessageA(s.kavo.main, WM_COMMAND, IDM_FONT, 0);
  // The command was only posted, so the list may not be down yet. Without this wait the font
  // changes could arrive before it drops, and the row would test nothing special.
  ASSERT_TRUE(PumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(SendQuick(s.kavo.main, WM_FONTCHANGE, 0, 0));
  // Moving in the list and closing it selects from the new entries.
  ASSERT_TRUE(SendQuick(combo, WM_KEYDOWN, VK_DOWN, 0));
  ASSERT_TRUE(SendQuick(combo, CB_SHOWDROPDOWN, FALSE, 0));
  EXPECT_FALSE(shell::SelectedEntry(combo).empty());
}

// The second message must write the same settings as the first, hence the two snapshots. The
// third, with FALSE, says that the session does not end after all; KAVO has to be running still
// when the row's outcome is checked.
void EndSessionTwice(Started& s) {
  ASSERT_TRUE(SendQuick(s.kavo.main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF));
  shell::Snapshot first = shell::SettingsSnapshot();
  ASSERT_TRUE(SendQuick(s.kavo.main, WM_ENDSESSION, TRUE, 0));
  EXPECT_EQ(shell::SettingsSnapshot(), first);
  ASSERT_TRUE(SendQuick(s.kavo.main, WM_ENDSESSION, FALSE, 0));
}

void PaintWhileMinimised(Started& s) {
  ASSERT_TRUE(IsIconic(s.kavo.main));
  // Wine sends no device context to another process: WM_PAINT goes with 0.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(SendQuick(s.kavo.main, WM_PAINT, 0, 0));
    // Marks the whole client area as needing paint, so that the WM_PAINT below finds work to do
    // even though the window is an icon. The 1 of WM_NCPAINT stands for the whole frame.
    InvalidateRect(s.kavo.main, nullptr, TRUE);
    ASSERT_TRUE(SendQuick(s.kavo.main, WM_NCPAINT, 1, 0));
    ASSERT_TRUE(SendQuick(s.kavo.main, WM_PAINT, 0, 0));
  }
  EXPECT_TRUE(IsIconic(s.kavo.main));
}

TEST(WildMessages, EveryRowEndsSoundly) {
  RunMessageRows({
      {"WM_COMMAND every id 0..1000", [](Started& s) { EveryCommand(s, 0, 0); }},
      {"WM_COMMAND every id, notifications and a stray handle",
       [](Started& s) {
         // The casts give the list a single element type, which the range-for needs. Each
         // notification is a full pass over the ids.
         for (WORD n : {WORD(BN_CLICKED), WORD(CBN_DROPDOWN), WORD(CBN_CLOSEUP), WORD(0xFFFF)})
           EveryCommand(s, n, LPARAM(0x7FFF1234));
       }},
      {"WM_KEYDOWN every key without Ctrl but the launch keys",
       [](Started& s) {
         // Added up over all keys and compared exactly: a second key that opens a dialog fails the
         // row just as a silent F1 does. A sent WM_KEYDOWN for the Ctrl key does not alter the key
         // state, so the keys after it still count as pressed without Ctrl.
         int dialogs = 0;
         for (int vk = 0; vk <= 0xFF; ++vk) {
           if (LaunchKey(vk)) continue;
           ASSERT_TRUE(Deliver(s.kavo, WM_KEYDOWN, vk, 1, &dialogs)) << vk;
           s.sink.MakeForeground();
         }
         EXPECT_EQ(dialogs, 1) << "F1 opened About";
       }},
      {"WM_LBUTTONDOWN at corners, outside and negative",
       [](Started& s) { AtPoints(s, WM_LBUTTONDOWN); }},
      {"WM_LBUTTONDBLCLK at corners, outside and negative",
       [](Started& s) { AtPoints(s, WM_LBUTTONDBLCLK); }},
      {"WM_HOTKEY with other ids",
       [](Started& s) {
         // Id 1 is missing because it is KAVO's own and would bring the window up. The others are
         // its neighbours, both sides of the border between application and shared ids at 0xC000,
         // and the two negative ids of the system.
         for (WPARAM id : {WPARAM(0), WPARAM(2), WPARAM(3), WPARAM(0xBFFF), WPARAM(0xC000),
                           WPARAM(0xFFFF), WPARAM(IDHOT_SNAPWINDOW), WPARAM(IDHOT_SNAPDESKTOP)})
           ASSERT_TRUE(SendQuick(s.kavo.main, WM_HOTKEY, id, MAKELPARAM(MOD_ALT, 'Q'))) << id;
         EXPECT_TRUE(IsIconic(s.kavo.main)) << "another id brought the window up";
       }},
      {"bursts of WM_SIZE, WM_ACTIVATE and WM_FONTCHANGE", Bursts},
      {"WM_FONTCHANGE while the font list is dropped down", FontChangeWhileDropped},
      {"WM_ENDSESSION twice", EndSessionTwice},
      {"WM_PAINT while minimised", PaintWhileMinimised},
  });
}

// The longest row, some 50 s, as a test of its own: the suite runs it
// beside the others (tests/CMakeLists.txt).
TEST(WildMessages, EveryCharacterEndsSoundly) {
  RunMessageRows({
      {"WM_CHAR every value 0..0xFFFF",
       [](Started& s) {
         // The counter must be wider than 16 bits: a WORD is never above 0xFFFF and the loop would
         // not end. In the lParam, bit 29 says that Alt is down and the low word is a repeat count
         // of 1.
         for (unsigned c = 0; c <= 0xFFFF; ++c)
           ASSERT_TRUE(SendQuick(s.kavo.main, WM_CHAR, c, 0x20000001)) << c;
       }},
  });
}

// ---- A clipboard held by another process ---------------------------------

struct OutputRow {
  const char* what;
  // Sent before the clipboard is taken, so its time does not count against kNoHang.
  WORD option;  // command that sets the form first, 0 for none
  WORD command;
};

TEST(HeldClipboard, EveryOutputFormAndSnippetGoesOn) {
  const OutputRow rows[] = {
      {"character as Alt code", 0, IDM_CHARACTER},
      {"character as HTML reference", IDM_HTML, IDM_CHARACTER},
      {"character as Rich Text", IDM_FONTINFO, IDM_CHARACTER},
      {"date", 0, IDM_DATE},
      {"time", 0, IDM_TIME},
      {"number list", 0, IDM_NUMBERS},
      {"weekdays", 0, IDM_WEEKDAYS},
      {"months", 0, IDM_MONTHS},
      {"macro", 0, IDM_MACRO},
  };
  for (const OutputRow& row : rows) {
    SCOPED_TRACE(row.what);
    Started s;
    ASSERT_TRUE(s.Start());
    if (row.option) ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, row.option, 0));
    ASSERT_TRUE(outtest::PutText(CF_TEXT, "before"));
    // The order matters: the sink comes to the front first and KAVO over it, so that the sink is
    // the window next in line when KAVO minimises itself.
    ASSERT_TRUE(s.sink.MakeForeground());
    ASSERT_TRUE(s.kavo.BringUp());
    {
      outtest::ClipboardHolder holder;
      // The clipboard is taken last, because PutText above needs it free, and given back before
      // the text is read below.
      ASSERT_TRUE(holder.Start());
      DWORD start = GetTickCount();
      bool done = Deliver(s.kavo, WM_COMMAND, row.command, 0, nullptr, kNoHang);
      DWORD spent = GetTickCount() - start;
      EXPECT_TRUE(done) << "still busy after " << spent << " ms";
      printf("%s with the clipboard held: %lu ms\n", row.what, spent);
      // A clipboard that cannot be opened must neither keep the window up nor raise a box. KAVO
      // minimises as after any output.
      EXPECT_TRUE(PumpUntil([&] { return IsIconic(s.kavo.main); }, 1000));
      EXPECT_TRUE(OpenDialogs(s.kavo.proc.pi.dwProcessId).empty());
      EXPECT_TRUE(AnswersMessages(s.kavo.main, 2000));
      ASSERT_TRUE(holder.Stop());
    }
    std::string text;
    EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
    // The old text is still there: the output that could not get the clipboard has neither emptied
    // nor replaced it, not even after the holder let go.
    EXPECT_EQ(text, "before");
    // The program goes on: the next output, with the clipboard free, arrives.
    ASSERT_TRUE(s.kavo.BringUp());
    ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, IDM_MACRO, 0));
    EXPECT_TRUE(PumpUntil([&] { return ClipboardText(CF_TEXT, &text) && text == kGoodMacro; },
                          2000));
    ExpectSoundEnd(s.kavo, s.macro_before);
  }
  printf("held-clipboard rows: %zu\n", sizeof rows / sizeof rows[0]);
}

// ---- The macro dialog given 10,000 characters -----------------------------

struct MacroRow {
  const char* what;
  bool paste;    // else WM_SETTEXT
  int button;    // IDOK or IDCANCEL
};

TEST(LongMacro, TenThousandCharactersBySetTextAndByPaste) {
  const MacroRow rows[] = {
      {"WM_SETTEXT, Cancel", false, IDCANCEL},
      {"WM_SETTEXT, OK", false, IDOK},
      {"paste, Cancel", true, IDCANCEL},
      {"paste, OK", true, IDOK},
  };
  std::string huge;
  // The letters repeat every 26 places, so a wrong cut shows in the text. Of the 254 characters
  // kept, the last has index 253, and 253 % 26 = 19 makes it a 't'.
  for (int i = 0; i < 10000; ++i) huge.push_back(char('a' + i % 26));
  for (const MacroRow& row : rows) {
    SCOPED_TRACE(row.what);
    Started s;
    ASSERT_TRUE(s.Start());
    DWORD pid = s.kavo.proc.pi.dwProcessId;
    PostMessageA(s.kavo.main, WM_COMMAND, IDM_EDITMACRO, 0);
    HWND dialog = dlgtest::WaitDialog(pid, dlgtest::kMacroCaption);
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, dlgtest::kEditId);
    if (row.paste) {
      ASSERT_TRUE(outtest::PutText(CF_TEXT, huge));
      ASSERT_TRUE(SendQuick(edit, WM_PASTE, 0, 0));
    } else {
      // An edit control's text limit holds for typing and pasting but not for WM_SETTEXT. This way
      // all 10,000 characters can reach the dialog, and the cut has to come when the macro is
      // stored.
      ASSERT_TRUE(SendMessageTimeoutA(edit, WM_SETTEXT, 0, LPARAM(huge.c_str()), SMTO_ABORTIFHUNG,
                                      2000, nullptr));
    }
    ASSERT_TRUE(AnswersMessages(s.kavo.main, 2000));
    // Read before the dialog goes; the pasted text is within the reader's room.
    int length = int(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
    // One place more than the length for the terminating null that WM_GETTEXT writes. Its result
    // does not count the null, so the resize below drops it again.
    std::wstring wide(size_t(length) + 1, L'\0');
    wide.resize(size_t(SendMessageW(edit, WM_GETTEXT, wide.size(), LPARAM(&wide[0]))));
    std::string shown = ToAnsi(wide);
    printf("%s: the edit box holds %d characters\n", row.what, length);
    if (row.paste) EXPECT_LE(length, 200) << "typing limit";
    dlgtest::Click(dialog, row.button);
    ASSERT_TRUE(dlgtest::WaitGone(dialog));
    // Cancel must leave the stored macro untouched, so the value from before the row stands unless
    // OK was pressed.
    RegValue expected = s.macro_before;
    if (row.button == IDOK) {
      // What the edit box holds, cut to 254 characters, as REG_SZ.
      std::string stored = row.paste ? shown : huge.substr(0, 254);
      expected.data.assign(stored.begin(), stored.end());
      // The null counts as data in REG_SZ: 254 characters are stored as 255 bytes.
      expected.data.push_back(0);
      expected.type = REG_SZ;
      // Ctrl+M pastes the stored text whole.
      ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, IDM_MACRO, 0));
      std::string text;
      EXPECT_TRUE(PumpUntil([&] { return ClipboardText(CF_TEXT, &text) && text == stored; }, 2000))
          << text.size() << " characters on the clipboard";
    }
    ExpectSoundEnd(s.kavo, expected);
  }
  printf("long-macro rows: %zu\n", sizeof rows / sizeof rows[0]);
}

// ---- A second start inside every dialog and box ---------------------------

struct OpenRow {
  const char* what;
  const wchar_t* caption;  // of the window the second start finds on top
  std::function<void(Started&)> open;
};

// The letter is held by this test until the box is there.
void OpenHotkeyErrorBox(Started& s) {
  // Lives until the function returns, and so through the wait for the error box at its end.
  // Released earlier, the letter could be free again when KAVO tries to register it, and no box
  // would come.
  dlgtest::HeldHotkey held(7, 'Q');
  ASSERT_TRUE(held.held);
  DWORD pid = s.kavo.proc.pi.dwProcessId;
  PostMessageA(s.kavo.main, WM_COMMAND, IDM_HOTKEY, 0);
  HWND dialog = dlgtest::WaitDialog(pid, L"Change Hotkey");
  ASSERT_NE(dialog, nullptr);
  // The list is in alphabetical order from A, so the index is the distance from 'A': 16 for Q.
  SendMessageA(GetDlgItem(dialog, IDC_HOTKEYLIST), CB_SETCURSEL, 'Q' - 'A', 0);
  // Posted, not sent: a sent message would not return while the box it opens is up, and this
  // function could not go on to look for the box.
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_NE(dlgtest::WaitDialog(pid, dlgtest::kErrorCaption), nullptr);
}

TEST(SecondStart, InsideEveryDialogAndBoxEndsAtOnce) {
  auto post = [](WORD command) {
    // The command is captured by value because the returned function is called long after post has
    // returned.
    return [command](Started& s) { PostMessageA(s.kavo.main, WM_COMMAND, command, 0); };
  };
  const OpenRow rows[] = {
      {"Hotkey dialog", L"Change Hotkey", post(IDM_HOTKEY)},
      {"Macro dialog", dlgtest::kMacroCaption, post(IDM_EDITMACRO)},
      {"About dialog", dlgtest::kAboutCaption, post(IDM_ABOUT)},
      {"close confirmation", L"Character Map",
       [](Started& s) { PostMessageA(s.kavo.main, WM_CLOSE, 0, 0); }},
      {"uninstall confirmation", L"KAVO - Uninstall", post(IDM_UNINSTALL)},
      {"hotkey failure box", dlgtest::kErrorCaption, OpenHotkeyErrorBox},
  };
  for (const OpenRow& row : rows) {
    SCOPED_TRACE(row.what);
    Started s;
    ASSERT_TRUE(s.Start());
    DWORD pid = s.kavo.proc.pi.dwProcessId;
    row.open(s);
    // Also catches a row whose open gave up early, since an ASSERT in there does not leave this
    // loop.
    HWND top = dlgtest::WaitDialog(pid, row.caption);
    ASSERT_NE(top, nullptr);
    Process second;
    ASSERT_TRUE(second.StartKavo());
    DWORD code = 1;
    ASSERT_TRUE(second.WaitExit(10000, &code)) << "the second start did not end";
    EXPECT_EQ(code, 0u);
    // The second start may not close or replace what the user has open: the same window must still
    // exist and answer while the first KAVO goes on.
    EXPECT_TRUE(IsWindow(top)) << "the dialog went away";
    EXPECT_TRUE(AnswersMessages(top, 2000));
    EXPECT_TRUE(CloseDialogs(pid));
    ExpectSoundEnd(s.kavo, s.macro_before);
  }
  printf("second-start rows: %zu\n", sizeof rows / sizeof rows[0]);
}

// ---- The end of the session, then a kill ----------------------------------

TEST(SessionEnd, SettingsWrittenThereSurviveAKill) {
  struct Change {
    const char* what;
    // Written out here, as is the hotkey, while the other three values are read from KAVO's
    // controls. The hotkey is stored as the decimal code of its letter, so K gives "75". The
    // second change touches neither, so it expects the values it started with.
    const char* all_charsets;  // as stored afterwards
    const char* hotkey;
    std::function<void(Started&)> apply;
  };
  const Change changes[] = {
      {"HTML on, all character sets, hotkey K", "YES", "75",
       [](Started& s) {
         ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, IDM_HTML, 0));
         ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, IDM_ALLCHARSETS, 0));
         PostMessageA(s.kavo.main, WM_COMMAND, IDM_HOTKEY, 0);
         HWND dialog = dlgtest::WaitDialog(s.kavo.proc.pi.dwProcessId, L"Change Hotkey");
         ASSERT_NE(dialog, nullptr);
         SendMessageA(GetDlgItem(dialog, IDC_HOTKEYLIST), CB_SETCURSEL, 'K' - 'A', 0);
         dlgtest::Click(dialog, IDOK);
         ASSERT_TRUE(dlgtest::WaitGone(dialog));
       }},
      {"font information on, another font", "NO", "90",
       [](Started& s) {
         ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, IDM_FONTINFO, 0));
         HWND combo = s.kavo.Child(IDC_FONTCOMBO);
         LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
         ASSERT_GT(count, 2);
         // CB_SETCURSEL sends the parent no notification, so KAVO would not learn of the new font.
         // The CBN_CLOSEUP below stands in for the one the list sends when a user closes it.
         ASSERT_TRUE(SendQuick(combo, CB_SETCURSEL, WPARAM(count - 1), 0));
         ASSERT_TRUE(Deliver(s.kavo, WM_COMMAND, MAKEWPARAM(IDC_FONTCOMBO, CBN_CLOSEUP), 0));
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Started s;
    ASSERT_TRUE(s.Start());
    change.apply(s);
    // Taken from the controls now, because the process is gone by the time the registry is
    // compared.
    std::map<std::string, std::string> expected = {
        {"RTF-Info", s.kavo.Checked(IDC_FONTINFO) ? "YES" : "NO"},
        {"HTML-Translation", s.kavo.Checked(IDC_HTML) ? "YES" : "NO"},
        {"All_Charsets", change.all_charsets},
        {"Facename", shell::SelectedEntry(s.kavo.Child(IDC_FONTCOMBO))},
        {"HotkeyOrd", change.hotkey}};
    EXPECT_NE(expected["Facename"], "Tahoma\xA0TT") << "the font did not change";
    // "NONO" would mean that both options are off and the change has not taken effect, in which
    // case the comparison below would prove little.
    EXPECT_NE(expected["RTF-Info"] + expected["HTML-Translation"], "NONO");
    DWORD_PTR answer = 0;
    // The question comes before the message that the session ends, in the order the system uses.
    ASSERT_TRUE(SendMessageTimeoutA(s.kavo.main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, 2000, &answer));
    ASSERT_TRUE(SendMessageTimeoutA(s.kavo.main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, 2000, &answer));
    // The system ends the process right after the message.
    ASSERT_TRUE(TerminateProcess(s.kavo.proc.pi.hProcess, 1));
    // TerminateProcess only starts the end; the wait makes sure the process is gone before its
    // settings are read and the next KAVO starts.
    ASSERT_EQ(WaitForSingleObject(s.kavo.proc.pi.hProcess, 5000), WAIT_OBJECT_0);
    for (const auto& [name, text] : expected) {
      RegValue v = ReadValue(HKEY_CURRENT_USER, kSettingsKey, name.c_str());
      EXPECT_EQ(v.type, DWORD(REG_SZ)) << name;
      // Compared with the terminating null: "75" must be stored as three bytes. A missing null or
      // anything after it fails.
      EXPECT_TRUE(v.data == std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1))
          << name << " holds \"" << v.Text() << "\", not \"" << text << "\"";
    }
    RegValue macro = StoredMacro();
    EXPECT_TRUE(macro.data == s.macro_before.data);
    // The next start takes them up.
    Kavo next;
    ASSERT_TRUE(next.Start());
    EXPECT_EQ(next.Checked(IDC_HTML), expected["HTML-Translation"] == "YES");
    EXPECT_EQ(next.Checked(IDC_FONTINFO), expected["RTF-Info"] == "YES");
    EXPECT_EQ(shell::SelectedEntry(next.Child(IDC_FONTCOMBO)), expected["Facename"]);
    // The first KAVO was killed and cannot be asked to quit, so the sound end is checked on the
    // second one.
    ExpectSoundEnd(next, s.macro_before);
  }
}

}  // namespace
