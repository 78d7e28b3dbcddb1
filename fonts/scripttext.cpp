// A text drawn with the system's script functions (core/platform.cpp's
// table, their library loaded the first time one is drawn; Windows 2000
// and later and Wine have them): an emoji sequence shows as its face joins
// it, one glyph where the face has one for the whole, each character from
// a face that has it where the given one lacks it. Without them it is
// drawn as its characters.
#include "fonts/fonts.h"

#include "core/platform.h"

enum {
  UnicodeCharset = -1,
  ScriptFlags = SSA_GLYPHS | SSA_FALLBACK,
  GlyphSlack = 16
};

void DrawScriptText(HDC dc, int x, int top, const RECT *clip, const WCHAR *text, int length) {
  bool present = LoadScriptFunctions();
  const SystemFunctionTable &system = SystemFunctions();
  UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  SCRIPT_STRING_ANALYSIS analysis;
  UINT options = clip ? ETO_CLIPPED : 0;
  if (!present || length == 0 ||
      FAILED(system.ScriptAnalyse(dc, text, length, 2 * length + GlyphSlack, UnicodeCharset,
                                  ScriptFlags, 0, NULL, NULL, NULL, NULL, NULL, &analysis)))
    ExtTextOutW(dc, x, top, options, clip, text, length, NULL);
  else {
    system.ScriptOut(analysis, x, top, options, clip, 0, 0, FALSE);
    system.ScriptFree(&analysis);
  }
  SetTextAlign(dc, align);
}
