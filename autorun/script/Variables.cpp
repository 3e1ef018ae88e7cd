/*
 * Resolves script variable names across scope 1, the top local frame and scope 0, and substitutes
 * |name| references with Expand. StoreFor picks the list an item writes into. FindOrCreate appends
 * only when the name is absent, so the first entry of a name shadows later ones. Frames are pushed
 * and popped around event scripts, and AddBuiltIns appends fixed names to scope 0.
 */
#include "Variables.h"

#include "Script.h"

namespace autorun {

namespace {
// Searches from the front, so when a name is duplicated the earliest entry is returned; nullptr
// when nothing matches.
CVariable* findIn(CVariableList& list, const std::string& name) {
  for (CVariable& variable : list) {
    if (variable.m_strName == name) return &variable;
  }
  return nullptr;
}
}  // namespace

CVariable* CVariableStores::Lookup(const std::string& name) {
  if (CVariable* v = findIn(m_scope1, name)) return v;
  if (!m_frames.empty()) {
    if (CVariable* v = findIn(m_frames.back(), name)) return v;
  }
  return findIn(m_scope0, name);
}

int CVariableStores::StoreFor(int scope, CVariableList*& store) {
  switch (scope) {
    case 0:
      store = &m_scope0;
      return itemresult::Ok;
    case 1:
      store = &m_scope1;
      return itemresult::Ok;
    case 2:
      if (m_frames.empty()) return itemresult::NoLocalFrame;
      store = &m_frames.back();
      return itemresult::Ok;
    default:
      return itemresult::UnknownScope;
  }
}

CVariable& CVariableStores::FindOrCreate(CVariableList& store, const std::string& name) {
  if (CVariable* v = findIn(store, name)) return *v;
  // Appending to a deque leaves references to existing elements valid, so a CVariable pointer
  // obtained earlier stays usable.
  store.push_back({name, CVariant()});
  return store.back();
}

std::optional<std::string> CVariableStores::Expand(const std::string& input) {
  if (input.size() < 3) return input;
  std::string text = input;
  size_t scan = 0;
  for (;;) {
    const size_t open = text.find('|', scan);
    if (open == std::string::npos) break;
    const size_t close = text.find('|', open + 1);
    if (close == std::string::npos) break;
    const CVariable* variable = Lookup(text.substr(open + 1, close - open - 1));
    if (variable && variable->m_value.type() == VarType::String) {
      // Replaced where it was found; the inserted text is not scanned again.
      const std::string& value = variable->m_value.text();
      // Example: in "a|X|b" where X holds "hi", the new length is 5 - 3 + 2 = 4. It is checked
      // against kMaxText before replacing, and scanning resumes at open + 2, just past "hi".
      if (text.size() - (close - open + 1) + value.size() > kMaxText) return std::nullopt;
      text.replace(open, close - open + 1, value);
      scan = open + value.size();
    } else {
      // An unknown name or a non-string value leaves the text as it is. Scanning resumes after the
      // closing bar, so in "|a|b|" that bar cannot also open a reference to "b".
      scan = close + 1;
    }
  }
  return text;
}

void CVariableStores::PushFrame(CVariableList frame) { m_frames.push_back(std::move(frame)); }

void CVariableStores::PopFrame() {
  if (!m_frames.empty()) m_frames.pop_back();
}

void CVariableStores::AddBuiltIns(const BuiltIns& values) {
  m_scope0.push_back({"NULL", CVariant()});
  m_scope0.push_back({"CD_ROOT", CVariant::string(values.cdRoot)});
  m_scope0.push_back({"WIN", CVariant::string(values.winDir)});
  m_scope0.push_back({"SYS", CVariant::string(values.sysDir)});
  m_scope0.push_back({"APPPATH", CVariant::string(values.appPath)});
  m_scope0.push_back({"TRUE", CVariant::i4(1)});
  m_scope0.push_back({"FALSE", CVariant::i4(0)});
}

}  // namespace autorun
