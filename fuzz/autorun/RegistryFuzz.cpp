// The per-user registry file parser over arbitrary text.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "RegistryStore.h"

using namespace autorun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Each parsed key path is normalised and the result discarded.
  for (const auto& key : CIniRegistryStore::Parse(text)) CIniRegistryStore::NormaliseKeyPath(key.path);

  FuzzFile file;
  if (!file.write(data, size)) return 0;
  CIniRegistryStore store(file.path());
  std::string value;
  std::uint32_t dword = 0;
  // The text is parsed again so that the reads below name the first key and first value the store
  // itself loaded; they run only when both exist.
  const auto keys = CIniRegistryStore::Parse(text);
  if (!keys.empty() && !keys[0].values.empty()) {
    store.ReadString(keys[0].path, keys[0].values[0].name, value);
    store.ReadDword(keys[0].path, keys[0].values[0].name, dword);
  }
  store.HasKey("Software\\Vexo");
  return 0;
}
