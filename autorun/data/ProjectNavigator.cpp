/*
 * Picks the project and the data file the window shows. Start and Select record a resolved path
 * and two candidate entry names; Choose opens the archive on first use through OpenProject and
 * looks those names up, falling back on other entries. The archive, the current page and these
 * names are shared, so Start or Select comes before Choose, and Reread rebuilds everything from
 * m_strSource. Failures are recorded by Fail in m_failure and m_strSubject.
 */
#include "ProjectNavigator.h"

#include <algorithm>
#include <filesystem>

#include "ZezStream.h"

namespace autorun {

namespace {

bool exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(projectpath::nativeName(path), error);
}

bool isFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(projectpath::nativeName(path), error);
}

bool isContainer(const std::string& path) {
  CZezStream stream(kContainerLimit);
  return stream.open(projectpath::nativeName(path));
}

// A data file that is not packed: a text with at least one section header.
std::unique_ptr<CDataFile> plainDataFile(const std::string& path) {
  auto data = std::make_unique<CDataFile>();
  // A file that opens as a container is refused here, so it is never read as plain text.
  if (isContainer(path) || !data->LoadPlainFile(projectpath::nativeName(path))) return nullptr;
  const auto& lines = data->Lines();
  if (std::none_of(lines.begin(), lines.end(), CDataFile::IsSectionHeader)) return nullptr;
  data->m_strEntryName = projectpath::fileName(path);
  return data;
}

// At least one character is kept, so "/" stays. Without the stripping, "proj/" would give the
// entry name ".zeb" through changeExtension and fileName; stripped to "proj", it gives "proj.zeb".
std::string withoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

bool CProjectNavigator::Fail(Failure failure, const std::string& subject) {
  m_failure = failure;
  m_strSubject = subject;
  return false;
}

bool CProjectNavigator::Start(const std::string& commandArg, const std::string& programPath, int screenWidth) {
  m_failure = Failure::None;
  // A command-line path that exists on disk is taken before the archive beside the program is
  // opened.
  if (Select(commandArg, screenWidth)) return true;
  const std::string archive = projectpath::changeExtension(programPath, ".zez");
  m_archive.Open(projectpath::nativeName(archive));
  if (m_archive.Count() > 0) m_strSource = archive;
  // Once the archive has entries, Select succeeds for any non-empty commandArg, which then stands
  // for an entry name; otherwise the archive path itself is tried as the project.
  if (Select(commandArg, screenWidth) || Select(archive, screenWidth)) return true;
  return commandArg.empty() ? Fail(Failure::NoProject, archive) : Fail(Failure::NotFound, commandArg);
}

bool CProjectNavigator::Select(const std::string& path, int screenWidth) {
  if (path.empty()) return false;
  const std::string named = withoutTrailingSeparators(path);
  const std::string full = m_folders.Resolve(named);
  // For full "/p/demo.zeb" on a 1024-pixel screen, the extension is cut to "/p/demo", "1024.zeb"
  // is appended and the folder is dropped, which gives "demo1024.zeb".
  m_strResolutionName =
      projectpath::fileName(projectpath::changeExtension(full, "") + std::to_string(screenWidth) + ".zeb");
  m_strGenericName = projectpath::fileName(projectpath::changeExtension(named, ".zeb"));
  if (exists(full)) {
    // A folder is the project's folder itself; a file lies in it.
    m_folders.SetProjectDir(isFolder(full) ? full + "/" : projectpath::folderOf(full));
    m_strProjectPath = full;
    return true;
  }
  if (m_archive.Count() > 0) {
    // The path is not on disk, so it is taken as an entry name in its ".zeb" form.
    m_strProjectPath = m_strGenericName;
    return true;
  }
  return false;
}

bool CProjectNavigator::OpenProject(const std::string& path) {
  m_strSource = path;
  m_bUnpacked = isFolder(path);
  if (m_bUnpacked) return m_archive.OpenFolder(projectpath::nativeName(path));
  // A damaged container still shows the entries before the damage.
  if (m_archive.Open(projectpath::nativeName(path)) || m_archive.Count() > 0) return m_archive.Count() > 0;
  std::unique_ptr<CDataFile> data = plainDataFile(path);
  if (!data) return false;
  // A data file that is not packed brings the pages beside it.
  m_bUnpacked = true;
  // The path is resolved first because it may be relative. The result of the folder listing is
  // ignored, so the data file alone still makes a project.
  m_archive.OpenFolder(projectpath::nativeName(projectpath::folderOf(m_folders.Resolve(path))));
  if (!m_archive.FindByName(data->m_strEntryName)) m_archive.Add(std::move(data));
  return true;
}

CDataFile* CProjectNavigator::Choose() {
  m_failure = Failure::None;
  // True when the archive was empty on entry, so this call opens it; this decides which of the
  // fallbacks below apply.
  const bool opened = m_archive.Count() == 0;
  if (opened && !OpenProject(m_strProjectPath)) {
    m_pCurrent = nullptr;
    Fail(Failure::Unreadable, m_strProjectPath);
    return nullptr;
  }
  m_pCurrent = m_archive.FindByName(m_strResolutionName);
  if (!m_pCurrent) m_pCurrent = m_archive.FindByName(m_strGenericName);
  if (!m_pCurrent && opened) {
    // A project opened just now falls back on the data file named, or its first page.
    if (m_bUnpacked && !isFolder(m_strSource)) m_pCurrent = m_archive.FindByName(projectpath::fileName(m_strSource));
    if (!m_pCurrent) m_pCurrent = m_archive.At(0);
  }
  if (!m_pCurrent && !opened) {
    // A page on the disk that the archive does not hold yet.
    auto dataFile = std::make_unique<CDataFile>();
    // Tried first as a project file, then as a plain data file; whichever loads is added to the
    // archive and becomes the current page.
    if (dataFile->LoadProjectFile(projectpath::nativeName(m_strProjectPath), m_strResolutionName))
      m_pCurrent = m_archive.Add(std::move(dataFile));
    else if (std::unique_ptr<CDataFile> plain = plainDataFile(m_strProjectPath))
      m_pCurrent = m_archive.Add(std::move(plain));
  }
  if (!m_pCurrent) Fail(Failure::PageMissing, m_strProjectPath);
  return m_pCurrent;
}

CProjectNavigator::Chain CProjectNavigator::FollowPageChange() {
  // The counter grows on every call until UserActed resets it: calls 1 to 32 follow, call 33 stops
  // with a notice, and later calls stop silently.
  if (++m_nChainedPageChanges <= kMaxChainedPageChanges) return Chain::Follow;
  return m_nChainedPageChanges == kMaxChainedPageChanges + 1 ? Chain::StopWithNotice : Chain::Stop;
}

bool CProjectNavigator::Reread(int screenWidth) {
  if (m_strSource.empty()) return false;
  // The name is copied as a string because m_pCurrent is cleared and the archive destroyed right
  // after.
  const std::string page = m_pCurrent ? m_pCurrent->m_strEntryName : std::string();
  m_pCurrent = nullptr;
  m_archive.Destroy();
  if (!OpenProject(m_strSource)) return Fail(Failure::Unreadable, m_strSource);
  // Select only records the names again; Choose must run afterwards to set the current page.
  return Select(page.empty() ? m_archive.At(0)->m_strEntryName : page, screenWidth);
}

}  // namespace autorun
