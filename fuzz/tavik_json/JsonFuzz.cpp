// tavik from-json over arbitrary text. Whatever JSON is accepted must save,
// and its file must read back and convert to the same JSON again.
#include <QBuffer>
#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

#include "Etikette.h"
#include "TavikJson.h"

using namespace label;

namespace {

QByteArray saveStore(CStoreContent& store) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  WriteConfigStore(device, store.formats, store.layouts, store.symbols);
  return bytes;
}

QByteArray saveStack(CStackContent& stack) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  CArchive ar(&device, CArchive::store);
  WriteStackFile(ar, stack.labels, stack.binding);
  ar.Close();
  return bytes;
}

void checkStore(const QJsonObject& json) {
  CStoreContent store;
  bool lossy = false;
  try {
    StoreFromJson(json, store, lossy);
  } catch (const CJsonError&) {
    return;
  }
  QByteArray bytes = saveStore(store);
  CStoreContent back;
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  if (!bytes.isEmpty()) ReadConfigStore(device, back.formats, back.layouts, back.symbols);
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
  QByteArray bytes = saveStack(stack);
  CStackContent back;
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  CArchive ar(&device, CArchive::load);
  ReadStackFile(ar, back.labels, back.binding);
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
