#ifndef KAVO_SUBSTR_H
#define KAVO_SUBSTR_H

enum { SubstringNotFound = -1 };

// Position of the first occurrence of `pattern` in `text`, compared byte
// by byte and case-sensitively, or SubstringNotFound.
int FindSubstring(const char *text, const char *pattern);

// Whether two texts are equal byte for byte, unlike the system's
// comparison, which follows the locale's collation and ignores some
// characters.
bool IsSameText(const char *text, const char *other);

#endif
