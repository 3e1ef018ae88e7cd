#pragma once
// "ODBC-Einstellung": binds a template field to one column of a table of a
// data source. "Auswählen" opens the data-source chooser, connects and lists
// the tables; choosing a table lists its columns. On OK the result is the
// binding text ("ODBC;" + connection string, "[table]", "[column]", joined
// by newlines), or empty when no table or column was chosen; the caller
// stores it in the field's m_strDBLink.
//
//   CODBCDlg1 dialog(parent);
//   if (dialog.exec() == QDialog::Accepted) field.m_strDBLink = dialog.m_strDBLink;

#include <QDialog>
#include <string>

#include "Database.h"

class QComboBox;
class QPushButton;

namespace label {

class CODBCDlg1 : public QDialog {
  Q_OBJECT
 public:
  static constexpr int IDD = 159;

  explicit CODBCDlg1(QWidget* parent = nullptr);

  QPushButton* quelleButton() const { return m_pQuelle; }
  QComboBox* tabelleList() const { return m_pTabelle; }
  QComboBox* spalteList() const { return m_pSpalte; }

  std::string m_strDBLink;  // the result binding text

 public slots:
  void accept() override;

 private:
  void OnQuelle();
  void OnTabelleChanged();

  CDatabase m_Database;
  QComboBox* m_pTabelle;  // 1090
  QComboBox* m_pSpalte;   // 1091
  QPushButton* m_pQuelle;  // 1124
  QString m_strTabelle;
  QString m_strSpalte;
};

}  // namespace label
