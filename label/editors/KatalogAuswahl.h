#pragma once
// "Papierformat aus Katalog": the label sheets of the makers' catalogue by
// maker and part number, narrowed by a search ("3490", "Zweckform 3490"),
// with the preview of the chosen sheet. The caller adds the sheet chosen.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace label {

class CBogenVorschau;
class CKatalog;
struct CKatalogBogen;
struct CEditorFenster;

class CKatalogAuswahl : public QDialog {
  Q_OBJECT
 public:
  CKatalogAuswahl(const CKatalog& katalog, QWidget* parent = nullptr);

  // The sheet chosen, or nullptr.
  const CKatalogBogen* Bogen() const { return m_pBogen; }

  QLineEdit* suchenEdit() const { return m_pSuchen; }
  QTreeWidget* tree() const { return m_pTree; }
  CBogenVorschau* vorschau() const { return m_pVorschau; }
  QPushButton* okButton() const { return m_pOk; }

 private:
  void Fill(const QString& text);
  void OnSelection();

  const CKatalog& m_Katalog;
  const CKatalogBogen* m_pBogen = nullptr;
  QLineEdit* m_pSuchen;
  QTreeWidget* m_pTree;
  CBogenVorschau* m_pVorschau;
  QLabel* m_pAnzahl;
  QLabel* m_pGroesse;
  QLabel* m_pPapier;
  QPushButton* m_pOk;
};

// "Papierformat" / "Aus Katalog...": the chosen sheet becomes a paper format
// in the group of its maker with one template on an empty layout, and the
// configuration store is saved.
void OnFormatAusKatalog(const CEditorFenster& fenster);

}  // namespace label
