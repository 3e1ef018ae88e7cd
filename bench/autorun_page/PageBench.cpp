// The page: the outline of a shaped window, a page of 50 elements from its
// load to its first paint, and the memory of ten animated GIFs playing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>

#include "Browser.h"
#include "ImageElement.h"
#include "MainWnd.h"
#include "OffscreenApplication.h"
#include "PaintContext.h"
#include "ProjectPath.h"
#include "ShapedRegion.h"
#include "ZezArchive.h"

using namespace autorun;

namespace {

void application() { offscreenApplication("autorun_page_bench"); }

std::string demo(const char* name) { return std::string(DEMO_PICTURES "/") + name; }

// A 1024 x 768 background whose rows all differ: runs of 1 to 7 opaque and
// transparent pixels, shifted from row to row, about 100 000 runs in all.
QImage manyRuns() {
  QImage image(1024, 768, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int cell = (x + 3 * y) / (1 + (x + y) % 7);
      row[x] = cell % 2 ? 0xFFFF00FF : 0xFF204080;
    }
  }
  return image;
}

void BM_RegionOfManyRuns(benchmark::State& state) {
  const QImage background = manyRuns();
  std::int32_t tolerance = 0;
  const std::uint32_t colour = PrepareTransparentColour(0xFF00FF, tolerance);
  int rectangles = 0;
  for (auto _ : state) {
    const QRegion region = RegionFromPicture(background, colour, static_cast<std::uint32_t>(tolerance));
    rectangles = region.rectCount();
    benchmark::DoNotOptimize(rectangles);
  }
  state.counters["rectangles"] = rectangles;
}
BENCHMARK(BM_RegionOfManyRuns)->Unit(benchmark::kMillisecond);

// A 1024 x 768 page: a background and 50 elements, ten of each kind (BMP,
// GIF, JPEG, image list, text), in one container.
std::string fiftyElements() {
  std::string text = "[Main]\ntitle = fifty elements\nwidth = 1024\nheight = 768\nwatermark = " +
                     demo("background.bmp") + "\nnumElements = 50\n";
  for (int n = 1; n <= 50; ++n) {
    const std::string section = "Element_" + std::to_string(n);
    const std::string at = "xpos = " + std::to_string((n - 1) % 10 * 100) + "\nypos = " + std::to_string((n - 1) / 10 * 150) + "\n";
    switch (n % 5) {
      case 0: text += "[" + section + "]\ntype = Image\nsrc = " + demo("logo.bmp") + "\ntransX = 0\ntransY = 0\n" + at; break;
      case 1: text += "[" + section + "]\ntype = Image\nsrc = " + demo("star.gif") + "\n" + at; break;
      case 2: text += "[" + section + "]\ntype = Image\nsrc = " + demo("photo.jpg") + "\nwidth = 96\nheight = 72\n" + at; break;
      case 3:
        text += "[" + section + "]\ntype = ImageList\nsrc = " + demo("next.bmp") + "\nframe = 1\n" + at + "[" + section +
                "_Frame_0]\nleft = 0\ntop = 0\nright = 160\nbottom = 40\n[" + section +
                "_Frame_1]\nleft = 0\ntop = 40\nright = 160\nbottom = 80\n";
        break;
      default:
        text += "[" + section + "]\ntype = Text\ntext = Element " + std::to_string(n) +
                "|with two lines\nwidth = 90\nheight = 40\nbgColor = 0xFFFFFF\nbgTransparency = 0.5\nfontSize = 11\n" + at;
    }
  }
  return text;
}

void BM_PageLoadToFirstPaint(benchmark::State& state) {
  application();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "autorun_page_bench";
  std::filesystem::create_directories(folder);
  const std::string archive = (folder / "fifty.zez").string();
  zez::writeFile(archive, zez::serialise({{"fifty.zeb", fiftyElements() + "\n"}}), false);
  CMainWnd window;
  if (!window.Start(archive)) {
    state.SkipWithError("the page does not load");
    return;
  }
  for (auto _ : state) {
    // A reload: the page is cleared, loaded from the archive and painted.
    window.LoadProject(false);
    const QImage page = window.RenderPage();
    benchmark::DoNotOptimize(page.constBits());
  }
  state.counters["elements"] = static_cast<double>(window.Page()->Children().size());
  window.Document().Clear();
}
BENCHMARK(BM_PageLoadToFirstPaint)->Unit(benchmark::kMillisecond);

// Resident memory of the process, and what the allocator hands out on the
// user-interface thread (Pixmo32 decodes there; its players' two pictures of
// their area live on their own threads), in bytes.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}
double heapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// Run it on its own (--benchmark_filter=Animated) for a resident figure that
// earlier benchmarks' freed memory does not hide.
void BM_TenAnimatedGifsPlaying(benchmark::State& state) {
  application();
  std::string text = "[Main]\nwidth = 800\nheight = 600\nwatermark = " + demo("background.bmp") + "\nnumElements = 10\n";
  for (int n = 1; n <= 10; ++n) {
    text += "[Element_" + std::to_string(n) + "]\ntype = Image\nanimated = 1\nsrc = " + demo("spinner.gif") +
            "\nxpos = " + std::to_string(n * 70) + "\nypos = 100\n";
  }
  CDataFile data = CDataFile::FromText(text);
  QImage page(800, 600, QImage::Format_RGB32);
  double resident = 0, heap = 0, claimed = 0;
  for (auto _ : state) {
    const double residentBefore = residentBytes(), heapBefore = heapBytes();
    CBrowserDocument document;
    document.Load(data);
    QElapsedTimer waited;
    waited.start();
    do {
      CPaintContext context(page, QRegion(page.rect()));
      document.Paint(context);
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (!document.Page()->AnimationsShown() && waited.elapsed() < 5000);
    // A few hundred milliseconds of playing: every frame has been shown.
    for (int i = 0; i < 30; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    resident = residentBytes() - residentBefore;
    heap = heapBytes() - heapBefore;
    claimed = static_cast<double>(CPictureBudget::kPagePixels - CBrowser::PicturesOf(document.Page()->Children()[0].get())->Left());
    document.Clear();
  }
  state.counters["resident_added"] = resident;
  state.counters["heap_added"] = heap;
  state.counters["budget_pixels"] = claimed;
}
BENCHMARK(BM_TenAnimatedGifsPlaying)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
