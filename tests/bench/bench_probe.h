// What the probe in KAVO's process reports to the benchmark.
#pragma once
#include <windows.h>

constexpr const char* kProbeBlockName = "KavoBenchProbeBlock";
constexpr const char* kProbeMessageName = "KavoBenchProbeRequest";

struct ProbeCounts {
  volatile LONG serial;  // wParam of the request last answered
  LONG gdi_objects;
  LONG user_objects;
  LONGLONG private_bytes;
};
