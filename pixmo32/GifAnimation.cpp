/*
 * Decodes every image of a GIF into the Frame records of a PixmoAnimation in the caller's thread,
 * then hands the record to a worker thread that composes the frames over a captured background and
 * shows them through the window callbacks. Two owners share the record, the worker and the caller
 * of dzStopGif, and release deletes it when the second of them lets go. The stop, resting and
 * finished flags, guarded by the mutex and signalled through wake, carry the handshake:
 * stopAnimation sets stop and waits for finished, and the worker sets finished only after clearing
 * its frames. prepareAnimation must run before startAnimation.
 */
#include "GifAnimation.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <pthread.h>
#include <sched.h>

#include "ErrorState.h"

namespace pixmo {

namespace {

constexpr int kStopTimeoutMs = 5000;

void release(PixmoAnimation* animation) {
  // fetch_sub returns the old count, so 1 means this was the last owner; acq_rel makes the other
  // owner's writes visible to the side that deletes.
  if (animation->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete animation;
}

bool stopRequested(PixmoAnimation& a) {
  std::lock_guard lock(a.mutex);
  return a.stop;
}

// Waits until the stop flag is set, or at most ms milliseconds when ms >= 0.
void waitForStop(PixmoAnimation& a, int ms) {
  std::unique_lock lock(a.mutex);
  // The predicate returns at once when stop was set before the wait, and it ignores spurious
  // wakeups.
  if (ms < 0) a.wake.wait(lock, [&] { return a.stop; });
  else a.wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return a.stop; });
}

void playFrames(PixmoAnimation* a) {
  const int w = a->width, h = a->height;
  const size_t area = size_t(w) * size_t(h);
  std::vector<uint32_t> background(area, 0), composition;
  // Captures what is on the screen under the animation. A failed capture is overwritten with
  // zeros, and an empty area skips the capture.
  if (a->window.capture && area > 0 && !a->window.capture(a->window.context, a->x, a->y, w, h, background.data()))
    std::fill(background.begin(), background.end(), 0);
  composition = background;

  bool playedAll = false;
  while (!stopRequested(*a)) {
    // With no frames, or after one pass without looping, the worker reports resting and then
    // sleeps until stopped.
    if (a->frames.empty() || (playedAll && !a->loop)) {
      {
        std::lock_guard lock(a->mutex);
        a->resting = true;
      }
      a->wake.notify_all();
      waitForStop(*a, -1);
      break;
    }
    for (const Frame& frame : a->frames) {
      if (stopRequested(*a)) break;
      // Disposal applies before the frame that carries it, from the first background.
      const int disposal = frame.control.disposal();
      // Both values restore the whole composition, not only the frame's rectangle; any other value
      // draws over the previous frame.
      if (disposal == 2 || disposal == 3) composition = background;
      drawFrame(frame, composition, w, h);
      if (frame.palette && a->window.usePalette) a->window.usePalette(a->window.context, frame.palette.get());
      a->window.show(a->window.context, a->x, a->y, w, h, composition.data());
      // Setting stop makes the following delay wait return at once and ends both loops, so the
      // worker finishes without waiting for dzStopGif.
      if (a->frames.size() == 1) {
        // A single image is drawn once.
        std::lock_guard lock(a->mutex);
        a->stop = true;
      }
      // A delay of 25 hundredths waits 250 ms, and a stop request ends the wait early.
      waitForStop(*a, frameDelayMs(frame.control));
    }
    playedAll = true;
  }
}

void play(PixmoAnimation* a) {
  try {
    playFrames(a);
  } catch (const std::bad_alloc&) {
    waitForStop(*a, -1);  // no room for the composition: nothing is shown
  }
  // The frames are freed before finished is set, so stopAnimation never returns while the worker
  // still holds them.
  a->frames.clear();
  {
    std::lock_guard lock(a->mutex);
    a->finished = true;
  }
  a->wake.notify_all();
  // The worker's share is given up last, after it no longer touches the window.
  release(a);
}

}  // namespace

int frameDelayMs(const ControlExtension& control) {
  const int delay = control.delay();
  // A delay of 3 or 6 gives 60 ms; a delay of 25 gives 250 ms.
  return delay >= 6 ? delay * 10 : 60;
}

void drawFrame(const Frame& frame, std::vector<uint32_t>& composition, int width, int height) {
  const PixmoBitmap& image = *frame.image;
  const int left = frame.header.left(), top = frame.header.top();
  // Clips to the composition: left 90, image width 20 and width 100 give right 100, so 10 columns
  // are drawn. A left at or beyond the width draws nothing.
  const int right = std::min(left + image.width, width), bottom = std::min(top + image.height, height);
  if (right <= left) return;
  for (int y = top; y < bottom; ++y) {
    // Composition rows are width pixels apart, while image and mask rows are image.width pixels
    // apart.
    uint32_t* out = composition.data() + size_t(y) * width + left;
    const size_t row = size_t(y - top) * image.width;
    const uint32_t* source = image.pixels.get() + row;
    if (frame.mask) {
      const uint32_t* mask = frame.mask->pixels.get() + row;
      // Where a mask pixel is all ones, the composition pixel is XORed with the source; where the
      // mask is zero, the source replaces it.
      for (int x = 0; x < right - left; ++x) out[x] = (out[x] & mask[x]) ^ source[x];
    } else {
      std::copy(source, source + (right - left), out);
    }
  }
}

PixmoAnimation* prepareAnimation(const uint8_t* data, size_t size, int mode, Reason& reason,
                                 uint64_t maxPixels) {
  reason = Reason::None;
  ByteReader in(data, size);
  std::unique_ptr<PixmoAnimation> a;
  try {
    a = std::make_unique<PixmoAnimation>();
    GifHeader header;
    if ((reason = readGifHeader(in, header)) != Reason::None) return nullptr;
    a->header = header.bytes;
    a->width = header.screenWidth();
    a->height = header.screenHeight();
    // A single budget covers every frame and then the enlarged screen.
    uint64_t budget = maxPixels;
    std::optional<ControlExtension> pending;
    for (int c = in.byte(); c >= 0; c = in.byte()) {
      // A graphic control extension waits in pending, applies only to the next image and is
      // dropped after it, so an image without one gets zeros.
      if (c == '!') readExtension(in, &pending);
      if (c != ',') continue;
      Frame& frame = a->frames.emplace_back();
      if (pending) frame.control = *pending;
      pending.reset();
      if ((reason = readImageHeader(in, header, frame.header)) != Reason::None) return nullptr;
      a->width = std::max(a->width, frame.header.width());
      a->height = std::max(a->height, frame.header.height());
      ScreenImage screen;
      // Only structural failures end the decoding; damaged image data only sets
      // screen.decodeResult, and the frame is kept.
      const Reason failure = decodeScreenImage(in, frame.header, frame.control, mode, screen, budget);
      if (failure != Reason::None) {
        reason = failure;
        return nullptr;
      }
      // With maxPixels 1000, frames of 400 and 300 pixels leave 300, so a 20 by 20 screen (400) is
      // refused below.
      budget -= frame.header.pixels();
      // Holds the reason of the last damaged frame; a clean frame after it does not clear it.
      if (screen.decodeResult != Reason::None) reason = screen.decodeResult;
      frame.image = std::move(screen.image);
      frame.mask = std::move(screen.mask);
      frame.palette = std::move(screen.palette);
    }
    // The screen area also counts, because the worker's background and composition each have that
    // many pixels.
    if (uint64_t(a->width) * uint64_t(a->height) > budget) {
      reason = Reason::TooManyPixels;
      return nullptr;
    }
    // Writes the enlarged screen size back into the header in little-endian byte order.
    a->header[6] = static_cast<uint8_t>(a->width);
    a->header[7] = static_cast<uint8_t>(a->width >> 8);
    a->header[8] = static_cast<uint8_t>(a->height);
    a->header[9] = static_cast<uint8_t>(a->height >> 8);
  } catch (const std::bad_alloc&) {
    reason = Reason::NoMemory;
    return nullptr;
  }
  // The caller now holds the record, whose owner count already includes the worker.
  return a.release();
}

void startAnimation(PixmoAnimation* animation, const PixmoWindow& window, int x, int y, bool loop) {
  animation->loop = loop;
  animation->window = window;
  animation->x = x;
  animation->y = y;
  // The fields are set before the thread starts, so the worker sees them without locking.
  animation->worker = std::thread([animation] { play(animation); });
  // Idle priority: an animation never competes with the program's own work.
  sched_param idle{};
  pthread_setschedparam(animation->worker.native_handle(), SCHED_IDLE, &idle);
}

void stopAnimation(PixmoAnimation* animation, int timeoutMs) {
  bool finished;
  {
    std::unique_lock lock(animation->mutex);
    animation->stop = true;
    animation->wake.notify_all();
    // The notify comes after stop is set under the lock, so a worker in waitForStop wakes.
    // wait_for returns whether finished became true within the timeout.
    finished = animation->wake.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                        [&] { return animation->finished; });
  }
  // A finished worker only has its share of the record left to give up.
  if (finished) animation->worker.join();
  else animation->worker.detach();
  release(animation);
}

}  // namespace pixmo

namespace {

PixmoAnimation* playGif(const PixmoWindow* window, int x, int y, const char* path, unsigned short mode,
                        bool loop) {
  using namespace pixmo;
  // Without a show callback, null is returned and the last error is left unchanged.
  if (!window || !window->show) return nullptr;
  FileBytes file;
  if (const Reason reason = loadFile(path, file); reason != Reason::None) {
    setError(reason);
    return nullptr;
  }
  Reason reason = Reason::None;
  PixmoAnimation* animation = prepareAnimation(file.data.get(), file.size, mode, reason, pixelLimit());
  // Set on success too: damaged image data records its reason even though the animation plays.
  setError(reason);
  if (animation) startAnimation(animation, *window, x, y, loop);
  return animation;
}

}  // namespace

extern "C" {

PixmoAnimation* dzPlayGif(const PixmoWindow* window, int x, int y, const char* path, unsigned short mode) {
  return playGif(window, x, y, path, mode, true);
}

PixmoAnimation* dzPlayGifOnce(const PixmoWindow* window, int x, int y, const char* path, unsigned short mode) {
  return playGif(window, x, y, path, mode, false);
}

int dzStopGif(PixmoAnimation* animation) {
  if (animation) pixmo::stopAnimation(animation, pixmo::kStopTimeoutMs);
  // Returns 1 in every case, including a null animation.
  return 1;
}

}  // extern "C"
