// GIF's variable-length-code LZW decoder.
#pragma once

#include <cstdint>

#include "ByteReader.h"
#include "ErrorState.h"

namespace pixmo {

// Receives every row of the image once, in image row numbers (interlaced
// images arrive in their pass order): decoded, or cleared when the data
// ended before it.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void putRow(int imageRow, const uint8_t* indices) = 0;
  virtual void clearRow(int imageRow) = 0;
};

struct ImageShape {
  int width = 0;
  int height = 0;
  bool interlaced = false;
};

// Decodes the data sub-blocks that follow the minimum code size byte.
// Returns Reason::None when the end code is reached. Rows completed before
// an error have been delivered; a partial row and pixels beyond the last row
// are dropped. Afterwards the reader stands behind the sub-block that held
// the last code read.
Reason decodeLzw(ByteReader& in, int minCodeSize, const ImageShape& shape, RowSink& sink);

}  // namespace pixmo
