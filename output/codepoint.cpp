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
  UnitRange = 0x10000,
  UnitRtfSize = sizeof("\\u-32768?") - 1,
  SequenceRtfSize = RtfDocumentSize + FoundUnitsSize * UnitRtfSize,
  FirstSupplementary = 0x10000,
  FirstNonAscii = 0x80,
  HighSurrogate = 0xD800,
  LowSurrogate = 0xDC00,
  SurrogateEnd = 0xE000,
  SurrogateBits = 10
};

static_assert(sizeof(RtfHead) + LF_FACESIZE + sizeof(RtfBody) + 2 * sizeof("\\u-32768?") +
                  sizeof(RtfEnd) <= RtfDocumentSize,
              "the document holds the longest face and a pair");

// The face by its name alone: the character set is left to the face
// (\fcharset1), which draws the character by its Unicode code.
static void BuildUnitsRtf(const WCHAR *units, int count, const char *face, char *document) {
  lstrcpyA(document, RtfHead);
  lstrcatA(document, face);
  lstrcatA(document, RtfBody);
  for (int i = 0; i < count; i++) {
    int number = units[i] < SignedUnitLimit ? units[i] : units[i] - UnitRange;
    wvsprintfA(document + lstrlenA(document), RtfUnitFormat, (va_list)&number);
  }
  lstrcatA(document, RtfEnd);
}

void BuildCodePointRtf(DWORD codePoint, const char *face, char *document) {
  WCHAR units[CodePointUnitLimit];
  BuildUnitsRtf(units, CodePointUnits(codePoint, units), face, document);
}

static_assert(sizeof(RtfHead) + LF_FACESIZE + sizeof(RtfBody) + FoundUnitsSize * UnitRtfSize +
                  sizeof(RtfEnd) <= SequenceRtfSize,
              "the document holds the longest face and sequence");

// The units as Unicode text beside what the clipboard holds, or alone.
static void PutClipboardUnits(HWND owner, const WCHAR *units, int count, bool emptyFirst) {
  WCHAR text[FoundUnitsSize];
  for (int i = 0; i < count && i < FoundUnitsSize - 1; i++)
    text[i] = units[i];
  text[count < FoundUnitsSize - 1 ? count : FoundUnitsSize - 1] = 0;
  PlaceOnClipboard(owner, CF_UNICODETEXT, emptyFirst, text, (count + 1) * sizeof(WCHAR));
}

static void PasteUnitsRtf(HWND window, const WCHAR *units, int count, const char *face) {
  char document[SequenceRtfSize];
  BuildUnitsRtf(units, count, face, document);
  PutClipboardRtf(window, document);
  PutClipboardUnits(window, units, count, false);
  SendPlatformPaste();
}

// A reference for each code point: a pair of surrogates is one.
static void TypeUnitsReference(const WCHAR *units, int count) {
  for (int i = 0; i < count; i++) {
    DWORD codePoint = units[i];
    if (codePoint >= HighSurrogate && codePoint < LowSurrogate && i + 1 < count &&
        units[i + 1] >= LowSurrogate && units[i + 1] < SurrogateEnd) {
      codePoint = FirstSupplementary + ((codePoint - HighSurrogate) << SurrogateBits) +
                  (units[i + 1] - LowSurrogate);
      i++;
    }
    // A keycap's digit has no reference: it is typed as itself.
    char text[CodePointReferenceSize];
    HtmlCodePointText(codePoint, text);
    if (text[0] == '\0' && codePoint < FirstNonAscii)
      TypeAltCode((BYTE)codePoint);
    for (int c = 0; text[c] != '\0'; c++)
      TypeAltCode((BYTE)text[c]);
  }
}

// Windows NT 4.0 has no Unicode key events: the text is pasted.
void DeliverUnits(HWND window, const WCHAR *units, int count, const char *face) {
  HandOverToTarget(window);
  if (AppState.IncludeFontInfo)
    PasteUnitsRtf(window, units, count, face);
  else if (AppState.HtmlTranslation)
    TypeUnitsReference(units, count);
  else if (AppState.UnicodeKeyInput != NULL)
    TypeUnits(units, count);
  else {
    PutClipboardUnits(window, units, count, true);
    SendPasteKeystroke();
  }
}

void DeliverCodePoint(HWND window, DWORD codePoint, const char *face) {
  WCHAR units[CodePointUnitLimit];
  DeliverUnits(window, units, CodePointUnits(codePoint, units), face);
}
