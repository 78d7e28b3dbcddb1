#include "common/regstr.h"

void ReadRegString(HKEY root, const char *path, const char *name,
                   char *result, int resultSize) {
  // One byte more than the query may fill, so the text always ends inside
  // the buffer, whatever type and size the stored value has.
  char buffer[RegTextSize + 1];
  DWORD size = RegTextSize;
  HKEY key;
  result[0] = '\0';
  buffer[0] = '\0';
  buffer[RegTextSize] = '\0';
  if (RegOpenKeyA(root, path, &key) != ERROR_SUCCESS)
    return;
  LONG status = RegQueryValueExA(key, name, NULL, NULL, (BYTE *)buffer, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS)
    return;
  buffer[size] = '\0';
  int length = lstrlenA(buffer);
  if (length >= resultSize || length > RegTextMax)
    return;
  lstrcpyA(result, buffer);
}

void WriteRegString(HKEY root, const char *path, const char *name,
                    const char *text) {
  HKEY key;
  if (RegCreateKeyA(root, path, &key) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text, lstrlenA(text) + 1);
  RegCloseKey(key);
}
