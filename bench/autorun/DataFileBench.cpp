// Data-file loading, key look-ups and the load of a large project page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "DataFile.h"
#include "MultiFileZez.h"
#include "Script.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"
#include "ZezArchive.h"

using namespace autorun;

namespace {

constexpr int kFiveThousandLines = 68;  // elements: 5 038 lines

// A project text of 74 lines per element: elements with scripts and items,
// laid out as the authoring tools write them.
std::string projectText(int elements) {
  std::string text = "[Main]\r\ntitle = Benchmark\r\nwidth = 800\r\nheight = 600\r\nnumElements = " +
                     std::to_string(elements) + "\r\nnumScripts = 0\r\n";
  for (int e = 1; e <= elements; ++e) {
    const std::string section = "Element_" + std::to_string(e);
    text += "[" + section + "]\r\ntype = Image\r\nid = element" + std::to_string(e) +
            "\r\nxpos = 0x10\r\nypos = 20\r\ncursor = hand\r\nmouseMoveable = false\r\nnumScripts = 2\r\n";
    for (int s = 1; s <= 2; ++s) {
      const std::string script = section + "_Script_" + std::to_string(s);
      text += "[" + script + "]\r\nname = " + (s == 1 ? "OnMouseIn" : "OnMouseUp") + "\r\nnumScriptItems = 5\r\n";
      for (int i = 1; i <= 5; ++i) {
        text += "[" + script + "_ScriptItem_" + std::to_string(i) +
                "]\r\nname = SetVariable\r\nvarName = v" + std::to_string(i) +
                "\r\nscope = 0\r\nvalueType = 8\r\nvalue = |APPPATH|page" + std::to_string(e) + "\r\n";
      }
    }
  }
  return text;
}

// Writes a one-entry container and returns its path.
std::string writeContainer(const std::string& name, const std::string& text, bool gzip) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  zez::writeFile(path, zez::serialise({{"autorun.zeb", text}}), gzip);
  return path;
}

void BM_LoadDataFile(benchmark::State& state) {
  const bool gzip = state.range(0) != 0;
  const std::string text = projectText(kFiveThousandLines);
  const std::string path = writeContainer(gzip ? "bench_load.gz.zez" : "bench_load.zez", text, gzip);
  size_t lines = 0;
  for (auto _ : state) {
    CDataFile data;
    data.LoadEntry(path, nullptr);
    lines = data.Lines().size();
    benchmark::DoNotOptimize(data.Lines().data());
  }
  state.counters["lines"] = static_cast<double>(lines);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadDataFile)->Arg(0)->Arg(1)->ArgName("gzip")->Unit(benchmark::kMillisecond);

// 10 000 look-ups of keys spread over the whole file: the header index finds
// the section, then the lines of that section are walked.
void BM_TenThousandLookups(benchmark::State& state) {
  CDataFile data;
  const std::string text = projectText(kFiveThousandLines);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    data.AddLine(text.substr(start, end - start));
    start = end + 2;
  }
  std::mt19937 random(7);
  std::vector<std::pair<std::string, std::string>> queries;
  for (int i = 0; i < 10000; ++i) {
    const int e = static_cast<int>(random() % kFiveThousandLines) + 1;
    queries.emplace_back("Element_" + std::to_string(e) + "_Script_2_ScriptItem_" + std::to_string(random() % 5 + 1),
                         "value");
  }
  for (auto _ : state) {
    std::string value;
    for (const auto& [section, key] : queries) benchmark::DoNotOptimize(data.GetString(section, key, value));
  }
  state.counters["lines"] = static_cast<double>(data.Lines().size());
}
BENCHMARK(BM_TenThousandLookups)->Unit(benchmark::kMillisecond);

// What a page change costs in this core: find the entry in a compressed
// archive, copy it, and load every object with its scripts and items.
void BM_LargePageLoad(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  const std::string path = writeContainer("bench_page.zez", projectText(elements), true);
  size_t lines = 0;
  for (auto _ : state) {
    CScriptContext context;
    CMultiFileZez archive;
    archive.Open(path);
    const auto copy = archive.FindByName("autorun.zeb")->Copy();
    lines = copy->Lines().size();
    CScriptableObject page;
    page.m_strSection = "Main";
    page.SetContext(&context);
    page.Load(*copy);
    std::vector<std::unique_ptr<CScriptableObject>> children;
    for (int e = 1; e <= elements; ++e) {
      auto child = std::make_unique<CScriptableObject>();
      child->m_strSection = "Element_" + std::to_string(e);
      child->SetContext(&context);
      child->Load(*copy);
      children.push_back(std::move(child));
    }
    benchmark::DoNotOptimize(children.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LargePageLoad)->Arg(kFiveThousandLines)->Arg(200)->ArgName("elements")->Unit(benchmark::kMillisecond);

}  // namespace
