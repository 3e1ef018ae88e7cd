#pragma once
// The data-source chooser behind "Auswählen" of "ODBC-Einstellung": the
// user and system data sources of the ODBC driver manager with their
// drivers, an edit for a whole connection string (for example
// "Driver=SQLite3;Database=/srv/artikel.db") and a CSV file as the source.
// unixODBC has no such dialog of its own.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace label {

class CDatenquelleAuswahl : public QDialog {
  Q_OBJECT
 public:
  explicit CDatenquelleAuswahl(QWidget* parent = nullptr);

  // The connection string chosen: "DSN=" + name, the one typed or a CSV file's.
  QString connectString() const;

  QTreeWidget* sourceList() const { return m_pQuellen; }
  QLineEdit* connectEdit() const { return m_pVerbindung; }

 private:
  void OnCsv();

  QTreeWidget* m_pQuellen;
  QLineEdit* m_pVerbindung;
  QPushButton* m_pOk;
};

}  // namespace label
