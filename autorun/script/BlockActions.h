#pragma once
// The block markers of scripts and the IF/WHILE condition. Despite its name
// an IF/WHILE runs its block at most once: nothing ever jumps back.

#include <string>

#include "Script.h"

namespace autorun {

class CElseAction : public CScriptItem {
 public:
  int Execute(CScriptContext&) override { return itemresult::Ok; }
  Block BlockRole() const override { return Block::Else; }
};

class CEndIfAction : public CScriptItem {
 public:
  int Execute(CScriptContext&) override { return itemresult::Ok; }
  Block BlockRole() const override { return Block::EndIf; }
};

class CIfWhileAction : public CScriptItem {
 public:
  // Comparison operators of "operator".
  enum Operator {
    LowWordZero = 0,
    LowWordNonZero = 1,
    Equal = 2,
    Less = 3,
    LessOrEqual = 4,
    Greater = 5,
    GreaterOrEqual = 6,
  };

  bool Load(CDataFile& data) override;
  // 1 when the condition holds, else 2 (also when it cannot be evaluated).
  int Execute(CScriptContext& context) override;
  Block BlockRole() const override { return Block::If; }

 private:
  bool Evaluate(CScriptContext& context) const;

  std::string m_strPath;  // when set: true when a file search finds it
  std::string m_strLeftName;
  std::string m_strConstValue;
  std::string m_strRightName;
  int m_nOperator = LowWordZero;
};

}  // namespace autorun
