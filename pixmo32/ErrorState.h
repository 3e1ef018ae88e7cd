// The per-process error state that GetError reports, and the pixel limit of
// the read functions.
#pragma once

#include <cstdint>

namespace pixmo {

enum ErrorCode : uint16_t {
  kNoError = 0,
  kOpenError = 1,
  kCorruptFile = 2,
  kReadError = 3,
  kNoMemory = 4,
  kUnsupported = 5,
  kCreateError = 6,
  kWriteError = 7,
  kTooManyBits = 8,
};

// Why a call failed: one reason for each check of the readers and the
// writer. GetError folds them into the few codes above (publicCode); tests
// and fuzz targets look at the reason itself.
enum class Reason : uint8_t {
  None,
  CannotOpen,        // the file cannot be opened or read
  NotGif,            // no "GIF" at offset 0, nor at 128
  ShortGlobalTable,  // the file ends inside the global colour table
  NoImage,           // the file ends, or a zero byte comes, before the first image
  ShortDescriptor,   // the file ends inside an image descriptor
  ShortLocalTable,   // the file ends inside a local colour table
  NoCodeSize,        // the file ends before the LZW minimum code size
  BadCodeSize,       // a minimum code size outside 2 to 8
  DataEnded,         // a zero count or the end of the file before the end code
  ShortSubBlock,     // a data sub-block longer than the rest of the file
  CodeBeyondTable,   // a code above the next free code
  NoPreviousString,  // the next free code right after a clear code
  TooManyPixels,     // more pixels than the pixel limit allows
  NoMemory,          // an allocation failed
  NoBlock,           // WriteGraphicFile without a block
  TooManyBits,       // a block of more than 8 bits per pixel
  UnwritableBlock,   // a size or bits per pixel that a GIF cannot hold
  CannotCreate,      // the output file cannot be created
  NoEncoderTables,   // no memory for the encoder's tables
  NoOutputMemory,    // no memory for the encoded file
  WriteFailed,       // a write or the final flush failed
};

// The code GetError reports for a reason: the one place where reasons are
// folded. GetFileInformation reports a file without an image as a read
// error, the other readers as a corrupt file.
uint16_t publicCode(Reason reason, bool fileInformation = false);

// Records the outcome of a public call.
void setError(Reason reason, bool fileInformation = false);
uint16_t lastError();
Reason lastReason();
const char* errorMessage(uint16_t code);

// Images with more pixels than this are not read (PixmoSetPixelLimit).
uint64_t pixelLimit();

}  // namespace pixmo
