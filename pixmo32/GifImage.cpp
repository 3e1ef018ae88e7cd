/*
 * Reads the first image of a GIF held in memory into a block for the file functions. Both readers
 * share findFirstImage, which checks the header, skips to the first image and reads its descriptor
 * and colour table. readGifInformation allocates a block with its last argument false and reads no
 * image data. readGifImage checks the pixel limit, allocates with true and decodes the LZW stream
 * into the block through BlockRowSink.
 */
#include "GifImage.h"

#include <cstdlib>

#include "GifReader.h"
#include "LzwDecoder.h"
#include "PackedBitmap.h"

namespace pixmo {

namespace {

// Header, scan and image header of the first image.
Reason findFirstImage(ByteReader& in, ImageHeader& image) {
  GifHeader header;
  if (const Reason reason = readGifHeader(in, header); reason != Reason::None) return reason;
  if (!scanToImage(in, nullptr)) return Reason::NoImage;
  return readImageHeader(in, header, image);
}

}  // namespace

uint8_t* readGifInformation(const uint8_t* data, size_t size, Reason& reason) {
  ByteReader in(data, size);
  ImageHeader image;
  if ((reason = findFirstImage(in, image)) != Reason::None) return nullptr;
  uint8_t* block = allocateBlock(BitmapLayout::forGif(image.width(), image.height(), image.table.bits),
                                 image.table, false);
  reason = block ? Reason::None : Reason::NoMemory;
  return block;
}

uint8_t* readGifImage(const uint8_t* data, size_t size, Reason& reason, uint64_t maxPixels) {
  ByteReader in(data, size);
  ImageHeader image;
  if ((reason = findFirstImage(in, image)) != Reason::None) return nullptr;
  if (image.pixels() > maxPixels) {
    reason = Reason::TooManyPixels;
    return nullptr;
  }
  const BitmapLayout layout = BitmapLayout::forGif(image.width(), image.height(), image.table.bits);
  uint8_t* block = allocateBlock(layout, image.table, true);
  if (!block) {
    reason = Reason::NoMemory;
    return nullptr;
  }
  // The minimum code size byte follows the image header; -1 means the data has ended.
  const int minCodeSize = in.byte();
  if (minCodeSize < 0) {
    // The block is freed here because null is returned and the caller never receives it.
    std::free(block);
    reason = Reason::NoCodeSize;
    return nullptr;
  }
  BlockRowSink sink(layout, block);
  // The decoder's reason is passed on with the block, so damaged data still yields the rows
  // decoded before the damage.
  reason = decodeLzw(in, minCodeSize, {image.width(), image.height(), image.interlaced()}, sink);
  return block;
}

}  // namespace pixmo
