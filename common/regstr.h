// One REG_SZ value of a registry key, read or written; the key is opened
// and closed within each call.
#ifndef KAVO_REGSTR_H
#define KAVO_REGSTR_H

#include <windows.h>

enum { RegTextMax = 260, RegTextSize = RegTextMax + 1 };

// Copies the value into `result` (room for `resultSize` bytes, NUL
// included). Any failure, and a value whose text does not fit, give the
// empty text; the result is always NUL-terminated.
void ReadRegString(HKEY root, const char *path, const char *name,
                   char *result, int resultSize);

// Creates the key path when it is missing; failures are not reported.
void WriteRegString(HKEY root, const char *path, const char *name,
                    const char *text);

#endif
