// The view's print commands: "Drucken..." and "Druckvorschau".

#include <QPrinter>
#include <QProgressDialog>

#include "DruckenDialog.h"
#include "MessageSeam.h"
#include "PrintPreview.h"
#include "PrintRun.h"
#include "Printer.h"
#include "PrinterSeam.h"
#include "PropertyBars.h"
#include "TavikSorviaView.h"

namespace label {

bool CTavikSorviaView::OnFilePrint(int32_t start) {
  std::optional<CPrintRun> run = CPrintRun::Prepare(*m_pDoc);
  if (!run) return false;
  run->SetStart(start);
  QPrinter printer(QPrinter::HighResolution);
  CDruckenDialog dialog(*run, printer, this);
  if (dialog.exec() != QDialog::Accepted) return !dialog.NoPrinter();
  // An empty stack or no copies at all: nothing to print, nothing to say.
  if (run->Sheets() == 0) return true;

  QProgressDialog progress(QStringLiteral("Die Bogen werden gedruckt..."), QStringLiteral("Abbrechen"), 0, 1,
                           this);
  progress.setWindowTitle(QStringLiteral("Drucken"));
  progress.setWindowModality(Qt::WindowModal);
  QString why;
  const PrintResult result = PrintOnPrinter(
      printer, *run, dialog.Bereich(),
      [&](int64_t done, int64_t total) {
        progress.setMaximum(int(std::min<int64_t>(total, std::numeric_limits<int>::max())));
        progress.setValue(int(std::min<int64_t>(done, progress.maximum())));
        return !progress.wasCanceled();
      },
      &why);
  if (result != PrintResult::failed) return true;
  messages::inform(PrintFailure(printer, why));
  return false;
}

void CTavikSorviaView::OnFilePrintPreview() {
  std::optional<CPrintRun> run = CPrintRun::Prepare(*m_pDoc);
  if (!run) return;
  // The preview shows the default printer's paper (A4 without a printer), or
  // the page of a sheet from the catalogue.
  QPrinter printer(QPrinter::HighResolution);
  Printers().UseDefaultPrinter(printer);
  PrepareLabelPrinter(printer);
  if (const std::optional<QPageSize> page = KatalogSeite(run->Format())) printer.setPageSize(*page);
  for (QWidget* bar : {static_cast<QWidget*>(m_pTextBar), static_cast<QWidget*>(m_pSymbolBar)})
    if (bar) bar->hide();
  CPrintPreview preview(*run, PrinterPaper(printer), this);
  preview.exec();
  if (m_pTextBar) m_pTextBar->show();
  const int32_t start = run->Start();
  run.reset();
  if (preview.PrintRequested()) OnFilePrint(start);
}

}  // namespace label
