/*
 * Aborts unless converting any bytes to UTF-8 and back returns them unchanged, then converts the
 * raw bytes as UTF-8.
 */
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Cp1252.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s(reinterpret_cast<const char*>(data), size);
  if (cp1252::fromUtf8(cp1252::toUtf8(s)) != s) std::abort();
  cp1252::fromUtf8(s);
  return 0;
}
