// The container reader over arbitrary bytes: the first byte chooses whether
// the rest is stored plain or gzip-compressed, so both paths of the gzip
// reader are exercised.
#include <cstdint>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "DataFile.h"
#include "FuzzFile.h"
#include "MultiFileZez.h"
#include "ZezArchive.h"

using namespace autorun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool compress = data[0] & 1;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  FuzzFile file;
  if (compress) {
    gzFile out = gzdopen(dup(file.fd()), "wb1");
    if (!out) return 0;
    if (!bytes.empty()) gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
  } else if (!file.write(bytes.data(), bytes.size())) {
    return 0;
  }

  CMultiFileZez archive;
  archive.Open(file.path());
  CDataFile first;
  first.LoadEntry(file.path(), nullptr);
  if (archive.Count() > 0) {
    CDataFile named;
    named.LoadProjectFile(file.path(), archive.At(archive.Count() - 1)->m_strEntryName);
  }
  std::string stream;
  if (zez::readStream(file.path(), stream)) zez::inspect(stream);
  return 0;
}
