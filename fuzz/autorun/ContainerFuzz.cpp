// The container reader and zez's inspection over arbitrary bytes: the first
// byte chooses whether the rest is stored plain or gzip-compressed, so both
// paths of the gzip reader are exercised. Stored plain, the rest may itself
// be a gzip file, such as a small one that inflates a thousandfold.
#include <cstdint>
#include <sstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

#include "DataFile.h"
#include "FuzzFile.h"
#include "MultiFileZez.h"
#include "ZezArchive.h"
#include "ZezCommand.h"

using namespace autorun;

// Small enough that an input cannot make a run slow, large enough for every path.
constexpr std::uint64_t kLimit = std::uint64_t{1} << 20;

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
  archive.Open(file.path(), kLimit);
  CDataFile first;
  first.LoadEntry(file.path(), nullptr, kLimit);
  if (archive.Count() > 0) {
    CDataFile named;
    named.LoadProjectFile(file.path(), archive.At(archive.Count() - 1)->m_strEntryName, kLimit);
  }
  const zez::Inspection inspection = zez::inspect(file.path(), kLimit);
  if (!inspection.entries.empty()) {
    std::ostringstream out, err;
    runZez({"list", "--limit", "1", file.path()}, out, err);
    runZez({"cat", "--limit", "1", file.path(), inspection.entries.back().name}, out, err);
  }
  return 0;
}
