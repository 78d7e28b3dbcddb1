// What the grid, font-list and placement tests share: one KAVO.exe brought
// up restored and active, the geometry of its grid, its caret and the
// texts of its font list.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "kavo_test.h"

namespace gridtest {

constexpr int kWindowWidth = 640, kWindowHeight = 232;
constexpr WORD kPositionCommand = 104, kAllCharsetsCommand = 108, kAboutCommand = 901;
constexpr int kFontComboId = 801;
constexpr char kTitleSuffix[] = "  -  Character Map";

// One KAVO.exe started from a known registry state.
struct Kavo {
  kavo::Process process;
  HWND main = nullptr;
  DWORD thread = 0;
  // Settings deleted, then the values given (name, text) written.
  bool Start(const std::vector<std::pair<std::string, std::string>>& values = {});
  // Restored, active and painted: the caret sits in the grid.
  bool ShowRestored(DWORD timeout_ms = 5000);
  bool Quit();
  ~Kavo();
};

// Cell geometry of a client area, as the grid is laid out.
struct Grid {
  int width = 0, height = 0, cellWidth = 0, cellHeight = 0;
  POINT CellOrigin(int code) const;
};
Grid GridOf(HWND main);

// The caret of KAVO's thread, in client coordinates of `main`; empty when
// it has none there.
RECT CaretRect(const Kavo& kavo);
// Waits until the caret marks the cell of code; false (and the caret last
// seen) when it does not within the time.
bool WaitCaretAt(const Kavo& kavo, int code, RECT* seen, DWORD timeout_ms = 3000);

std::string Title(HWND w);  // ANSI title, read through the wide API
using kavo::ComboItems;
int ComboSelection(HWND combo);

// Entry text of one enumerated font, built from what the system reports.
std::string EntryTextOf(const LOGFONTA& font, const TEXTMETRICA& metrics);
// Every font EnumFontFamiliesExA reports for a LOGFONT with this face
// (empty: all faces) and character set, as (face, charset, TrueType).
struct FontReport {
  std::string face;
  int charset;
  bool trueType;
  std::string entry;
};
std::vector<FontReport> EnumerateFonts(const char* face, BYTE charset);

// The character-set table as the program documents it: number, display
// name, tag letters (null: none), in the order tags are looked up.
struct CharsetRow {
  int number;
  const char* name;
  const char* tag;
};
extern const CharsetRow kCharsets[18];
const char* TagOf(int charset);  // null when the number has no tag

// The strip's child `id` (a cell) as a screen reader names it to the
// strip's object.
inline VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// As a screen reader does: the object of an event asked for its name at
// once; "(no object)" where it answers nothing.
inline std::wstring EventObjectName(HWND window, LONG object, LONG child) {
  IAccessible* a = nullptr;
  VARIANT v;
  VariantInit(&v);
  std::wstring name = L"(no object)";
  if (SUCCEEDED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &a, &v)) && a) {
    BSTR text = nullptr;
    if (a->get_accName(v, &text) == S_OK && text) {
      name.assign(text, SysStringLen(text));
      SysFreeString(text);
    }
    a->Release();
  }
  return name;
}

}  // namespace gridtest
