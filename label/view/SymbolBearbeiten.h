#pragma once
// "Symbol bearbeiten": asked when the user double-clicks a symbol of a label.
// "Lokal ändern" gives the field its own copy of the picture under a new name
// and file; "Global ändern" edits the shared picture.

#include <QDialog>

class QLineEdit;

namespace label {

class CSymbolBearbeiten : public QDialog {
  Q_OBJECT
 public:
  static constexpr int IDC_LOKAL = 1122;
  static constexpr int IDC_GLOBAL = 1123;

  explicit CSymbolBearbeiten(QWidget* parent = nullptr);

  QString m_strName;   // "Symbolname :"
  QString m_strDatei;  // "Dateiname :"

  // The file name as "Lokal ändern" keeps it: cut at the first "." and ".bmp"
  // appended; empty when nothing is left before the dot.
  static QString localFileName(const QString& typed);

  QLineEdit* nameEdit() const { return m_pName; }
  QLineEdit* dateiEdit() const { return m_pDatei; }

 private:
  void onLokal();

  QLineEdit* m_pName;
  QLineEdit* m_pDatei;
};

}  // namespace label
