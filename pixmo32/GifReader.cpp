#include "GifReader.h"

#include <cstdio>
#include <memory>

namespace pixmo {

namespace {

bool readColourTable(ByteReader& in, uint8_t packed, ColourTable& table) {
  table.bits = (packed & 7) + 1;
  table.rgb.fill(0);
  if (!(packed & 0x80)) return true;
  return in.read(table.rgb.data(), 3 * static_cast<size_t>(table.size()));
}

bool isGif(const std::array<uint8_t, 13>& bytes) {
  return bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
}

void skipSubBlocks(ByteReader& in) {
  for (int count = in.byte(); count > 0; count = in.byte()) in.skip(static_cast<size_t>(count));
}

}  // namespace

bool loadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (!file) return false;
  bytes.clear();
  // One read of the whole file when its size is known, then whatever follows.
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long size = std::ftell(file.get());
    if (size > 0) bytes.resize(size_t(size));
    std::rewind(file.get());
  }
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  uint8_t chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  return !std::ferror(file.get());
}

Reason readGifHeader(ByteReader& in, GifHeader& header) {
  if (!in.read(header.bytes.data(), 13) || !isGif(header.bytes)) {
    // Some files carry a 128-byte header of another program in front.
    in.seek(128);
    if (!in.read(header.bytes.data(), 13) || !isGif(header.bytes)) return Reason::NotGif;
  }
  if (!readColourTable(in, header.bytes[10], header.global)) return Reason::ShortGlobalTable;
  return Reason::None;
}

void readExtension(ByteReader& in, std::optional<ControlExtension>* pending) {
  uint8_t skipped[13];
  switch (in.byte()) {
    case 0x01:  // plain text: its header, then the text sub-blocks
      in.read(skipped, 13);
      skipSubBlocks(in);
      break;
    case 0xF9: {
      // Exactly six bytes; whatever else the block holds is scanned as loose bytes.
      ControlExtension extension;
      if (in.read(extension.bytes.data(), 6) && pending) *pending = extension;
      break;
    }
    case 0xFF:  // application: its identifier, then data (a loop count is not used)
      in.read(skipped, 12);
      skipSubBlocks(in);
      break;
    case -1:
      break;
    default:  // comment and unknown labels
      skipSubBlocks(in);
      break;
  }
}

bool scanToImage(ByteReader& in, std::optional<ControlExtension>* pending) {
  for (;;) {
    const int c = in.byte();
    if (c <= 0) return false;
    if (c == ',') return true;
    if (c == '!') readExtension(in, pending);
  }
}

Reason readImageHeader(ByteReader& in, const GifHeader& header, ImageHeader& image) {
  if (!in.read(image.descriptor.data(), 9)) return Reason::ShortDescriptor;
  const uint8_t packed = image.descriptor[8];
  if (packed & 0x80) return readColourTable(in, packed, image.table) ? Reason::None : Reason::ShortLocalTable;
  image.table = header.global;
  return Reason::None;
}

}  // namespace pixmo
