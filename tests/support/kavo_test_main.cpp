// Entry point of every test program. Inside a virtual desktop started by
// "explorer /desktop" nobody collects the program's output or exit code,
// so the rig names two files: the output goes to the first, the exit code
// to the second, which appears complete or not at all.
#include <windows.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // A crash must end the program, not wait at a debugger dialog.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  const char* output = getenv("KAVO_TEST_OUTPUT");
  const char* result = getenv("KAVO_TEST_RESULT");
  if (output && *output) {
    freopen(output, "w", stdout);
    setvbuf(stdout, nullptr, _IONBF, 0);
    _dup2(_fileno(stdout), _fileno(stderr));
  }
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  fflush(stdout);
  if (result && *result) {
    std::string tmp = std::string(result) + ".tmp";
    if (FILE* f = fopen(tmp.c_str(), "w")) {
      fprintf(f, "%d\n", rc);
      fclose(f);
      MoveFileExA(tmp.c_str(), result, MOVEFILE_REPLACE_EXISTING);
    }
  }
  return rc;
}
