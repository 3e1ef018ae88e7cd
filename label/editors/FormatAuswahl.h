#pragma once
// "Papierformat Auswählen": the formats in a tree of their groups, with the
// preview of the selected one; "Löschen" takes a format out of the list and
// saves the configuration store at once.

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace label {

class CBogenVorschau;
class CPapierFormat;
class CTavikSorviaApp;

class CFormatAuswahl : public QDialog {
  Q_OBJECT
 public:
  CFormatAuswahl(CTavikSorviaApp& app, QWidget* parent = nullptr);

  // Set by the caller to the current format; after OK the chosen one.
  CPapierFormat* m_pFormat = nullptr;
  // "Bisheriges Format :", set by the caller.
  QString m_strBisher;

  QTreeWidget* tree() const { return m_pTree; }
  QString neuText() const;
  CBogenVorschau* vorschau() const { return m_pVorschau; }
  QPushButton* loeschenButton() const { return m_pLoeschen; }
  // The tree item of a format, or nullptr.
  QTreeWidgetItem* ItemOf(const CPapierFormat* format) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillTree();
  void OnSelection();
  void OnLoeschen();

  CTavikSorviaApp& m_App;
  CPapierFormat* m_pBisher = nullptr;
  QTreeWidgetItem* m_hSelected = nullptr;
  QTreeWidget* m_pTree;
  QLabel* m_pBisherText;
  QLabel* m_pNeu;
  CBogenVorschau* m_pVorschau;
  QPushButton* m_pLoeschen;
};

}  // namespace label
