#include "ZezCommand.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include "AsciiCase.h"
#include "Cp1252.h"
#include "DataFile.h"
#include "ProjectPath.h"
#include "ZezArchive.h"

using namespace autorun;

namespace {

const char kUsage[] =
    "usage: zez list FILE\n"
    "       zez cat FILE ENTRY\n"
    "       zez pack OUT [--gzip] FILE...\n"
    "       zez check FILE\n";

int usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

// Reads and inspects a container; reports why it cannot be used at all.
bool load(const std::string& path, zez::Inspection& inspection, std::ostream& err) {
  std::string bytes;
  if (!zez::readStream(path, bytes)) {
    err << "zez: " << path << ": cannot read the file\n";
    return false;
  }
  inspection = zez::inspect(bytes);
  if (!inspection.isContainer) {
    err << "zez: " << path << ": not a project container (it does not start with \"Vexo\")\n";
    return false;
  }
  return true;
}

int list(const std::string& path, std::ostream& out, std::ostream& err) {
  zez::Inspection inspection;
  if (!load(path, inspection, err)) return 1;
  for (const zez::EntryInfo& entry : inspection.entries)
    out << cp1252::toUtf8(entry.name) << '\t' << entry.textSize << '\n';
  if (!inspection.problems.empty()) {
    err << "zez: " << path << ": the container is damaged; run zez check for details\n";
    return 1;
  }
  return 0;
}

int cat(const std::string& path, const std::string& entryName, std::ostream& out, std::ostream& err) {
  zez::Inspection inspection;
  if (!load(path, inspection, err)) return 1;
  CDataFile data;
  const std::string name = cp1252::fromUtf8(entryName);
  if (!data.LoadEntry(path, name.c_str())) {
    err << "zez: " << path << ": no entry named " << entryName << '\n';
    return 1;
  }
  for (const std::string& line : data.Lines()) out << line << '\n';
  return 0;
}

int check(const std::string& path, std::ostream& out, std::ostream& err) {
  zez::Inspection inspection;
  if (!load(path, inspection, err)) return 1;
  for (const std::string& problem : inspection.problems) out << path << ": " << cp1252::toUtf8(problem) << '\n';
  for (const std::string& warning : inspection.warnings)
    out << path << ": warning: " << cp1252::toUtf8(warning) << '\n';
  if (!inspection.problems.empty()) return 1;
  out << path << ": " << inspection.entries.size() << " entries, no problems\n";
  return 0;
}

int pack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string output;
  bool gzip = false;
  std::vector<std::string> inputs;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--gzip") gzip = true;
    else if (output.empty()) output = args[i];
    else inputs.push_back(args[i]);
  }
  if (output.empty() || inputs.empty()) return usage(err);

  std::vector<zez::Entry> entries;
  for (const std::string& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      err << "zez: " << input << ": cannot read the file\n";
      return 1;
    }
    const std::string fileText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zez::Entry entry;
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
    if (const std::string why = zez::entryText(fileText, entry.text); !why.empty()) {
      err << "zez: " << input << ": " << why << '\n';
      return 1;
    }
    for (const zez::Entry& earlier : entries) {
      if (ascii::equalsNoCase(earlier.name, entry.name)) {
        err << "zez: " << input << ": another file is already packed as " << projectpath::fileName(input)
            << "; entry names must differ (letter case aside)\n";
        return 1;
      }
    }
    entries.push_back(std::move(entry));
  }
  if (!zez::writeFile(output, zez::serialise(entries), gzip)) {
    err << "zez: " << output << ": cannot write the file\n";
    return 1;
  }
  out << output << ": " << entries.size() << (gzip ? " entries, gzip-compressed\n" : " entries\n");
  return 0;
}

}  // namespace

int runZez(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usage(err);
  const std::string& command = args[0];
  if (command == "list" && args.size() == 2) return list(args[1], out, err);
  if (command == "cat" && args.size() == 3) return cat(args[1], args[2], out, err);
  if (command == "check" && args.size() == 2) return check(args[1], out, err);
  if (command == "pack") return pack(args, out, err);
  return usage(err);
}
