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
  // pageMayCall tells whether the page shown now (at pageAddress) may reach
  // the project whose scripts and window the context holds (none: the calls
  // do nothing).
  CExternalObject(CScriptContext* context, std::function<bool()> pageMayCall,
                  std::function<QString()> pageAddress, QObject* parent)
      : QObject(parent),
        m_pContext(context),
        m_pageMayCall(std::move(pageMayCall)),
        m_pageAddress(std::move(pageAddress)) {}

  // Calls a member with the arguments a page passed.
  static long Invoke(CScriptContext* context, const QString& name, const QVariantList& arguments);

  // What the page's bridge calls over the web channel; answers a code. A
  // page that may not call is refused, and told once to the project's
  // report for each page.
  Q_INVOKABLE int invoke(const QString& name, const QVariantList& arguments);

  // Another page is loading: its refusals are told again.
  void NewPage() { m_bRefusalTold = false; }

 private:
  CScriptContext* const m_pContext;
  std::function<bool()> m_pageMayCall;
  std::function<QString()> m_pageAddress;
  bool m_bRefusalTold = false;
};

}  // namespace autorun
