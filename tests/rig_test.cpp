// The rig itself, against a window program of another process: what the
// black-box tests of KAVO rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "kavo_test.h"

using namespace kavo;

namespace {

const char kPeerClass[] = "KavoRigPeer";
const uint32_t kPeerColour = Rgb(0x20, 0x80, 0xC0);
const WORD kPutClipboard = 1001, kTypeKeys = 1002, kForeground = 1003;

// EnumFontFamiliesExA calls this just for a match, so being called at all is the answer; returning
// 0 ends the enumeration at the first hit.
int CALLBACK FoundFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// Posted, not sent: the call returns before the peer has acted, so the tests poll for the effect.
// With kForeground, lp carries the handle of the window to bring to the front.
void PostCommand(HWND w, WORD id, LPARAM lp = 0) {
  PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, 0), lp);
}

TEST(Rig, ScreenIsTheDefaultVirtualDesktop) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST(Rig, FontsOfThePrefix) {
  HDC dc = GetDC(nullptr);
  for (const char* face : {"Tahoma", "Symbol", "Wingdings", "Arial", "Times New Roman",
                           "Courier New", "System", "Fixedsys"}) {
    LOGFONTA lf{};
    // DEFAULT_CHARSET matches fonts of any character set, so the same query finds Symbol and
    // Wingdings as well as the text faces.
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, face);
    bool found = false;
    EnumFontFamiliesExA(dc, &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    EXPECT_TRUE(found) << face;
  }
  ReleaseDC(nullptr, dc);
}

TEST(Rig, RegistryHelpers) {
  const char* sub = "SOFTWARE\\Norvan\\KAVO\\Child";
  const BYTE raw[] = {'A', 'B', 'C'};  // no terminator
  ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, kSettingsKey, "Facename", REG_BINARY, raw, 3));
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, sub, "x", "yes"));
  RegValue v = ReadValue(HKEY_CURRENT_USER, kSettingsKey, "Facename");
  EXPECT_TRUE(v.exists);
  EXPECT_EQ(v.type, DWORD(REG_BINARY));
  // The three bytes come back as stored, with no terminator added.
  EXPECT_EQ(v.data, std::vector<BYTE>(raw, raw + 3));
  std::string s;
  // The value exists but is REG_BINARY, and ReadString must refuse it rather than read it as text.
  EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, kSettingsKey, "Facename", &s));
  ASSERT_TRUE(ReadString(HKEY_CURRENT_USER, sub, "x", &s));
  EXPECT_EQ(s, "yes");
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kSettingsKey), std::vector<std::string>{"Facename"});
  EXPECT_TRUE(DeleteSettings());
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
  // A second delete, with the key already gone, still counts as success.
  EXPECT_TRUE(DeleteSettings());
}

TEST(Rig, GuardEndsTheProcessItStarted) {
  HANDLE copy = nullptr;
  {
    Process peer;
    ASSERT_TRUE(peer.Start(PeerExe(), "window"));
    ASSERT_NE(peer.WaitWindow(kPeerClass), nullptr);
    // The duplicate stays valid after the guard has gone, and SYNCHRONIZE is the one right that
    // waiting on it needs.
    DuplicateHandle(GetCurrentProcess(), peer.pi.hProcess, GetCurrentProcess(), &copy,
                    SYNCHRONIZE, FALSE, 0);
  }
  ASSERT_NE(copy, nullptr);
  // With a timeout of 0 the process must have ended by the time the destructor returned, not
  // merely soon after.
  EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
  CloseHandle(copy);
}

// Another process's window: found, brought to the front, captured, and it
// writes the clipboard and types into our window; command 999 ends it.
TEST(Rig, AcrossProcesses) {
  Process peer;
  ASSERT_TRUE(peer.Start(PeerExe(), "window"));
  HWND w = peer.WaitWindow(kPeerClass);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FindWindowA(kPeerClass, nullptr), w);

  SetForegroundWindow(w);
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == w; }, 3000));
  PumpFor(300);  // let it paint
  Capture screen, dc;
  ASSERT_TRUE(CaptureClient(w, &screen));
  EXPECT_EQ(screen.width, 200);
  EXPECT_EQ(screen.height, 100);
  EXPECT_EQ(screen.At(10, 10), kPeerColour);
  // The last pixel of the 200x100 client area: the colour must reach the far corner too.
  EXPECT_EQ(screen.At(199, 99), kPeerColour);
  // The result is printed and not checked, so a failed capture here does not fail the test.
  bool dc_ok = CaptureClientDC(w, &dc);
  printf("capture through the window DC of another process: %s, pixel %06X\n",
         dc_ok ? "ok" : "failed", dc_ok ? unsigned(dc.At(10, 10)) : 0u);

  // Emptied first, so that "peer text" can come only from the command posted next.
  ASSERT_TRUE(ClearClipboard());
  PostCommand(w, kPutClipboard);
  std::string text;
  EXPECT_TRUE(PumpUntil([&] { return ClipboardText(CF_TEXT, &text) && text == "peer text"; },
                        3000));
  auto formats = ClipboardFormats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), UINT(CF_TEXT)), formats.end());

  KeyRecorder rec;
  ASSERT_TRUE(rec.Create());
  // The peer hands the foreground to us, as KAVO hands it back to the
  // application it types into.
  PostCommand(w, kForeground, reinterpret_cast<LPARAM>(rec.hwnd));
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == rec.hwnd; }, 3000));
  ASSERT_TRUE(rec.MakeForeground());
  // Drops whatever was recorded while the foreground changed, so the count of two below covers the
  // peer's typing.
  rec.Clear();
  PostCommand(w, kTypeKeys);
  // Waits for the character as well as both key events, since the character is a message of its
  // own and may come later.
  EXPECT_TRUE(PumpUntil([&] { return rec.keys.size() >= 2 && !rec.chars.empty(); }, 3000));
  ASSERT_EQ(rec.keys.size(), 2u);
  EXPECT_EQ(rec.keys[0].vk, DWORD('A'));
  EXPECT_EQ(rec.keys[0].scan, 0x1Eu);
  EXPECT_FALSE(rec.keys[0].up);
  EXPECT_TRUE(rec.keys[0].injected);
  EXPECT_TRUE(rec.keys[1].up);
  EXPECT_EQ(rec.Chars(), "a");

  // A start value other than 0, so that an exit code never filled in cannot pass for a clean exit.
  DWORD code = 1234;
  ASSERT_TRUE(peer.Quit(w, 5000, &code));
  EXPECT_EQ(code, 0u);
}

}  // namespace
