/*
 * Tests the GIF player end to end: each test builds a GIF with GifBuilder, writes it into a
 * TempDir, starts it with dzPlayGif or dzPlayGifOnce on a FakeWindow, waits for pictures or for a
 * worker state, and ends with dzStopGif. FakeWindow's capture callback fills the requested area
 * with kBackground, and its show callback copies each picture under a mutex and wakes waitFor
 * through a condition variable. Worker states are read under the animation's own mutex and wake
 * condition. The delay conversion is tested on its own, without playback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "GifAnimation.h"
#include "GifTestSupport.h"
#include "Pixmo32.h"

using namespace pixmo_test;
using namespace std::chrono_literals;

namespace {

// Every capture returns this colour, so expected pictures use it (B below) wherever no frame pixel
// has been drawn.
constexpr uint32_t kBackground = 0x00123456;

// A host window that records every picture shown.
class FakeWindow {
 public:
  // The host object itself is the context that both callbacks cast back to a FakeWindow.
  PixmoWindow window() {
    return {this,
            [](void*, int, int, int width, int height, uint32_t* pixels) {
              std::fill(pixels, pixels + size_t(width) * height, kBackground);
              return 1;
            },
            [](void* context, int x, int y, int width, int height, const uint32_t* pixels) {
              auto* self = static_cast<FakeWindow*>(context);
              std::lock_guard lock(self->m_mutex);
              // Each call stores a copy of width * height pixels; m_place keeps only the last
              // placement.
              self->m_shown.emplace_back(pixels, pixels + size_t(width) * height);
              self->m_place = {x, y, width, height};
              self->m_changed.notify_all();
            },
            nullptr};
  }

  // Waits until count pictures were shown, at most 5 s; the pictures so far.
  std::vector<std::vector<uint32_t>> waitFor(size_t count) {
    std::unique_lock lock(m_mutex);
    // On timeout the predicate is still false and the pictures so far are returned, so callers
    // check the size themselves.
    m_changed.wait_for(lock, 5s, [&] { return m_shown.size() >= count; });
    return m_shown;
  }
  size_t count() {
    std::lock_guard lock(m_mutex);
    return m_shown.size();
  }
  std::array<int, 4> place() {
    std::lock_guard lock(m_mutex);
    return m_place;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::vector<uint32_t>> m_shown;
  std::array<int, 4> m_place{};
};

// Waits at most 5 s until the worker reaches a state: resting (all played,
// waiting to be stopped) or finished.
bool waitUntil(PixmoAnimation* animation, bool PixmoAnimation::*state) {
  std::unique_lock lock(animation->mutex);
  // The flag is picked by a pointer to member, so one helper serves both resting and finished; it
  // returns false after 5 s.
  return animation->wake.wait_for(lock, 5s, [&] { return animation->*state; });
}

// Colour table: index i is 0x0i0i0i.
std::vector<uint8_t> greys(int bits) {
  std::vector<uint8_t> rgb;
  // Each index appends three equal bytes, so 2 bits give 4 entries and 12 bytes.
  for (int i = 0; i < (1 << bits); ++i) rgb.insert(rgb.end(), 3, static_cast<uint8_t>(i));
  return rgb;
}

// Matches greys() in the 0x00RRGGBB form of the shown pixels, e.g. grey(3) is 0x030303.
uint32_t grey(int i) { return uint32_t(i) * 0x010101; }

std::vector<uint8_t> filled(int count, uint8_t index) { return std::vector<uint8_t>(size_t(count), index); }

TEST(Pixmo32Playback, SingleImageIsDrawnOnceAndItsThreadEnds) {
  TempDir dir;
  const auto path = dir.write("one.gif", GifBuilder(2, 2, 2, greys(2)).image(0, 0, 2, 2, {1, 2, 3, 0}, 2).trailer().data);
  FakeWindow host;
  const PixmoWindow window = host.window();
  // The picture is placed at (7, 9), which is what place() must report along with the 2 x 2 size.
  PixmoAnimation* animation = dzPlayGif(&window, 7, 9, path.c_str(), 0);
  ASSERT_TRUE(animation);
  ASSERT_TRUE(waitUntil(animation, &PixmoAnimation::finished));
  const auto shown = host.waitFor(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (std::vector<uint32_t>{grey(1), grey(2), grey(3), grey(0)}));
  EXPECT_EQ(host.place(), (std::array<int, 4>{7, 9, 2, 2}));
  EXPECT_EQ(dzStopGif(animation), 1);
  // Stopping a null animation is expected to return 1 as well.
  EXPECT_EQ(dzStopGif(nullptr), 1);
}

// Screen 4 x 2, frames of 2 x 2 over a captured background.
TEST(Pixmo32Playback, ComposesFramesWithTransparencyDisposalAndClipping) {
  const uint32_t B = kBackground;
  struct Case {
    const char* name;
    std::vector<uint8_t> secondFrame;  // extension and image of the second frame
    std::vector<uint32_t> second;      // the picture after it
  };
  // First frame: index 1 at (0, 0), 2 x 2.
  const std::vector<uint32_t> first = {grey(1), grey(1), B, B, grey(1), grey(1), B, B};
  // The builder's header bytes are cleared, so only an optional control extension (packed -1 means
  // none) and the image remain, with transparent index 3 and min code size 2.
  auto frame = [](int packed, int left, int top, std::vector<uint8_t> pixels) {
    GifBuilder g(0, 0, 1, {});
    g.data.clear();
    if (packed >= 0) g.control(packed, 0, 3);
    return g.image(left, top, 2, 2, pixels, 2).data;
  };
  // Packed 0x01 sets the transparency flag, while 0x08 and 0x0C put disposal 2 and 3 in bits 2 to
  // 4. In the transparent case the frame sits at (1, 0): row 0 gets 2 then a transparent 3 that
  // keeps B, and row 1 keeps grey(1) under its 3 and then gets 2. In the clipped case, only the
  // frame's top-left pixel lands on the screen, at (3, 1).
  const Case cases[] = {
      {"opaque", frame(-1, 2, 0, {2, 3, 3, 2}), {grey(1), grey(1), grey(2), grey(3), grey(1), grey(1), grey(3), grey(2)}},
      {"transparent index 3 shows what lies below",
       frame(0x01, 1, 0, {2, 3, 3, 2}), {grey(1), grey(2), B, B, grey(1), grey(1), grey(2), B}},
      {"disposal 2 starts from the background", frame(0x08, 2, 0, {2, 2, 2, 2}), {B, B, grey(2), grey(2), B, B, grey(2), grey(2)}},
      {"disposal 3 likewise", frame(0x0C, 2, 0, {2, 2, 2, 2}), {B, B, grey(2), grey(2), B, B, grey(2), grey(2)}},
      {"clipped at the right and bottom", frame(-1, 3, 1, {2, 3, 3, 2}), {grey(1), grey(1), B, B, grey(1), grey(1), B, grey(2)}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifBuilder gif(4, 2, 2, greys(2));
    gif.image(0, 0, 2, 2, filled(4, 1), 2).bytes(c.secondFrame).trailer();
    FakeWindow host;
    const PixmoWindow window = host.window();
    // Played once, so exactly the two composed pictures are expected before the stop.
    PixmoAnimation* animation = dzPlayGifOnce(&window, 0, 0, dir.write("a.gif", gif.data).c_str(), 0);
    ASSERT_TRUE(animation);
    const auto shown = host.waitFor(2);
    dzStopGif(animation);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], first);
    EXPECT_EQ(shown[1], c.second);
  }
}

TEST(Pixmo32Playback, LaterImagesWithoutLocalTableUseTheGlobalOne) {
  TempDir dir;
  // Twelve bytes form the 4-entry local table for localBits 2; the first image must show 0xAAAAAA,
  // and the second, which has none, the global grey(1).
  std::vector<uint8_t> local(12, 0xAA);
  GifBuilder gif(1, 1, 2, greys(2));
  gif.image(0, 0, 1, 1, {1}, 2, false, local, 2).image(0, 0, 1, 1, {1}, 2).trailer();
  FakeWindow host;
  const PixmoWindow window = host.window();
  PixmoAnimation* animation = dzPlayGifOnce(&window, 0, 0, dir.write("t.gif", gif.data).c_str(), 0);
  const auto shown = host.waitFor(2);
  dzStopGif(animation);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0][0], 0xAAAAAAu);
  EXPECT_EQ(shown[1][0], grey(1));
}

TEST(Pixmo32Playback, FrameDelays) {
  // Delays are in hundredths of a second, stored low byte first; the cases expect 10 ms per unit
  // and at least 60 ms, so 0 to 6 all give 60.
  const std::pair<int, int> cases[] = {{0, 60}, {3, 60}, {5, 60}, {6, 60}, {7, 70}, {10, 100}, {250, 2500}};
  for (auto [delay, ms] : cases) {
    pixmo::ControlExtension control;
    control.bytes[2] = static_cast<uint8_t>(delay);
    control.bytes[3] = static_cast<uint8_t>(delay >> 8);
    EXPECT_EQ(pixmo::frameDelayMs(control), ms) << delay;
  }
}

TEST(Pixmo32Playback, OnceStopsAfterOnePassAndLaterAnimationsLoopAgain) {
  TempDir dir;
  GifBuilder gif(1, 1, 2, greys(2));
  gif.image(0, 0, 1, 1, {1}, 2).image(0, 0, 1, 1, {2}, 2).trailer();
  const auto path = dir.write("two.gif", gif.data);
  {
    FakeWindow host;
    const PixmoWindow window = host.window();
    PixmoAnimation* once = dzPlayGifOnce(&window, 0, 0, path.c_str(), 0);
    ASSERT_TRUE(once);
    ASSERT_TRUE(waitUntil(once, &PixmoAnimation::resting));
    const auto shown = host.waitFor(2);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back()[0], grey(2));
    dzStopGif(once);
  }
  FakeWindow host;
  const PixmoWindow window = host.window();
  PixmoAnimation* looping = dzPlayGif(&window, 0, 0, path.c_str(), 0);
  ASSERT_TRUE(looping);
  // Five pictures from a two-frame file mean the loop wrapped around at least twice.
  EXPECT_EQ(host.waitFor(5).size(), 5u);
  dzStopGif(looping);
}

// Each animation keeps its own loop setting: a once-animation does not stop
// others from looping, and the end of another animation does not make it
// loop again.
TEST(Pixmo32Playback, LoopingAndOnceAnimationsRunSideBySide) {
  TempDir dir;
  GifBuilder gif(1, 1, 2, greys(2));
  // 200 ms per frame: the third animation below starts and ends within the first.
  gif.control(0, 20, 0).image(0, 0, 1, 1, {1}, 2).control(0, 20, 0).image(0, 0, 1, 1, {2}, 2).trailer();
  const auto path = dir.write("two.gif", gif.data);
  FakeWindow loopingHost, onceHost, otherHost;
  const PixmoWindow loopingWindow = loopingHost.window(), onceWindow = onceHost.window(),
                    otherWindow = otherHost.window();
  PixmoAnimation* looping = dzPlayGif(&loopingWindow, 0, 0, path.c_str(), 0);
  PixmoAnimation* once = dzPlayGifOnce(&onceWindow, 0, 0, path.c_str(), 0);
  ASSERT_TRUE(looping && once);
  // The third animation starts only once the once-animation has shown its first frame, and it is
  // stopped at once.
  onceHost.waitFor(1);
  dzStopGif(dzPlayGif(&otherWindow, 0, 0, path.c_str(), 0));

  ASSERT_TRUE(waitUntil(once, &PixmoAnimation::resting));
  EXPECT_EQ(onceHost.count(), 2u);
  const size_t before = loopingHost.count();
  // The looping animation must still produce three more pictures after the once-animation has come
  // to rest.
  EXPECT_GE(loopingHost.waitFor(before + 3).size(), before + 3) << "the looping animation stopped";
  dzStopGif(looping);
  dzStopGif(once);
  // Stopping a resting once-animation must not show anything more.
  EXPECT_EQ(onceHost.count(), 2u);
}

TEST(Pixmo32Playback, PreparationFailures) {
  TempDir dir;
  FakeWindow host;
  const PixmoWindow window = host.window();
  const auto good = dir.write("g.gif", GifBuilder(1, 1, 2, greys(2)).image(0, 0, 1, 1, {1}, 2).trailer().data);
  const auto noGif = dir.write("x.gif", std::vector<uint8_t>(200, 'x'));
  // The image is followed by a lone ',' and two zero bytes, an image descriptor cut short with no
  // trailer.
  const auto cut = dir.write("c.gif", GifBuilder(1, 1, 2, greys(2)).image(0, 0, 1, 1, {1}, 2).bytes({',', 0, 0}).data);
  EXPECT_EQ(dzPlayGif(&window, 0, 0, noGif.c_str(), 0), nullptr);
  EXPECT_EQ(dzPlayGif(&window, 0, 0, cut.c_str(), 0), nullptr);
  EXPECT_EQ(dzPlayGif(&window, 0, 0, dir.file("missing.gif").c_str(), 0), nullptr);
  EXPECT_EQ(dzPlayGif(nullptr, 0, 0, good.c_str(), 0), nullptr);
  // None of the failed starts may draw.
  EXPECT_EQ(host.count(), 0u);
}

// Run under the sanitizers, this shows that threads end without leaks or races.
TEST(Pixmo32Playback, ManyAnimationsStartAndStop) {
  TempDir dir;
  GifBuilder gif(8, 8, 8, greys(8));
  // The four 4 x 4 frames step along the diagonal; odd frames use packed 0x09 (transparency and
  // disposal 2), and frame i fills index i + 2.
  for (int i = 0; i < 4; ++i) gif.control(i % 2 ? 0x09 : 0x00, 0, 3).image(i, i, 4, 4, filled(16, uint8_t(i + 2)));
  const auto path = dir.write("many.gif", gif.trailer().data);
  FakeWindow host;
  const PixmoWindow window = host.window();
  for (int round = 0; round < 20; ++round) {
    std::vector<PixmoAnimation*> running;
    for (int i = 0; i < 4; ++i) {
      running.push_back(i == 3 ? dzPlayGifOnce(&window, i, 0, path.c_str(), 1) : dzPlayGif(&window, i, 0, path.c_str(), 2));
      ASSERT_TRUE(running.back());
    }
    // Odd rounds stop after at least one more picture, while even rounds stop right after
    // starting, so both moments get tested.
    if (round % 2) host.waitFor(host.count() + 1);
    for (PixmoAnimation* a : running) EXPECT_EQ(dzStopGif(a), 1);
  }
  EXPECT_GT(host.count(), 0u);
}

}  // namespace
