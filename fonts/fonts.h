// Character sets, the font list and the selection of a font.
#ifndef KAVO_FONTS_H
#define KAVO_FONTS_H

#include <windows.h>

enum { NoBreakSpace = 0xA0, TagSlash = '/' };

// The entry-text marks: no-break space and "TT"; no-break space and "/".
extern const char TrueTypeMark[];
extern const char TagMark[];

const char *CharsetName(int number);
// The two tag letters of a character set, or NULL when it has none.
const char *CharsetTag(int number);
BYTE CharsetFromTag(const char *text);
// The code page in which a character set reads the bytes of the grid.
UINT CodePageOfCharset(int number);

// Whether a face draws the Symbol encoding (Greek letters and mathematical
// signs), whatever character set the system lists it with.
bool IsSymbolEncodingFace(const char *face);

// The symbol faces whose bytes Unicode has characters for: Wingdings,
// Wingdings 2, Wingdings 3, Webdings and the faces of the Zapf Dingbats
// encoding, known by their face names. Their bytes read as those
// characters on the NT family only: the Windows 95 family keeps what it
// always had (NoSymbolFaceMap).
enum { NoSymbolFaceMap = 0, SymbolFaceTables = 5 };
BYTE SymbolFaceMapOf(const char *face);

// What a cell holds: the character its byte stands for, and how the
// encoding read it. Every part that shows, names, types or records a cell
// asks this, and only chooses the form it needs.
enum CellKind : BYTE {
  CellUndefined,      // the encoding leaves the byte undefined
  CellPassedThrough,  // a code page passes the byte it leaves undefined
                      // through as a control character (128..159), which
                      // no grid shows
  CellCodePage,       // a character of a code page or of the Symbol encoding
  CellSymbolFace,     // the character Unicode has for a symbol face's
                      // glyph, beyond the Basic Multilingual Plane for many
  CellPrivateUse,     // a symbol font's glyph without one, named by the
                      // private-use code of its byte
  CellBeyond          // a character of the face beyond the entry's code
                      // page, in the strip's rows after the 224 cells
};

struct CellContent {
  DWORD CodePoint;  // 0 where undefined
  CellKind Kind;
  BYTE Code;        // the byte
};

// Whether the cell shows a character (every kind but the two undefined).
inline bool HoldsCharacter(const CellContent &cell) { return cell.Kind >= CellCodePage; }

// How an encoding reads a byte: first a symbol face's table, then by one
// of these.
enum CellReading : BYTE {
  ReadCodePage,        // the byte as the code page has it
  ReadSymbolEncoding,  // the byte as the Symbol encoding has it
  ReadPrivateUse,      // every byte a glyph of a symbol font
  ReadNothing          // the table alone
};

struct CellEncoding {
  BYTE SymbolFaceMap;  // NoSymbolFaceMap where there is no table
  CellReading Reading;
  UINT CodePage;       // for ReadCodePage
};

// What a byte holds in an encoding; in the selected entry's.
CellContent ReadCell(const CellEncoding &encoding, BYTE code);
CellContent ReadEntryCell(BYTE code);
// The selected entry's encoding, as the font selection sets it
// (CurrentCharset, CharsetCodePage, SymbolEncoding and the face's table).
CellEncoding EntryEncoding();
// The symbol face table of the selected entry's face, set with the font.
void SetEntrySymbolFaceMap(BYTE map);

enum { CharTipSize = 112 };
// The Unicode name of a character as Windows' character map writes it
// ("Latin Small Letter E With Acute"); false for a character that neither
// KAVO's character sets show nor find mode reaches, or that has no name.
bool CharacterName(WCHAR character, char *name);
// The same for any code point, beyond the Basic Multilingual Plane too
// ("U+1F680  Rocket"); `name` holds CharTipSize.
bool CodePointName(DWORD codePoint, char *name);
// The name whose word numbers begin at `nameAt` of the names table, as
// MatchCharacterNames tells it.
void CharacterNameAt(int nameAt, char *name);
enum { QueryWordLimit = 8, NamedCharacterLimit = 8192 };
// Tells each named character whose name has a word begun by every one of
// the query words (capital letters), in code point order, with its number
// in that order; `whole` when each query word is a whole word of the name,
// `beyond` the name's words (parts after a hyphen counted) beyond the
// query's.
typedef void (*NameMatchFound)(DWORD character, int ordinal, bool whole, int beyond,
                               int nameAt);
void MatchCharacterNames(const char *const *words, int count, NameMatchFound found);
// The named characters in code point order: their count, and the
// character with number `ordinal` and where its name stands.
int NamedCharacterCount();
DWORD NamedCharacter(int ordinal, int *nameAt);
// The text of the tip over a cell of the selected entry: the code point
// and the name of the character the cell shows, "U+00E9  Latin Small
// Letter E With Acute", or that the entry's encoding leaves it undefined;
// for a symbol face's glyph also its byte, "U+2713  Check Mark  (byte
// 252)". At most CellTipSize characters with the NUL.
enum { CellTipSize = CharTipSize + 32 };
void FormatCharTip(int code, char *text);
enum { CodePointUnitLimit = 2 };
// A code point's UTF-16 units (a pair of surrogates beyond the Basic
// Multilingual Plane); their count.
int CodePointUnits(DWORD codePoint, WCHAR *units);

// A text drawn from its top left with the system's script functions where
// the system has them (an emoji sequence joined as its face joins it),
// else as its characters.
void DrawScriptText(HDC dc, int x, int top, const RECT *clip, const WCHAR *text, int length);

// What a face draws (fonts/repertoire.cpp): a face's repertoire by its
// name, made at the first question and asked of the system once per
// plane part, kept as runs until ForgetRepertoires; NoRepertoire where
// memory is short. `dc` is a screen DC got at the first question that needs
// one, released by the caller.
enum { NoRepertoire = -1 };
int RepertoireOf(const char *face);
const char *RepertoireFace(int repertoire);
bool RepertoireDraws(int repertoire, DWORD codePoint, HDC *dc);
// Whether it draws anything from `first` to `last` (both on one side of
// the plane's end).
bool RepertoireDrawsWithin(int repertoire, DWORD first, DWORD last, HDC *dc);
void ForgetRepertoires();
// Counted up by each ForgetRepertoires.
int RepertoireGeneration();
// All of a face's runs, the plane's and then those beyond it, in
// ascending order: their count, and the first and last code point of one.
int RepertoireRunCount(int repertoire, HDC *dc);
void RepertoireRun(int repertoire, int index, DWORD *first, DWORD *last);

// An icon face's names for its private-use glyphs (fonts/iconnames.cpp),
// from its 'post' table, in small letters, blanks between the words; read
// when first asked, kept until the repertoires are forgotten. Their count,
// one by its place, and the name of a code point (false for none).
int IconNameCount(int repertoire);
DWORD IconNameAt(int repertoire, int index, const char **words);
bool IconNameOf(int repertoire, DWORD codePoint, char *words);

// The strip's rows beyond the entry's 224 cells (fonts/facerows.cpp), on
// the NT family, for a scalable face that is no symbol face: every
// character the face draws that the entry's code page does not hold, in
// code point order, controls left out. A strip code above LastGridChar is
// one of them: LastGridChar + 1 the first. Read when first asked, kept
// until the entry or the fonts change.
int BeyondCount();
DWORD BeyondCharacter(int index);
// The place of the first of them at or after a code point; BeyondCount()
// after the last.
int BeyondIndexFrom(DWORD codePoint);
// What a strip code holds: a byte of the entry's (ReadEntryCell), or a
// character beyond (CellBeyond).
CellContent ReadStripCell(int code);

// The Unicode blocks (fonts/blocks.cpp, from Blocks.txt): the block of a
// code point, or NoBlock; its first code point and its name (within
// BlockNameSize).
enum { NoBlock = -1, BlockNameSize = 64 };
int BlockOf(DWORD codePoint);
int BlockCount();
DWORD BlockFirst(int block);
void BlockName(int block, char *name);

// The font that draws the glyphs of an entry (the grid, the preview, find
// mode's results), in the quality the platform draws every face in.
HFONT CreateEntryFont(int height, int weight, BYTE charset, const char *face);
// The font of the grid's cells, `height` being the cell's: a find result
// shows its glyph as the grid does.
HFONT CreateCellFont(int height, BYTE charset, const char *face);

void FillFontList(HWND window);
int CALLBACK AddFontEntry(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD fontType, LPARAM value);
// The text of a font's entry in the list: its face, "TT" and the tag of its
// character set; false for a face the list leaves out.
bool FormatEntryText(const LOGFONTA *font, const TEXTMETRICA *metrics, char *entry);

void SelectFont(HWND window, const char *text, bool useText);
// Selects the TrueType entry of one face, as the font keys do.
void SelectTrueTypeFace(HWND window, const char *face);

#endif
