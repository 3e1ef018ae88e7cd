#include "ProjectPath.h"

namespace autorun {

namespace projectpath {

std::string fileName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string changeExtension(std::string_view path, std::string_view extension) {
  const size_t dot = path.rfind('.');
  std::string result(dot == std::string_view::npos ? path : path.substr(0, dot));
  result += extension;
  return result;
}

}  // namespace projectpath

}  // namespace autorun
