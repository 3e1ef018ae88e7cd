// The per-process error code that GetError reports.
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

void setError(uint16_t code);
uint16_t lastError();
const char* errorMessage(uint16_t code);

}  // namespace pixmo
