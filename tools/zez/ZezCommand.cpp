/*
 * Turns the arguments after the program name into a command and Options, then runs one of four
 * commands. list, check and cat first go through load, which inspects the whole container with
 * zez::inspect under the chosen memory limit. cat then reads the entry again through CDataFile,
 * and only when the inspection found no problems. pack checks every input file in turn and writes
 * the output only after all of them pass, so an error on any input leaves nothing written. runZez
 * turns running out of memory, and output that could not be written, into exit status 1.
 */
#include "ZezCommand.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>

#include "Cp1252.h"
#include "DataFile.h"
#include "ProjectPath.h"
#include "ZezArchive.h"

using namespace autorun;

namespace {

// Printed after every usage error and, together with kHelp, for --help.
const char kUsage[] =
    "usage: zez list [--limit MB] FILE\n"
    "       zez cat [--limit MB] FILE ENTRY\n"
    "       zez pack [--limit MB] OUT [--gzip] FILE...\n"
    "       zez check [--limit MB] FILE\n"
    "       zez --help\n";

const char kHelp[] =
    "\n"
    "Makes and inspects the project containers (.zez, .zeb) that autorun reads.\n"
    "  list    entry names and text sizes in bytes, one per line\n"
    "  cat     the entry's lines as autorun reads them (the name is case-insensitive)\n"
    "  pack    pack data files into a container, each as an entry named after its file;\n"
    "          --gzip compresses it; lines that autorun reads as several are packed\n"
    "          with a warning\n"
    "  check   report every rule the container breaks, and warn about doubtful names,\n"
    "          long lines and duplicate names; autorun --check PROJECT checks what\n"
    "          the entries say\n"
    "  --limit MB  the most memory autorun may take for the entries of one container\n"
    "          (their bytes, 32 bytes a line and 256 an entry), 256 unless given; a\n"
    "          container that needs more is damaged for every command\n"
    "Exit status: 0 when all is well, 1 for bad input or a broken rule, 2 for wrong usage.\n";

// The upper bound keeps the megabyte count small enough for the shift in parse: 4096 << 20 is 4
// GiB, which std::uint64_t holds easily.
constexpr unsigned kMaxLimitMB = 4096;

struct Options {
  std::vector<std::string> operands;
  bool gzip = false;
  std::uint64_t limit = kContainerLimit;
};

int usage(const std::string& what, std::ostream& err) {
  err << "zez: " << what << '\n' << kUsage;
  return 2;
}

// Empty on success, else what is wrong with the arguments after the command.
std::string parse(const std::vector<std::string>& args, Options& options) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--gzip") {
      options.gzip = true;
    } else if (arg == "--limit") {
      unsigned mb = 0;
      // --limit takes the next argument as its value; when none follows, the empty value fails the
      // check below.
      const std::string value = i + 1 < args.size() ? args[++i] : "";
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), mb);
      // from_chars must use up the whole value, so "12x", " 12" and "+12" are all rejected.
      // Example: "--limit 512" gives 512 << 20 = 536870912 bytes.
      if (ec != std::errc() || end != value.data() + value.size() || mb < 1 || mb > kMaxLimitMB)
        return "--limit takes a whole number of megabytes from 1 to " + std::to_string(kMaxLimitMB);
      options.limit = std::uint64_t{mb} << 20;
    } else if (arg.size() > 2 && arg.starts_with("--")) {
      return "unknown option " + arg;
    } else {
      options.operands.push_back(arg);
    }
  }
  // This is checked after the loop, so where --gzip appears makes no difference.
  if (options.gzip && args[0] != "pack") return "--gzip belongs to pack";
  return {};
}

// Only the first problem is named. Callers must make sure that problems is not empty.
int damaged(const std::string& path, const zez::Inspection& inspection, std::ostream& err) {
  err << "zez: " << path << ": the container is damaged: " << cp1252::toUtf8(inspection.problems.front())
      << "; run zez check for details\n";
  return 1;
}

// Reads and inspects a container; reports why it cannot be used at all.
bool load(const std::string& path, const Options& options, zez::Inspection& inspection, std::ostream& err) {
  // A read error is reported before the magic is checked. A container with broken rules still
  // loads, and each command decides what to do with the problems.
  inspection = zez::inspect(path, options.limit);
  if (!inspection.readError.empty()) {
    err << "zez: " << path << ": cannot read the file (" << inspection.readError << ")\n";
    return false;
  }
  if (!inspection.isContainer) {
    err << "zez: " << path << ": not a project container (it does not start with \"Vexo\")\n";
    return false;
  }
  return true;
}

int list(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string& path = options.operands[0];
  zez::Inspection inspection;
  if (!load(path, options, inspection, err)) return 1;
  // Every entry whose header was read is printed before damage is reported. A damaged container
  // therefore still lists what could be read, but exits with 1.
  for (const zez::EntryInfo& entry : inspection.entries)
    out << cp1252::toUtf8(zez::printable(entry.name)) << '\t' << entry.textSize << '\n';
  if (!inspection.problems.empty()) return damaged(path, inspection, err);
  return 0;
}

int cat(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string& path = options.operands[0];
  const std::string& entryName = options.operands[1];
  zez::Inspection inspection;
  if (!load(path, options, inspection, err)) return 1;
  // cat refuses a damaged container before it reads the entry through the engine's reader.
  if (!inspection.problems.empty()) return damaged(path, inspection, err);
  CDataFile data;
  // Stored names are Windows-1252, so the UTF-8 name from the command line is converted before the
  // case-insensitive lookup. Any false return from LoadEntry is reported as a missing entry.
  const std::string name = cp1252::fromUtf8(entryName);
  if (!data.LoadEntry(path, name.c_str(), options.limit)) {
    err << "zez: " << path << ": no entry named " << entryName << '\n';
    return 1;
  }
  for (const std::string& line : data.Lines()) out << line << '\n';
  return 0;
}

int check(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string& path = options.operands[0];
  zez::Inspection inspection;
  if (!load(path, options, inspection, err)) return 1;
  for (const std::string& problem : inspection.problems)
    out << path << ": " << cp1252::toUtf8(problem) << '\n';
  for (const std::string& warning : inspection.warnings)
    out << path << ": warning: " << cp1252::toUtf8(warning) << '\n';
  // Warnings on their own still give status 0. Only problems give status 1.
  if (!inspection.problems.empty()) return 1;
  out << path << ": " << zez::entryCount(inspection.entries.size()) << ", no problems in the container; autorun --check "
      << path << " checks what the entries say\n";
  return 0;
}

// The bytes of a file to pack. Empty on success, else why it cannot be packed.
std::string readInput(const std::string& path, std::uint64_t limit, std::string& text) {
  // The error code stops is_directory from throwing. When it fails, fopen below reports the real
  // cause.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "is a folder, not a file";
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::string("cannot read the file (") + std::strerror(errno) + ")";
  text.clear();
  char buf[65536];
  size_t got = 0;
  // Reading stops as soon as the text goes past the limit. At most limit plus one 64 KiB buffer is
  // held.
  while ((got = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
    text.append(buf, got);
    if (text.size() > limit) return "the file is larger than the limit of " + zez::sizeText(limit);
  }
  // ferror tells a read failure apart from the normal end of the file.
  if (std::ferror(file.get())) return std::string("cannot read the file (") + std::strerror(errno) + ")";
  return {};
}

int pack(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string& output = options.operands[0];
  std::vector<zez::Entry> entries;
  std::uint64_t cost = 0;
  for (size_t i = 1; i < options.operands.size(); ++i) {
    const std::string& input = options.operands[i];
    std::string fileText;
    if (const std::string why = readInput(input, options.limit, fileText); !why.empty()) {
      err << "zez: " << input << ": " << why << '\n';
      return 1;
    }
    zez::Entry entry;
    // The entry is named after the file's last path component. A name that cannot be held in
    // Windows-1252 is refused, not stored with lost characters.
    bool lossy = false;
    entry.name = cp1252::fromUtf8(projectpath::fileName(input), &lossy);
    if (lossy) {
      err << "zez: " << input << ": the file name has characters that Windows-1252 cannot hold\n";
      return 1;
    }
    if (entry.name.size() > zez::kMaxNameLength) {
      err << "zez: " << input << ": the file name is longer than " << zez::kMaxNameLength << " bytes\n";
      return 1;
    }
    std::string warning;
    if (const std::string why = zez::entryText(fileText, entry.text, &warning); !why.empty()) {
      err << "zez: " << input << ": " << why << '\n';
      return 1;
    }
    if (!warning.empty()) {
      // entries.size() + 1 is the 1-based position this entry will have in the container.
      err << "zez: warning: entry " << entries.size() + 1 << " \"" << cp1252::toUtf8(zez::printable(entry.name))
          << "\": " << warning << '\n';
    }
    for (const zez::Entry& earlier : entries) {
      // Names are compared without regard to letter case, because cat looks names up that way.
      // Each new file is compared with every earlier one.
      if (cp1252::equalsNoCase(earlier.name, entry.name)) {
        err << "zez: " << input << ": another file is already packed as " << projectpath::fileName(input)
            << "; entry names must differ (letter case aside)\n";
        return 1;
      }
    }
    // The cost of all entries so far is checked before this entry is added. With a 256 MB limit,
    // the file that pushes the total past 268435456 bytes is the one named in the error.
    cost += zez::entryCost(entry);
    if (cost > options.limit) {
      err << "zez: " << input << ": the entries up to this file take more than the limit of "
          << zez::sizeText(options.limit) << " in memory; autorun would not read the container\n";
      return 1;
    }
    entries.push_back(std::move(entry));
  }
  std::string why;
  // writeFile is called once, after every input has passed, so an error in any file leaves the
  // output untouched.
  if (!zez::writeFile(output, zez::serialise(entries), options.gzip, &why)) {
    err << "zez: " << output << ": cannot write the file (" << why
        << "); an existing file is left as it was\n";
    return 1;
  }
  out << output << ": " << zez::entryCount(entries.size()) << (options.gzip ? ", gzip-compressed\n" : "\n");
  return 0;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usage("no command given", err);
  const std::string& command = args[0];
  // Help is recognised only as the command itself. After a command, "--help" is an unknown option.
  if (command == "--help" || command == "-h") {
    out << kUsage << kHelp;
    return 0;
  }
  Options options;
  if (const std::string what = parse(args, options); !what.empty()) return usage(what, err);
  const size_t operands = options.operands.size();
  // list and check both take exactly one operand, so they share the count check.
  if (command == "list" || command == "check") {
    if (operands != 1) return usage(command + " takes one FILE", err);
    return command == "list" ? list(options, out, err) : check(options, out, err);
  }
  if (command == "cat") {
    if (operands != 2) return usage("cat takes a FILE and an ENTRY name", err);
    return cat(options, out, err);
  }
  if (command == "pack") {
    // Operand 0 is the output; each further operand becomes one entry.
    if (operands < 2) return usage("pack takes OUT and at least one FILE", err);
    return pack(options, out, err);
  }
  return usage("unknown command \"" + command + "\"", err);
}

}  // namespace

int runZez(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int status = 0;
  try {
    status = run(args, out, err);
  } catch (const std::bad_alloc&) {
    err << "zez: out of memory\n";
    return 1;
  }
  // A full disk or a closed pipe shows only now, when the last output is flushed.
  out.flush();
  // A failed write changes even a successful command's status to 1.
  if (!out) {
    err << "zez: cannot write the output\n";
    return 1;
  }
  return status;
}
