// A character beyond the entries' code pages, known by its code point and
// the face that draws it: it reaches the application as itself, typed as
// Unicode key events, pasted as Rich Text naming the face beside Unicode
// text, or typed as its HTML reference.
#include "output/output.h"

#include "fonts/fonts.h"
#include "core/appstate.h"

static const char RtfHead[] = "{\\rtf1\\ansi\\uc1 {\\fonttbl{\\f0\\fnil\\fcharset1 ";
static const char RtfBody[] = ";}}\\sectd\\pard\\plain\\f0 ";
static const char RtfUnitFormat[] = "\\u%i?";
static const char RtfEnd[] = "}";

enum {
  // Rich Text writes a unit as a signed 16-bit number.
  SignedUnitLimit = 0x8000,
  UnitRange = 0x10000
};

static_assert(sizeof(RtfHead) + LF_FACESIZE + sizeof(RtfBody) + 2 * sizeof("\\u-32768?") +
                  sizeof(RtfEnd) <= RtfDocumentSize,
              "the document holds the longest face and a pair");

// The face by its name alone: the character set is left to the face
// (\fcharset1), which draws the character by its Unicode code.
void BuildCodePointRtf(DWORD codePoint, const char *face, char *document) {
  WCHAR units[CodePointUnitLimit];
  int count = CodePointUnits(codePoint, units);
  lstrcpyA(document, RtfHead);
  lstrcatA(document, face);
  lstrcatA(document, RtfBody);
  for (int i = 0; i < count; i++) {
    int number = units[i] < SignedUnitLimit ? units[i] : units[i] - UnitRange;
    wvsprintfA(document + lstrlenA(document), RtfUnitFormat, (va_list)&number);
  }
  lstrcatA(document, RtfEnd);
}

static void PasteCodePointRtf(HWND window, DWORD codePoint, const char *face) {
  char document[RtfDocumentSize];
  BuildCodePointRtf(codePoint, face, document);
  PutClipboardRtf(window, document);
  PutClipboardCodePoint(window, codePoint, false);
  SendPlatformPaste();
}

static void TypeCodePointReference(DWORD codePoint) {
  char text[CodePointReferenceSize];
  HtmlCodePointText(codePoint, text);
  for (int i = 0; text[i] != '\0'; i++)
    TypeAltCode((BYTE)text[i]);
}

// Windows NT 4.0 has no Unicode key events: the character is pasted.
void DeliverCodePoint(HWND window, DWORD codePoint, const char *face) {
  HandOverToTarget(window);
  if (AppState.IncludeFontInfo)
    PasteCodePointRtf(window, codePoint, face);
  else if (AppState.HtmlTranslation)
    TypeCodePointReference(codePoint);
  else if (AppState.UnicodeKeyInput != NULL)
    TypeCodePoint(codePoint);
  else {
    PutClipboardCodePoint(window, codePoint, true);
    SendPasteKeystroke();
  }
}
