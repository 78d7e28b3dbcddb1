// The strip's rows beyond the entry's 224 cells: what the entry's face
// draws besides the characters of its code page, in code point order, kept
// as runs (a run of the face's own split where the code page holds a
// character of it), read when first asked and kept until the entry or the
// fonts change. The Windows 95 family, the symbol faces and the raster
// faces have none.
#include "fonts/fonts.h"

#include "core/appstate.h"

enum {
  LastControl = 0x1F,
  FirstHighControl = 0x7F,
  LastHighControl = 0x9F,
  LastCodePoint = 0x10FFFF,
  EntryCells = LastGridChar - FirstGridChar + 1,
  // The face's character map: a raster face has none.
  CmapTag = 0x70616D63
};

struct BeyondRun {
  DWORD First, Last;
  int Start;  // the place of First among the characters beyond
};

struct BeyondRecord {
  char Entry[FaceNameSize] = "";
  int Generation = -1;
  bool Known = false;
  BeyondRun *Runs = NULL;
  int RunCount = 0;
  int Count = 0;
};

static BeyondRecord Beyond;

// The characters the entry's code page holds, in ascending order.
static int EntryCharacters(DWORD *characters) {
  int count = 0;
  for (int code = FirstGridChar; code <= LastGridChar; code++) {
    CellContent cell = ReadEntryCell((BYTE)code);
    if (!HoldsCharacter(cell))
      continue;
    int at = count++;
    for (; at > 0 && characters[at - 1] > cell.CodePoint; at--)
      characters[at] = characters[at - 1];
    characters[at] = cell.CodePoint;
  }
  return count;
}

static void AddRun(DWORD first, DWORD last) {
  if (first > last)
    return;
  BeyondRun &run = Beyond.Runs[Beyond.RunCount++];
  run.First = first;
  run.Last = last;
  run.Start = Beyond.Count;
  Beyond.Count += (int)(last - first + 1);
}

// A run of the face without the controls and the entry's characters.
static void AddFaceRun(DWORD first, DWORD last, const DWORD *held, int heldCount) {
  if (first <= LastControl)
    first = LastControl + 1;
  if (first <= LastHighControl && last >= FirstHighControl) {
    AddFaceRun(first, FirstHighControl - 1, held, heldCount);
    first = LastHighControl + 1;
  }
  if (last > LastCodePoint)
    last = LastCodePoint;
  for (int i = 0; i < heldCount && first <= last; i++) {
    if (held[i] < first || held[i] > last)
      continue;
    AddRun(first, held[i] - 1);
    first = held[i] + 1;
  }
  AddRun(first, last);
}

// Whether the face is scalable: only those tell what they draw.
static bool HasCharacterMap(HDC dc) {
  HFONT font = CreateFontA(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                           0, AppState.FaceName);
  HGDIOBJ previous = SelectObject(dc, font);
  bool scalable = GetFontData(dc, CmapTag, 0, NULL, 0) != GDI_ERROR;
  SelectObject(dc, previous);
  DeleteObject(font);
  return scalable;
}

static bool HasRowsBeyond() {
  return AppState.UnicodeControls && AppState.CurrentCharset != SYMBOL_CHARSET &&
         !AppState.SymbolEncoding && SymbolFaceMapOf(AppState.FaceName) == NoSymbolFaceMap;
}

static void ReadBeyond() {
  if (Beyond.Runs != NULL)
    HeapFree(GetProcessHeap(), 0, Beyond.Runs);
  Beyond.Runs = NULL;
  Beyond.RunCount = Beyond.Count = 0;
  lstrcpynA(Beyond.Entry, AppState.FontEntry, FaceNameSize);
  Beyond.Generation = RepertoireGeneration();
  Beyond.Known = true;
  if (!HasRowsBeyond())
    return;
  HDC dc = GetDC(NULL);
  int repertoire = HasCharacterMap(dc) ? RepertoireOf(AppState.FaceName) : (int)NoRepertoire;
  int runs = repertoire == NoRepertoire ? 0 : RepertoireRunCount(repertoire, &dc);
  ReleaseDC(NULL, dc);
  // Each character of the code page and each control range splits a run
  // at most once.
  Beyond.Runs = runs ? (BeyondRun *)HeapAlloc(GetProcessHeap(), 0,
                                              (runs + EntryCells + 2) * sizeof(BeyondRun))
                     : NULL;
  if (Beyond.Runs == NULL)
    return;
  DWORD held[EntryCells];
  int heldCount = EntryCharacters(held);
  for (int i = 0; i < runs; i++) {
    DWORD first, last;
    RepertoireRun(repertoire, i, &first, &last);
    AddFaceRun(first, last, held, heldCount);
  }
}

static const BeyondRecord &Known() {
  if (!Beyond.Known || Beyond.Generation != RepertoireGeneration() ||
      lstrcmpA(Beyond.Entry, AppState.FontEntry) != 0)
    ReadBeyond();
  return Beyond;
}

int BeyondCount() { return Known().Count; }

DWORD BeyondCharacter(int index) {
  const BeyondRecord &beyond = Known();
  if (index < 0 || index >= beyond.Count)
    return 0;
  int low = 0, high = beyond.RunCount - 1;
  while (low < high) {
    int middle = (low + high + 1) / 2;
    if (beyond.Runs[middle].Start <= index)
      low = middle;
    else
      high = middle - 1;
  }
  return beyond.Runs[low].First + (DWORD)(index - beyond.Runs[low].Start);
}

int BeyondIndexFrom(DWORD codePoint) {
  const BeyondRecord &beyond = Known();
  int low = 0, high = beyond.RunCount;
  while (low < high) {
    int middle = (low + high) / 2;
    if (beyond.Runs[middle].Last < codePoint)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == beyond.RunCount)
    return beyond.Count;
  const BeyondRun &run = beyond.Runs[low];
  return run.Start + (codePoint > run.First ? (int)(codePoint - run.First) : 0);
}

CellContent ReadStripCell(int code) {
  if (code <= LastGridChar)
    return ReadEntryCell((BYTE)code);
  CellContent cell = {BeyondCharacter(code - LastGridChar - 1), CellBeyond, 0};
  if (cell.CodePoint == 0)
    cell.Kind = CellUndefined;
  return cell;
}
