/*
 * The default writer saves the file's text under its native name, readable only by the owner (mode
 * 0600).
 */
#include "SystemServices.h"

#include "DataFile.h"
#include "ProjectPath.h"

namespace autorun {

bool CSystemServices::WriteKeyValueFile(const std::string& path, const CDataFile& file) {
  return file.WriteTextFile(projectpath::nativeName(path), 0600);
}

}  // namespace autorun
