#pragma once
// Scripts reach a hosted control through Qt's meta-object system: its
// properties and invokable methods by name (case-insensitive, as automation
// names are), its signals as events whose parameter names become variables.
// Values cross as our variants, converted by the OLE rules on our side.

#include <optional>
#include <string>
#include <vector>

#include <QMetaMethod>
#include <QObject>
#include <QVariant>

#include "Variant.h"

namespace autorun {

class CControlHost;

// A control's value as a variant; false for types a variant cannot hold.
bool toVariant(const QVariant& value, CVariant& out);
// A variant as a Qt value of the given type; false when it does not convert.
bool fromVariant(const CVariant& value, QMetaType type, QVariant& out);

// Result codes of the calls below, as automation reports them.
namespace dispatchresult {
constexpr long Ok = 0;
constexpr long UnknownName = 0x80020006;   // DISP_E_UNKNOWNNAME
constexpr long TypeMismatch = 0x80020005;  // DISP_E_TYPEMISMATCH
constexpr long BadParamCount = 0x8002000E; // DISP_E_BADPARAMCOUNT
constexpr long Exception = 0x80020009;     // DISP_E_EXCEPTION: the call itself failed
}  // namespace dispatchresult

// The events a widget control of that class fires: its own signals.
std::vector<std::string> controlEventNames(const QMetaObject& widgetClass);

long getControlProperty(QObject& control, const std::string& name, CVariant& value);
long putControlProperty(QObject& control, const std::string& name, const CVariant& value);
// Arguments in declaration order. A method of that name with as many
// parameters is called; its answer lands in result (empty for void).
long invokeControlMethod(QObject& control, const std::string& name, const std::vector<CVariant>& arguments,
                         CVariant& result);

// Connects to every signal a control declares and turns each emission into
// the owner's event of the signal's name, with the signal's parameters as
// variables. Disconnects when destroyed.
class CControlEventSink : public QObject {
 public:
  CControlEventSink(QObject& control, CControlHost& owner);
  ~CControlEventSink() override;

  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

 private:
  CControlHost& m_owner;
  std::vector<QMetaMethod> m_events;
  std::vector<QMetaObject::Connection> m_connections;
};

}  // namespace autorun
