#include "GifWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "ByteOrder.h"
#include "LzwEncoder.h"
#include "PackedBitmap.h"

namespace pixmo {

namespace {

void putLe16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Unpacks a row of 1, 2 or 4 bits per pixel, the first pixel in the high
// bits, a whole byte at a time: out has room for the row's last byte.
template <int kBits>
void unpackBits(const uint8_t* row, size_t width, uint8_t* out) {
  constexpr int kPerByte = 8 / kBits;
  for (size_t i = 0; i < (width + kPerByte - 1) / kPerByte; ++i, out += kPerByte)
    for (int k = 0; k < kPerByte; ++k)
      out[k] = static_cast<uint8_t>(row[i] >> (8 - kBits * (k + 1)) & ((1 << kBits) - 1));
}

void unpackRow(const uint8_t* row, int bits, size_t width, uint8_t* out) {
  switch (bits) {
    case 1:
      return unpackBits<1>(row, width, out);
    case 2:
      return unpackBits<2>(row, width, out);
    default:
      return unpackBits<4>(row, width, out);
  }
}

}  // namespace

Reason encodeGif(const uint8_t* block, std::vector<uint8_t>& out) {
  if (!block) return Reason::NoBlock;
  const int bits = readLe16(block + kFieldBits);
  if (bits >= 9) return Reason::TooManyBits;
  const auto width = static_cast<int32_t>(loadLe32(block + kFieldWidth));
  const auto height = static_cast<int32_t>(loadLe32(block + kFieldHeight));
  // GIF stores sizes in 16 bits; top-down blocks (negative height) and
  // pixel sizes that do not divide a byte are not written.
  if (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF) return Reason::UnwritableBlock;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return Reason::UnwritableBlock;

  const size_t headerSize = loadLe32(block + kFieldHeaderSize);
  // Colours used 0 means the full 2^bits, as everywhere else for such blocks.
  size_t colours = loadLe32(block + kFieldColoursUsed);
  if (colours == 0 || colours > (size_t(1) << bits)) colours = size_t(1) << bits;
  const uint8_t* table = block + headerSize;
  const uint8_t* rows = table + 4 * colours;
  const size_t stride = 4 * ((size_t(width) * bits + 31) / 32);

  try {
    out.clear();
    out.reserve(size_t(width) * size_t(height) / 2 + 1024);
    for (const char c : {'G', 'I', 'F', '8', '9', 'a'}) out.push_back(static_cast<uint8_t>(c));
    putLe16(out, width);
    putLe16(out, height);
    out.push_back(static_cast<uint8_t>(0x80 | (bits - 1) << 4 | (bits - 1)));
    out.push_back(0);  // background colour
    out.push_back(0);  // aspect ratio
    for (size_t i = 0; i < (size_t(1) << bits); ++i) {
      const bool used = i < colours;
      out.push_back(used ? table[4 * i + 2] : 0);
      out.push_back(used ? table[4 * i + 1] : 0);
      out.push_back(used ? table[4 * i] : 0);
    }
    out.push_back(',');
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, width);
    putLe16(out, height);
    out.push_back(static_cast<uint8_t>(bits - 1));  // no local table, not interlaced
    const int minCodeSize = bits < 2 ? 2 : bits;
    out.push_back(static_cast<uint8_t>(minCodeSize));

    std::unique_ptr<LzwEncoder> encoder;
    try {
      encoder = std::make_unique<LzwEncoder>(minCodeSize, bits, out);
    } catch (const std::bad_alloc&) {
      return Reason::NoEncoderTables;
    }
    // The top image row is the last one in the block.
    std::vector<uint8_t> pixels(stride * 8 / size_t(bits));
    for (int y = height - 1; y >= 0; --y) {
      const uint8_t* row = rows + size_t(y) * stride;
      if (bits == 8) {
        encoder->put(row, size_t(width));
      } else {
        unpackRow(row, bits, size_t(width), pixels.data());
        encoder->put(pixels.data(), size_t(width));
      }
    }
    encoder->finish();
    out.push_back(';');
  } catch (const std::bad_alloc&) {
    return Reason::NoOutputMemory;
  }
  return Reason::None;
}

Reason writeGifFile(const char* path, const uint8_t* block) {
  if (!path) return Reason::CannotCreate;
  // A new name beside the target; O_EXCL never takes over an existing file.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = std::string(path) + ".pixmo-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Reason::CannotCreate;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temporary.c_str());
    return Reason::CannotCreate;
  }

  std::vector<uint8_t> bytes;
  Reason result = encodeGif(block, bytes);
  if (result == Reason::None && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    result = Reason::WriteFailed;
  if (std::fclose(file) != 0 && result == Reason::None) result = Reason::WriteFailed;
  if (result == Reason::None && std::rename(temporary.c_str(), path) != 0) result = Reason::CannotCreate;
  if (result != Reason::None) unlink(temporary.c_str());
  return result;
}

}  // namespace pixmo
