// tavik from-json over arbitrary text. Whatever JSON is accepted must save,
// and its file must read back and convert to the same JSON again.
#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

#include "Etikette.h"
#include "TavikJson.h"

using namespace label;

namespace {

void checkStore(const QJsonObject& json) {
  CStoreContent store;
  bool lossy = false;
  try {
    StoreFromJson(json, store, lossy);
  } catch (const CJsonError&) {
    return;
  }
  const QByteArray bytes = StoreBytes(store);
  CStoreContent back;
  if (!bytes.isEmpty()) ReadStoreBytes(bytes, back);
  if (StoreToJson(back) != StoreToJson(store)) std::abort();
}

void checkStack(const QJsonObject& json) {
  CStackContent stack;
  bool lossy = false;
  try {
    StackFromJson(json, stack, lossy);
  } catch (const CJsonError&) {
    return;
  }
  CStackContent back;
  ReadStackBytes(StackBytes(stack), back);
  if (StackToJson(back) != StackToJson(stack)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QJsonDocument doc =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!doc.isObject()) return 0;
  checkStore(doc.object());
  checkStack(doc.object());
  return 0;
}
