// An icon face's own names for its private-use glyphs, from its 'post'
// table (format 2): "envelope", "star_empty" read as "star empty". Names
// that only spell a code or a number (uniE000, u1F600, glyph123, cid123,
// .notdef) are no names. Read once per face when first asked, kept until
// the repertoires are forgotten (the fonts changed).
#include "fonts/fonts.h"

enum {
  PostTag = 0x74736F70,  // 'post', read little-endian
  PostNamesVersion = 0x00020000,
  PostHeaderSize = 34,   // the header and the glyph count
  StandardNames = 258,   // the Macintosh glyph names, never an icon's
  FirstPrivateUse = 0xE000,
  LastPrivateUse = 0xF8FF,
  IconWordsSize = 48,
  NotRead = -1
};

struct IconName {
  DWORD CodePoint;
  char Words[IconWordsSize];
};

struct FaceIconNames {
  IconName *Names;
  int Count;  // NotRead until asked
};

static FaceIconNames *Faces;
static int FaceRoom;
static int NamesGeneration = -1;

static DWORD BigEndian(const BYTE *at, int size) {
  DWORD value = 0;
  for (int i = 0; i < size; i++)
    value = value << 8 | at[i];
  return value;
}

static bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static bool StartsWith(const char *text, int length, const char *prefix) {
  int n = lstrlenA(prefix);
  return n <= length && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text, n, prefix, n) ==
                            CSTR_EQUAL;
}

static bool IsNameBreak(char c) { return c == '_' || c == '-' || c == '.'; }

// A part that spells a code or a number: after "uni", "u", "glyph", "cid"
// or "g", hex digits alone.
static bool PartSpellsCode(const char *part, int length) {
  static const char *const prefixes[] = {"uni", "glyph", "cid", "u", "g", ""};
  for (const char *prefix : prefixes) {
    if (!StartsWith(part, length, prefix))
      continue;
    int from = lstrlenA(prefix), i = from;
    while (i < length && IsHexDigit(part[i]))
      i++;
    if (i == length && i > from)
      return true;
  }
  return false;
}

// A name whose every part spells a code or a number ("uni02E5.5"), or a
// name of the font's own (".notdef").
static bool SpellsCode(const char *name, int length) {
  if (length == 0 || name[0] == '.')
    return true;
  for (int at = 0; at < length;) {
    int end = at;
    while (end < length && !IsNameBreak(name[end]))
      end++;
    if (end > at && !PartSpellsCode(name + at, end - at))
      return false;
    at = end + 1;
  }
  return true;
}

// The name's words, in small letters, a blank where it has "_", "-" or ".".
static void NameWords(const char *name, int length, char *words) {
  int used = 0;
  for (int i = 0; i < length && used < IconWordsSize - 1; i++) {
    char c = name[i];
    if (IsNameBreak(c))
      c = ' ';
    else if (c >= 'A' && c <= 'Z')
      c = (char)(c - 'A' + 'a');
    if (c == ' ' && (used == 0 || words[used - 1] == ' '))
      continue;
    words[used++] = c;
  }
  while (used > 0 && words[used - 1] == ' ')
    used--;
  words[used] = '\0';
}

// The glyph names of the table, each by where it stands.
static int ListCustomNames(const BYTE *post, DWORD size, const BYTE **names, int room) {
  int count = 0;
  for (DWORD at = (DWORD)PostHeaderSize + 2 * BigEndian(post + 32, 2); at < size && count < room;
       at += 1 + post[at])
    names[count++] = post + at;
  return count;
}

static void ReadFaceNames(int repertoire, FaceIconNames *face) {
  face->Count = 0;
  face->Names = NULL;
  HDC none = NULL;
  bool icons = RepertoireDrawsWithin(repertoire, FirstPrivateUse, LastPrivateUse, &none);
  int runs = icons ? RepertoireRunCount(repertoire, &none) : 0;
  if (none != NULL)
    ReleaseDC(NULL, none);
  if (runs == 0)
    return;
  HDC dc = GetDC(NULL);
  HFONT font = CreateFontA(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                           0, RepertoireFace(repertoire));
  HGDIOBJ previous = SelectObject(dc, font);
  DWORD size = GetFontData(dc, PostTag, 0, NULL, 0);
  BYTE *post = size != GDI_ERROR && size > (DWORD)PostHeaderSize
                   ? (BYTE *)HeapAlloc(GetProcessHeap(), 0, size) : NULL;
  int glyphs = 0;
  if (post && GetFontData(dc, PostTag, 0, post, size) == size &&
      BigEndian(post, 4) == PostNamesVersion)
    glyphs = (int)BigEndian(post + 32, 2);
  if (glyphs > 0 && (DWORD)PostHeaderSize + 2 * (DWORD)glyphs <= size) {
    const BYTE **custom = (const BYTE **)HeapAlloc(GetProcessHeap(), 0, glyphs * sizeof(BYTE *));
    face->Names = (IconName *)HeapAlloc(GetProcessHeap(), 0, glyphs * sizeof(IconName));
    int customCount = custom ? ListCustomNames(post, size, custom, glyphs) : 0;
    for (int r = 0; face->Names && r < runs && face->Count < glyphs; r++) {
      DWORD first, last;
      RepertoireRun(repertoire, r, &first, &last);
      for (DWORD c = first < (DWORD)FirstPrivateUse ? (DWORD)FirstPrivateUse : first;
           c <= last && c <= LastPrivateUse && face->Count < glyphs; c++) {
        WCHAR unit = (WCHAR)c;
        WORD glyph = 0xFFFF;
        GetGlyphIndicesW(dc, &unit, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
        if (glyph >= glyphs)
          continue;
        int index = (int)BigEndian(post + PostHeaderSize + 2 * glyph, 2) - StandardNames;
        if (index < 0 || index >= customCount)
          continue;
        const char *name = (const char *)custom[index] + 1;
        int length = custom[index][0];
        if (name + length > (const char *)post + size || SpellsCode(name, length))
          continue;
        IconName &taken = face->Names[face->Count];
        NameWords(name, length, taken.Words);
        if (taken.Words[0] != '\0') {
          taken.CodePoint = c;
          face->Count++;
        }
      }
    }
    if (custom)
      HeapFree(GetProcessHeap(), 0, custom);
  }
  if (post)
    HeapFree(GetProcessHeap(), 0, post);
  SelectObject(dc, previous);
  DeleteObject(font);
  ReleaseDC(NULL, dc);
}

static FaceIconNames *NamesOf(int repertoire) {
  if (repertoire < 0)
    return NULL;
  if (NamesGeneration != RepertoireGeneration()) {
    for (int i = 0; i < FaceRoom; i++) {
      if (Faces[i].Names)
        HeapFree(GetProcessHeap(), 0, Faces[i].Names);
      Faces[i].Names = NULL;
      Faces[i].Count = NotRead;
    }
    NamesGeneration = RepertoireGeneration();
  }
  if (repertoire >= FaceRoom) {
    int room = repertoire + 64;
    HANDLE heap = GetProcessHeap();
    FaceIconNames *faces = (FaceIconNames *)(Faces ? HeapReAlloc(heap, 0, Faces, room * sizeof(FaceIconNames))
                                                   : HeapAlloc(heap, 0, room * sizeof(FaceIconNames)));
    if (faces == NULL)
      return NULL;
    for (int i = FaceRoom; i < room; i++) {
      faces[i].Names = NULL;
      faces[i].Count = NotRead;
    }
    Faces = faces;
    FaceRoom = room;
  }
  FaceIconNames *face = &Faces[repertoire];
  if (face->Count == NotRead)
    ReadFaceNames(repertoire, face);
  return face;
}

int IconNameCount(int repertoire) {
  FaceIconNames *face = NamesOf(repertoire);
  return face ? face->Count : 0;
}

DWORD IconNameAt(int repertoire, int index, const char **words) {
  const IconName &name = NamesOf(repertoire)->Names[index];
  *words = name.Words;
  return name.CodePoint;
}

bool IconNameOf(int repertoire, DWORD codePoint, char *words) {
  int count = IconNameCount(repertoire);
  for (int i = 0; i < count; i++)
    if (Faces[repertoire].Names[i].CodePoint == codePoint) {
      lstrcpyA(words, Faces[repertoire].Names[i].Words);
      return true;
    }
  return false;
}
