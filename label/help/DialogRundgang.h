#pragma once
// The label program on a copy of the demo data, and a walk through every
// dialog it has: each is opened the way a user opens it (menu, button,
// double click) and handed over while it is shown. The pictures of the
// manual are made on this walk, and the tests walk it to check that every
// dialog opens its own page.

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QDialog;

namespace label {

class CSingleDocTemplate;
class CTavikSorviaApp;
class CPrinterSeam;

class CDemoProgramm {
 public:
  // Copies the demo folder `demo` into a temporary folder, points the
  // machine-wide and per-user settings and the ODBC data sources there and
  // starts the program's window with the demo stack. The printer is a PDF
  // file in that folder, so that "Drucken" shows the same on every machine.
  explicit CDemoProgramm(const QString& demo);
  ~CDemoProgramm();

  bool Ok() const { return m_bOk; }
  CSingleDocTemplate& Ui() { return *m_pUi; }
  QString Ordner() const { return m_Tmp.path(); }

 private:
  QTemporaryDir m_Tmp;
  bool m_bOk = false;
  std::unique_ptr<CPrinterSeam> m_pDrucker;
  std::unique_ptr<CTavikSorviaApp> m_pApp;
  std::unique_ptr<CSingleDocTemplate> m_pUi;
};

// Opens every dialog of the program in turn and calls `besuch` with it while
// it is shown; afterwards the dialog is closed with "Abbrechen" and the model
// stays as it was. Returns the titles of the dialogs that did not appear.
QStringList DialogRundgang(CDemoProgramm& programm, const std::function<void(QDialog*)>& besuch);

}  // namespace label
