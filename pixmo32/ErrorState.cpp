/*
 * Keeps the outcome of the last public call as a detailed Reason together with the public code
 * folded from it, and holds the process-wide pixel limit that the readers check. setError stores
 * both values in one step, so lastError and lastReason describe the same call. errorMessage turns
 * a public code into text. The error pair is held in plain globals. The limit is atomic, so
 * PixmoSetPixelLimit may change it while animation threads run.
 */
#include "ErrorState.h"

#include <atomic>

#include "Pixmo32.h"

namespace pixmo {

namespace {
// Written and read by the calling thread only; animation threads never touch it.
uint16_t g_error = kNoError;
Reason g_reason = Reason::None;

// 8192 x 8192: a 256 MiB screen bitmap at most, far beyond any GIF a program shows.
constexpr uint64_t kDefaultPixelLimit = uint64_t(1) << 26;
// pixelLimit reads this with relaxed order, and PixmoSetPixelLimit swaps it atomically.
std::atomic<uint64_t> g_pixelLimit{kDefaultPixelLimit};
}  // namespace

uint16_t publicCode(Reason reason, bool fileInformation) {
  switch (reason) {
    case Reason::None:
      return kNoError;
    case Reason::CannotOpen:
      return kOpenError;
    case Reason::NoImage:
      return fileInformation ? kReadError : kCorruptFile;
    case Reason::ShortGlobalTable:
    case Reason::ShortDescriptor:
    case Reason::ShortLocalTable:
    case Reason::NoCodeSize:
      return kReadError;
    case Reason::NotGif:
    case Reason::BadCodeSize:
    case Reason::DataEnded:
    case Reason::ShortSubBlock:
    case Reason::CodeBeyondTable:
    case Reason::NoPreviousString:
      return kCorruptFile;
    case Reason::TooManyPixels:
    case Reason::NoMemory:
    case Reason::NoBlock:
      return kNoMemory;
    case Reason::TooManyBits:
      return kTooManyBits;
    case Reason::CannotCreate:
    case Reason::NoEncoderTables:
      return kCreateError;
    case Reason::UnwritableBlock:
    case Reason::NoOutputMemory:
    case Reason::WriteFailed:
      return kWriteError;
  }
  // Reached only for a value outside the enumerators, such as a number cast to Reason; it is
  // reported as kCorruptFile.
  return kCorruptFile;
}

void setError(Reason reason, bool fileInformation) {
  g_reason = reason;
  g_error = publicCode(reason, fileInformation);
}

uint16_t lastError() { return g_error; }
Reason lastReason() {
  return g_reason;
}

const char* errorMessage(uint16_t code) {
  static const char* const kMessages[] = {
      "No error",
      "Error opening the file",
      "Corrupted or badly formed file",
      "Error reading the file",
      "Error allocating memory",
      "Unsupported function",
      "Error creating the file",
      "Error writing the file",
      "Too many bits for the destination",
  };
  // Indexes follow the ErrorCode values 0 to 8, so code 9 or higher gets the fallback text.
  if (code < sizeof kMessages / sizeof kMessages[0]) return kMessages[code];
  return "Unknown error; see the Pixmo32 documentation";
}

uint64_t pixelLimit() {
  return g_pixelLimit.load(std::memory_order_relaxed);
}

}  // namespace pixmo

extern "C" uint64_t PixmoSetPixelLimit(uint64_t pixels) {
  using namespace pixmo;
  // Zero only reads the limit and returns it (67108864 by default). Any other value is stored and
  // the previous limit is returned: a call with 1000 stores 1000 and returns 67108864.
  return pixels ? g_pixelLimit.exchange(pixels) : g_pixelLimit.load();
}
