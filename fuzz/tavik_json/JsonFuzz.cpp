// tavik from-json over arbitrary text. Whatever JSON is accepted must save,
// its file must read back to the same JSON, and that JSON must read again.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "Etikette.h"
#include "TavikJson.h"

using namespace label;

namespace {

std::string jsonOf(const CStackContent& stack) {
  std::ostringstream out;
  WriteStackJson(out, stack);
  return out.str();
}

std::string jsonOf(const CStoreContent& store) {
  std::ostringstream out;
  WriteStoreJson(out, store);
  return out.str();
}

// The written JSON reads back to the same content.
void checkReadsAgain(const std::string& json, JsonContent content) {
  CStackContent stack;
  CStoreContent store;
  bool lossy = false;
  try {
    if (ReadJson(CJsonText(json), stack, store, lossy) != content) std::abort();
  } catch (const CJsonError&) {
    std::abort();
  }
  if ((content == JsonContent::stack ? jsonOf(stack) : jsonOf(store)) != json) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CStackContent stack;
  CStoreContent store;
  bool lossy = false;
  JsonContent content;
  try {
    content =
        ReadJson(CJsonText(std::string_view(reinterpret_cast<const char*>(data), size)), stack, store, lossy);
  } catch (const CJsonError&) {
    return 0;
  }

  if (content == JsonContent::stack) {
    CStackContent back;
    ReadStackBytes(StackBytes(stack), back);
    const std::string json = jsonOf(stack);
    if (jsonOf(back) != json) std::abort();
    checkReadsAgain(json, content);
  } else {
    const QByteArray bytes = StoreBytes(store);
    CStoreContent back;
    if (!bytes.isEmpty()) ReadStoreBytes(bytes, back);
    const std::string json = jsonOf(store);
    if (jsonOf(back) != json) std::abort();
    checkReadsAgain(json, content);
  }
  return 0;
}
