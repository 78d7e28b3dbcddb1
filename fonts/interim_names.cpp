#include "fonts/fonts.h"

// Until the names table reaches beyond the code pages: the characters it
// has.
bool CodePointName(DWORD codePoint, char *name) {
  return codePoint <= 0xFFFF && CharacterName((WCHAR)codePoint, name);
}
