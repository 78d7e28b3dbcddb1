// The compiler may emit calls to these for structure copies and clears;
// without a run-time library the programs bring their own.
#include <stddef.h>

extern "C" void *memset(void *target, int value, size_t count) {
  unsigned char *p = (unsigned char *)target;
  while (count--)
    *p++ = (unsigned char)value;
  return target;
}

extern "C" void *memcpy(void *target, const void *source, size_t count) {
  unsigned char *p = (unsigned char *)target;
  const unsigned char *q = (const unsigned char *)source;
  while (count--)
    *p++ = *q++;
  return target;
}
