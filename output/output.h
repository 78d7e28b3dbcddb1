// Handing characters and texts to the application the user works in.
#ifndef KAVO_OUTPUT_H
#define KAVO_OUTPUT_H

#include <windows.h>

enum {
  AltCodeDigits = 4,
  LargestNumberList = 50,
  HtmlEntityCount = 102,
  RtfDocumentSize = 256
};

// Decided once at start: how characters and pastes reach the application.
void ChooseKeyDelivery();
// Whether a system of this GetVersion answer has Unicode key events.
bool HasUnicodeKeyEvents(DWORD version);
// Minimises the main window and waits, bounded, until the application that
// is active again can take keys.
void HandOverToTarget(HWND window);
void PutClipboardText(HWND owner, UINT format, bool emptyFirst, const char *text);
// Adds the one character as Unicode text to what the clipboard holds.
void PutClipboardUnicodeChar(HWND owner, WCHAR character);
void TypeAltCode(BYTE code);
// Types the character that the byte stands for in the code page.
void TypeCharInCodePage(BYTE code, UINT codePage);
void SendShiftInsert();
void SendCtrlV();
void SendPasteKeystroke();

void CharsetNumberText(int number, char *text);
// The one-character Rich Text document of the selected character.
void BuildRtfDocument(char *document);
void OutputSelectedChar(HWND window);

struct HtmlEntity {
  BYTE Code;
  const char *Name;
};
extern const HtmlEntity HtmlEntityNames[HtmlEntityCount];
// The reference text ("&name;" or "&#nnn;"), or the empty text for a code
// that is typed as itself.
void HtmlEntityText(BYTE code, char *text);
void TypeHtmlEntity(BYTE code);

LANGID KeyboardLanguage();
// Fills the weekday and month names in the keyboard's language; false when
// a name could not be formatted (it is then left empty).
bool BuildDateNameTables();
void InsertLongDate(HWND window);
void InsertTime(HWND window);
void InsertNumberList(HWND window, int lineCount);
void InsertWeekdayNames(HWND window);
void InsertMonthNames(HWND window);
void InsertMacroText(HWND window);

#endif
