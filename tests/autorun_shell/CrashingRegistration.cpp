// A control library whose registration crashes: RegisterActiveX must fail
// with it, and the program go on.
#include <cstdlib>

extern "C" int DllRegisterServer() {
  std::abort();
}
extern "C" int DllUnregisterServer() {
  std::abort();
}
