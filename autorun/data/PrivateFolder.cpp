/*
 * Makes sure a folder exists, is owned by the current user and has no group or other permission
 * bits, giving a reason when a check fails.
 */
#include "PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace privatefolder {

bool ensure(const std::string& path, std::string& reason) {
  ::mkdir(path.c_str(), 0700);
  struct stat info;
  // lstat does not follow a symbolic link, so a link to a folder counts as no folder.
  if (::lstat(path.c_str(), &info) != 0) {
    reason = "the folder " + path + " cannot be made";
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    reason = path + " is no folder";
    return false;
  }
  if (info.st_uid != ::getuid()) {
    reason = "the folder " + path + " belongs to someone else";
    return false;
  }
  if ((info.st_mode & 077) != 0) {
    reason = "the folder " + path + " is open to others";
    return false;
  }
  return true;
}

}  // namespace privatefolder
