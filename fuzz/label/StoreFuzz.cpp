// The configuration store reader on any bytes: it fails cleanly or reads a
// model that writes, reads and writes again to the same bytes.

#include <cstdlib>

#include "FuzzSupport.h"
#include "ConfigStore.h"

using namespace label;

namespace {

bool read(CStoreContent& model, const QByteArray& bytes) {
  try {
    ReadStoreBytes(bytes, model);
    return true;
  } catch (const CArchiveException&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  messages::install(&silent);
  CStoreContent first;
  if (!read(first, inputBytes(data, size))) return 0;
  const QByteArray once = StoreBytes(first);
  CStoreContent second;
  if (!read(second, once) && !once.isEmpty()) std::abort();
  if (StoreBytes(second) != once) std::abort();
  return 0;
}
