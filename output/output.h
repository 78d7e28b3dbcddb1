// Handing characters and texts to the application the user works in.
#ifndef KAVO_OUTPUT_H
#define KAVO_OUTPUT_H

#include <windows.h>

enum {
  AltCodeDigits = 4,
  LargestNumberList = 50,
  RtfDocumentSize = 256,
  RestoreTimerId = 3
};

// Minimising hands the keyboard back to the application below.
void MinimiseMainWindow(HWND window);
// Minimises the main window and waits, bounded, until the application that
// is active again can take keys.
void HandOverToTarget(HWND window);
// A moveable block that holds a copy of the data, or NULL.
HGLOBAL NewClipboardBlock(const void *data, DWORD size);
void PutClipboardText(HWND owner, UINT format, bool emptyFirst, const char *text);
// Adds the one character as Unicode text to what the clipboard holds.
void PutClipboardUnicodeChar(HWND owner, WCHAR character);
void TypeAltCode(BYTE code);
// Types the character that a byte of the selected entry stands for.
void TypeEntryChar(BYTE code);
void SendShiftInsert();
void SendCtrlV();
void SendPasteKeystroke();

// Keeping the user's clipboard around KAVO's transient text (while the
// clipboard is open: EmptyForTransientText, OfferForPaste), and the main
// window's answers to the clipboard's request and to the restore timer.
void EmptyForTransientText(HWND window);
// True when the block is kept for delayed rendering instead of being set.
bool OfferForPaste(UINT format, HGLOBAL block);
void RenderOfferedFormat(HWND window, UINT format);
void PutBackAfterPaste(HWND window, WPARAM timer);
void PutBackBeforeExit(HWND window);

void CharsetNumberText(int number, char *text);
// The one-character Rich Text document of the selected character.
void BuildRtfDocument(char *document);
void OutputSelectedChar(HWND window);

// The reference text ("&name;" or "&#nnn;") of a byte of the selected
// entry, or the empty text for a byte that is typed as itself.
void HtmlEntityText(BYTE code, char *text);
void TypeHtmlEntity(BYTE code);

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
