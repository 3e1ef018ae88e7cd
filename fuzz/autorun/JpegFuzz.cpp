// JPEG files as pictures of the page, through the libjpeg-turbo glue.
#include <cstdint>

#include <QImage>

#include "FuzzFile.h"
#include "Picture.h"

using namespace autorun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file;
  if (!file.write(data, size)) return 0;
  QImage image;
  // A lower limit than the program's keeps each run short.
  DecodeJpegFile(file.path(), 4 * 1024 * 1024, image);
  return 0;
}
