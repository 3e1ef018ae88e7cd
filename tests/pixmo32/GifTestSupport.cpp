/*
 * Builds, writes, reads and decodes GIF files for the Pixmo32 tests. makePicture makes a seeded
 * random picture, and lzwData encodes its indices through a map-based LZW encoder and BitWriter
 * into counted sub-blocks. GifBuilder appends header, extensions, images and trailer to its byte
 * vector in the order its methods are called. writeWithGiflib and decodeWithGiflib give giflib's
 * view of the same pictures, and makeBlock and unpackBlock convert between a Picture and the
 * library's block of header, colour table and bottom-up rows.
 */
#include "GifTestSupport.h"

#include <gif_lib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>

namespace pixmo_test {

// The same seed always gives the same picture; one run in three on average is 1 to 40 pixels of
// one colour, the others a single pixel, and the last run is cut at the end.
Picture makePicture(int width, int height, int bits, uint32_t seed) {
  Picture p{width, height, bits, {}, {}};
  std::mt19937 random(seed);
  const int colours = 1 << bits;
  for (int i = 0; i < colours * 3; ++i) p.rgb.push_back(static_cast<uint8_t>(random()));
  p.indices.resize(size_t(width) * height);
  size_t i = 0;
  while (i < p.indices.size()) {
    const size_t run = random() % 3 == 0 ? 1 + random() % 40 : 1;
    const auto value = static_cast<uint8_t>(random() % colours);
    for (size_t k = 0; k < run && i < p.indices.size(); ++k) p.indices[i++] = value;
  }
  return p;
}

namespace {

// Packs codes low bit first into bytes and the bytes into counted sub-blocks of at most 255 bytes.
class BitWriter {
 public:
  explicit BitWriter(Blocks blocks) : m_blocks(blocks) {}

  void put(int code, int width) {
    // The writer sends a sub-block once more than 2007 bits wait, keeping
    // the unfinished byte for the next.
    if (m_blocks == Blocks::LikeTheWriter && m_bytes.size() * 8 + size_t(m_count) > 2007) closeBlocks();
    // New bits go above the m_count already held; m_count is below 8 after each put, so a 12-bit
    // code fits the 64-bit word.
    m_bits |= uint64_t(code) << m_count;
    m_count += width;
    while (m_count >= 8) {
      m_bytes.push_back(static_cast<uint8_t>(m_bits));
      m_bits >>= 8;
      m_count -= 8;
    }
  }
  // Flushes the last partial byte, closes the remaining sub-blocks and adds the zero terminator;
  // lzwData calls it once, after the end code.
  std::vector<uint8_t> subBlocks() {
    if (m_count > 0) m_bytes.push_back(static_cast<uint8_t>(m_bits));
    closeBlocks();
    m_out.push_back(0);
    return m_out;
  }

 private:
  // Cuts the waiting bytes into blocks of 255 and a shorter last one; with nothing waiting it adds
  // nothing.
  void closeBlocks() {
    for (size_t i = 0; i < m_bytes.size(); i += 255) {
      const size_t n = std::min<size_t>(255, m_bytes.size() - i);
      m_out.push_back(static_cast<uint8_t>(n));
      m_out.insert(m_out.end(), m_bytes.begin() + i, m_bytes.begin() + i + n);
    }
    m_bytes.clear();
  }

  Blocks m_blocks;
  std::vector<uint8_t> m_out;
  std::vector<uint8_t> m_bytes;  // whole bytes not yet in a sub-block
  uint64_t m_bits = 0;
  // Number of valid bits in m_bits.
  int m_count = 0;
};

// Low byte first, as GIF stores 16-bit values.
void putLe16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

// table maps a prefix code and the next pixel to the code of that longer string, and current holds
// the code of the longest string matched so far. The result is the sub-blocks with their
// terminator, without the code size byte.
std::vector<uint8_t> lzwData(const std::vector<uint8_t>& pixels, int c, bool clearWhenFull, Blocks blocks) {
  const int clear = 1 << c;
  BitWriter out(blocks);
  std::map<std::pair<int, int>, int> table;
  int width = c + 1;
  int limit = 1 << width;
  // The decoder's view: it adds an entry for every code but the first after a clear.
  int decoderNext = clear + 2;
  bool first = true;
  // The width follows the decoder, which gains each entry one emit later than the encoder: with c
  // 2, decoderNext goes 6, 7, 8 over the first three emits, so the fourth code after a clear is
  // the first at 4 bits.
  auto emit = [&](int code) {
    out.put(code, width);
    if (!first && decoderNext < 4096 && ++decoderNext == limit && width < 12) {
      ++width;
      limit <<= 1;
    }
    first = false;
  };
  auto reset = [&] {
    table.clear();
    width = c + 1;
    limit = 1 << width;
    decoderNext = clear + 2;
    first = true;
  };
  out.put(clear, width);
  int encoderNext = clear + 2;
  int current = -1;
  for (uint8_t p : pixels) {
    // The first pixel only starts a string.
    if (current < 0) {
      current = p;
      continue;
    }
    auto it = table.find({current, p});
    if (it != table.end()) {
      current = it->second;
      continue;
    }
    emit(current);
    // Codes go up to 4095; after that either a clear resets both views of the table or, with
    // clearWhenFull false, the full table stays in use and no entry is added.
    if (encoderNext < 4096) {
      table[{current, p}] = encoderNext++;
    } else if (clearWhenFull) {
      // The clear is sent at the current width, before reset narrows it to c + 1.
      out.put(clear, width);
      reset();
      encoderNext = clear + 2;
    }
    current = p;
  }
  // With no pixels the stream is just clear and end. For c 2 and pixels 0 0 0: 0 is emitted and
  // (0, 0) becomes 6, the next pair matches 6, and 6 is emitted here before the end code 5.
  if (current >= 0) emit(current);
  out.put(clear + 1, width);
  return out.subBlocks();
}

// The packed byte sets the global table flag when rgb is not empty and bits - 1 as both colour
// resolution and table size, so rgb must hold 3 << bits bytes for the rest of the file to line up.
GifBuilder::GifBuilder(int width, int height, int bits, const std::vector<uint8_t>& rgb) {
  for (char ch : std::string("GIF89a")) data.push_back(static_cast<uint8_t>(ch));
  putLe16(data, width);
  putLe16(data, height);
  data.push_back(static_cast<uint8_t>((rgb.empty() ? 0 : 0x80) | (bits - 1) << 4 | (bits - 1)));
  data.push_back(0);
  data.push_back(0);
  data.insert(data.end(), rgb.begin(), rgb.end());
}

// Graphic control extension: label 0xF9, block size 4, the packed byte, the delay low byte first,
// the transparent index and the block terminator.
GifBuilder& GifBuilder::control(int packed, int delay, int transparentIndex) {
  const uint8_t ext[] = {'!', 0xF9, 4, static_cast<uint8_t>(packed), static_cast<uint8_t>(delay),
                         static_cast<uint8_t>(delay >> 8), static_cast<uint8_t>(transparentIndex), 0};
  data.insert(data.end(), ext, ext + sizeof ext);
  return *this;
}

GifBuilder& GifBuilder::bytes(const std::vector<uint8_t>& raw) {
  data.insert(data.end(), raw.begin(), raw.end());
  return *this;
}

GifBuilder& GifBuilder::image(int left, int top, int width, int height, const std::vector<uint8_t>& pixels, int c,
                              bool interlaced, const std::vector<uint8_t>& localRgb, int localBits) {
  data.push_back(',');
  putLe16(data, left);
  putLe16(data, top);
  putLe16(data, width);
  putLe16(data, height);
  // The local table flag and size are set only when localRgb is not empty; 0x40 marks interlacing.
  data.push_back(static_cast<uint8_t>((localRgb.empty() ? 0 : 0x80 | (localBits - 1)) | (interlaced ? 0x40 : 0)));
  data.insert(data.end(), localRgb.begin(), localRgb.end());
  data.push_back(static_cast<uint8_t>(c));
  // Interlaced rows are reordered into pass order before encoding.
  const auto lzw = lzwData(interlaced ? interlace(pixels, width, height) : pixels, c);
  data.insert(data.end(), lzw.begin(), lzw.end());
  return *this;
}

GifBuilder& GifBuilder::trailer() {
  data.push_back(';');
  return *this;
}

// Rows in the four GIF passes: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd
// from 1; for 5 rows the order is 0, 4, 2, 1, 3.
std::vector<uint8_t> interlace(const std::vector<uint8_t>& indices, int width, int height) {
  std::vector<uint8_t> out;
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass])
      out.insert(out.end(), indices.begin() + size_t(y) * width, indices.begin() + size_t(y + 1) * width);
  return out;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pixmo32-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place with a unique name and creates the directory.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  m_path = pattern;
}

TempDir::~TempDir() { std::filesystem::remove_all(m_path); }

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string path = file(name);
  // The temporary stream closes at the end of the statement, so the file is complete when the path
  // is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeWithGiflib(const std::string& path, const Picture& picture, const GiflibOptions& options) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) throw std::runtime_error("EGifOpenFileName");
  EGifSetGifVersion(gif, true);
  const int colours = 1 << picture.bits;
  // With a local table, the screen gets the decoy map of (i, 7, 9) and the image the picture's
  // own, so colours read from the global table would be wrong.
  std::vector<GifColorType> own(colours), other(colours);
  for (int i = 0; i < colours; ++i) {
    own[i] = {picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2]};
    other[i] = {static_cast<GifByteType>(i), 7, 9};
  }
  ColorMapObject* ownMap = GifMakeMapObject(colours, own.data());
  ColorMapObject* otherMap = GifMakeMapObject(colours, other.data());
  bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, picture.bits, 0,
                              options.localTable ? otherMap : ownMap) == GIF_OK;
  if (options.transparentIndex >= 0) {
    // Graphic control data: flag 1 marks transparency, no delay, then the transparent index.
    const GifByteType ext[] = {1, 0, 0, static_cast<GifByteType>(options.transparentIndex)};
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, options.interlaced,
                              options.localTable ? ownMap : nullptr) == GIF_OK;
  std::vector<uint8_t> ordered =
      options.interlaced ? interlace(picture.indices, picture.width, picture.height) : picture.indices;
  for (int y = 0; ok && y < picture.height; ++y)
    ok = EGifPutLine(gif, ordered.data() + size_t(y) * picture.width, picture.width) == GIF_OK;
  // EGifCloseFile runs before ok is tested, so the handle is closed whatever failed earlier.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(ownMap);
  GifFreeMapObject(otherMap);
  if (!ok) throw std::runtime_error("giflib could not write " + path);
}

// Decodes only the first image; extensions are skipped with all their sub-blocks, and any other
// record or failure ends the search with ok left as constructed.
Decoded decodeWithGiflib(const std::string& path) {
  Decoded d;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return d;
  GifRecordType type;
  while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
    if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* ext;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
      while (ext && DGifGetExtensionNext(gif, &ext) == GIF_OK) {
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
    d.width = gif->Image.Width;
    d.height = gif->Image.Height;
    // A local table takes the place of the global one.
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    for (int i = 0; map && i < map->ColorCount; ++i) {
      d.rgb.push_back(map->Colors[i].Red);
      d.rgb.push_back(map->Colors[i].Green);
      d.rgb.push_back(map->Colors[i].Blue);
    }
    // Indices start at 0, so rows giflib never reaches read as 0.
    d.indices.assign(size_t(d.width) * d.height, 0);
    std::vector<int> order;
    if (gif->Image.Interlace) {
      const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < d.height; y += step[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < d.height; ++y) order.push_back(y);
    }
    d.ok = true;
    // Rows are read in stream order into their display rows; rowsDecoded counts those completed
    // before the first failure.
    for (int y : order) {
      if (DGifGetLine(gif, d.indices.data() + size_t(y) * d.width, d.width) != GIF_OK) {
        d.ok = false;
        break;
      }
      ++d.rowsDecoded;
    }
    break;
  }
  DGifCloseFile(gif, &error);
  return d;
}

// Reads the layout makeBlock writes: 32-bit fields in host byte order, the colour table at the
// offset stored at byte 0 as blue, green, red and a spare byte, then rows from the bottom up, each
// padded to a multiple of 4 bytes.
Unpacked unpackBlock(const void* block, bool withRows) {
  const auto* b = static_cast<const uint8_t*>(block);
  auto le32 = [b](size_t at) { uint32_t v; std::memcpy(&v, b + at, 4); return v; };
  Unpacked u;
  u.width = static_cast<int>(le32(4));
  u.height = static_cast<int>(le32(8));
  u.bits = b[14];
  u.imageSize = le32(20);
  u.coloursUsed = le32(32);
  const uint8_t* table = b + le32(0);
  for (uint32_t i = 0; i < u.coloursUsed; ++i) {
    u.rgb.push_back(table[4 * i + 2]);
    u.rgb.push_back(table[4 * i + 1]);
    u.rgb.push_back(table[4 * i]);
  }
  if (!withRows) return u;
  const uint8_t* rows = table + 4 * u.coloursUsed;
  const size_t stride = 4 * ((size_t(u.width) * u.bits + 31) / 32);
  for (int y = 0; y < u.height; ++y) {
    const uint8_t* row = rows + size_t(u.height - 1 - y) * stride;
    for (int x = 0; x < u.width; ++x) {
      // Pixels are packed from the high bits down: at 4 bits, x 3 is in byte 1 with shift 8 - 4 *
      // 2 = 0, the low nibble.
      const int perByte = 8 / u.bits;
      const int shift = 8 - u.bits * (x % perByte + 1);
      u.indices.push_back(static_cast<uint8_t>((row[x / perByte] >> shift) & ((1 << u.bits) - 1)));
    }
  }
  return u;
}

// Writes a 40-byte header, 2^blockBits table entries and bottom-up rows, with 1 at byte 12 and the
// colour count at both 32 and 36. Entries beyond picture.rgb stay zero, and pixels are ORed into
// zeroed rows, so each index must fit in blockBits bits.
std::vector<uint8_t> makeBlock(const Picture& picture, int blockBits) {
  const size_t colours = size_t(1) << blockBits;
  const size_t stride = 4 * ((size_t(picture.width) * blockBits + 31) / 32);
  std::vector<uint8_t> block(40 + 4 * colours + stride * picture.height, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(block.data() + at, &v, 4); };
  put32(0, 40);
  put32(4, uint32_t(picture.width));
  put32(8, uint32_t(picture.height));
  block[12] = 1;
  block[14] = static_cast<uint8_t>(blockBits);
  put32(20, uint32_t(stride * picture.height));
  put32(32, uint32_t(colours));
  put32(36, uint32_t(colours));
  for (size_t i = 0; i < colours && 3 * i + 2 < picture.rgb.size(); ++i) {
    block[40 + 4 * i] = picture.rgb[3 * i + 2];
    block[40 + 4 * i + 1] = picture.rgb[3 * i + 1];
    block[40 + 4 * i + 2] = picture.rgb[3 * i];
  }
  uint8_t* rows = block.data() + 40 + 4 * colours;
  const int perByte = blockBits >= 8 ? 1 : 8 / blockBits;
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* row = rows + size_t(picture.height - 1 - y) * stride;
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t v = picture.indices[size_t(y) * picture.width + x];
      // At 8 bits or more each pixel is one index byte at x * (blockBits / 8).
      if (blockBits >= 8) row[x * (blockBits / 8)] = v;
      else row[x / perByte] |= static_cast<uint8_t>(v << (8 - blockBits * (x % perByte + 1)));
    }
  }
  return block;
}

}  // namespace pixmo_test
