#pragma once
// Path rules of the project: file names and extensions of paths that may use
// '\' or '/' as separators, and the resolution of project-relative paths.
// Paths are Windows-1252 bytes, as the data files hold them.

#include <string>
#include <string_view>
#include <utility>

namespace autorun {

// The folders of a project: where its relative paths start from (the folder
// of the project file found on disk, else the folder of the program file),
// and the places it may write files to.
class CProjectFolders {
 public:
  // The private temporary folder and the user's data folder as the
  // environment names them.
  CProjectFolders();

  // Folder of the project file, ending in '/'; empty until one was found.
  const std::string& ProjectDir() const { return m_strProjectDir; }
  void SetProjectDir(std::string folder) { m_strProjectDir = std::move(folder); }
  // Folder of the program file, ending in '/'.
  const std::string& ProgramDir() const { return m_strProgramDir; }
  void SetProgramDir(std::string folder) { m_strProgramDir = std::move(folder); }

  // A path that contains ':' or starts with a separator is returned unchanged;
  // any other is joined to the project folder (or the program folder) with "."
  // segments dropped and ".." removing the segment before it. The result uses
  // '/' and has no trailing separator.
  std::string Resolve(std::string_view path) const;

  // The user's private temporary folder, ending in '/': autorun-UID in
  // $TMPDIR (or /tmp). Make it with privatefolder::ensure before use.
  const std::string& TemporaryDir() const { return m_strTemporaryDir; }
  void SetTemporaryDir(std::string folder) { m_strTemporaryDir = std::move(folder); }
  // autorun's folder in the user's data folder ($XDG_DATA_HOME, or
  // ~/.local/share), ending in '/': cookies and controls live there.
  const std::string& UserDataDir() const { return m_strUserDataDir; }
  void SetUserDataDir(std::string folder) { m_strUserDataDir = std::move(folder); }

  // True when a project may write the file: it lies inside the project's
  // folder tree, the temporary folder or autorun's data folder once links
  // and ".." are followed. A full path is expected.
  bool MayWrite(std::string_view path) const;

 private:
  std::string m_strProjectDir;
  std::string m_strProgramDir;
  std::string m_strTemporaryDir;
  std::string m_strUserDataDir;
};

namespace projectpath {

// The part after the last '\' or '/'.
std::string fileName(std::string_view path);

// Everything up to and including the last '\' or '/'; empty without one.
std::string folderOf(std::string_view path);

// The extension of the file name, from its last '.' on; empty without one.
// Dots in folder names never count.
std::string extensionOf(std::string_view path);

// Replaces the extension of the file name: cuts at the last '.' after the
// last separator and appends the extension; a file name without a '.' gets
// it appended. Dots in folder names never count ("/opt/tools.d/autorun"
// becomes "/opt/tools.d/autorun.zez").
std::string changeExtension(std::string_view path, std::string_view extension);

// The file system's name (UTF-8) of a Windows-1252 path.
std::string nativeName(std::string_view path);

}  // namespace projectpath

}  // namespace autorun
