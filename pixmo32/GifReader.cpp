#include "GifReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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

Reason loadFile(const char* path, FileBytes& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> stream(path ? std::fopen(path, "rb") : nullptr, std::fclose);
  if (!stream) return Reason::CannotOpen;
  // Room for a regular file and one byte more, so that one read meets its
  // end; other files grow the buffer as they go. Nothing is cleared first.
  struct stat status {};
  size_t capacity = 65536;
  if (fstat(fileno(stream.get()), &status) == 0 && S_ISREG(status.st_mode))
    capacity = size_t(status.st_size) + 1;
  file.size = 0;
  try {
    file.data.reset(new uint8_t[capacity]);
    while ((file.size += std::fread(file.data.get() + file.size, 1, capacity - file.size, stream.get())) ==
           capacity) {
      std::unique_ptr<uint8_t[]> larger(new uint8_t[2 * capacity]);
      std::memcpy(larger.get(), file.data.get(), file.size);
      file.data = std::move(larger);
      capacity *= 2;
    }
  } catch (const std::bad_alloc&) {
    return Reason::NoMemory;
  }
  return std::ferror(stream.get()) ? Reason::CannotOpen : Reason::None;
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
