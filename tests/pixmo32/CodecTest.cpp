/*
 * Tests the GIF codec's plain interface: ReadGraphicFile and GetFileInformation turn a GIF into a
 * block in memory, WriteGraphicFile turns a block back into a GIF, and GetError with
 * pixmo::lastReason report how the last call ended. Decoding is judged against giflib on a corpus
 * of files from giflib, from the library's own writer and from hand-built streams, with
 * unpackBlock turning each block into size, table and indices. Writer tests check exact bytes,
 * sub-block sizes and when the code table is cleared. Limit tests check that every read path
 * refuses oversized images.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "ErrorState.h"
#include "GifTestSupport.h"
#include "Pixmo32.h"

using namespace pixmo_test;
using pixmo::lastReason;
using pixmo::Reason;

namespace {

// Blocks returned by the readers are released with std::free; Block owns one for the scope of a
// test.
struct FreeBlock {
  void operator()(void* p) const { std::free(p); }
};
using Block = std::unique_ptr<void, FreeBlock>;

// GetError copies the last message into the buffer; 64 zeroed bytes leave room for the messages
// checked here.
std::string lastMessage() {
  char text[64] = {};
  GetError(text);
  return text;
}

// The bits per pixel of the block for a GIF colour table of 2^b entries.
int blockBits(int b) { return b == 1 ? 1 : b <= 4 ? 4 : 8; }

// What giflib decodes, ReadGraphicFile must give: pixels and colour table,
// entries beyond the GIF's own table being 0.
void expectSameAsGiflib(const std::string& path) {
  // The reference must decode fully, or there is nothing to hold the block to.
  const Decoded reference = decodeWithGiflib(path);
  ASSERT_TRUE(reference.ok);
  Block block(ReadGraphicFile(path.c_str()));
  ASSERT_TRUE(block);
  EXPECT_EQ(GetError(nullptr), 0);
  const Unpacked ours = unpackBlock(block.get());
  EXPECT_EQ(ours.width, reference.width);
  EXPECT_EQ(ours.height, reference.height);
  // b becomes the smallest exponent, at least 1, whose 2^b three-byte entries cover giflib's
  // table: a 32-colour table of 96 bytes stops at b 5, since 3 << 5 is 96, and blockBits makes
  // that 8 bits.
  int b = 1;
  while ((3u << b) < reference.rgb.size()) ++b;
  EXPECT_EQ(ours.bits, blockBits(b));
  EXPECT_EQ(ours.coloursUsed, 1u << ours.bits);
  // Rows are padded to whole 32-bit words: 37 pixels at 4 bits are 148 bits, 5 words or 20 bytes a
  // row.
  EXPECT_EQ(ours.imageSize, 4 * ((ours.width * ours.bits + 31) / 32) * uint32_t(ours.height));
  // Entries past the GIF's own table must be zero, so the reference table is padded to the block's
  // colour count.
  std::vector<uint8_t> table = reference.rgb;
  table.resize(3 * ours.coloursUsed, 0);
  EXPECT_EQ(ours.rgb, table);
  EXPECT_EQ(ours.indices, reference.indices);
}

TEST(Pixmo32Codec, DescribesItself) {
  EXPECT_STREQ(GetFileExtension(), "GIF");
  EXPECT_EQ(GetLibraryVersion(), 256);
  EXPECT_STREQ(GetNotice(), "GIF supports from one to eight bits of color.\n\n");
  EXPECT_NE(std::strlen(GetCopyright()), 0u);
}

// The conformance corpus: files made by giflib's encoder, by this library's
// writer and by hand, which every reader must take as giflib does.
struct Conformance {
  std::string name;
  std::string path;
};

// Writes the whole corpus into dir and returns each file's name and path; each conformance test
// builds its own copy.
std::vector<Conformance> conformanceFiles(const TempDir& dir) {
  std::vector<Conformance> files;
  // Adds a file to the corpus and returns its path.
  auto add = [&](const std::string& name) {
    // emplace_back returns a reference to the new element, but the lambda returns the path by
    // value, so later insertions that move the vector leave the caller's string intact.
    return files.emplace_back(Conformance{name, dir.file(name + ".gif")}).path;
  };
  // Sixteen giflib files, one per table size from 2 to 256 entries, plain and interlaced, each
  // seeded with its bit count.
  for (int b = 1; b <= 8; ++b)
    for (bool interlaced : {false, true})
      writeWithGiflib(add("giflib b=" + std::to_string(b) + (interlaced ? " interlaced" : "")),
                      makePicture(37, 23, b, uint32_t(b)), {interlaced, false, -1});
  // The library's writer is given blocks of 1, 4 and 8 bits so its own files join the corpus.
  for (int bits : {1, 4, 8}) {
    const std::string path = add("written by Pixmo32, bits=" + std::to_string(bits));
    if (WriteGraphicFile(path.c_str(), makeBlock(makePicture(50, 31, bits, 99), bits).data()) != 1)
      throw std::runtime_error("cannot write " + path);
  }
  const Picture picture = makePicture(40, 30, 5, 7);
  writeWithGiflib(add("local colour table"), picture, {false, true, -1});
  writeWithGiflib(add("transparency"), picture, {true, false, 3});
  // A 300 x 200 picture of 8-bit noise fills the 4096-entry table, so giflib must emit clear
  // codes.
  writeWithGiflib(add("4096 codes, clear code from giflib"), makePicture(300, 200, 8, 3), {});
  // The full table goes on being used.
  const Picture noise = makePicture(300, 200, 8, 4);
  // The descriptor is written by hand so that lzwData can be called with clearWhenFull false: once
  // the table holds 4096 entries no clear follows and the decoder must keep using the full table.
  const std::vector<uint8_t> noClear = GifBuilder(300, 200, 8, noise.rgb)
                                           .bytes({','})
                                           .bytes({0, 0, 0, 0, 44, 1, 200, 0, 0, 8})
                                           .bytes(lzwData(noise.indices, 8, false))
                                           .trailer()
                                           .data;
  // The temporary stream is closed at the end of the statement, before anything reads the file.
  std::ofstream(add("4096 codes, no clear code"), std::ios::binary)
      .write(reinterpret_cast<const char*>(noClear.data()), std::streamsize(noClear.size()));
  return files;
}

TEST(Pixmo32Codec, DecodesLikeGiflib) {
  TempDir dir;
  for (const Conformance& file : conformanceFiles(dir)) {
    SCOPED_TRACE(file.name);
    expectSameAsGiflib(file.path);
  }
}

// Every conformance image, read and written again, reads back in giflib as
// the original: the same pixels, and its colour table padded with zeros.
TEST(Pixmo32Codec, RoundTripsThroughGiflib) {
  TempDir dir;
  const std::string copy = dir.file("copy.gif");
  for (const Conformance& file : conformanceFiles(dir)) {
    SCOPED_TRACE(file.name);
    Block block(ReadGraphicFile(file.path.c_str()));
    ASSERT_TRUE(block);
    // The writer must accept every block the reader produces.
    ASSERT_EQ(WriteGraphicFile(copy.c_str(), block.get()), 1);
    const Decoded original = decodeWithGiflib(file.path), back = decodeWithGiflib(copy);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, original.width);
    EXPECT_EQ(back.height, original.height);
    EXPECT_EQ(back.indices, original.indices);
    // The writer stores the block's whole table, which can be longer than the original one, so the
    // original is padded with zeros to the copy's length.
    std::vector<uint8_t> table = original.rgb;
    table.resize(back.rgb.size(), 0);
    EXPECT_EQ(back.rgb, table);
  }
}

// A GIF behind 128 bytes of other data must give the same indices and table as the bare file,
// whose block is the reference.
TEST(Pixmo32Codec, AFileBehindA128BytePrefixReadsAsWithout) {
  TempDir dir;
  const std::string path = dir.file("plain.gif");
  writeWithGiflib(path, makePicture(40, 30, 5, 7), {});
  std::vector<uint8_t> prefixed(128, 'x');
  const auto plain = readBytes(path);
  prefixed.insert(prefixed.end(), plain.begin(), plain.end());
  Block expected(ReadGraphicFile(path.c_str()));
  Block actual(ReadGraphicFile(dir.write("prefixed.gif", prefixed).c_str()));
  ASSERT_TRUE(actual);
  EXPECT_EQ(unpackBlock(actual.get()).indices, unpackBlock(expected.get()).indices);
  EXPECT_EQ(unpackBlock(actual.get()).rgb, unpackBlock(expected.get()).rgb);
}

// Cutting a 64 x 64 file in half makes giflib stop part way; ours must report error 2 and keep
// every row giflib completed.
TEST(Pixmo32Codec, TruncatedDataKeepsTheRowsDecodedBeforeIt) {
  TempDir dir;
  const Picture picture = makePicture(64, 64, 8, 11);
  const std::string full = dir.file("full.gif");
  writeWithGiflib(full, picture, {});
  auto bytes = readBytes(full);
  bytes.resize(bytes.size() / 2);
  const std::string cut = dir.write("cut.gif", bytes);

  const Decoded reference = decodeWithGiflib(cut);
  ASSERT_FALSE(reference.ok);
  ASSERT_GT(reference.rowsDecoded, 0);
  Block block(ReadGraphicFile(cut.c_str()));
  ASSERT_TRUE(block);
  EXPECT_EQ(GetError(nullptr), 2);
  const Unpacked ours = unpackBlock(block.get());
  // decoded is the number of indices in the rows giflib finished.
  const size_t decoded = size_t(reference.rowsDecoded) * 64;
  EXPECT_TRUE(std::equal(ours.indices.begin(), ours.indices.begin() + decoded, picture.indices.begin()));
  // A row is stored only when complete.
  EXPECT_EQ(ours.indices.back(), 0);
}

// Damaged and odd code streams of a 2 x 2 image, minimum code size 2
// (clear 4, end 5), in 3-bit codes.
TEST(Pixmo32Codec, CodeStreamCases) {
  // data is everything after the hand-written descriptor; pixels are the four indices in display
  // order that the block must hold.
  struct Case {
    const char* name;
    std::vector<uint8_t> data;  // code size byte, sub-blocks
    int error;
    Reason reason;
    std::vector<uint8_t> pixels;
  };
  const Case cases[] = {
      // clear 1 2 3 0 end, the last two codes already 4 bits wide
      {"complete", {2, 3, 0x8C, 0x06, 0x05, 0}, 0, Reason::None, {1, 2, 3, 0}},
      // the same without the end code: both rows are kept
      {"no end code", {2, 2, 0x8C, 0x06, 0}, 2, Reason::DataEnded, {1, 2, 3, 0}},
      {"no terminator either", {2, 2, 0x8C, 0x06}, 2, Reason::DataEnded, {1, 2, 3, 0}},
      {"short sub-block", {2, 9, 0x8C, 0x06}, 2, Reason::ShortSubBlock, {0, 0, 0, 0}},
      {"short sub-block after the pixels",
       {2, 2, 0x8C, 0x06, 9, 0x05},
       2,
       Reason::ShortSubBlock,
       {1, 2, 3, 0}},
      // clear, then code 7, beyond the next free code 6
      {"code beyond the table", {2, 1, 0x3C, 0}, 2, Reason::CodeBeyondTable, {0, 0, 0, 0}},
      // clear, then code 6: the next free code without a previous string
      {"next free code first", {2, 1, 0x34, 0}, 2, Reason::NoPreviousString, {0, 0, 0, 0}},
      // clear 1 6 end: 6 is the previous string plus its first byte (1 1);
      // the second row stays incomplete and is not stored
      {"next free code", {2, 2, 0x8C, 0x0B, 0}, 0, Reason::None, {1, 1, 0, 0}},
      {"code size 1", {1, 2, 0x8C, 0x06, 0}, 2, Reason::BadCodeSize, {0, 0, 0, 0}},
      {"code size 9", {9, 2, 0x8C, 0x06, 0}, 2, Reason::BadCodeSize, {0, 0, 0, 0}},
  };
  TempDir dir;
  const std::vector<uint8_t> rgb(12, 0x40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is a 2 x 2 image with a 4-entry global table and no trailer, so the stream's end
    // is wherever the case data ends.
    GifBuilder gif(2, 2, 2, rgb);
    gif.bytes({',', 0, 0, 0, 0, 2, 0, 2, 0, 0}).bytes(c.data);
    Block block(ReadGraphicFile(dir.write("case.gif", gif.data).c_str()));
    // Even a damaged stream must still yield a block; pixels not stored read as 0.
    ASSERT_TRUE(block);
    EXPECT_EQ(GetError(nullptr), c.error);
    EXPECT_EQ(lastReason(), c.reason);
    EXPECT_EQ(unpackBlock(block.get()).indices, c.pixels);
  }
}

// Codes are read across sub-block boundaries: with blocks of 1 to 5 bytes a
// 12-bit code spans up to three of them.
TEST(Pixmo32Codec, SubBlocksOfAnySizeReadAlike) {
  const Picture picture = makePicture(120, 90, 8, 12);
  const auto lzw = lzwData(picture.indices, 8);
  std::vector<uint8_t> bytes;  // the code stream without its block counts
  // Strips the sub-block counts: each count byte is skipped and the bytes it covers copied, up to
  // the zero terminator.
  for (size_t at = 0; lzw[at] != 0; at += lzw[at] + 1)
    bytes.insert(bytes.end(), &lzw[at + 1], &lzw[at + 1 + lzw[at]]);
  std::vector<uint8_t> small;
  // The bytes are cut again into blocks of 1, 2, 3, 4, 5, 1, ... bytes, n cycling through n % 5 +
  // 1, the last block taking what remains.
  for (size_t at = 0, n = 1; at < bytes.size(); at += n, n = n % 5 + 1) {
    const size_t count = std::min(n, bytes.size() - at);
    small.push_back(static_cast<uint8_t>(count));
    small.insert(small.end(), bytes.begin() + at, bytes.begin() + at + count);
  }
  small.push_back(0);
  TempDir dir;
  GifBuilder gif(120, 90, 8, picture.rgb);
  gif.bytes({',', 0, 0, 0, 0, 120, 0, 90, 0, 0, 8}).bytes(small).trailer();
  Block block(ReadGraphicFile(dir.write("small.gif", gif.data).c_str()));
  ASSERT_TRUE(block);
  EXPECT_EQ(GetError(nullptr), 0);
  EXPECT_EQ(unpackBlock(block.get()).indices, picture.indices);
}

// 5000 pixels are encoded for a 3 x 5 image, with no trailer after them; only the first 15 may
// land in the image, and the surplus must raise no error.
TEST(Pixmo32Codec, PixelsBeyondTheLastRowAreDropped) {
  TempDir dir;
  std::vector<uint8_t> pixels(5000);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> rgb(256 * 3, 1);
  for (bool interlaced : {false, true}) {
    GifBuilder gif(3, 5, 8, rgb);
    gif.bytes({',', 0, 0, 0, 0, 3, 0, 5, 0, static_cast<uint8_t>(interlaced ? 0x40 : 0), 8})
        .bytes(lzwData(pixels, 8));
    Block block(ReadGraphicFile(dir.write("long.gif", gif.data).c_str()));
    ASSERT_TRUE(block);
    EXPECT_EQ(GetError(nullptr), 0);
    const std::vector<uint8_t> first(pixels.begin(), pixels.begin() + 15);
    // The stream's five rows land on display rows 0, 4, 2, 1, 3 when interlaced.
    const std::vector<int> rowOf = interlaced ? std::vector<int>{0, 4, 2, 1, 3} : std::vector<int>{0, 1, 2, 3, 4};
    const auto got = unpackBlock(block.get()).indices;
    for (int k = 0; k < 5; ++k)
      EXPECT_TRUE(std::equal(first.begin() + 3 * k, first.begin() + 3 * k + 3, got.begin() + 3 * rowOf[k]));
  }
}

TEST(Pixmo32Codec, FileInformationHasHeaderAndTableOnly) {
  TempDir dir;
  const Picture picture = makePicture(21, 13, 3, 5);
  const std::string path = dir.file("info.gif");
  writeWithGiflib(path, picture, {false, true, -1});
  Block block(GetFileInformation(path.c_str()));
  ASSERT_TRUE(block);
  EXPECT_EQ(GetError(nullptr), 0);
  const Unpacked info = unpackBlock(block.get(), false);
  EXPECT_EQ(info.width, 21);
  EXPECT_EQ(info.height, 13);
  // A 3-bit table of 8 colours is widened to a 4-bit block, as blockBits gives.
  EXPECT_EQ(info.bits, 4);
  // The information block carries header and table but no rows, so its image size is 0 and
  // unpackBlock is told to skip pixels.
  EXPECT_EQ(info.imageSize, 0u);
  std::vector<uint8_t> table = picture.rgb;  // the local table, padded to 16 entries
  table.resize(48, 0);
  EXPECT_EQ(info.rgb, table);
}

// Failures of the readers, with the code and message each leaves, and the
// reason behind the code.
TEST(Pixmo32Codec, FailuresReportTheirCodeAndReason) {
  TempDir dir;
  const std::vector<uint8_t> rgb(6, 0);
  // 300 bytes of text, with no GIF signature at their start.
  const std::string noGif = dir.write("text.gif", std::vector<uint8_t>(300, 'a'));
  const std::string shortTable = dir.write("table.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0, 1, 2});
  const std::string noImage = dir.write("empty.gif", GifBuilder(1, 1, 1, rgb).trailer().data);
  const std::string zeroFirst = dir.write("zero.gif", GifBuilder(1, 1, 1, rgb).bytes({0, ','}).data);
  const std::string shortDescriptor = dir.write("desc.gif", GifBuilder(1, 1, 1, rgb).bytes({',', 0, 0}).data);
  const std::string shortLocalTable = dir.write(
      "local.gif", GifBuilder(1, 1, 1, rgb).bytes({',', 0, 0, 0, 0, 1, 0, 1, 0, 0x81, 1, 2, 3}).data);
  const std::string noCodeSize =
      dir.write("size.gif", GifBuilder(1, 1, 1, rgb).bytes({',', 0, 0, 0, 0, 1, 0, 1, 0, 0}).data);
  const std::string missing = dir.file("missing.gif");
  struct Case {
    const char* name;
    void* (*read)(const char*);
    std::string path;
    int code;
    const char* message;
    Reason reason;
  };
  // GetFileInformation reports a file with no image as a read error, code 3, where ReadGraphicFile
  // gives code 2.
  const Case cases[] = {
      {"missing file", ReadGraphicFile, missing, 1, "Error opening the file", Reason::CannotOpen},
      {"missing file, information", GetFileInformation, missing, 1, "Error opening the file",
       Reason::CannotOpen},
      {"not a GIF", ReadGraphicFile, noGif, 2, "Corrupted or badly formed file", Reason::NotGif},
      {"short global table", ReadGraphicFile, shortTable, 3, "Error reading the file",
       Reason::ShortGlobalTable},
      {"no image", ReadGraphicFile, noImage, 2, "Corrupted or badly formed file", Reason::NoImage},
      {"no image, information", GetFileInformation, noImage, 3, "Error reading the file", Reason::NoImage},
      {"zero byte before the image", ReadGraphicFile, zeroFirst, 2, "Corrupted or badly formed file",
       Reason::NoImage},
      {"short image descriptor", ReadGraphicFile, shortDescriptor, 3, "Error reading the file",
       Reason::ShortDescriptor},
      {"short local table", ReadGraphicFile, shortLocalTable, 3, "Error reading the file",
       Reason::ShortLocalTable},
      {"no code size", ReadGraphicFile, noCodeSize, 3, "Error reading the file", Reason::NoCodeSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(c.path.c_str()), nullptr);
    EXPECT_EQ(GetError(nullptr), c.code);
    EXPECT_EQ(lastMessage(), c.message);
    EXPECT_EQ(lastReason(), c.reason);
  }
  // GetFileInformation accepts the file that lacks a code size byte, and its success resets the
  // message.
  Block ok(GetFileInformation(noCodeSize.c_str()));
  EXPECT_TRUE(ok);
  EXPECT_EQ(lastMessage(), "No error");
}

// A 3 x 1 picture of colour 0 with a 2-entry table must be written byte for byte as below.
TEST(Pixmo32Codec, WritesTheExactBytes) {
  TempDir dir;
  Picture picture{3, 1, 1, {0, 0, 0}, {10, 20, 30, 40, 50, 60}};
  const std::string path = dir.file("tiny.gif");
  ASSERT_EQ(WriteGraphicFile(path.c_str(), makeBlock(picture, 1).data()), 1);
  EXPECT_EQ(GetError(nullptr), 0);
  // 1-bit: a 2-entry table and minimum code size 2; codes clear 0 6 end.
  const std::vector<uint8_t> expected = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 1, 0, 0x80, 0, 0,
                                         10, 20, 30, 40, 50, 60,
                                         ',', 0, 0, 0, 0, 3, 0, 1, 0, 0,
                                         2, 2, 0x84, 0x0B, 0, ';'};
  // Codes 4, 0, 6 and 5 at 3 bits each, packed low bit first, fill bits 0 to 11: bits 2 and 7 give
  // 0x84, bits 8, 9 and 11 give 0x0B.
  EXPECT_EQ(readBytes(path), expected);
}

// The code stream of a file written by this library: sub-block sizes, and
// the number of table entries at each clear code after the first.
struct CodeStreamShape {
  // Length of each sub-block up to the terminator.
  std::vector<size_t> blockSizes;
  // Value of the decoder's next free code each time a clear arrives after the first one.
  std::vector<int> entriesAtClear;
};

// Expects one global table with the image straight after it, as the library's writer makes: it
// skips the 13-byte header, the table sized by the low 3 bits of byte 10, the 10-byte descriptor
// and the code size byte. The minimum code size c is the caller's, not read from the file.
CodeStreamShape analyse(const std::vector<uint8_t>& gif, int c) {
  CodeStreamShape shape;
  size_t at = 13 + 3 * (size_t(1) << ((gif[10] & 7) + 1)) + 10 + 1;
  std::vector<uint8_t> data;
  while (at < gif.size() && gif[at] != 0) {
    shape.blockSizes.push_back(gif[at]);
    data.insert(data.end(), gif.begin() + at + 1, gif.begin() + at + 1 + gif[at]);
    at += gif[at] + 1;
  }
  // Codes are replayed at the decoder's widths: every code but the first after a clear adds an
  // entry, and the width grows when next reaches 1 << width, up to 12.
  const int clear = 1 << c;
  int width = c + 1, next = clear + 2;
  bool first = true, started = false;
  // Reading stops at the end code or when fewer bits than one code remain.
  for (size_t bit = 0; bit + width <= data.size() * 8;) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
    if (code == clear) {
      // The first clear only opens the stream; later ones record how full the table was.
      if (started) shape.entriesAtClear.push_back(next);
      started = true;
      width = c + 1, next = clear + 2, first = true;
      continue;
    }
    if (code == clear + 1) break;
    if (!first && next < 4096 && ++next == (1 << width) && width < 12) ++width;
    first = false;
  }
  return shape;
}

TEST(Pixmo32Codec, WriterClearsAtAFullTableAndPacksBlocksOf251Or252Bytes) {
  TempDir dir;
  struct Case {
    const char* name;
    Picture picture;
    int bits;
  };
  // One colour fills the table only after some 7.4 million pixels.
  Picture run{4000, 2000, 8, std::vector<uint8_t>(4000 * 2000, 9), makePicture(1, 1, 8, 1).rgb};
  const Case cases[] = {
      {"a long run of one colour", run, 8},
      {"noise, 8 bits", makePicture(200, 150, 8, 21), 8},
      {"noise, 4 bits", makePicture(300, 200, 4, 22), 4},
      {"noise, 1 bit", makePicture(500, 300, 1, 23), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("out.gif");
    ASSERT_EQ(WriteGraphicFile(path.c_str(), makeBlock(c.picture, c.bits).data()), 1);
    // The minimum code size is 2 for 1-bit pictures and the bit count otherwise.
    const CodeStreamShape shape = analyse(readBytes(path), c.bits < 2 ? 2 : c.bits);
    ASSERT_FALSE(shape.blockSizes.empty());
    // Every sub-block but the last, which holds what remains, must be 251 or 252 bytes.
    for (size_t i = 0; i + 1 < shape.blockSizes.size(); ++i)
      EXPECT_TRUE(shape.blockSizes[i] == 251 || shape.blockSizes[i] == 252) << shape.blockSizes[i];
    EXPECT_FALSE(shape.entriesAtClear.empty());
    // A clear may come only when the table holds all 4096 entries.
    for (int entries : shape.entriesAtClear) EXPECT_EQ(entries, 4096);
    const Decoded back = decodeWithGiflib(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.indices, c.picture.indices);
    Block block(ReadGraphicFile(path.c_str()));
    EXPECT_EQ(GetError(nullptr), 0);
    EXPECT_EQ(unpackBlock(block.get()).indices, c.picture.indices);
  }
}

// Which codes the writer emits is part of its files: they are those of a
// plain encoder whose table is a map, however the writer finds its strings.
TEST(Pixmo32Codec, WriterEmitsTheCodesOfAPlainEncoder) {
  TempDir dir;
  struct Case {
    const char* name;
    Picture picture;
  };
  // Stripes 3 pixels wide and 5 rows high, cycling through 16 colours, so the same strings recur
  // many times.
  Picture stripes{640, 48, 4, {}, makePicture(1, 1, 4, 1).rgb};
  for (int y = 0; y < stripes.height; ++y)
    for (int x = 0; x < stripes.width; ++x) stripes.indices.push_back(uint8_t((x / 3 + y / 5) % 16));
  const Case cases[] = {
      {"1 bit", makePicture(700, 300, 1, 41)},
      {"2 bits", makePicture(300, 200, 2, 42)},
      {"4 bits", makePicture(300, 200, 4, 43)},
      {"8 bits", makePicture(300, 200, 8, 44)},
      {"repeats", stripes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int bits = c.picture.bits;
    const std::string path = dir.file("out.gif");
    ASSERT_EQ(WriteGraphicFile(path.c_str(), makeBlock(c.picture, bits).data()), 1);
    const std::vector<uint8_t> file = readBytes(path);
    const int minCodeSize = bits < 2 ? 2 : bits;
    // The code size byte follows the 13-byte header, the full global table of 2^bits colours and
    // the 10-byte descriptor; for 1 bit that is 13 + 6 + 10 = 29.
    const size_t data = 13 + 3 * (size_t(1) << bits) + 10;
    ASSERT_GT(file.size(), data);
    ASSERT_EQ(file[data], minCodeSize);
    // The expected stream comes from lzwData's map-based encoder, clearing when full and breaking
    // sub-blocks as the writer does, followed by the trailer.
    std::vector<uint8_t> expected = lzwData(c.picture.indices, minCodeSize, true, Blocks::LikeTheWriter);
    expected.push_back(';');
    EXPECT_TRUE(std::equal(file.begin() + data + 1, file.end(), expected.begin(), expected.end()));
  }
}

// Whatever the last code, the end code must follow at the width the reader
// expects; lengths 1 to 150 pass every width change of short images.
TEST(Pixmo32Codec, WrittenFilesReadBackWithoutError) {
  TempDir dir;
  const std::string path = dir.file("len.gif");
  for (int bits : {1, 4, 8}) {
    const Picture noise = makePicture(150, 1, bits, 31);
    // Pattern 0 is all index 1, pattern 1 alternates 0 and 1, and pattern 2 is the first n noise
    // pixels, so the streams end on long, repeated and fresh strings.
    for (int pattern = 0; pattern < 3; ++pattern) {
      for (int n = 1; n <= 150; ++n) {
        Picture p{n, 1, bits, {}, noise.rgb};
        for (int x = 0; x < n; ++x)
          p.indices.push_back(pattern == 0 ? 1 : pattern == 1 ? uint8_t(x % 2) : noise.indices[size_t(x)]);
        ASSERT_EQ(WriteGraphicFile(path.c_str(), makeBlock(p, bits).data()), 1);
        Block block(ReadGraphicFile(path.c_str()));
        ASSERT_EQ(GetError(nullptr), 0) << "bits " << bits << " pattern " << pattern << " length " << n;
        ASSERT_EQ(unpackBlock(block.get()).indices, p.indices);
      }
    }
  }
}

TEST(Pixmo32Codec, FailedWritesLeaveNoNewFileAndKeepAnOldOne) {
  TempDir dir;
  const Picture picture = makePicture(4, 4, 8, 1);
  auto deep = makeBlock(picture, 8);
  // Byte 14 of the block is its bits per pixel; 24 is refused with code 8.
  deep[14] = 24;
  const std::string fresh = dir.file("fresh.gif");
  EXPECT_EQ(WriteGraphicFile(fresh.c_str(), deep.data()), 0);
  EXPECT_EQ(GetError(nullptr), 8);
  EXPECT_EQ(lastReason(), Reason::TooManyBits);
  EXPECT_EQ(lastMessage(), "Too many bits for the destination");
  EXPECT_FALSE(std::filesystem::exists(fresh));

  const std::string old = dir.write("old.gif", {'o', 'l', 'd'});
  // A null block fails with code 4 and leaves the existing file as it was.
  EXPECT_EQ(WriteGraphicFile(old.c_str(), nullptr), 0);
  EXPECT_EQ(GetError(nullptr), 4);
  EXPECT_EQ(lastReason(), Reason::NoBlock);
  EXPECT_EQ(readBytes(old), (std::vector<uint8_t>{'o', 'l', 'd'}));

  // A path through a missing folder cannot be created, code 6.
  EXPECT_EQ(WriteGraphicFile(dir.file("no/such/folder.gif").c_str(), makeBlock(picture, 8).data()), 0);
  EXPECT_EQ(GetError(nullptr), 6);
  EXPECT_EQ(lastReason(), Reason::CannotCreate);
  EXPECT_EQ(lastMessage(), "Error creating the file");
  // dir.file("") names the directory itself; old.gif must be its only entry, so no failed write
  // left a file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 1);
}

}  // namespace

namespace {

// Sets the pixel limit for the scope of a test.
class PixelLimit {
 public:
  // PixmoSetPixelLimit returns the limit it replaces, which is kept and put back on destruction so
  // the limit does not outlast the test.
  explicit PixelLimit(uint64_t pixels) : m_before(PixmoSetPixelLimit(pixels)) {}
  ~PixelLimit() { PixmoSetPixelLimit(m_before); }

 private:
  uint64_t m_before;
};

TEST(Pixmo32Limits, HugeDeclaredImagesFailBeforeAnyAllocation) {
  // 30 bytes that declare an image of 65535 x 65535 pixels.
  const std::vector<uint8_t> huge = {'G',  'I',  'F', '8', '9', 'a',  0xFF, 0xFF, 0xFF, 0xFF,
                                     0,    0,    0,   ',', 0,   0,    0,    0,    0xFF, 0xFF,
                                     0xFF, 0xFF, 0,   2,   2,   0x4C, 0x01, 0,    0,    ';'};
  ASSERT_EQ(huge.size(), 30u);
  TempDir dir;
  const std::string path = dir.write("huge.gif", huge);
  // The limit in force is 8192 * 8192 = 67108864 pixels, far below the 65535 * 65535 = 4294836225
  // the file declares.
  EXPECT_EQ(PixmoSetPixelLimit(0), 8192u * 8192u);

  EXPECT_EQ(ReadGraphicFile(path.c_str()), nullptr);
  EXPECT_EQ(GetError(nullptr), 4);
  EXPECT_EQ(lastReason(), Reason::TooManyPixels);
  PixmoBitmap *mask = nullptr, *image = nullptr;
  PixmoPalette* palette = nullptr;
  EXPECT_EQ(dzBitmapsFromGif(nullptr, path.c_str(), 0, &mask, &image, &palette), 0);
  EXPECT_EQ(lastReason(), Reason::TooManyPixels);
  // The window's third member, a callback given a rectangle and pixels, does nothing here.
  const PixmoWindow window{nullptr, nullptr, [](void*, int, int, int, int, const uint32_t*) {}, nullptr};
  EXPECT_EQ(dzPlayGif(&window, 0, 0, path.c_str(), 0), nullptr);
  EXPECT_EQ(GetError(nullptr), 4);
  EXPECT_EQ(lastReason(), Reason::TooManyPixels);

  // The description allocates no pixels and still tells the size.
  Block info(GetFileInformation(path.c_str()));
  ASSERT_TRUE(info);
  EXPECT_EQ(unpackBlock(info.get(), false).width, 65535);
}

// Two frames of 4 x 4 on a 4 x 4 screen: 16 pixels for the first image, 48
// for the animation with its screen.
TEST(Pixmo32Limits, EveryReadPathKeepsToTheLimit) {
  TempDir dir;
  const std::vector<uint8_t> rgb(12, 0x33), pixels(16, 1);
  // Both frames are 2-bit 4 x 4 images at the origin of a 4 x 4 screen.
  const std::string path = dir.write(
      "two.gif",
      GifBuilder(4, 4, 2, rgb).image(0, 0, 4, 4, pixels, 2).image(0, 0, 4, 4, pixels, 2).trailer().data);
  const PixmoWindow window{nullptr, nullptr, [](void*, int, int, int, int, const uint32_t*) {}, nullptr};
  struct Case {
    uint64_t limit;
    bool image, animation;
  };
  // Limits just below and at 16 and 48 pixels: a single image needs 16, the animation 48.
  for (const Case& c :
       {Case{15, false, false}, Case{16, true, false}, Case{47, true, false}, Case{48, true, true}}) {
    SCOPED_TRACE(c.limit);
    PixelLimit limit(c.limit);
    const Reason expected = c.image ? Reason::None : Reason::TooManyPixels;
    Block block(ReadGraphicFile(path.c_str()));
    EXPECT_EQ(block != nullptr, c.image);
    EXPECT_EQ(lastReason(), expected);
    PixmoBitmap *mask = nullptr, *image = nullptr;
    PixmoPalette* palette = nullptr;
    EXPECT_EQ(dzBitmapsFromGif(nullptr, path.c_str(), 0, &mask, &image, &palette), c.image ? 1 : 0);
    EXPECT_EQ(lastReason(), expected);
    PixmoDeleteObject(image);
    PixmoAnimation* animation = dzPlayGif(&window, 0, 0, path.c_str(), 0);
    EXPECT_EQ(animation != nullptr, c.animation);
    EXPECT_EQ(lastReason(), c.animation ? Reason::None : Reason::TooManyPixels);
    dzStopGif(animation);
  }
}

// The library at PIXMO32_LIBRARY must export every public name, and an internal function of the
// pixmo namespace must not be visible.
TEST(Pixmo32Library, ExportsTheInterfaceAndNothingElse) {
  void* library = dlopen(PIXMO32_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(library) << dlerror();
  for (const char* name : {"GetFileExtension", "GetLibraryVersion", "GetCopyright", "GetNotice", "GetError",
                           "GetFileInformation", "ReadGraphicFile", "WriteGraphicFile", "dzBitmapsFromGif",
                           "dzPlayGif", "dzPlayGifOnce", "dzStopGif", "PixmoBitmapPixels",
                           "PixmoPaletteEntries", "PixmoDeleteObject", "PixmoSetPixelLimit"})
    EXPECT_TRUE(dlsym(library, name)) << name;
  EXPECT_FALSE(dlsym(library, "_ZN5pixmo8setErrorEt"));
  dlclose(library);
}

}  // namespace
