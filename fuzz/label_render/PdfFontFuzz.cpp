// Fonts that PDF files embed come from the user's font folders, which hold
// files from anywhere. The input is a TrueType file: its tables go through
// the subsetting as CPdfFont hands them over. Whatever the tables hold, a
// subset that comes out must read again and give itself back.

#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <map>

#include "PdfFont.h"

using namespace label;

namespace {

// The glyphs a page shows: the low ids, where a small font keeps its letters.
const std::set<quint32>& shown() {
  static const std::set<quint32> glyphs = [] {
    std::set<quint32> g;
    for (quint32 i = 0; i < 300; ++i) g.insert(i);
    g.insert(65535);  // past any font's end
    return g;
  }();
  return glyphs;
}

// The tables a TrueType file's directory names; records that point outside
// the file are left out.
std::map<QByteArray, QByteArray> tables(QByteArrayView file) {
  std::map<QByteArray, QByteArray> found;
  if (file.size() < 12) return found;
  const quint16 count = qFromBigEndian<quint16>(file.data() + 4);
  for (qsizetype i = 0; i < count && 12 + 16 * (i + 1) <= file.size(); ++i) {
    const char* record = file.data() + 12 + 16 * i;
    const quint32 offset = qFromBigEndian<quint32>(record + 8), length = qFromBigEndian<quint32>(record + 12);
    if (offset <= quint64(file.size()) && length <= quint64(file.size()) - offset)
      found.emplace(QByteArray(record, 4), file.sliced(offset, length).toByteArray());
  }
  return found;
}

std::optional<QByteArray> subset(const std::map<QByteArray, QByteArray>& font) {
  return TrueTypeSubset(
      [&font](const char* tag) {
        const auto table = font.find(QByteArray(tag, 4));
        return table == font.end() ? QByteArray() : table->second;
      },
      shown());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<QByteArray> first =
      subset(tables(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))));
  if (!first) return 0;
  if (subset(tables(*first)) != first) __builtin_trap();
  return 0;
}
