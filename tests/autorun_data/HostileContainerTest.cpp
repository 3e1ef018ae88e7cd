// Containers made to hurt a reader: each goes through zez (exit status and
// message) and through the engine's reader, in a child process whose memory
// is capped and measured.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MultiFileZez.h"
#include "TempDir.h"
#include "ZezArchive.h"
#include "ZezCommand.h"

using namespace autorun;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr std::uint64_t kMB = std::uint64_t{1} << 20;

std::string u32(std::uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string gzipped(const std::string& bytes) {
  std::string out;
  EXPECT_TRUE(zez::gzip(bytes, out));
  return out;
}

// One entry "bomb.zeb" that announces `announced` bytes of line feeds and
// delivers them as a gzip file of many members, which zlib's reader joins:
// one compressed megabyte, repeated, inflates a thousandfold without the
// test ever holding the inflated bytes.
std::string bomb(std::uint64_t announced) {
  std::string file = gzipped("VexoZEB\x08" "bomb.zeb" + u32(static_cast<std::uint32_t>(announced)));
  const std::string megabyte = gzipped(std::string(kMB, '\n'));
  for (std::uint64_t i = 0; i < announced / kMB; ++i) file += megabyte;
  return file + gzipped(std::string(1, '\0'));
}

// A container whose first entry "a.zeb" is long enough that half of its
// compressed bytes hold only part of it.
std::string longContainer() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "key" + std::to_string(i) + " = value " + std::to_string(i * 7919) + "\n";
  return zez::serialise({{"a.zeb", text}, {"b.zeb", "[Main]\n"}});
}

// A size from /proc/self/status, such as "VmRSS", in kB.
long statusKB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

struct Outcome {
  int status = -1;
  std::string out, err;
  long peakGrowthMB = 0;  // resident memory the child took beyond the test's own
};

// Runs body in a child process, so that a runaway allocation ends the child,
// not the machine, and the child's peak memory can be read. Its address space
// may grow by 2 GB (not under AddressSanitizer, which reserves far more).
Outcome runChild(const TempDir& dir, const std::function<int(std::ostream&, std::ostream&)>& body) {
  const std::string outPath = dir.file("child.out");
  const std::string errPath = dir.file("child.err");
  const long baseKB = statusKB("VmRSS");
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!kSanitized) {
      const rlim_t room = (static_cast<rlim_t>(statusKB("VmSize")) << 10) + (rlim_t{2048} << 20);
      const rlimit limit{room, room};
      setrlimit(RLIMIT_AS, &limit);
    }
    int status = 0;
    {
      std::ofstream out(outPath, std::ios::binary), err(errPath, std::ios::binary);
      status = body(out, err);
    }
    _exit(status);
  }
  Outcome outcome;
  int waitStatus = 0;
  rusage usage{};
  if (wait4(pid, &waitStatus, 0, &usage) != pid) return outcome;
  outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  outcome.out = readFile(outPath);
  outcome.err = readFile(errPath);
  outcome.peakGrowthMB = (usage.ru_maxrss - baseKB) / 1024;
  return outcome;
}

struct Hostile {
  const char* name;
  std::function<std::string()> bytes;  // the input's bytes; null for a folder
  std::vector<std::string> command;    // "IN" is the input, "OUT" a file beside it
  int status;                          // zez's exit status
  std::vector<const char*> messages;   // in zez's output or error output
  bool archiveOpens;                   // CMultiFileZez::Open
  bool projectLoads;                   // CDataFile::LoadProjectFile of "a.zeb"
  unsigned limitMB = 256;
};

void PrintTo(const Hostile& row, std::ostream* os) { *os << row.name; }

const std::string kBombLimit = "the entry announces 2147483648 bytes, more than the limit of 256 MB; "
                               "autorun stops reading here";
const std::string kLinesLimit = "the entries up to here take more than the limit of 32 MB in memory";

const Hostile kHostile[] = {
    {"folder as input", nullptr, {"pack", "OUT", "IN"}, 1, {": is a folder, not a file"}, false, false},
    // 2 MB inflating to 2 GB: refused by its header, before anything inflates.
    {"bomb, list", [] { return bomb(2048 * kMB); }, {"list", "IN"}, 1, {kBombLimit.c_str()}, false, false},
    {"bomb, check", [] { return bomb(2048 * kMB); }, {"check", "IN"}, 1, {kBombLimit.c_str()}, false, false},
    {"bomb, cat", [] { return bomb(2048 * kMB); }, {"cat", "IN", "bomb.zeb"}, 1, {kBombLimit.c_str()}, false, false},
    // Within the limit by its header, but a line feed costs a line each.
    {"bomb of empty lines, check", [] { return bomb(31 * kMB); }, {"check", "IN"}, 1, {kLinesLimit.c_str()}, false,
     false, 32},
    {"bomb of empty lines, cat", [] { return bomb(31 * kMB); }, {"cat", "IN", "bomb.zeb"}, 1, {kLinesLimit.c_str()},
     false, false, 32},
    {"header that announces 4 GB",
     [] { return "VexoZEB\x05" "a.zeb" + u32(0xFFFFFFFF) + "x\n" + std::string(1, '\0'); },
     {"cat", "IN", "a.zeb"}, 1, {"entry 1 \"a.zeb\": the entry announces 4294967295 bytes, more than the limit"},
     false, false},
    {"zero-size entry",
     [] { return "VexoZEB\x05" "a.zeb" + u32(0) + zez::serialise({{"b.zeb", "[Main]\n"}}).substr(4); },
     {"cat", "IN", "b.zeb"}, 1, {"entry 1 \"a.zeb\": the entry announces 0 bytes, not even its final zero byte"},
     false, false},
    {"truncated gzip",
     [] {
       const std::string whole = gzipped(longContainer());
       return whole.substr(0, whole.size() / 2);
     },
     {"cat", "IN", "a.zeb"}, 1,
     {"the container is damaged: entry 1 \"a.zeb\": the stream ends before the",
      "the compressed data breaks off or is damaged after byte"},
     false, false},
    {"gzip without its trailer",
     [] {
       const std::string whole = gzipped(longContainer());
       return whole.substr(0, whole.size() - 8);
     },
     {"list", "IN"}, 1, {"a.zeb\t", "b.zeb\t", "the compressed data breaks off or is damaged after byte"}, false, true},
    {"missing name", [] { return std::string("VexoZEB\x05" "a.z"); }, {"cat", "IN", "a.zeb"}, 1,
     {"entry 1: the stream ends inside the entry header"}, false, false},
    {"control characters in a name",
     [] { return zez::serialise({{"a.zeb", "x\n"}, {"\x1b]0;owned\a\r\n.zeb", "y\n"}}); }, {"list", "IN"}, 0,
     {"a.zeb\t2\n\\x1b]0;owned\\x07\\x0d\\x0a.zeb\t2\n"}, true, true},
    {"names that climb out of a folder",
     [] {
       return zez::serialise({{"a.zeb", "x\n"},
                              {"../../etc/passwd", "y\n"},
                              {"/abs.zeb", "y\n"},
                              {"C:\\pages\\p.zeb", "y\n"},
                              {"", "y\n"},
                              {"a..b.zeb", "y\n"}});
     },
     {"check", "IN"}, 0,
     {"entry 2 \"../../etc/passwd\": the name contains \"..\"", "entry 3 \"/abs.zeb\": the name is an absolute path",
      "entry 4 \"C:\\\\pages\\\\p.zeb\": the name is an absolute path",
      "entry 4 \"C:\\\\pages\\\\p.zeb\": the name contains a backslash", "entry 5 \"\": the name is empty",
      "IN: 6 entries, no problems"},
     true, true},
};

class HostileContainer : public ::testing::TestWithParam<Hostile> {
 protected:
  // The input as the row describes it, and the command with its paths.
  std::string prepare(std::vector<std::string>& command) {
    const Hostile& row = GetParam();
    const std::string in = dir.file("in");
    if (row.bytes) std::ofstream(in, std::ios::binary) << row.bytes();
    else std::filesystem::create_directory(in);
    for (std::string& arg : command) {
      if (arg == "IN") arg = in;
      else if (arg == "OUT") arg = dir.file("out.zez");
    }
    if (row.limitMB != 256) command.insert(command.begin() + 1, {"--limit", std::to_string(row.limitMB)});
    return in;
  }
  // The reader takes its limit and, at worst, as much again while its list of lines grows.
  void expectBounded(const Outcome& outcome) {
    if (!kSanitized) {
      EXPECT_LT(outcome.peakGrowthMB, 3 * static_cast<long>(GetParam().limitMB));
    }
  }
  TempDir dir;
};

TEST_P(HostileContainer, ZezFailsOrWarnsWithAClearMessageInBoundedMemory) {
  const Hostile& row = GetParam();
  std::vector<std::string> command = row.command;
  const std::string in = prepare(command);
  const Outcome outcome = runChild(dir, [&](std::ostream& out, std::ostream& err) { return runZez(command, out, err); });
  EXPECT_EQ(outcome.status, row.status) << outcome.err;
  std::string said = outcome.out + outcome.err;
  for (size_t at; (at = said.find(in)) != std::string::npos;) said.replace(at, in.size(), "IN");
  for (const char* message : row.messages) EXPECT_NE(said.find(message), std::string::npos) << message << "\n" << said;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.zez")));
  expectBounded(outcome);
}

TEST_P(HostileContainer, TheEngineReadsNoMoreThanItsLimit) {
  const Hostile& row = GetParam();
  std::vector<std::string> command = row.command;
  const std::string in = prepare(command);
  const std::uint64_t limit = row.limitMB * kMB;
  const Outcome outcome = runChild(dir, [&](std::ostream&, std::ostream&) {
    CMultiFileZez archive;
    CDataFile project;
    return (archive.Open(in, limit) ? 1 : 0) | (project.LoadProjectFile(in, "a.zeb", limit) ? 2 : 0);
  });
  EXPECT_EQ(outcome.status, (row.archiveOpens ? 1 : 0) | (row.projectLoads ? 2 : 0));
  expectBounded(outcome);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileContainer, ::testing::ValuesIn(kHostile), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
