// The view's commands for old stacks and the label search.

#include "ImportFilter.h"
#include "SuchenDialog.h"
#include "TavikSorvia.h"
#include "TavikSorviaView.h"
#include "Text.h"

namespace label {

void CTavikSorviaView::OnImport() {
  ClearSelection();
  if (!m_pDoc->SaveModified()) return;
  CImportFilter filter(App());
  CImportDialog dialog(filter, importAsk, toQString(App().m_strSavePath), window());
  if (dialog.exec() != QDialog::Accepted) return;
  m_pDoc->ImportOldStack(filter);
}

void CTavikSorviaView::OnSuchen() {
  CSuchenDialog dialog(*this, toQString(App().m_strSavePath), window());
  dialog.exec();
}

}  // namespace label
