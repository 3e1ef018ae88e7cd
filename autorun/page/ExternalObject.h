#pragma once
// The external object that pages shown in the web browser control reach as
// window.external: "ExecuteScript" runs a script of the page, "close" ends
// the program. Names compare without regard to letter case; the answers are
// automation's codes.

#include <QObject>
#include <QString>
#include <QVariantList>

namespace autorun {

namespace externalresult {
constexpr long Ok = 0;
constexpr long NotImplemented = 0x80004001;  // E_NOTIMPL: a name the object does not have
constexpr long TypeMismatch = 0x80020005;    // DISP_E_TYPEMISMATCH, argument 0
}  // namespace externalresult

class CExternalObject : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Calls a member with the arguments a page passed.
  static long Invoke(const QString& name, const QVariantList& arguments);

  // What the page's bridge calls over the web channel; answers a code.
  Q_INVOKABLE int invoke(const QString& name, const QVariantList& arguments);
};

}  // namespace autorun
