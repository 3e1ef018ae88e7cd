// The generic graphic-file interface of the library.
#include "Pixmo32.h"

#include <cstring>
#include <vector>

#include "ErrorState.h"
#include "GifImage.h"
#include "GifReader.h"
#include "GifWriter.h"

using namespace pixmo;

namespace {

// Loads the file and runs read on its bytes, keeping the error code.
template <typename Read>
void* readFile(const char* path, Read read) {
  setError(kNoError);
  std::vector<uint8_t> bytes;
  if (!path || !loadFile(path, bytes)) {
    setError(kOpenError);
    return nullptr;
  }
  uint16_t error = kNoError;
  void* block = read(bytes.data(), bytes.size(), error);
  setError(error);
  return block;
}

}  // namespace

extern "C" {

const char* GetFileExtension(void) { return "GIF"; }

unsigned short GetLibraryVersion(void) { return 256; }

const char* GetCopyright(void) { return "Pixmo32 GIF library. Copyright (c) the Pixmo32 authors."; }

const char* GetNotice(void) { return "GIF supports from one to eight bits of color.\n\n"; }

unsigned short GetError(char* message) {
  const uint16_t code = lastError();
  if (message) std::strcpy(message, errorMessage(code));
  return code;
}

void* GetFileInformation(const char* path) {
  return readFile(path, [](const uint8_t* data, size_t size, uint16_t& error) {
    return readGifInformation(data, size, error);
  });
}

void* ReadGraphicFile(const char* path) {
  return readFile(path, [](const uint8_t* data, size_t size, uint16_t& error) {
    return readGifImage(data, size, error);
  });
}

unsigned short WriteGraphicFile(const char* path, const void* block) {
  const uint16_t error = writeGifFile(path, static_cast<const uint8_t*>(block));
  setError(error);
  return error == kNoError ? 1 : 0;
}

}  // extern "C"
