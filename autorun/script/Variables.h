#pragma once
// Script variables: two program-wide stores (scopes 0 and 1) and a stack of
// local frames that exists while a control's event script runs (scope 2).
// Names compare exactly; within one list the first variable of a name wins.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "Variant.h"

namespace autorun {

struct CVariable {
  std::string m_strName;
  CVariant m_value;
};

// A deque keeps variables in place while others are appended.
using CVariableList = std::deque<CVariable>;

class CVariableStores {
 public:
  // No string value grows beyond this: an item that would make a longer one
  // fails and leaves its variable as it was.
  static constexpr std::size_t kMaxText = 16 * 1024 * 1024;

  // Values of the built-in variables, set at every project load.
  struct BuiltIns {
    std::string cdRoot;   // "CD_ROOT"
    std::string winDir;   // "WIN", with its trailing separator
    std::string sysDir;   // "SYS", with its trailing separator
    std::string appPath;  // "APPPATH": the project folder with its trailing separator
  };

  // Scope 1, then the top local frame, then scope 0.
  CVariable* Lookup(const std::string& name);
  // The store of a scope: 0 and 1, or 2 for the top local frame. Returns an
  // item result code: 0, 9 (no local frame) or 10 (unknown scope).
  int StoreFor(int scope, CVariableList*& store);
  // The first variable of that name in that one store, else a new empty one.
  static CVariable& FindOrCreate(CVariableList& store, const std::string& name);

  // Replaces |name| references to string variables by their text; nothing
  // when the result would be longer than kMaxText.
  std::optional<std::string> Expand(const std::string& text);

  void PushFrame(CVariableList frame);
  void PopFrame();

  // Appends "NULL", "CD_ROOT", "WIN", "SYS", "APPPATH", "TRUE" and "FALSE" to
  // scope 0. The values of the first load stay in force, as the first of a name wins.
  void AddBuiltIns(const BuiltIns& values);

  const CVariableList& Scope0() const { return m_scope0; }
  const CVariableList& Scope1() const { return m_scope1; }

 private:
  CVariableList m_scope0;
  CVariableList m_scope1;
  std::deque<CVariableList> m_frames;
};

}  // namespace autorun
