// The stack reader on any bytes, with an application that has a format, a
// template and symbols: it fails cleanly or loads a stack that saves, loads
// and saves again to the same bytes.

#include <cstdlib>

#include "FuzzSupport.h"
#include "StackFuzzSupport.h"

using namespace label;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  messages::install(&silent);
  CTavikSorviaDoc first(fuzzApplication());
  if (!loadStack(first, inputBytes(data, size))) return 0;
  const QByteArray once = saveStack(first);
  CTavikSorviaDoc second(fuzzApplication());
  if (!loadStack(second, once)) std::abort();
  if (saveStack(second) != once) std::abort();
  return 0;
}
