// JPEG pictures through libjpeg-turbo: the file's pixels as 24-bit rows in
// blue, green, red order, made into an image.

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include "Picture.h"
#include "RegularFile.h"

namespace autorun {

namespace {

// Progressive files can hold any number of scans, each a full pass over the
// picture; real ones have around ten.
constexpr int kMaxScans = 500;

struct JpegState {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf failed;
  std::FILE* file = nullptr;
  std::vector<unsigned char> rows;

  ~JpegState() {
    jpeg_destroy_decompress(&info);
    if (file) std::fclose(file);
  }
};

void fail(j_common_ptr info) {
  // The state's address is the client data; nothing on the C++ side is skipped
  // that the state's own destructor does not release.
  std::longjmp(static_cast<JpegState*>(info->client_data)->failed, 1);
}

void ignoreMessage(j_common_ptr, int) {}

void limitScans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->is_decompressor && decompress->input_scan_number > kMaxScans) fail(info);
}

}  // namespace

bool DecodeJpegFile(const std::string& nativePath, std::int64_t maxPixels, QImage& out, std::int64_t* claimed) {
  auto state = std::make_unique<JpegState>();
  const int fd = regularfile::openForReading(nativePath);
  if (fd < 0) return false;
  state->file = ::fdopen(fd, "rb");
  if (!state->file) {
    ::close(fd);
    return false;
  }
  jpeg_decompress_struct& info = state->info;
  info.err = jpeg_std_error(&state->errors);
  state->errors.error_exit = fail;
  state->errors.emit_message = ignoreMessage;
  info.client_data = state.get();
  if (setjmp(state->failed)) return false;
  jpeg_create_decompress(&info);
  info.client_data = state.get();
  state->progress.progress_monitor = limitScans;
  info.progress = &state->progress;
  jpeg_stdio_src(&info, state->file);
  jpeg_read_header(&info, TRUE);
  if (const std::int64_t pixels = static_cast<std::int64_t>(info.image_width) * info.image_height; pixels > maxPixels) {
    if (claimed) *claimed = pixels;
    return false;
  }
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  const size_t width = info.output_width;
  const size_t height = info.output_height;
  const size_t stride = (width * 3 + 3) / 4 * 4;
  state->rows.resize(stride * height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = state->rows.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  const QImage rows(state->rows.data(), static_cast<int>(width), static_cast<int>(height),
                    static_cast<qsizetype>(stride), QImage::Format_BGR888);
  out = rows.convertToFormat(QImage::Format_RGB32);
  return !out.isNull();
}

}  // namespace autorun
