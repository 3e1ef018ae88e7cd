// A control library for the registration tests: it notes each call in the
// file that CONTROL_LOG names. Registering works; unregistering reports the
// failure code E_FAIL.
#include <cstdio>
#include <cstdlib>

namespace {
void note(const char* what) {
  if (const char* path = std::getenv("CONTROL_LOG")) {
    if (FILE* file = std::fopen(path, "a")) {
      std::fputs(what, file);
      std::fclose(file);
    }
  }
}
}  // namespace

extern "C" int DllRegisterServer() {
  note("register\n");
  return 0;
}

extern "C" int DllUnregisterServer() {
  note("unregister\n");
  return static_cast<int>(0x80004005u);
}
