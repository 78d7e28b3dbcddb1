// Helpers for black-box tests of KAVO under Wine: programs, windows,
// registry, message pump, key recording, clipboard and screen capture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kavo {

constexpr const char* kMainClass = "clsPLON";
constexpr const char* kSettingsKey = "SOFTWARE\\Norvan\\KAVO";
constexpr WORD kQuitCommand = 999;

// ---- Paths -------------------------------------------------------------
std::string TestDir();      // directory of the running test program
std::string BinDir();       // KAVO_BIN_DIR, else TestDir()\..\bin
std::string KavoExe();      // BinDir()\KAVO.exe
std::string KavoInstExe();  // BinDir()\KAVOINST.exe
std::string PeerExe();      // TestDir()\kavo_peer.exe

// ---- Programs started by the test --------------------------------------
// Owns one process the test started. If it still runs when the object is
// destroyed (a test failed midway), it is ended with TerminateProcess by
// its handle: never any other process.
struct Process {
  PROCESS_INFORMATION pi{};
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  bool Start(const std::string& exe, const std::string& args = "");
  bool StartKavo(const std::string& args = "") { return Start(KavoExe(), args); }
  bool Running() const;
  // Top-level window of this process with the class, waited for (pumping)
  // until it exists and its thread waits for input.
  HWND WaitWindow(const char* cls = kMainClass, DWORD timeout_ms = 10000) const;
  // Waits (pumping) for the end; true and *code when it ended in time.
  bool WaitExit(DWORD timeout_ms, DWORD* code);
  // Posts WM_COMMAND 999 to hwnd and waits for the exit code.
  bool Quit(HWND hwnd, DWORD timeout_ms, DWORD* code);
  void Terminate();
};

// Top-level window of process pid with class cls (nullptr: any), or null.
HWND FindProcessWindow(DWORD pid, const char* cls);
// The same, but only a visible one and, unless caption is null, one with
// that caption (read through the wide API).
HWND FindVisibleWindow(DWORD pid, const char* cls, const wchar_t* caption = nullptr);

// ---- Other programs' windows -------------------------------------------
// Caret, focus and active window of a GUI thread (all null when it has none).
GUITHREADINFO GuiThreadInfo(DWORD thread);
std::wstring WindowTextW(HWND w);
std::string WindowTextA(HWND w);
std::string ToAnsi(const std::wstring& text);  // in the ANSI code page
std::string Utf8(const std::wstring& text);
// ASCII as itself, every other character as <XXXX>: for failure messages.
std::string Printable(const std::wstring& text);
// Items of a combo box, read with the wide messages (an ANSI CB_GETLBTEXT
// across processes returns UTF-16 under Wine) and converted to ANSI; ""
// for an index it does not have.
std::string ComboText(HWND combo, LRESULT index);
std::vector<std::string> ComboItems(HWND combo);
// Sent WM_NULL is answered within timeout_ms: the window's thread runs a
// message loop.
bool AnswersMessages(HWND w, DWORD timeout_ms);

// ---- Registry ----------------------------------------------------------
struct RegValue {
  bool exists = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  std::string Text() const;  // data up to the first NUL
};
bool DeleteKeyTree(HKEY root, const char* path);  // true also if absent
bool DeleteSettings();                            // HKCU\SOFTWARE\Norvan\KAVO
bool KeyExists(HKEY root, const char* path);
bool WriteValue(HKEY root, const char* path, const char* name, DWORD type,
                const void* data, DWORD size);
bool WriteString(HKEY root, const char* path, const char* name,
                 const std::string& value);  // REG_SZ with its NUL
RegValue ReadValue(HKEY root, const char* path, const char* name);
bool ReadString(HKEY root, const char* path, const char* name,
                std::string* out);  // REG_SZ only
std::vector<std::string> ValueNames(HKEY root, const char* path);
// Settings deleted, then each (name, text) written as REG_SZ.
bool ResetSettings(const std::vector<std::pair<std::string, std::string>>& values);

// ---- Message pump ------------------------------------------------------
void PumpFor(DWORD ms);
// Pumps until pred() holds (true) or timeout_ms passed (false).
bool PumpUntil(const std::function<bool()>& pred, DWORD timeout_ms);

// ---- Injected keys ----------------------------------------------------
// A key as the user's keyboard would give it: with its own scan code.
void InjectKey(BYTE vk, bool up);
void InjectTap(BYTE vk);                     // down and up
void InjectChord(BYTE modifier, BYTE vk);    // modifier held around a tap
void InjectHotkey(BYTE letter);              // Alt+Ctrl+letter
// Modifier keys pressed and held, returning once the system has counted
// them held for a while (they are pressed again where it let them go).
void InjectModifiersHeld(const BYTE* modifiers, int count);

// ---- Keys and clicks at the X server ---------------------------------
// Runs Debian's xdotool (started from this Windows program) with the
// arguments: keys and clicks as a person's keyboard and mouse give them.
// Its handle cannot be waited on under Wine, so this pumps for the time of
// `keys` keys; the caller then polls for what they did.
void RunXdotool(const std::string& arguments, int keys = 1);

// ---- Key recorder ------------------------------------------------------
struct KeyEvent {
  DWORD vk = 0;
  DWORD scan = 0;
  bool up = false;
  bool injected = false;
  DWORD flags = 0;  // KBDLLHOOKSTRUCT.flags as received
};
// A visible top-level window of the test process and a WH_KEYBOARD_LL
// hook: records every keyboard event in order, and the WM_CHAR the
// window receives. Events arrive only while the test pumps messages.
struct KeyRecorder {
  HWND hwnd = nullptr;
  std::vector<KeyEvent> keys;
  std::vector<unsigned> chars;
  KeyRecorder() = default;
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;
  ~KeyRecorder();

  bool Create(const char* title = "KAVO test recorder");
  bool MakeForeground(DWORD timeout_ms = 3000);
  void Clear();
  std::string Chars() const;  // WM_CHAR codes as bytes
};

// ---- Clipboard ---------------------------------------------------------
std::vector<UINT> ClipboardFormats();
bool ClipboardBytes(UINT format, std::vector<BYTE>* out);
bool ClipboardText(UINT format, std::string* out);  // up to the first NUL
UINT RichTextFormat();                              // "Rich Text Format"
bool ClearClipboard();

// ---- Pixels ------------------------------------------------------------
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  uint32_t At(int x, int y) const;
  bool SaveBmp(const std::string& path) const;
};
constexpr uint32_t Rgb(int r, int g, int b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
// The client area of hwnd, read from the screen (BitBlt of the screen DC
// over the client rectangle): the window must be visible and on top.
bool CaptureClient(HWND hwnd, Capture* out);
// The client area through the window's own DC (BitBlt of GetDC(hwnd)).
bool CaptureClientDC(HWND hwnd, Capture* out);
// A 32-bit top-down DIB section of width x height to draw into; its
// pixels, once GdiFlush has run, copied into a Capture.
HBITMAP CreateDib32(HDC dc, int width, int height, void** bits);
void CopyDibPixels(const void* bits, int width, int height, Capture* out);

// Points this program's import of `target` (a system function's address)
// at `replacement`, so the code under test calls it instead; returns the
// target, or nullptr where nothing imports it. Call again with the two
// swapped to undo.
void* PatchImport(void* target, void* replacement);

// The face's own answer for a character of the plane: whether the system
// finds a glyph for it (GetGlyphIndicesW), the witness of what it draws.
inline bool FaceHasGlyph(const char* face, WCHAR character) {
  HDC dc = GetDC(nullptr);
  LOGFONTA pattern{};
  pattern.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(pattern.lfFaceName, face, LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&pattern);
  HGDIOBJ previous = SelectObject(dc, font);
  WORD glyph = 0xFFFF;
  GetGlyphIndicesW(dc, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return glyph != 0xFFFF;
}

}  // namespace kavo
