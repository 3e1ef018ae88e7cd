// The generic graphic-file interface of the library.
#include "Pixmo32.h"

#include <cstring>

#include "ErrorState.h"
#include "GifImage.h"
#include "GifReader.h"
#include "GifWriter.h"

using namespace pixmo;

namespace {

// Loads the file and runs read on its bytes, keeping the outcome.
template <typename Read>
void* readFile(const char* path, bool fileInformation, Read read) {
  FileBytes file;
  // A file that cannot be loaded records its reason and never reaches read.
  if (const Reason reason = loadFile(path, file); reason != Reason::None) {
    setError(reason);
    return nullptr;
  }
  Reason reason = Reason::None;
  // read reports through reason, and the block it returns is passed on whatever reason says, so a
  // block can come back with an error set.
  void* block = read(file.data.get(), file.size, reason);
  setError(reason, fileInformation);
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
  // strcpy does no bounds check, so message must hold the whole text.
  if (message) std::strcpy(message, errorMessage(code));
  return code;
}

void* GetFileInformation(const char* path) {
  return readFile(path, true, [](const uint8_t* data, size_t size, Reason& reason) {
    return readGifInformation(data, size, reason);
  });
}

void* ReadGraphicFile(const char* path) {
  return readFile(path, false, [](const uint8_t* data, size_t size, Reason& reason) {
    // Only full image reads get the pixel limit; the information read allocates no pixels.
    return readGifImage(data, size, reason, pixelLimit());
  });
}

unsigned short WriteGraphicFile(const char* path, const void* block) {
  const Reason reason = writeGifFile(path, static_cast<const uint8_t*>(block));
  setError(reason);
  // The error is recorded either way, and the result is 1 only when the reason is None.
  return reason == Reason::None ? 1 : 0;
}

}  // extern "C"
