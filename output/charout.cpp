#include "output/output.h"

#include "core/appstate.h"
#include "fonts/fonts.h"

static const char RtfFormatName[] = "Rich Text Format";
static const char RtfHeader[] = "{\\rtf1\\ansi {\\fonttbl{\\f0\\";
static const char RtfCharsetWord[] = "fcharset";
static const char RtfBlank[] = " ";
static const char RtfBody[] = ";}}\\sectd\\pard\\plain\\f0 ";
static const char RtfEnd[] = "}";

enum {
  RtfEscape = '\\',
  NumberTextSize = 16,
  EscapedCharSize = 3,  // escape, character, NUL
  PlainTextSize = 2
};

void CharsetNumberText(int number, char *text) {
  int magnitude = number < 0 ? -number : number;
  wvsprintfA(text, "%i", (va_list)&magnitude);
}

static bool IsRtfReserved(int code) {
  return code == RtfEscape || code == '{' || code == '}';
}

void BuildRtfDocument(char *document) {
  char number[NumberTextSize];
  char glyph[EscapedCharSize];
  int used = 0;
  if (IsRtfReserved(AppState.CurrentChar))
    glyph[used++] = RtfEscape;
  glyph[used++] = (char)AppState.CurrentChar;
  glyph[used] = '\0';
  CharsetNumberText(AppState.CurrentCharset, number);
  lstrcpyA(document, RtfHeader);
  lstrcatA(document, RtfCharsetWord);
  lstrcatA(document, number);
  lstrcatA(document, RtfBlank);
  lstrcatA(document, AppState.FaceName);
  lstrcatA(document, RtfBody);
  lstrcatA(document, glyph);
  lstrcatA(document, RtfEnd);
}

void PutClipboardRtf(HWND owner, const char *document) {
  PutClipboardText(owner, RegisterClipboardFormatA(RtfFormatName), true, document);
}

// A plain-text application reads the byte in the Windows code page; where
// the system has Unicode text, the character itself stands beside it, as
// the entry's code page reads it, or as Unicode has the glyph of a symbol
// face.
static void PasteWithFontInfo(HWND window) {
  char document[RtfDocumentSize];
  char plain[PlainTextSize] = {(char)AppState.CurrentChar, '\0'};
  BuildRtfDocument(document);
  PutClipboardRtf(window, document);
  PutClipboardText(window, CF_TEXT, false, plain);
  CellContent cell = EntryTextCell((BYTE)AppState.CurrentChar);
  if (AppState.UnicodeKeyInput && (cell.Kind == CellSymbolFace || cell.Kind == CellCodePage))
    PutClipboardCodePoint(window, cell.CodePoint, false);
  SendPlatformPaste();
}

// The window goes first, so the application the user came from is active
// again and receives what follows.
void OutputSelectedChar(HWND window) {
  HandOverToTarget(window);
  if (AppState.IncludeFontInfo)
    PasteWithFontInfo(window);
  else if (AppState.HtmlTranslation)
    TypeHtmlEntity((BYTE)AppState.CurrentChar);
  else
    TypeEntryChar((BYTE)AppState.CurrentChar);
}
