// What the user had copied is on the clipboard again once KAVO's text has
// been pasted: a Unicode text and a private format of another program,
// put there by this test as the user's copy, are checked after each pick
// with font information and each snippet into the platform's Notepad and
// WordPad, and the text still arrives. With the option off the clipboard
// keeps KAVO's text as before; while it is on, KAVO's text carries the
// formats that keep it out of the clipboard history. Built twice: in the
// default prefix and in the Russian one (Windows code page 1251).
#include <gtest/gtest.h>

#include <algorithm>

#include "output_arrival.h"

using namespace kavo;
using namespace outtest;

namespace {

// Cyrillic, a sign and the euro: a copy no single-byte page holds whole.
const wchar_t kUserText[] = L"Copied \x0416\x0443\x043A \x00A9 \x20AC";
// What a program of the Windows 95 family copies: text in the code page.
const char kUserAnsiText[] = "Copied caf\xE9 \xA9";
const char kHistoryFormats[][48] = {"ExcludeClipboardContentFromMonitorProcessing",
                                    "CanIncludeInClipboardHistory", "CanUploadToCloudClipboard"};
const DWORD kRestoreLimit = 3000;
// The wait for an application that never pastes, and a margin.
const DWORD kUnreadWait = 10000, kUnreadLimit = 13000;

UINT PrivateFormat() { return RegisterClipboardFormatA("KAVO test user format"); }

// 300 bytes with NULs and every byte value, as a program's own data has.
std::vector<BYTE> PrivateBytes() {
  std::vector<BYTE> bytes(300);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = BYTE(i * 7);
  return bytes;
}

bool SetBlock(UINT format, const void* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

// The user's copy: the text (Unicode, or in the code page) and then the
// private format.
bool PutUserClipboard(bool ansi = false) {
  if (!PumpUntil([] { return OpenClipboard(nullptr) != 0; }, 2000)) return false;
  EmptyClipboard();
  std::vector<BYTE> own = PrivateBytes();
  bool ok = ansi ? SetBlock(CF_TEXT, kUserAnsiText, sizeof kUserAnsiText)
                 : SetBlock(CF_UNICODETEXT, kUserText, sizeof kUserText);
  ok = ok && SetBlock(PrivateFormat(), own.data(), own.size());
  CloseClipboard();
  return ok;
}

size_t IndexOf(const std::vector<UINT>& formats, UINT format) {
  return size_t(std::find(formats.begin(), formats.end(), format) - formats.begin());
}

bool HasHistoryFormat(const std::vector<UINT>& formats) {
  for (const char* name : kHistoryFormats)
    if (IndexOf(formats, RegisterClipboardFormatA(name)) < formats.size()) return true;
  return false;
}

// Whether the clipboard holds the user's copy again, whole and in its
// order (the text, in one form or another, before the private format), and
// nothing of KAVO's; *why says what differs. Nothing is read
// before the private format is back, so KAVO is never asked for its text.
bool UserClipboardBack(bool ansi, std::string* why) {
  if (!IsClipboardFormatAvailable(PrivateFormat())) {
    *why = "the private format is missing";
    return false;
  }
  std::vector<UINT> formats = ClipboardFormats();
  UINT textFormat = ansi ? CF_TEXT : CF_UNICODETEXT;
  std::vector<BYTE> own, text;
  ClipboardBytes(PrivateFormat(), &own);
  ClipboardBytes(textFormat, &text);
  std::vector<BYTE> wantOwn = PrivateBytes();
  std::vector<BYTE> wantText =
      ansi ? std::vector<BYTE>(kUserAnsiText, kUserAnsiText + sizeof kUserAnsiText)
           : std::vector<BYTE>((const BYTE*)kUserText, (const BYTE*)kUserText + sizeof kUserText);
  if (own.size() < wantOwn.size() || !std::equal(wantOwn.begin(), wantOwn.end(), own.begin()))
    *why = "the private format differs";
  else if (text.size() < wantText.size() ||
           !std::equal(wantText.begin(), wantText.end(), text.begin()))
    *why = "the text differs";
  else if (std::min({IndexOf(formats, CF_TEXT), IndexOf(formats, CF_UNICODETEXT)}) >
           IndexOf(formats, PrivateFormat()))
    *why = "the order differs";
  else if (IndexOf(formats, RichTextFormat()) < formats.size() || HasHistoryFormat(formats))
    *why = "KAVO's formats are still there";
  else
    return true;
  return false;
}

// Waits for the user's copy; the time it took, or -1.
long WaitUserClipboard(bool ansi, DWORD limit, std::string* why) {
  DWORD start = GetTickCount();
  if (!PumpUntil([&] { return UserClipboardBack(ansi, why); }, limit)) return -1;
  return long(GetTickCount() - start);
}

// A pick with font information into a window that never pastes: KAVO's
// text then waits unread on the clipboard, the user's copy kept.
void PickIntoNonPaster(KeyRecorder& recorder, Kavo& kavo) {
  ASSERT_TRUE(recorder.Create());
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}}));
  ASSERT_TRUE(PutUserClipboard());
  ASSERT_TRUE(recorder.MakeForeground());
  ASSERT_TRUE(kavo.BringUpHeld());
  InjectTap(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] {
    return IsIconic(kavo.hwnd) && IsClipboardFormatAvailable(RichTextFormat());
  }, 5000));
}

// KAVO is done with the clipboard once its paste keystroke has gone out.
bool PasteKeySent(const KeyRecorder& recorder) {
  for (const KeyEvent& key : recorder.keys)
    if (key.vk == 'V' && key.up) return true;
  return false;
}

struct RestoreCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> settings;
  Action action;
  Expected expected;
};

// The default entry is Western in every session.
Expected FontInfoE() { return IsWide(L"\x00E9"); }

std::vector<RestoreCase> NotepadCases() {
  return {
      {"font information e acute", {{"RTF-Info", "YES"}}, PickAndEnter(233), FontInfoE()},
      {"time", {}, Key(VK_F3), Now(false)},
      {"date", {}, Command(kDateCommand), Now(true)},
      {"numbers", {}, CtrlKey('1'), Is(NumberList(10))},
      {"macro", {}, CtrlKey('M'), Is(kMacro)},
  };
}

// Each case twice: the text arrives, then the user's copy is back.
void RunRestoreCases(bool wordpad, const std::vector<RestoreCase>& cases, bool ansi = false) {
  Application target;
  ASSERT_TRUE(StartTarget(target, wordpad));
  for (const RestoreCase& c : cases) {
    Kavo kavo;
    std::vector<std::pair<std::string, std::string>> settings = c.settings;
    settings.push_back({"MacroText", kMacro});
    ASSERT_TRUE(kavo.Start(settings)) << c.name;
    // Once timed, with the application's text and the clipboard looked at
    // every few milliseconds.
    {
      ASSERT_TRUE(PutUserClipboard(ansi));
      target.Clear();
      ASSERT_TRUE(target.MakeForeground());
      ASSERT_TRUE(kavo.BringUpHeld());
      std::vector<std::wstring> expected = c.expected();
      DWORD start = GetTickCount();
      c.action.act(kavo.hwnd);
      long gone = -1, arrived = -1, back = -1;
      PumpUntil([&] {
        long now = long(GetTickCount() - start);
        bool own = IsClipboardFormatAvailable(PrivateFormat()) != 0;
        if (gone < 0 && !own) gone = now;
        if (arrived < 0 && target.Text() == expected.front()) arrived = now;
        if (gone >= 0 && back < 0 && own) back = now;
        return arrived >= 0 && back >= 0;
      }, kArrivalLimit + kRestoreLimit);
      printf("%s, timed: KAVO's text on the clipboard %ld ms, arrived %ld ms, the user's copy "
             "back %ld ms after the action\n", c.name, gone, arrived, back);
      std::string why;
      EXPECT_GE(WaitUserClipboard(ansi, kRestoreLimit, &why), 0) << c.name << ": " << why;
    }
    for (int run = 1; run <= 2; ++run) {
      std::string label = std::string(c.name) + ", run " + std::to_string(run);
      ASSERT_TRUE(PutUserClipboard(ansi)) << label;
      DWORD start = GetTickCount();
      Deliver(target, kavo, c.action, c.expected, label);
      std::string why;
      long waited = WaitUserClipboard(ansi, kRestoreLimit, &why);
      EXPECT_GE(waited, 0) << label << ": " << why;
      printf("%s: the user's copy back %lu ms after the action\n", label.c_str(),
             GetTickCount() - start);
    }
    EXPECT_TRUE(kavo.Quit()) << c.name;
  }
}

#ifndef KAVO_RUSSIAN_PREFIX

TEST(Restore, AroundEachPasteIntoNotepad) { RunRestoreCases(false, NotepadCases()); }

TEST(Restore, AroundEachPasteIntoWordPad) {
  RunRestoreCases(true, {
      {"font information e acute", {{"RTF-Info", "YES"}}, PickAndEnter(233), FontInfoE()},
      {"weekdays", {}, Command(kWeekdaysCommand), Is(NameLines("dddd", 7, 0, 1))},
      {"macro", {}, Command(kMacroCommand), Is(kMacro)},
  });
}

// A text copied in the code page is kept as Unicode text with its locale:
// the system makes the same bytes from it again.
TEST(Restore, TextCopiedInTheCodePage) {
  RunRestoreCases(false, {{"time", {}, Key(VK_F3), Now(false)}}, true);
}

// A KAVO told that it runs on the Windows 95 family keeps the text as
// that family's programs copy it, in the code page.
TEST(Restore, Windows95Family) {
  const char appDefaults[] = "Software\\Wine\\AppDefaults\\KAVO.exe";
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, appDefaults, "Version", "win95"));
  RunRestoreCases(false, {
      {"font information e acute", {{"RTF-Info", "YES"}}, PickAndEnter(233), FontInfoE()},
      {"time", {}, Key(VK_F3), Now(false)},
  }, true);
  DeleteKeyTree(HKEY_CURRENT_USER, appDefaults);
}

// A picture the user copied comes back: a DIB byte for byte, an enhanced
// metafile with the same records, and the bitmap the system makes from the
// DIB; a bitmap copied alone comes back as a bitmap of its size.
TEST(Restore, PicturesComeBack) {
  // A 4 x 4 DIB of 32 bits, every pixel another colour.
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 4 * 4 * 4);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = header->biHeight = 4;
  header->biPlanes = 1;
  header->biBitCount = 32;
  for (size_t i = sizeof(BITMAPINFOHEADER); i < dib.size(); ++i) dib[i] = BYTE(i * 13);
  HDC metafileDc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(metafileDc, 1, 2, 30, 40);
  HENHMETAFILE metafile = CloseEnhMetaFile(metafileDc);
  std::vector<BYTE> records(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, UINT(records.size()), records.data());

  Application notepad;
  ASSERT_TRUE(StartTarget(notepad, false));
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  for (bool bitmapAlone : {false, true}) {
    SCOPED_TRACE(bitmapAlone ? "a bitmap alone" : "a DIB and a metafile");
    ASSERT_TRUE(PumpUntil([] { return OpenClipboard(nullptr) != 0; }, 2000));
    EmptyClipboard();
    if (bitmapAlone) {
      ASSERT_TRUE(SetClipboardData(CF_BITMAP, CreateBitmap(5, 3, 1, 32, nullptr)));
    } else {
      ASSERT_TRUE(SetBlock(CF_DIB, dib.data(), dib.size()));
      ASSERT_TRUE(SetClipboardData(CF_ENHMETAFILE, CopyEnhMetaFileA(metafile, nullptr)));
    }
    std::vector<BYTE> own = PrivateBytes();
    ASSERT_TRUE(SetBlock(PrivateFormat(), own.data(), own.size()));
    CloseClipboard();
    Deliver(notepad, kavo, Key(VK_F3), Now(false), "time");
    std::string why;
    EXPECT_TRUE(PumpUntil([] { return IsClipboardFormatAvailable(PrivateFormat()) != 0; },
                          kRestoreLimit));
    ASSERT_TRUE(PumpUntil([] { return OpenClipboard(nullptr) != 0; }, 2000));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP size{};
    EXPECT_TRUE(bitmap && GetObjectA(bitmap, sizeof size, &size));
    if (bitmapAlone) {
      EXPECT_EQ(size.bmWidth, 5);
      EXPECT_EQ(size.bmHeight, 3);
    } else {
      EXPECT_EQ(size.bmWidth, 4);
      HANDLE back = GetClipboardData(CF_DIB);
      const BYTE* bytes = back ? static_cast<const BYTE*>(GlobalLock(back)) : nullptr;
      EXPECT_TRUE(bytes && GlobalSize(back) >= dib.size() &&
                  std::equal(dib.begin(), dib.end(), bytes));
      if (bytes) GlobalUnlock(back);
      HENHMETAFILE copy = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
      std::vector<BYTE> copyRecords(copy ? GetEnhMetaFileBits(copy, 0, nullptr) : 0);
      if (copy) GetEnhMetaFileBits(copy, UINT(copyRecords.size()), copyRecords.data());
      EXPECT_EQ(copyRecords, records);
    }
    CloseClipboard();
  }
  DeleteEnhMetaFile(metafile);
  EXPECT_TRUE(kavo.Quit());
}

// An empty clipboard is empty again.
TEST(Restore, EmptyStaysEmpty) {
  Application notepad;
  ASSERT_TRUE(StartTarget(notepad, false));
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}}));
  for (const Action& action : {PickAndEnter(233), Key(VK_F3)}) {
    ASSERT_TRUE(ClearClipboard());
    Deliver(notepad, kavo, action,
            action.what == std::string("Enter") ? FontInfoE() : Now(false), action.what);
    EXPECT_TRUE(PumpUntil([] { return CountClipboardFormats() == 0; }, kRestoreLimit))
        << action.what << ": " << CountClipboardFormats() << " formats";
  }
  EXPECT_TRUE(kavo.Quit());
}

// Switched off, KAVO's text stays on the clipboard, byte for byte as
// before and without the history formats; the menu item shows the option.
TEST(Restore, OffKeepsKavosText) {
  Application notepad;
  ASSERT_TRUE(StartTarget(notepad, false));
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}, {"Restore-Clipboard", "NO"}}));
  ASSERT_TRUE(PutUserClipboard());
  Deliver(notepad, kavo, PickAndEnter(233), FontInfoE(), "off, font information");
  PumpFor(1000);
  std::vector<UINT> formats = ClipboardFormats();
  EXPECT_EQ(IndexOf(formats, PrivateFormat()), formats.size());
  EXPECT_FALSE(HasHistoryFormat(formats));
  std::string rtf, text;
  EXPECT_TRUE(ClipboardText(RichTextFormat(), &rtf));
  EXPECT_EQ(rtf,
            "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset0 Arial;}}\\sectd\\pard\\plain\\f0 \xE9}");
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_EQ(text, "\xE9");
  EXPECT_LT(IndexOf(formats, RichTextFormat()), IndexOf(formats, CF_TEXT));

  ASSERT_TRUE(PutUserClipboard());
  Deliver(notepad, kavo, Key(VK_F3), Now(false), "off, time");
  // The time that arrived is the one on the clipboard.
  std::string arrived = ToAnsi(notepad.Text());
  PumpFor(1000);
  formats = ClipboardFormats();
  EXPECT_EQ(IndexOf(formats, PrivateFormat()), formats.size());
  EXPECT_FALSE(HasHistoryFormat(formats));
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_EQ(text, arrived);
  EXPECT_TRUE(kavo.Quit());
}

// The option is an item of the Options menu: checked by default, it
// switches the restore off and back, and is stored as "NO" and "YES".
TEST(Restore, OptionInTheMenuAndStored) {
  const WORD kRestoreCommand = 109;
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}}));
  PostMessageA(kavo.hwnd, WM_COMMAND, kRestoreCommand, 0);
  ASSERT_TRUE(kavo.Quit());
  std::string stored;
  EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "SOFTWARE\\Norvan\\KAVO", "Restore-Clipboard", &stored));
  EXPECT_EQ(stored, "NO");
  for (const char* text : {"", "no", "YES", "maybe"}) {
    Kavo again;
    ASSERT_TRUE(again.Start({{"Restore-Clipboard", text}}));
    ASSERT_TRUE(again.Quit());
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, "SOFTWARE\\Norvan\\KAVO", "Restore-Clipboard",
                           &stored));
    EXPECT_EQ(stored, "YES") << "stored as \"" << text << "\"";
  }
}

// An application that never pastes: while KAVO waits, its text carries
// the formats that keep it out of the clipboard history (each a DWORD 0);
// after the bounded wait the user's copy is back all the same.
TEST(Restore, NeverPastedHistoryFormatsThenBackAfterTheWait) {
  KeyRecorder recorder;
  ASSERT_TRUE(recorder.Create());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}}));
  ASSERT_TRUE(PutUserClipboard());
  ASSERT_TRUE(recorder.MakeForeground());
  ASSERT_TRUE(kavo.BringUpHeld());
  DWORD start = GetTickCount();
  InjectTap(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] {
    return IsIconic(kavo.hwnd) && IsClipboardFormatAvailable(RichTextFormat());
  }, 5000));
  for (const char* name : kHistoryFormats) {
    std::vector<BYTE> bytes;
    EXPECT_TRUE(ClipboardBytes(RegisterClipboardFormatA(name), &bytes)) << name;
    EXPECT_GE(bytes.size(), sizeof(DWORD)) << name;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), long(bytes.size())) << name;
  }
  EXPECT_FALSE(IsClipboardFormatAvailable(PrivateFormat()));
  std::string why;
  EXPECT_GE(WaitUserClipboard(false, kUnreadLimit, &why), 0) << why;
  DWORD waited = GetTickCount() - start;
  printf("never pasted: the user's copy back after %lu ms\n", waited);
  EXPECT_GE(waited, kUnreadWait - 500);
  EXPECT_TRUE(kavo.Quit());
}

// KAVO quit while its text waits unread: the user's copy is back at once,
// not lost with KAVO's text.
TEST(Restore, QuitWhileACopyWaits) {
  KeyRecorder recorder;
  Kavo kavo;
  ASSERT_NO_FATAL_FAILURE(PickIntoNonPaster(recorder, kavo));
  ASSERT_TRUE(kavo.Quit());
  std::string why;
  EXPECT_TRUE(UserClipboardBack(false, &why)) << why;
}

// Switched off while a copy waits for an application that never pastes:
// the next text stays on the clipboard, and the copy does not come back
// over it.
TEST(Restore, SwitchedOffWhileACopyWaits) {
  const WORD kRestoreCommand = 109;
  KeyRecorder recorder;
  Kavo kavo;
  ASSERT_NO_FATAL_FAILURE(PickIntoNonPaster(recorder, kavo));
  // Off by the menu's command, then the time by its command.
  const WORD kTimeCommand = 153;
  PostMessageA(kavo.hwnd, WM_COMMAND, kRestoreCommand, 0);
  // Every time of the day seen while KAVO formats its own.
  std::vector<std::string> times = {FormatNow(false)};
  PostMessageA(kavo.hwnd, WM_COMMAND, kTimeCommand, 0);
  ASSERT_TRUE(PumpUntil([&] {
    times.push_back(FormatNow(false));
    return IsIconic(kavo.hwnd) && !IsClipboardFormatAvailable(RichTextFormat());
  }, 5000));
  PumpFor(kUnreadWait + 1000);
  std::vector<UINT> formats = ClipboardFormats();
  EXPECT_EQ(IndexOf(formats, PrivateFormat()), formats.size());
  EXPECT_FALSE(HasHistoryFormat(formats));
  std::string text;
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_NE(std::find(times.begin(), times.end(), text), times.end()) << text;
  EXPECT_TRUE(kavo.Quit());
}

// A hundred picks with font information and snippets in a row into
// Notepad: every one arrives, and the user's copy is back after each.
TEST(RestoreLoop, HundredPicksAndSnippets) {
  Application notepad;
  ASSERT_TRUE(StartTarget(notepad, false));
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}, {"MacroText", kMacro}}));
  const std::vector<std::pair<Action, Expected>> rounds = {
      {PickAndEnter(233), FontInfoE()},
      {Key(VK_F3), Now(false)},
      {CtrlKey('1'), Is(NumberList(10))},
      {CtrlKey('M'), Is(kMacro)},
  };
  ASSERT_TRUE(PutUserClipboard());
  int restored = 0;
  long slowest = 0;
  for (int i = 0; i < 100; ++i) {
    const auto& round = rounds[size_t(i) % rounds.size()];
    std::string label = "round " + std::to_string(i + 1) + " " + round.first.what;
    Deliver(notepad, kavo, round.first, round.second, label);
    if (testing::Test::HasFailure()) break;
    std::string why;
    long waited = WaitUserClipboard(false, kRestoreLimit, &why);
    EXPECT_GE(waited, 0) << label << ": " << why;
    if (waited < 0) break;
    slowest = std::max(slowest, waited);
    ++restored;
  }
  printf("%d of 100 restored, the slowest %ld ms after the arrival check\n", restored, slowest);
  EXPECT_EQ(restored, 100);
  EXPECT_TRUE(kavo.Quit());
}

// ---- Faults ----

// The clipboard held open by another program while KAVO puts its text
// there: nothing is kept or changed, and KAVO goes on.
TEST(RestoreFaults, HeldDuringThePick) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}}));
  ASSERT_TRUE(PutUserClipboard());
  // The recorder and its keyboard hook go before Notepad takes over, so
  // that they weigh on no key of the next paste.
  {
    KeyRecorder recorder;
    ASSERT_TRUE(recorder.Create());
    ASSERT_TRUE(recorder.MakeForeground());
    ASSERT_TRUE(kavo.BringUpHeld()) << kavo.Seen();
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Start());
    recorder.Clear();
    InjectTap(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(kavo.hwnd) && PasteKeySent(recorder); }, 2000));
    EXPECT_TRUE(AnswersMessages(kavo.hwnd, 2000));
    ASSERT_TRUE(holder.Stop());
  }
  std::string why;
  EXPECT_TRUE(UserClipboardBack(false, &why)) << why;
  // The next paste goes through and is restored.
  Application notepad;
  ASSERT_TRUE(StartTarget(notepad, false));
  Deliver(notepad, kavo, PickAndEnter(233), FontInfoE(), "after the hold");
  EXPECT_GE(WaitUserClipboard(false, kRestoreLimit, &why), 0) << why;
  EXPECT_TRUE(kavo.Quit());
}

// Held open by another program from the pick until after the wait: the
// restore is given up, KAVO's text stays whole and can still be pasted.
TEST(RestoreFaults, HeldUntilAfterTheWait) {
  KeyRecorder recorder;
  Kavo kavo;
  ASSERT_NO_FATAL_FAILURE(PickIntoNonPaster(recorder, kavo));
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Start());
    PumpFor(kUnreadWait + 1000);
    EXPECT_TRUE(AnswersMessages(kavo.hwnd, 2000));
    ASSERT_TRUE(holder.Stop());
  }
  PumpFor(500);
  EXPECT_FALSE(IsClipboardFormatAvailable(PrivateFormat()));
  std::string text, rtf;
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  // Enter takes the character selected at start, the copyright sign.
  EXPECT_EQ(text, "\xA9");
  EXPECT_TRUE(ClipboardText(RichTextFormat(), &rtf));
  EXPECT_NE(rtf.find("\\f0 \xA9}"), std::string::npos) << rtf;
  EXPECT_TRUE(kavo.Quit());
}

// A format of the user's copy that fails to render: nothing is kept, the
// character arrives, and the clipboard holds KAVO's text as before.
TEST(RestoreFaults, FormatThatFailsToRender) {
  Application notepad;
  ASSERT_TRUE(StartTarget(notepad, false));
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}}));
  ClipboardHolder owner;
  ASSERT_TRUE(owner.Start("unrendered"));
  DWORD start = GetTickCount();
  Deliver(notepad, kavo, PickAndEnter(233), FontInfoE(), "unrendered format");
  printf("arrived within %lu ms\n", GetTickCount() - start);
  PumpFor(1000);
  std::string text;
  EXPECT_TRUE(ClipboardText(CF_TEXT, &text));
  EXPECT_EQ(text, "\xE9");
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("KAVO test unrendered")));
  EXPECT_TRUE(AnswersMessages(kavo.hwnd, 2000));
  EXPECT_TRUE(owner.Stop());
  EXPECT_TRUE(kavo.Quit());
}

// The application ends after KAVO came up and before it could paste: the
// user's copy is back after the bounded wait.
TEST(RestoreFaults, ApplicationEndsBeforePasting) {
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"RTF-Info", "YES"}}));
  ASSERT_TRUE(PutUserClipboard());
  {
    Application notepad;
    ASSERT_TRUE(StartTarget(notepad, false));
    ASSERT_TRUE(notepad.MakeForeground());
    ASSERT_TRUE(kavo.BringUpHeld()) << kavo.Seen();
    notepad.process.Terminate();
    ASSERT_TRUE(notepad.process.WaitExit(5000, nullptr));
  }
  InjectTap(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(kavo.hwnd); }, 5000));
  std::string why;
  EXPECT_GE(WaitUserClipboard(false, kUnreadLimit, &why), 0) << why;
  EXPECT_TRUE(AnswersMessages(kavo.hwnd, 2000));
  EXPECT_TRUE(kavo.Quit());
}

#else

// In a Russian session (code page 1251, Russian keyboard): the user's
// copy, with its Cyrillic, is back after each paste into Notepad and
// WordPad.
TEST(Restore, RussianSessionNotepad) {
  ASSERT_EQ(GetACP(), 1251u);
  RunRestoreCases(false, {
      {"font information e acute", {{"RTF-Info", "YES"}}, PickAndEnter(233), FontInfoE()},
      {"time", {}, Key(VK_F3), Now(false)},
      {"macro", {}, CtrlKey('M'), Is(kMacro)},
  });
}

// Bytes of code page 1251 (й and ©) copied as text come back byte for byte.
TEST(Restore, RussianSessionTextCopiedInTheCodePage) {
  RunRestoreCases(false, {{"time", {}, Key(VK_F3), Now(false)}}, true);
}

TEST(Restore, RussianSessionWordPad) {
  RunRestoreCases(true, {
      {"font information e acute", {{"RTF-Info", "YES"}}, PickAndEnter(233), FontInfoE()},
      {"weekdays", {}, Command(kWeekdaysCommand), Is(NameLines("dddd", 7, 0, 1))},
  });
}

#endif

}  // namespace
