/*
 * Searches and compares NUL-terminated texts with plain byte loops.
 */
#include "common/substr.h"

#include <windows.h>

int FindSubstring(const char *text, const char *pattern) {
  int n = lstrlenA(pattern);
  int m = lstrlenA(text);
  for (int i = 0; i <= m - n; i++) {
    // An empty pattern matches only the text's closing NUL, so the answer is the text's length.
    if (text[i] != pattern[0])
      continue;
    int k = 0;
    while (k < n && text[i + k] == pattern[k])
      k++;
    if (k == n)
      return i;
  }
  return SubstringNotFound;
}

bool IsSameText(const char *text, const char *other) {
  while (*text && *text == *other) {
    text++;
    other++;
  }
  return *text == *other;
}
