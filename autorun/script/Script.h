#pragma once
// Scripts: named, ordered lists of script items, run when an event of the
// same name is fired on their owner. Items return result codes that let the
// script go on, skip a conditional block or stop.

#include <memory>
#include <vector>

#include "Element.h"

namespace autorun {

// What an item's Execute returns; any code not listed stops the script too.
namespace itemresult {
constexpr int Ok = 0;
constexpr int ConditionTrue = 1;
constexpr int ConditionFalse = 2;   // skip to the matching ELSE or ENDIF
constexpr int TargetMissing = 6;    // the addressed element is missing, or the work failed
constexpr int PropertyMismatch = 7;
constexpr int NoLocalFrame = 9;
constexpr int UnknownScope = 10;
constexpr int VariableMissing = 11;
}  // namespace itemresult

class CScriptContext;

class CScriptItem : public CElement {
 public:
  // The part an item plays in block matching.
  enum class Block { None, If, Else, EndIf };

  virtual int Execute(CScriptContext& context) = 0;
  virtual Block BlockRole() const { return Block::None; }
};

class CScript : public CElement {
 public:
  // Scripts that fire each other nest at most this deep; deeper runs are
  // refused. What a run may do in all is the context's budget.
  static constexpr int kMaxDepth = 64;

  // Reads "numScriptItems" and "name", creates each item by its type name
  // (unknown types create nothing), loads the items, then the common keys.
  bool Load(CDataFile& data) override;
  void Execute(CScriptContext& context);

  // Runs the page scripts named "PreLoad" among "Script_1" to "Script_3" (no
  // others), each as a temporary script, before the page is built.
  static void RunPreLoadScripts(CDataFile& data, CScriptContext& context);

  const std::vector<std::unique_ptr<CScriptItem>>& Items() const { return m_items; }

 private:
  // The item that closes the block opened at `from`: its ENDIF, or with
  // elseEnds also its own ELSE. False when the list ends first.
  bool FindBlockEnd(size_t from, bool elseEnds, size_t& end) const;

  std::vector<std::unique_ptr<CScriptItem>> m_items;
};

}  // namespace autorun
