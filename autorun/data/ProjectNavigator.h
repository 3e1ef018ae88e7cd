#pragma once
// Which data file of a project the window shows, and where the pages go.
//
// A project is named by a path: a container (.zez, .zeb), a data file that
// is not packed (the pages are the ".zeb" files beside it), or a folder of
// such data files. Once an archive is open, a name may also be one of its
// entries. Of a project's data files the one made for the screen width
// (NAME1024.zeb on a 1024-pixel screen) is chosen first, then NAME.zeb, then
// the first one. Next and previous step through the archive in a ring, and
// page changes that pages ask for one after another, with no user input in
// between, are followed only so far.

#include <memory>
#include <string>

#include "DataFile.h"
#include "MultiFileZez.h"
#include "ProjectPath.h"

namespace autorun {

class CProjectNavigator {
 public:
  // Page changes that follow each other with no user input between them are
  // pages sending each other on: after this many they are no longer followed.
  static constexpr int kMaxChainedPageChanges = 32;

  // Why Start, Select or Choose failed; Subject() names what was missing.
  enum class Failure {
    None,
    NotFound,     // the project named cannot be found
    NoProject,    // nothing named, and no archive beside the program
    Unreadable,   // neither a container nor a data file, or damaged
    PageMissing,  // a page that neither the archive nor the disk holds
  };

  // What to do with a page change a page asked for.
  enum class Chain { Follow, StopWithNotice, Stop };

  // Paths are resolved against the folders, and a project found on disk
  // becomes their project folder.
  explicit CProjectNavigator(CProjectFolders& folders) : m_folders(folders) {}

  // Selects the project named on the command line; when that is no file, the
  // archive named after the program (programPath with ".zez") is opened, and
  // the name is looked for there, else that archive itself is the project.
  bool Start(const std::string& commandArg, const std::string& programPath, int screenWidth);
  // Takes a project path or an archive entry name: true when a file or folder
  // of that name exists, or the archive holds data files. A file found on disk
  // sets the project folder.
  bool Select(const std::string& path, int screenWidth);
  // The data file of the selected project, opening the project first when no
  // archive is open yet; null when there is none (see LastFailure).
  CDataFile* Choose();

  // The archive entry after (before) the one shown; null with fewer than two.
  CDataFile* Next() const { return m_archive.Next(m_pCurrent); }
  CDataFile* Prev() const { return m_archive.Prev(m_pCurrent); }

  // Counts a page change a page asked for.
  Chain FollowPageChange();
  // The user did something: pages may change again.
  void UserActed() { m_nChainedPageChanges = 0; }

  // Reads the project from the disk again, as an author's changes came in,
  // and selects the page shown before. False when it can no longer be read.
  bool Reread(int screenWidth);

  CDataFile* Current() const { return m_pCurrent; }
  const CMultiFileZez& Archive() const { return m_archive; }
  // The project path (or entry name) selected last.
  const std::string& ProjectPath() const { return m_strProjectPath; }
  // The container or folder the archive was read from; empty before.
  const std::string& Source() const { return m_strSource; }
  // True when the project is a folder of data files, not a container.
  bool Unpacked() const { return m_bUnpacked; }

  Failure LastFailure() const { return m_failure; }
  // The path or name that failed (Windows-1252).
  const std::string& Subject() const { return m_strSubject; }

 private:
  // Reads the archive of a project path: a folder, a container, or a data
  // file together with the ones beside it.
  bool OpenProject(const std::string& path);
  bool Fail(Failure failure, const std::string& subject);

  CProjectFolders& m_folders;
  CMultiFileZez m_archive;
  CDataFile* m_pCurrent = nullptr;
  std::string m_strProjectPath;
  std::string m_strGenericName;
  std::string m_strResolutionName;
  std::string m_strSource;
  bool m_bUnpacked = false;
  int m_nChainedPageChanges = 0;
  Failure m_failure = Failure::None;
  std::string m_strSubject;
};

}  // namespace autorun
