#pragma once
// "Eigenschaften Symbolfeld": the symbol, place and size of a symbol field of
// a template. The template editor fills the members before and reads them
// after; the dialog changes no object. Lengths in thousandths of the label.

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace label {

class CSymbolFeldDlg : public QDialog {
  Q_OBJECT
 public:
  // symbols: the names of the symbol table.
  explicit CSymbolFeldDlg(const QStringList& symbols, QWidget* parent = nullptr);

  QString m_strSymbol;       // "Symbol"
  int m_nLinks = 0;          // "Links"
  int m_nOben = 0;           // "Oben"
  int m_nHoehe = 0;          // "Feldhöhe"
  int m_nBreite = 0;         // "Feldbreite"
  bool m_bAuto = true;       // "Symbolbreite Automatisch"
  bool m_bSuchfeld = false;  // "Suchfeld"
  std::string m_strDBLink;   // "ODBC..."

  QComboBox* symbolList() const { return m_pSymbol; }
  QLineEdit* linksEdit() const { return m_pLinks; }
  QLineEdit* obenEdit() const { return m_pOben; }
  QLineEdit* hoeheEdit() const { return m_pHoehe; }
  QLineEdit* breiteEdit() const { return m_pBreite; }
  QCheckBox* autoCheck() const { return m_pAuto; }
  QCheckBox* suchfeldCheck() const { return m_pSuchfeld; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* m_pSymbol;
  QLineEdit* m_pLinks;
  QLineEdit* m_pOben;
  QLineEdit* m_pHoehe;
  QLineEdit* m_pBreite;
  QCheckBox* m_pAuto;
  QCheckBox* m_pSuchfeld;
  bool m_bShown = false;
};

}  // namespace label
