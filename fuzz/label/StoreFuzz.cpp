// The configuration store reader on any bytes: it fails cleanly or reads a
// model that writes, reads and writes again to the same bytes.

#include <cstdlib>

#include "FuzzSupport.h"
#include "ModelTestUtil.h"

using namespace label;

namespace {

bool read(StoreModel& model, const QByteArray& bytes) {
  try {
    model.load(bytes);
    return true;
  } catch (const CArchiveException&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  messages::install(&silent);
  StoreModel first;
  if (!read(first, inputBytes(data, size))) return 0;
  const QByteArray once = first.save();
  StoreModel second;
  if (!read(second, once) && !once.isEmpty()) std::abort();
  if (second.save() != once) std::abort();
  return 0;
}
