#include "ErrorState.h"

namespace pixmo {

namespace {
// Written and read by the calling thread only; animation threads never touch it.
uint16_t g_error = kNoError;
}  // namespace

void setError(uint16_t code) { g_error = code; }
uint16_t lastError() { return g_error; }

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
  if (code < sizeof kMessages / sizeof kMessages[0]) return kMessages[code];
  return "Unknown error; see the Pixmo32 documentation";
}

}  // namespace pixmo
