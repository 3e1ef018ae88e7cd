#pragma once
// "Importfilter": reads an old stack (".ets") and lets the user choose how it
// becomes a new stack: "1:1 Import" rebuilds every old label on the old
// paper format, "Gefiltert auf neues Layout" fills a chosen template's fields
// from old fields through up to 16 pairs "old field auf new field". The
// dialog only collects; the view's command converts the labels.

#include <QDialog>
#include <functional>

#include "ImportFilter.h"

class QComboBox;
class QRadioButton;

namespace label {

class CLayout;
class CPapierFormat;

// What the import asks outside its own dialog: the old file (empty when
// cancelled) and, for the filter mode, a template of the paper format
// (nullptr when cancelled). The program keeps the defaults: the file-open
// dialog and a plain list of the format's templates, until the template
// editors' "Vorlage auswählen" takes that place. Tests answer instead.
struct CImportAsk {
  std::function<QString(QWidget* parent, const QString& folder)> oldFile = askOldFile;
  std::function<CLayout*(QWidget* parent, CPapierFormat& format, CLayout* preselected)> vorlage = askVorlage;

  static QString askOldFile(QWidget* parent, const QString& folder);
  static CLayout* askVorlage(QWidget* parent, CPapierFormat& format, CLayout* preselected);
};

class CImportDialog : public QDialog {
  Q_OBJECT
 public:
  CImportDialog(CImportFilter& filter, const CImportAsk& ask, const QString& folder, QWidget* parent = nullptr);

  // Asks for the file and reads it, then runs the dialog; Rejected when the
  // file was not chosen or could not be imported (after the message).
  int exec() override;

  QRadioButton* einsZuEinsButton() const { return m_pEinsZuEins; }
  QRadioButton* gefiltertButton() const { return m_pGefiltert; }
  QComboBox* altBox(int row) const { return m_pAlt[row]; }
  QComboBox* neuBox(int row) const { return m_pNeu[row]; }

 private:
  void onEinsZuEins();
  void onGefiltert();
  void fillNeu();
  void enableBoxes(bool on);
  void onOk();

  CImportFilter& m_Filter;
  CImportAsk m_Ask;
  QString m_strFolder;
  QRadioButton* m_pEinsZuEins;
  QRadioButton* m_pGefiltert;
  QComboBox* m_pAlt[CImportFilter::kPaare];
  QComboBox* m_pNeu[CImportFilter::kPaare];
};

}  // namespace label
