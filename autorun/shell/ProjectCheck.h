#pragma once
// "autorun --check PROJECT": reads every data file of a project as the
// engine would and reports what would go wrong or is probably not meant:
// sections and keys the engine never reads (with the name it would read),
// types of elements and script items that do not exist, values it reads
// differently than written, lines it ignores or splits, pictures, sounds,
// pages and controls that are missing, image-list frames out of range, ids
// used but not defined, scripts no event runs, and UTF-8 text in a file the
// engine reads as Windows-1252.

#include <string>
#include <vector>

namespace autorun {

class CProjectCheck {
 public:
  struct Finding {
    std::string file;  // the data file as the author knows it (UTF-8)
    int line = 0;      // 1 for the first line
    bool error = false;
    std::string message;  // UTF-8

    // "FILE:LINE: error: MESSAGE" or "FILE:LINE: warning: MESSAGE".
    std::string Text() const;
  };

  // Checks the project: a container (.zez, .zeb), a data file that is not
  // packed (with the ones beside it) or a folder of data files. False when it
  // cannot be read at all; Failure() then says why.
  bool Run(const std::string& project);

  // In the order of the files, then of the lines.
  const std::vector<Finding>& Findings() const { return m_findings; }
  int Errors() const;
  const std::string& Failure() const { return m_strFailure; }
  // How many data files were checked.
  int Files() const { return m_nFiles; }

 private:
  std::vector<Finding> m_findings;
  std::string m_strFailure;
  int m_nFiles = 0;
};

}  // namespace autorun
