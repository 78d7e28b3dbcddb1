// Handing characters and texts to the application the user works in.
#ifndef KAVO_OUTPUT_H
#define KAVO_OUTPUT_H

#include <windows.h>

#include "fonts/fonts.h"

enum {
  AltCodeDigits = 4,
  LargestNumberList = 50,
  RtfDocumentSize = 256
};

// Posted to the main window by a hand-over, to be handled once its keys
// are sent.
enum { WM_HANDEDOVER = WM_APP + 2 };

// Minimising hands the keyboard back to the application below.
void MinimiseMainWindow(HWND window);
// What a hand-over leaves for after its keys: where the display's keyboard
// focus stays with the minimised strip, it is let go.
void ReleaseFocusAfterHandOver(HWND window);
// Minimises the main window and waits, bounded, until the application that
// is active again can take keys.
void HandOverToTarget(HWND window);
// A moveable block that holds a copy of the data, or NULL
// (output/clipblock.cpp, below both the clipboard's users and its keeper).
HGLOBAL NewClipboardBlock(const void *data, DWORD size);
void PutClipboardText(HWND owner, UINT format, bool emptyFirst, const char *text);
// Puts a copy of the data on the clipboard under the format.
void PlaceOnClipboard(HWND owner, UINT format, bool emptyFirst, const void *data, DWORD size);
// Adds the one character as Unicode text to what the clipboard holds, or
// with `emptyFirst` puts it there alone.
void PutClipboardCodePoint(HWND owner, DWORD codePoint, bool emptyFirst);
void TypeAltCode(BYTE code);
// A cell of the selected entry as a plain-text application reads its byte:
// a symbol font's private-use glyph as the byte in the entry's code page.
CellContent EntryTextCell(BYTE code);
// Types the character that a byte of the selected entry stands for.
void TypeEntryChar(BYTE code);
// The paste keystroke that every application takes, rich edit controls
// too: Shift+Insert, or Ctrl+V under Wine, whose rich edit control
// ignores Shift+Insert.
void SendPlatformPaste();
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
// Empties the clipboard and puts a Rich Text document there, for the
// plain text that goes beside it.
void PutClipboardRtf(HWND owner, const char *document);
void OutputSelectedChar(HWND window);

// The reference text ("&name;" or "&#nnn;") of a byte of the selected
// entry, or the empty text for a byte that is typed as itself.
void HtmlEntityText(BYTE code, char *text);
void TypeHtmlEntity(BYTE code);

// A character by its code point, beyond the Basic Multilingual Plane too.
enum { CodePointReferenceSize = 16 };
// Types it as Unicode key events; nothing where the system has none.
void TypeCodePoint(DWORD codePoint);
// Its HTML reference: the HTML 4 name ("&rarr;"), else the numeric one
// ("&#10003;"); the empty text for an ASCII character typed as itself.
void HtmlCodePointText(DWORD codePoint, char *text);
// The one-character Rich Text document of it in the face.
void BuildCodePointRtf(DWORD codePoint, const char *face, char *document);
// Enter on a found character that no entry's code page holds: typed, as
// Rich Text in the face that draws it, or as its HTML reference, as the
// options say.
void DeliverCodePoint(HWND window, DWORD codePoint, const char *face);
// The same for the UTF-16 units of an emoji sequence, whole: typed in one
// SendInput, pasted as Rich Text with a \uN for each unit beside the
// Unicode text, or typed as a reference for each code point.
void DeliverUnits(HWND window, const WCHAR *units, int count, const char *face);
// Types the units as Unicode key events, all in one call.
void TypeUnits(const WCHAR *units, int count);

// Fills the weekday and month names in the keyboard's language, kept by
// output/snippets.cpp; false when a name could not be formatted (it is
// then left empty).
bool BuildDateNameTables();
void InsertLongDate(HWND window);
void InsertTime(HWND window);
void InsertNumberList(HWND window, int lineCount);
void InsertWeekdayNames(HWND window);
void InsertMonthNames(HWND window);
void InsertMacroText(HWND window);

#endif
