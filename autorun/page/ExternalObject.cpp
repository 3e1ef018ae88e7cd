/*
 * Splits page calls into two layers: invoke is what the page's bridge reaches, and it checks first
 * that the page may call, reporting a refusal once per page. Invoke then dispatches by name and
 * works without any object.
 */
#include "ExternalObject.h"

#include "Cp1252.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"
#include "WindowCommands.h"

namespace autorun {

long CExternalObject::Invoke(CScriptContext* context, const QString& name, const QVariantList& arguments) {
  if (name.compare(QLatin1String("ExecuteScript"), Qt::CaseInsensitive) == 0) {
    // No argument, null or undefined does nothing.
    if (arguments.isEmpty() || arguments.first().isNull()) return externalresult::Ok;
    // A number or other non-string argument is answered with TypeMismatch rather than converted.
    if (arguments.first().metaType().id() != QMetaType::QString) return externalresult::TypeMismatch;
    // With no context or page, the call is accepted and ignored but still answers Ok.
    if (context && context->Page())
      context->Page()->FireEvent(cp1252::fromUtf16(arguments.first().toString().toStdU16String()));
    return externalresult::Ok;
  }
  if (name.compare(QLatin1String("close"), Qt::CaseInsensitive) == 0) {
    if (context && context->Window()) context->Window()->PostClose();
    return externalresult::Ok;
  }
  return externalresult::NotImplemented;
}

int CExternalObject::invoke(const QString& name, const QVariantList& arguments) {
  if (!m_pageMayCall()) {
    // The flag is set only when there is a context to tell, so later calls from the same page stay
    // silent until NewPage.
    if (!m_bRefusalTold && m_pContext) {
      m_bRefusalTold = true;
      m_pContext->Tell("the page " + cp1252::fromUtf16(m_pageAddress().toStdU16String()) +
                       " may not use window.external (" + cp1252::fromUtf16(name.toStdU16String()) +
                       "): the project did not open its site");
    }
    return static_cast<int>(externalresult::AccessDenied);
  }
  return static_cast<int>(Invoke(m_pContext, name, arguments));
}

}  // namespace autorun
