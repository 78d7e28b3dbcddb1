/*
 * Gives the tests their tools for working on other programs from outside: starting and ending
 * them, finding and reading their windows, presetting the registry, injecting keys and capturing
 * the clipboard or pixels. A Process keeps its handles from Start to its destruction, and the
 * window searches go by its process id. Waits for a condition go through PumpUntil, which keeps
 * dispatching this thread's messages, so the test's own windows and the keyboard hook stay alive
 * meanwhile. KeyRecorder shares one hook and one pointer across the process, so recorders must
 * follow one another. Failures come back as false, null or empty results, which the calling test
 * has to check.
 */
#include "kavo_test.h"

#include <cstdio>
#include <cstdlib>

namespace kavo {

// ---- Paths -------------------------------------------------------------

std::string TestDir() {
  // A null module means the running test program. Both kinds of slash count: "C:\t\a.exe" gives
  // "C:\t", and a path with no slash gives ".".
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  size_t slash = s.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

// An empty KAVO_BIN_DIR counts as unset; the fallback is the bin directory beside the test's own.
std::string BinDir() {
  const char* env = getenv("KAVO_BIN_DIR");
  if (env && *env) return env;
  return TestDir() + "\\..\\bin";
}

std::string KavoExe() { return BinDir() + "\\KAVO.exe"; }
std::string KavoInstExe() { return BinDir() + "\\KAVOINST.exe"; }
std::string PeerExe() { return TestDir() + "\\kavo_peer.exe"; }

// ---- Programs ----------------------------------------------------------

Process::~Process() {
  // Must come before the handles are closed, since it works through pi.hProcess. A test that stops
  // early thus leaves no program running.
  Terminate();
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
}

// One start per object: the handles stay set after the program has ended, so a second call returns
// false. The quotes keep a path with spaces in one piece; args go in as they are, so the caller
// quotes them where needed.
bool Process::Start(const std::string& exe, const std::string& args) {
  if (pi.hProcess) return false;
  std::string cmd = "\"" + exe + "\"";
  if (!args.empty()) cmd += " " + args;
  // CreateProcessA takes the command line as a non-const pointer, hence a writable copy with its
  // own terminator.
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si{};
  si.cb = sizeof si;
  return CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &si, &pi) != 0;
}

// The tool's exit is not awaited; the time is estimated instead, 150 ms plus 25 ms a key, so 4
// keys pump for 250 ms. With a null application name the program is taken from the first word of
// the line.
void RunXdotool(const std::string& arguments, int keys) {
  const DWORD kToolTime = 150, kKeyTime = 25;
  std::string line = "/usr/bin/xdotool " + arguments;
  std::vector<char> text(line.begin(), line.end());
  text.push_back('\0');
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (CreateProcessA(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                     &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  PumpFor(kToolTime + kKeyTime * keys);
}

// A process handle is signalled once the process ends, so a zero wait that times out means it
// still runs. Before Start the answer is false.
bool Process::Running() const {
  return pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {
// The search terms and the result, handed through EnumWindows as one pointer. A null cls or
// caption matches any window; the pid must always match.
struct WindowSearch {
  DWORD pid;
  const char* cls;
  bool visible;
  const wchar_t* caption;
  HWND found;
};

// TRUE goes on to the next window, FALSE ends the enumeration at the first match. Only top-level
// windows come here, as EnumWindows lists no children.
BOOL CALLBACK MatchWindow(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<WindowSearch*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner != s->pid) return TRUE;
  if (s->visible && !IsWindowVisible(w)) return TRUE;
  if (s->cls) {
    char name[256];
    if (!GetClassNameA(w, name, sizeof name) || lstrcmpA(name, s->cls) != 0) return TRUE;
  }
  if (s->caption && WindowTextW(w) != s->caption) return TRUE;
  s->found = w;
  return FALSE;
}

// The result of EnumWindows is of no use here: it is also FALSE when the callback stops at a
// match. Without a match, found keeps the null the callers put in.
HWND SearchWindows(WindowSearch s) {
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}
}  // namespace

HWND FindProcessWindow(DWORD pid, const char* cls) {
  return SearchWindows(WindowSearch{pid, cls, false, nullptr, nullptr});
}

HWND FindVisibleWindow(DWORD pid, const char* cls, const wchar_t* caption) {
  return SearchWindows(WindowSearch{pid, cls, true, caption, nullptr});
}

// The limit applies to each of the two waits, so 10000 can take up to about 20 seconds in all.
HWND Process::WaitWindow(const char* cls, DWORD timeout_ms) const {
  HWND found = nullptr;
  if (!pi.hProcess) return nullptr;
  // Also stops when the program ends, so an early exit does not cost the whole timeout; found is
  // then normally null.
  PumpUntil([&] {
    found = FindProcessWindow(pi.dwProcessId, cls);
    return found != nullptr || !Running();
  }, timeout_ms);
  // The window exists while its creation is still under way (font list,
  // hotkey): callers read it once its thread waits for input.
  if (found) WaitForInputIdle(pi.hProcess, timeout_ms);
  return found;
}

// The exit code is optional and stays untouched when the wait fails.
bool Process::WaitExit(DWORD timeout_ms, DWORD* code) {
  if (!pi.hProcess) return false;
  if (!PumpUntil([&] { return !Running(); }, timeout_ms)) return false;
  DWORD c = 0;
  GetExitCodeProcess(pi.hProcess, &c);
  if (code) *code = c;
  return true;
}

// Posted, not sent, so a busy program cannot block the test here; the time limit then covers its
// whole shutdown.
bool Process::Quit(HWND hwnd, DWORD timeout_ms, DWORD* code) {
  if (!PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kQuitCommand, 0), 0)) return false;
  return WaitExit(timeout_ms, code);
}

void Process::Terminate() {
  if (Running()) {
    TerminateProcess(pi.hProcess, 0xDEAD);
    // TerminateProcess only sets the end in motion; the wait lets the program be gone before the
    // next step.
    WaitForSingleObject(pi.hProcess, 5000);
  }
}

// ---- Other programs' windows -------------------------------------------

GUITHREADINFO GuiThreadInfo(DWORD thread) {
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless cbSize is set.
  info.cbSize = sizeof info;
  GetGUIThreadInfo(thread, &info);
  return info;
}

// Large enough for the longest message-box text the tests read.
static const int kTextLimit = 2048;

// A length of 0 means an empty text or a failed call, and both give an empty string. Longer texts
// are cut at 2047 characters, as the terminator needs one place.
std::wstring WindowTextW(HWND w) {
  wchar_t text[kTextLimit];
  int n = GetWindowTextW(w, text, kTextLimit);
  return std::wstring(text, n > 0 ? n : 0);
}

std::string WindowTextA(HWND w) {
  char text[kTextLimit];
  int n = GetWindowTextA(w, text, sizeof text);
  return std::string(text, n > 0 ? n : 0);
}

// The first call only counts the bytes, the second fills them in. Lengths are passed explicitly,
// so no terminator is counted. Empty text returns early because the conversion treats a zero
// length as an error.
std::string ToAnsi(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), &s[0], n, nullptr, nullptr);
  return s;
}

// Sized by a counting call as in ToAnsi, since one character may take several bytes: U+00A0
// becomes C2 A0.
std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &s[0], n, nullptr, nullptr);
  return s;
}

// For messages a person reads: the letter A followed by U+00A0 gives "A<00A0>".
std::string Printable(const std::wstring& text) {
  std::string s;
  char item[16];
  for (wchar_t c : text) {
    if (c >= 32 && c < 127) {
      s += char(c);
    } else {
      wsprintfA(item, "<%04X>", unsigned(c));
      s += item;
    }
  }
  return s;
}

std::string ComboText(HWND combo, LRESULT index) {
  LRESULT len = SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
  if (len == CB_ERR) return std::string();
  // Room to spare in case the length is counted differently across processes.
  std::wstring text(size_t(len) + 64, L'\0');
  LRESULT got = SendMessageW(combo, CB_GETLBTEXT, WPARAM(index), LPARAM(&text[0]));
  // Cuts the spare room off again; an error result is negative and leaves an empty string.
  text.resize(got < 0 ? 0 : size_t(got));
  return ToAnsi(text);
}

// The position in the result is the combo box index. An error count is negative, so the loop does
// not run.
std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) items.push_back(ComboText(combo, i));
  return items;
}

// WM_NULL asks for nothing, so any answer shows that the window's thread is handling messages.
bool AnswersMessages(HWND w, DWORD timeout_ms) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeout_ms, &answer) != 0;
}

// ---- Registry ----------------------------------------------------------

std::string RegValue::Text() const {
  // String data in the registry need not end in a NUL, so both "YES" with one and "YES" without
  // one read as "YES".
  std::string s(data.begin(), data.end());
  size_t nul = s.find('\0');
  return nul == std::string::npos ? s : s.substr(0, nul);
}

bool DeleteKeyTree(HKEY root, const char* path) {
  HKEY key;
  LONG r = RegOpenKeyExA(root, path, 0, KEY_READ | KEY_WRITE, &key);
  // A key that is already missing counts as deleted.
  if (r == ERROR_FILE_NOT_FOUND) return true;
  if (r != ERROR_SUCCESS) return false;
  // Children first: RegDeleteKeyA removes only leaves.
  for (;;) {
    char name[256];
    DWORD len = sizeof name;
    // Index 0 each time: deleting a child moves the others down, so a rising index would skip
    // some.
    if (RegEnumKeyExA(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    std::string child = std::string(path) + "\\" + name;
    // Giving up here also keeps the loop finite, since a child that cannot be deleted would come
    // back at index 0 for ever.
    if (!DeleteKeyTree(root, child.c_str())) {
      RegCloseKey(key);
      return false;
    }
  }
  RegCloseKey(key);
  return RegDeleteKeyA(root, path) == ERROR_SUCCESS;
}

bool DeleteSettings() { return DeleteKeyTree(HKEY_CURRENT_USER, kSettingsKey); }

bool KeyExists(HKEY root, const char* path) {
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Creates the key, with any missing parents, when it is not there yet. The size is in bytes.
bool WriteValue(HKEY root, const char* path, const char* name, DWORD type,
                const void* data, DWORD size) {
  HKEY key;
  if (RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  LONG r = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

bool WriteString(HKEY root, const char* path, const char* name, const std::string& value) {
  // The terminator is stored too, so "YES" takes 4 bytes.
  return WriteValue(root, path, name, REG_SZ, value.c_str(), DWORD(value.size() + 1));
}

// Asks for the size first, then for the data. exists is set only when both calls succeed, which
// tells a missing value from an empty one.
RegValue ReadValue(HKEY root, const char* path, const char* name) {
  RegValue v;
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return v;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    v.data.resize(size);
    if (RegQueryValueExA(key, name, nullptr, &type, v.data.data(), &size) == ERROR_SUCCESS) {
      v.exists = true;
      v.type = type;
      v.data.resize(size);
    } else {
      v.data.clear();
    }
  }
  RegCloseKey(key);
  return v;
}

bool ReadString(HKEY root, const char* path, const char* name, std::string* out) {
  RegValue v = ReadValue(root, path, name);
  // A value of another type counts as not found, and out keeps its old content.
  if (!v.exists || v.type != REG_SZ) return false;
  *out = v.Text();
  return true;
}

std::vector<std::string> ValueNames(HKEY root, const char* path) {
  std::vector<std::string> names;
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[16384];
    // Reset every round, because the call overwrites it with the length of the name it returned.
    DWORD len = sizeof name;
    if (RegEnumValueA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.emplace_back(name, len);
  }
  RegCloseKey(key);
  return names;
}

// On success the key holds exactly these values; with an empty list it does not exist at all.
bool ResetSettings(const std::vector<std::pair<std::string, std::string>>& values) {
  if (!DeleteSettings()) return false;
  for (const auto& v : values)
    if (!WriteString(HKEY_CURRENT_USER, kSettingsKey, v.first.c_str(), v.second)) return false;
  return true;
}

// ---- Message pump ------------------------------------------------------

static void PumpPending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    PumpPending();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    DWORD spent = GetTickCount() - start;
    if (spent >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent < 10 ? ms - spent : 10, QS_ALLINPUT);
  }
}

// The predicate runs at least once, even with a timeout of 0, and before the clock is looked at.
// The wait is cut into 10 ms slices because a change in another process need not wake this thread
// with a message.
bool PumpUntil(const std::function<bool()>& pred, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  for (;;) {
    PumpPending();
    if (pred()) return true;
    if (GetTickCount() - start >= timeout_ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// ---- Injected keys ----------------------------------------------------

void InjectKey(BYTE vk, bool up) {
  keybd_event(vk, BYTE(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)), up ? KEYEVENTF_KEYUP : 0, 0);
}

void InjectTap(BYTE vk) {
  InjectKey(vk, false);
  InjectKey(vk, true);
}

// The events come in the order modifier down, key down, key up, modifier up; the first step waits
// until the modifier counts as held.
void InjectChord(BYTE modifier, BYTE vk) {
  InjectModifiersHeld(&modifier, 1);
  InjectTap(vk);
  InjectKey(modifier, true);
}

// Under Wine the keyboard state follows the X server's after a focus change
// (the X11 driver's keymap update), and the X server never saw the keys a
// test injects: a modifier pressed just after the application in front
// took the focus can be let go again by the system before the letter
// comes, and the letter then arrives without it. The modifiers are pressed
// until the system has counted them held for a while, as a person holds
// them, and the letter follows at once.
void InjectModifiersHeld(const BYTE* modifiers, int count) {
  const DWORD kHeldFor = 100;
  for (int i = 0; i < count; ++i) InjectKey(modifiers[i], false);
  for (int round = 0; round < 20; ++round) {
    // GetAsyncKeyState sets the top bit of a signed 16-bit result while a key is down, so a
    // negative value means held.
    auto held = [&] {
      for (int i = 0; i < count; ++i)
        if (GetAsyncKeyState(modifiers[i]) >= 0) return false;
      return true;
    };
    PumpUntil(held, 1000);
    PumpFor(kHeldFor);
    // Checked again after the pause, since the system may have let a key go during it. Only the
    // released keys are pressed anew. After 20 rounds the function returns all the same, and the
    // caller's key follows.
    if (held()) return;
    for (int i = 0; i < count; ++i)
      if (GetAsyncKeyState(modifiers[i]) >= 0) InjectKey(modifiers[i], false);
  }
}

void InjectHotkey(BYTE letter) {
  const BYTE modifiers[] = {VK_MENU, VK_CONTROL};
  InjectModifiersHeld(modifiers, 2);
  InjectTap(letter);
  InjectKey(VK_CONTROL, true);
  InjectKey(VK_MENU, true);
}

// ---- Key recorder ------------------------------------------------------

static KeyRecorder* g_recorder = nullptr;
// A hook procedure gets no pointer of the caller's, so it finds its recorder through these
// globals.
static HHOOK g_hook = nullptr;
static const char kRecorderClass[] = "KavoTestRecorder";

// A low-level hook is called in the thread that set it, while that thread pumps messages, so keys
// are recorded only during pumping. It sees keys meant for any window and passes them on, so
// recording swallows nothing.
static LRESULT CALLBACK RecorderHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && g_recorder) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    KeyEvent e;
    e.vk = k->vkCode;
    e.scan = k->scanCode;
    e.flags = k->flags;
    e.up = (k->flags & LLKHF_UP) != 0;
    e.injected = (k->flags & LLKHF_INJECTED) != 0;
    g_recorder->keys.push_back(e);
  }
  return CallNextHookEx(g_hook, code, wp, lp);
}

static LRESULT CALLBACK RecorderProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CHAR:
      if (g_recorder && g_recorder->hwnd == w) g_recorder->chars.push_back(unsigned(wp));
      return 0;
    // Characters typed with Alt held arrive here. Returning 0 keeps them from DefWindowProcA,
    // which would look for a matching menu letter.
    case WM_SYSCHAR:
      if (g_recorder && g_recorder->hwnd == w) g_recorder->chars.push_back(unsigned(wp));
      return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

KeyRecorder::~KeyRecorder() {
  // A recorder whose Create was refused must not remove the hook of the one still at work.
  if (g_recorder == this) {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_recorder = nullptr;
  }
  if (hwnd) DestroyWindow(hwnd);
}

bool KeyRecorder::Create(const char* title) {
  if (g_recorder) return false;  // one recorder at a time: the hook is global
  WNDCLASSA wc{};
  wc.lpfnWndProc = RecorderProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kRecorderClass;
  RegisterClassA(&wc);  // fails harmlessly when registered before
  hwnd = CreateWindowExA(0, kRecorderClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 300,
                         300, 200, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return false;
  // Set before the hook, so that the first key already has somewhere to go. If the hook fails, the
  // destructor still clears this pointer.
  g_recorder = this;
  g_hook = SetWindowsHookExA(WH_KEYBOARD_LL, RecorderHook, wc.hInstance, 0);
  PumpFor(50);
  return g_hook != nullptr;
}

bool KeyRecorder::MakeForeground(DWORD timeout_ms) {
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  // GetFocus knows only this thread's focus, so the foreground window is checked as well.
  return PumpUntil([&] { return GetForegroundWindow() == hwnd && GetFocus() == hwnd; },
                   timeout_ms);
}

void KeyRecorder::Clear() {
  keys.clear();
  chars.clear();
}

std::string KeyRecorder::Chars() const {
  std::string s;
  for (unsigned c : chars) s.push_back(char(c));
  return s;
}

// ---- Clipboard ---------------------------------------------------------

static bool OpenClipboardBounded() {
  // Another process may hold the clipboard for a moment.
  return PumpUntil([] { return OpenClipboard(nullptr) != 0; }, 2000);
}

// The clipboard must stay open during the whole enumeration. Formats the system can convert to are
// listed too: CF_TEXT alone also brings CF_UNICODETEXT.
std::vector<UINT> ClipboardFormats() {
  std::vector<UINT> formats;
  if (!OpenClipboardBounded()) return formats;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
  CloseClipboard();
  return formats;
}

bool ClipboardBytes(UINT format, std::vector<BYTE>* out) {
  out->clear();
  if (!OpenClipboardBounded()) return false;
  bool ok = false;
  if (HANDLE h = GetClipboardData(format)) {
    // GlobalSize may be larger than what was stored, so bytes can follow the real data. The memory
    // belongs to the clipboard and is unlocked here, never freed.
    SIZE_T size = GlobalSize(h);
    if (const void* p = GlobalLock(h)) {
      const BYTE* b = static_cast<const BYTE*>(p);
      out->assign(b, b + size);
      GlobalUnlock(h);
      ok = true;
    }
  }
  CloseClipboard();
  return ok;
}

// Meant for single-byte text: it ends at the first NUL, which also drops any padding. UTF-16 "AB"
// would come out as "A".
bool ClipboardText(UINT format, std::string* out) {
  std::vector<BYTE> bytes;
  if (!ClipboardBytes(format, &bytes)) return false;
  std::string s(bytes.begin(), bytes.end());
  size_t nul = s.find('\0');
  *out = nul == std::string::npos ? s : s.substr(0, nul);
  return true;
}

UINT RichTextFormat() { return RegisterClipboardFormatA("Rich Text Format"); }

bool ClearClipboard() {
  if (!OpenClipboardBounded()) return false;
  bool ok = EmptyClipboard() != 0;
  CloseClipboard();
  return ok;
}

// ---- Pixels ------------------------------------------------------------

uint32_t Capture::At(int x, int y) const {
  // Cannot be mistaken for a colour, since real pixels are masked to 24 bits. Rows run from the
  // top: at width 640, point (3, 2) is element 1283.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  return pixels[size_t(y) * width + x] & 0xFFFFFF;
}

bool Capture::SaveBmp(const std::string& path) const {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = width;
  // A negative height means top row first, the order in which pixels holds them.
  bi.biHeight = -height;
  bi.biPlanes = 1;
  bi.biBitCount = 32;
  bi.biCompression = BI_RGB;
  DWORD bytes = DWORD(pixels.size() * 4);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // The pixels follow the two headers, 14 + 40 = 54 bytes. A capture of 640 by 232 has 593920
  // bytes of pixels and makes a file of 593974.
  fh.bfOffBits = sizeof fh + sizeof bi;
  fh.bfSize = fh.bfOffBits + bytes;
  bool ok = fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(&bi, sizeof bi, 1, f) == 1 &&
            fwrite(pixels.data(), 1, bytes, f) == bytes;
  // fclose comes first so that it runs in either case; its result counts because buffered data may
  // only be written then.
  return fclose(f) == 0 && ok;
}

// The memory behind bits belongs to the bitmap and is gone once that is deleted, so pixels must be
// copied out before.
HBITMAP CreateDib32(HDC dc, int width, int height, void** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

void CopyDibPixels(const void* bits, int width, int height, Capture* out) {
  out->width = width;
  out->height = height;
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  // At 32 bits a pixel the rows have no padding, so one block copy is enough.
  out->pixels.assign(p, p + size_t(width) * height);
}

static bool CaptureFrom(HDC src, int x, int y, int w, int h, Capture* out) {
  if (w <= 0 || h <= 0) return false;
  void* bits = nullptr;
  HBITMAP dib = CreateDib32(src, w, h, &bits);
  if (!dib) return false;
  HDC mem = CreateCompatibleDC(src);
  HGDIOBJ old = SelectObject(mem, dib);
  bool ok = BitBlt(mem, 0, 0, w, h, src, x, y, SRCCOPY) != 0;
  // GDI may batch its drawing; without the flush the bits could be read before the copy has
  // reached them.
  GdiFlush();
  if (ok) CopyDibPixels(bits, w, h, out);
  // The bitmap has to leave the device context before it can be deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  return ok;
}

// Reads the screen itself, so another window lying over the client area is captured with it. A
// client rectangle starts at 0, 0, which makes right and bottom its width and height.
bool CaptureClient(HWND hwnd, Capture* out) {
  RECT rc;
  if (!GetClientRect(hwnd, &rc)) return false;
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  HDC screen = GetDC(nullptr);
  bool ok = CaptureFrom(screen, origin.x, origin.y, rc.right, rc.bottom, out);
  ReleaseDC(nullptr, screen);
  return ok;
}

bool CaptureClientDC(HWND hwnd, Capture* out) {
  RECT rc;
  if (!GetClientRect(hwnd, &rc)) return false;
  HDC dc = GetDC(hwnd);
  bool ok = CaptureFrom(dc, 0, 0, rc.right, rc.bottom, out);
  ReleaseDC(hwnd, dc);
  return ok;
}

// Redirects calls this program makes through its own import table; calls from DLLs or through
// GetProcAddress keep the old function. Returns target so that the replacement can still call it,
// or null when no import slot holds that address.
void* PatchImport(void* target, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
  for (; desc->Name; ++desc) {
    // After loading, the FirstThunk table holds the real function addresses, so a slot can be
    // compared with target directly. A zero entry ends each table.
    auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
    for (; thunk->u1.Function; ++thunk) {
      if (reinterpret_cast<void*>(thunk->u1.Function) != target) continue;
      DWORD old;
      // The loader normally leaves this table read-only, so it is made writable for the one store
      // and then given its old protection back.
      VirtualProtect(&thunk->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
      thunk->u1.Function = reinterpret_cast<DWORD_PTR>(replacement);
      VirtualProtect(&thunk->u1.Function, sizeof(void*), old, &old);
      return target;
    }
  }
  return nullptr;
}

}  // namespace kavo
