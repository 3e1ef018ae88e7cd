#include "BrowserDocument.h"

#include <QStorageInfo>
#include <QString>

#include "Browser.h"
#include "Cp1252.h"
#include "ProjectPath.h"

namespace autorun {

namespace {

// The built-in variables' values. CD_ROOT is the root of the file system the
// project lies on (the CD); the Windows and system folders have no equal
// here, so WIN and SYS name the shared and the library folder of the system.
CVariableStores::BuiltIns builtInValues(const CProjectFolders& folders) {
  CVariableStores::BuiltIns values;
  values.appPath = folders.ProjectDir();
  const QString folder = QString::fromStdString(projectpath::nativeName(folders.ProjectDir()));
  QString root = folder.isEmpty() ? QString() : QStorageInfo(folder).rootPath();
  if (!root.isEmpty() && !root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  values.cdRoot = cp1252::fromUtf8(root.toStdString());
  values.winDir = "/usr/share/";
  values.sysDir = "/usr/lib/";
  return values;
}

}  // namespace

CBrowserDocument::CBrowserDocument(CPageWindow* window) : m_pWindow(window) { SetContext(&m_context); }

CBrowserDocument::~CBrowserDocument() { Clear(); }

bool CBrowserDocument::Load(CDataFile& data) {
  m_context.Variables().AddBuiltIns(builtInValues(m_context.Folders()));
  auto page = std::make_unique<CBrowser>(m_pWindow);
  CBrowser* pagePointer = page.get();
  AddElement(std::move(page));
  m_context.SetPage(pagePointer);
  return LoadChildren(data);
}

void CBrowserDocument::Clear() {
  if (CBrowser* page = Page()) page->FireEvent("OnUnload");
  m_context.SetPage(nullptr);
  DestroyChildren();
  m_context.Ids().Clear();
}

CBrowser* CBrowserDocument::Page() const {
  return Children().empty() ? nullptr : dynamic_cast<CBrowser*>(Children().front().get());
}

CElement* CBrowserDocument::ElementAt(CPoint point) const {
  const CBrowser* page = Page();
  return page ? page->HitTestChildren(point) : nullptr;
}

void CBrowserDocument::RenumberChild(size_t index) { Children()[index]->Renumber(); }

}  // namespace autorun
