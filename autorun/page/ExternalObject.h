#pragma once
// The external object that pages shown in the web browser control reach as
// window.external: "ExecuteScript" runs a script of the page, "close" ends
// the program. Names compare without regard to letter case; the answers are
// automation's codes.

#include <functional>

#include <QObject>
#include <QString>
#include <QVariantList>

namespace autorun {

class CScriptContext;

namespace externalresult {
constexpr long Ok = 0;
constexpr long NotImplemented = 0x80004001;  // E_NOTIMPL: a name the object does not have
constexpr long TypeMismatch = 0x80020005;    // DISP_E_TYPEMISMATCH, argument 0
constexpr long AccessDenied = 0x80070005;    // E_ACCESSDENIED: a page the project did not open
}  // namespace externalresult

class CExternalObject : public QObject {
  Q_OBJECT

 public:
  // pageMayCall tells whether the page shown now may reach the project whose
  // scripts and window the context holds (none: the calls do nothing).
  CExternalObject(CScriptContext* context, std::function<bool()> pageMayCall, QObject* parent)
      : QObject(parent), m_pContext(context), m_pageMayCall(std::move(pageMayCall)) {}

  // Calls a member with the arguments a page passed.
  static long Invoke(CScriptContext* context, const QString& name, const QVariantList& arguments);

  // What the page's bridge calls over the web channel; answers a code.
  Q_INVOKABLE int invoke(const QString& name, const QVariantList& arguments);

 private:
  CScriptContext* const m_pContext;
  std::function<bool()> m_pageMayCall;
};

}  // namespace autorun
