// Animated GIF playback: every image is decoded up front in the caller's
// thread, then one worker thread per animation composes and shows frames.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "ScreenImage.h"

namespace pixmo {

struct Frame {
  ControlExtension control;  // zeros when no extension preceded the image
  ImageHeader header;
  BitmapPtr image;
  BitmapPtr mask;
  PalettePtr palette;
};

// Milliseconds a frame stays: its delay, or 60 ms for delays below 6/100 s.
int frameDelayMs(const ControlExtension& control);

// Draws a frame into a composition of width * height pixels: through its
// mask (AND, then XOR of the image) when it is transparent, else as a copy;
// the part outside the composition is clipped.
void drawFrame(const Frame& frame, std::vector<uint32_t>& composition, int width, int height);

}  // namespace pixmo

struct PixmoAnimation {
  std::array<uint8_t, 13> header{};  // screen width and height raised to the largest image
  int width = 0;
  int height = 0;
  std::vector<pixmo::Frame> frames;

  PixmoWindow window{};
  int x = 0;
  int y = 0;
  // Each animation has its own: dzPlayGifOnce never changes how others play.
  bool loop = true;

  std::thread worker;
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;      // guarded by mutex
  bool resting = false;   // guarded by mutex: all played, the worker waits for the stop flag
  bool finished = false;  // guarded by mutex: the worker has let go of the window
  // The record goes once both the worker has ended and dzStopGif has been called.
  std::atomic<int> owners{2};
};

namespace pixmo {

// Decodes every image of a GIF held in memory; null when it is not a GIF, an
// image header is cut short, memory runs out or the frames and the screen
// have more than maxPixels pixels in all. Damaged image data only sets reason.
PixmoAnimation* prepareAnimation(const uint8_t* data, size_t size, int mode, Reason& reason,
                                 uint64_t maxPixels);

// Starts the worker thread, at idle priority; without loop the frames play once.
void startAnimation(PixmoAnimation* animation, const PixmoWindow& window, int x, int y, bool loop);

// Sets the stop flag, waits up to timeoutMs for the worker to end and gives
// up the caller's share of the record. A worker that does not end in time
// is left to release the record itself.
void stopAnimation(PixmoAnimation* animation, int timeoutMs);

}  // namespace pixmo
