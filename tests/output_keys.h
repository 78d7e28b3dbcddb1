// Shared pieces of the output tests: the key events KAVO is expected to
// send, written out from the keyboard's own tables, and the injection and
// waiting the tests do around them.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "kavo_test.h"

namespace outtest {

// Scan codes of the numeric-keypad digits 0..9.
const DWORD kPadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

struct Key {
  DWORD vk;
  DWORD scan;
  bool up;
};

inline std::string Describe(const std::vector<Key>& keys) {
  std::string s;
  char item[32];
  for (const Key& k : keys) {
    wsprintfA(item, "%02X/%02X%c ", unsigned(k.vk), unsigned(k.scan), k.up ? '^' : 'v');
    s += item;
  }
  return s;
}

inline std::vector<Key> Plain(const std::vector<kavo::KeyEvent>& events) {
  std::vector<Key> keys;
  for (const kavo::KeyEvent& e : events) keys.push_back({e.vk, e.scan, e.up});
  return keys;
}

inline std::string Describe(const std::vector<kavo::KeyEvent>& events) {
  return Describe(Plain(events));
}

// Alt, four keypad digits with their scan codes, Alt released.
inline std::vector<Key> AltCode(int code) {
  int digits[4] = {code / 1000 % 10, code / 100 % 10, code / 10 % 10, code % 10};
  std::vector<Key> keys{{VK_MENU, 0, false}};
  for (int d : digits) {
    keys.push_back({DWORD(VK_NUMPAD0 + d), kPadScan[d], false});
    keys.push_back({DWORD(VK_NUMPAD0 + d), kPadScan[d], true});
  }
  keys.push_back({VK_MENU, 0, true});
  return keys;
}

// The events of each character of text, one after the other.
inline std::vector<Key> EachOf(const std::string& text, std::vector<Key> (*one)(int)) {
  std::vector<Key> keys;
  for (unsigned char c : text) {
    std::vector<Key> events = one(c);
    keys.insert(keys.end(), events.begin(), events.end());
  }
  return keys;
}
inline std::vector<Key> AltCodes(const std::string& text) { return EachOf(text, AltCode); }

// KAVO's rule for the platform: Wine is known by the version entry of its
// system library.
inline bool OnWine() {
  HMODULE system = GetModuleHandleA("ntdll.dll");
  return system && GetProcAddress(system, "wine_get_version");
}

// One Unicode key event pair for the character the Alt code gives on
// Windows: the byte in the ANSI code page. Wine's hook shows both halves
// as VK_PACKET with the character as scan code and neither marked up.
inline std::vector<Key> UnicodeKey(int code) {
  char byte = char(code);
  WCHAR wide = 0;
  MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1);
  return {{VK_PACKET, DWORD(wide), false}, {VK_PACKET, DWORD(wide), false}};
}

inline std::vector<Key> UnicodeKeys(const std::string& text) { return EachOf(text, UnicodeKey); }

inline std::vector<Key> Chord(DWORD modifier, DWORD key) {
  return {{modifier, 0, false}, {key, 0, false}, {key, 0, true}, {modifier, 0, true}};
}
inline std::vector<Key> ShiftInsert() { return Chord(VK_SHIFT, VK_INSERT); }
inline std::vector<Key> CtrlV() { return Chord(VK_CONTROL, 'V'); }

// What the running KAVO.exe sends on this platform for a typed character
// and for its paste keystroke where Windows gets Shift+Insert.
inline std::vector<Key> TypedText(const std::string& text) {
  return OnWine() ? UnicodeKeys(text) : AltCodes(text);
}
inline std::vector<Key> Typed(int code) { return TypedText(std::string(1, char(code))); }
inline std::vector<Key> PlainPaste() { return OnWine() ? CtrlV() : ShiftInsert(); }

// The events recorded after the key-up of vk that the test itself pressed
// last (0: all of them): what the program sent in answer. Under Wine KAVO
// first releases the Ctrl and Alt that the user no longer holds, for the
// application's sake; those releases are left out here and seen to work
// where the text arrives.
inline std::vector<kavo::KeyEvent> After(const std::vector<kavo::KeyEvent>& events, DWORD vk) {
  size_t start = 0;
  for (size_t i = 0; i < events.size(); ++i)
    if (vk && events[i].vk == vk && events[i].up) {
      start = i + 1;
      break;
    }
  if (OnWine())
    while (start < events.size() && events[start].up && events[start].injected &&
           (events[start].vk == VK_CONTROL || events[start].vk == VK_MENU))
      ++start;
  return std::vector<kavo::KeyEvent>(events.begin() + start, events.end());
}

inline bool AllInjected(const std::vector<kavo::KeyEvent>& events) {
  for (const kavo::KeyEvent& e : events)
    if (!e.injected) return false;
  return true;
}

inline BOOL CALLBACK CollectVisible(HWND w, LPARAM lp) {
  if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
  return TRUE;
}

// Visible top-level windows of every process on the desktop.
inline std::vector<HWND> VisibleTopLevelWindows() {
  std::vector<HWND> found;
  EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

inline std::vector<HWND> NewWindows(const std::vector<HWND>& before) {
  std::vector<HWND> added;
  for (HWND w : VisibleTopLevelWindows()) {
    bool known = false;
    for (HWND b : before) known = known || b == w;
    if (!known) added.push_back(w);
  }
  return added;
}

inline bool PutText(UINT format, const std::string& text) {
  if (!kavo::PumpUntil([] { return OpenClipboard(nullptr) != 0; }, 2000)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  bool ok = SetClipboardData(format, block) != nullptr;
  if (!ok) GlobalFree(block);
  CloseClipboard();
  return ok;
}

// The formats on the clipboard and the texts of some of them (up to the
// first NUL), read in one opening: KAVO puts the user's copy back once its
// text has been read, so texts read one after the other may come from
// different clipboards.
struct ClipboardView {
  std::vector<UINT> formats;
  std::vector<std::pair<UINT, std::string>> texts;  // only those with data
  bool Has(UINT format) const {
    for (UINT f : formats)
      if (f == format) return true;
    return false;
  }
  bool Text(UINT format, std::string* out) const {
    for (const auto& t : texts)
      if (t.first == format) {
        *out = t.second;
        return true;
      }
    return false;
  }
};
inline ClipboardView ReadClipboard(const std::vector<UINT>& wanted) {
  ClipboardView view;
  if (!kavo::PumpUntil([] { return OpenClipboard(nullptr) != 0; }, 2000)) return view;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) view.formats.push_back(f);
  for (UINT format : wanted) {
    HANDLE h = GetClipboardData(format);
    const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
    if (!p) continue;
    std::string text(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    view.texts.push_back({format, text});
  }
  CloseClipboard();
  return view;
}

// The clipboard held open by a program of its own until the test lets go.
struct ClipboardHolder {
  kavo::Process process;
  HANDLE ready = nullptr;
  HANDLE release = nullptr;

  // mode "unrendered": the helper owns the clipboard with a format it
  // never renders instead of holding it open.
  bool Start(const char* mode = nullptr) {
    char name[64];
    wsprintfA(name, "kavo-out-%lu", GetCurrentProcessId());
    std::string readyName = std::string(name) + "-ready", releaseName = std::string(name) + "-release";
    ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
    release = CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
    if (!process.Start(kavo::TestDir() + "\\output_clipboard_holder.exe",
                       readyName + " " + releaseName + (mode ? std::string(" ") + mode : "")))
      return false;
    return kavo::PumpUntil([&] { return WaitForSingleObject(ready, 0) == WAIT_OBJECT_0; }, 5000);
  }
  bool Stop() {
    SetEvent(release);
    DWORD code = 1;
    return process.WaitExit(5000, &code) && code == 0;
  }
  ~ClipboardHolder() {
    if (release) SetEvent(release);
    process.WaitExit(5000, nullptr);
    if (ready) CloseHandle(ready);
    if (release) CloseHandle(release);
  }
};

// A plain overlapped window of this process that the operations called in
// process take for their main window: they minimise it and own the
// clipboard through it.
inline LRESULT CALLBACK StandInProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, msg, wp, lp);
}
struct StandInWindow {
  HWND hwnd = nullptr;
  bool Create() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KavoOutputStandIn";
    RegisterClassA(&wc);
    hwnd = CreateWindowExA(0, wc.lpszClassName, "stand-in main window",
                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 100, 300, 150, nullptr,
                           nullptr, wc.hInstance, nullptr);
    kavo::PumpFor(20);
    return hwnd != nullptr;
  }
  ~StandInWindow() {
    if (hwnd) DestroyWindow(hwnd);
  }
};

// ---- The real KAVO.exe ----------------------------------------------------

// One KAVO started from known settings, quit (or ended) at the end.
struct Kavo {
  kavo::Process process;
  HWND hwnd = nullptr;

  // settings: pairs of stored value name and text, written before start.
  bool Start(const std::vector<std::pair<std::string, std::string>>& settings = {}) {
    if (!kavo::ResetSettings(settings) || !process.StartKavo()) return false;
    hwnd = process.WaitWindow(kavo::kMainClass, 10000);
    // Started minimised; settled once the message loop answers.
    return hwnd && kavo::PumpUntil([&] { return kavo::AnswersMessages(hwnd, 1000); }, 5000);
  }
  // Its hotkey Alt+Ctrl+Z, as the user presses it over the application;
  // up once its own thread has taken the activation and the focus, as the
  // user sees it before choosing anything.
  bool BringUp() {
    kavo::InjectHotkey('Z');
    return WaitUp();
  }
  // The same as a person does it: the keys held until the window is there,
  // then let go, so that their releases reach KAVO and not the application.
  bool BringUpHeld() {
    const BYTE keys[] = {VK_MENU, VK_CONTROL, 'Z'};
    kavo::InjectModifiersHeld(keys, 2);
    kavo::InjectKey('Z', false);
    bool up = WaitUp();
    for (int i = 2; i >= 0; --i) kavo::InjectKey(keys[i], true);
    return up;
  }
  bool WaitUp() {
    DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    return kavo::PumpUntil([&] {
      if (GetForegroundWindow() != hwnd || IsIconic(hwnd)) return false;
      GUITHREADINFO info = kavo::GuiThreadInfo(thread);
      return info.hwndActive == hwnd && info.hwndFocus != nullptr &&
             kavo::AnswersMessages(hwnd, 1000);
    }, 5000);
  }
  // What stands in front and what KAVO's thread has, for a failure message.
  std::string Seen() const {
    HWND front = GetForegroundWindow();
    char cls[64] = "";
    if (front) GetClassNameA(front, cls, sizeof cls);
    DWORD frontPid = 0;
    if (front) GetWindowThreadProcessId(front, &frontPid);
    GUITHREADINFO info = kavo::GuiThreadInfo(GetWindowThreadProcessId(hwnd, nullptr));
    char text[256];
    wsprintfA(text, "in front: %s of pid %lu (KAVO is %lu); KAVO %s%s, active %p, focus %p",
              front ? cls : "nothing", frontPid, process.pi.dwProcessId,
              IsIconic(hwnd) ? "minimised" : "restored", IsWindowVisible(hwnd) ? "" : ", hidden",
              (void*)info.hwndActive, (void*)info.hwndFocus);
    return text;
  }
  bool Quit() {
    DWORD code = 1;
    return hwnd && process.Quit(hwnd, 10000, &code) && code == 0;
  }
  ~Kavo() {
    if (process.Running() && hwnd) Quit();
  }
};

}  // namespace outtest
