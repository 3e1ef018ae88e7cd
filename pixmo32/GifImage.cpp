#include "GifImage.h"

#include <cstdlib>

#include "ErrorState.h"
#include "GifReader.h"
#include "LzwDecoder.h"
#include "PackedBitmap.h"

namespace pixmo {

namespace {

// Header, scan and image header of the first image; 0 or the error code.
uint16_t findFirstImage(ByteReader& in, ImageHeader& image, uint16_t scanError) {
  GifHeader header;
  if (const uint16_t error = readGifHeader(in, header)) return error;
  if (!scanToImage(in, nullptr)) return scanError;
  return readImageHeader(in, header, image);
}

}  // namespace

uint8_t* readGifInformation(const uint8_t* data, size_t size, uint16_t& error) {
  ByteReader in(data, size);
  ImageHeader image;
  if ((error = findFirstImage(in, image, kReadError))) return nullptr;
  uint8_t* block = allocateBlock(BitmapLayout::forGif(image.width(), image.height(), image.table.bits),
                                 image.table, false);
  error = block ? kNoError : kNoMemory;
  return block;
}

uint8_t* readGifImage(const uint8_t* data, size_t size, uint16_t& error, uint64_t maxPixels) {
  ByteReader in(data, size);
  ImageHeader image;
  if ((error = findFirstImage(in, image, kCorruptFile))) return nullptr;
  const BitmapLayout layout = BitmapLayout::forGif(image.width(), image.height(), image.table.bits);
  uint8_t* block = uint64_t(image.width()) * uint64_t(image.height()) <= maxPixels
                       ? allocateBlock(layout, image.table, true)
                       : nullptr;
  if (!block) {
    error = kNoMemory;
    return nullptr;
  }
  const int minCodeSize = in.byte();
  if (minCodeSize < 0) {
    std::free(block);
    error = kReadError;
    return nullptr;
  }
  BlockRowSink sink(layout, block);
  error = decodeLzw(in, minCodeSize, {image.width(), image.height(), image.interlaced()}, sink);
  return block;
}

}  // namespace pixmo
