/*
 * Joins text in fixed buffers, measuring before it copies; every write goes through AppendText.
 */
#include "common/pathtext.h"

#include <windows.h>

bool AppendText(char *buffer, int bufferSize, const char *text) {
  int length = lstrlenA(buffer);
  // The NUL needs a byte too: with 8 bytes, 3 + 4 fits, 3 + 5 fails.
  if (length + lstrlenA(text) >= bufferSize)
    return false;
  lstrcpyA(buffer + length, text);
  return true;
}

bool EndWithBackslash(char *buffer, int bufferSize) {
  int length = lstrlenA(buffer);
  if (length > 0 && buffer[length - 1] == '\\')
    return true;
  return AppendText(buffer, bufferSize, "\\");
}

bool AppendFileName(char *buffer, int bufferSize, const char *name) {
  return EndWithBackslash(buffer, bufferSize) && AppendText(buffer, bufferSize, name);
}
