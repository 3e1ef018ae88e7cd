#include "BlockActions.h"

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "DataFile.h"
#include "ProjectPath.h"
#include "ScriptContext.h"

namespace autorun {

namespace {

// True when a file search for the path as written finds an entry. As in a
// Windows file search, '*' and '?' are wildcards in the last part only: the
// folders are taken as they are written, one folder is read at the most.
// '\' separates folders like '/'.
bool fileSearchFinds(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  path = projectpath::nativeName(path);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (pattern.empty()) return false;
  if (pattern.find_first_of("*?") == std::string::npos) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
  }
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::fnmatch(pattern.c_str(), entry->d_name, FNM_NOESCAPE) == 0) {
      found = true;
      break;
    }
  }
  ::closedir(entries);
  return found;
}

// The low 16 bits of the value's storage.
std::uint16_t lowWord(const CVariant& v) {
  switch (v.type()) {
    case VarType::R4: {
      const float f = static_cast<float>(v.real());
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      return static_cast<std::uint16_t>(bits);
    }
    case VarType::R8: {
      const double d = v.real();
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      return static_cast<std::uint16_t>(bits);
    }
    case VarType::String:
      return 1;  // a string is held by a pointer, which is never null
    default:
      return static_cast<std::uint16_t>(v.integer());
  }
}

bool equal(const CVariant& a, const CVariant& b) {
  switch (a.type()) {
    case VarType::Empty: case VarType::Null:
      return true;
    case VarType::I2: case VarType::Bool:
      return static_cast<std::int16_t>(a.integer()) == static_cast<std::int16_t>(b.integer());
    case VarType::I4: case VarType::Error:
      return static_cast<std::int32_t>(a.integer()) == static_cast<std::int32_t>(b.integer());
    case VarType::R4:
      return static_cast<float>(a.real()) == static_cast<float>(b.real());
    case VarType::R8:
      return a.real() == b.real();
    case VarType::String:
      return a.text() == b.text();
    case VarType::UI1:
      return static_cast<std::uint8_t>(a.integer()) == static_cast<std::uint8_t>(b.integer());
    default:
      return false;  // UI2, UInt and the rest are never equal
  }
}

// Strings order by an odd rule: only a shorter string can be less and only a
// longer one greater, judged by the bytes as far as the shorter one goes.
int compareStrings(const std::string& left, const std::string& right) {
  if (left.size() < right.size()) {
    return std::memcmp(left.data(), right.data(), left.size()) < 0 ? -1 : 0;
  }
  if (left.size() > right.size()) {
    for (size_t i = 0; i < left.size(); ++i) {
      const unsigned char l = static_cast<unsigned char>(left[i]);
      const unsigned char r = i < right.size() ? static_cast<unsigned char>(right[i]) : 0;
      if (l != r) return l > r ? 1 : 0;
    }
  }
  return 0;
}

template <class T>
int orderAs(const CVariant& a, const CVariant& b) {
  const T x = static_cast<T>(a.integer()), y = static_cast<T>(b.integer());
  return x < y ? -1 : (x > y ? 1 : 0);
}

// -1 less, 1 greater, 0 neither, for two values of the same type.
int order(const CVariant& a, const CVariant& b) {
  switch (a.type()) {
    case VarType::I2: case VarType::Bool: case VarType::Int:
      return orderAs<std::int16_t>(a, b);
    case VarType::I4: case VarType::Error:
      return orderAs<std::int32_t>(a, b);
    case VarType::UI4:
      return orderAs<std::uint32_t>(a, b);
    case VarType::R4: {
      const float x = static_cast<float>(a.real()), y = static_cast<float>(b.real());
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case VarType::R8:
      return a.real() < b.real() ? -1 : (a.real() > b.real() ? 1 : 0);
    case VarType::String:
      return compareStrings(a.text(), b.text());
    case VarType::UI1:
      return orderAs<std::uint8_t>(a, b);
    case VarType::UI2: case VarType::UInt:
      return orderAs<std::uint16_t>(a, b);
    default:
      return 0;
  }
}

// Empty and null values are both less and greater than anything.
bool less(const CVariant& a, const CVariant& b) {
  if (a.type() == VarType::Empty || a.type() == VarType::Null) return true;
  return order(a, b) < 0;
}

bool greater(const CVariant& a, const CVariant& b) {
  if (a.type() == VarType::Empty || a.type() == VarType::Null) return true;
  return order(a, b) > 0;
}

}  // namespace

bool CIfWhileAction::Load(CDataFile& data) {
  if (!data.GetString(m_strSection, "path", m_strPath)) {
    data.GetString(m_strSection, "leftName", m_strLeftName);
    data.GetString(m_strSection, "constValue", m_strConstValue);
    if (m_strConstValue.empty()) data.GetString(m_strSection, "rightName", m_strRightName);
    data.GetDecimal(m_strSection, "operator", m_nOperator);
  }
  return CScriptItem::Load(data);
}

int CIfWhileAction::Execute(CScriptContext& context) {
  return Evaluate(context) ? itemresult::ConditionTrue : itemresult::ConditionFalse;
}

bool CIfWhileAction::Evaluate(CScriptContext& context) const {
  if (!m_strPath.empty()) return fileSearchFinds(m_strPath);
  CVariableStores& variables = context.Variables();
  const CVariable* left = variables.Lookup(m_strLeftName);
  if (!left) return false;

  CVariant right;
  if (!m_strConstValue.empty()) {
    right = CVariant::string(m_strConstValue);
  } else if (const CVariable* named = variables.Lookup(m_strRightName)) {
    right = named->m_value;
  }

  CVariant leftValue = left->m_value;
  VarType type = leftValue.type();
  if (type == VarType::UI2 || type == VarType::UI4) {
    // Unsigned values compare through their text as a wider signed type.
    if (leftValue.changeType(VarType::String) != VariantResult::Ok) return false;
    type = type == VarType::UI2 ? VarType::I4 : VarType::R8;
  }
  if (leftValue.changeType(type) != VariantResult::Ok || right.changeType(type) != VariantResult::Ok)
    return false;

  switch (m_nOperator) {
    case LowWordZero: return lowWord(leftValue) == 0;
    case LowWordNonZero: return lowWord(leftValue) != 0;
    case Equal: return equal(leftValue, right);
    case Less: return less(leftValue, right);
    case LessOrEqual: return less(leftValue, right) || equal(leftValue, right);
    case Greater: return greater(leftValue, right);
    case GreaterOrEqual: return greater(leftValue, right) || equal(leftValue, right);
    default: return false;
  }
}

}  // namespace autorun
