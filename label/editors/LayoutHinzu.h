#pragma once
// "Vorlagen hinzufügen": which layouts a paper format offers as templates,
// under which local names. "<<" assigns a global layout under a name, ">>"
// takes a template away, "Löschen" deletes a layout from every format and
// saves the configuration store at once. Changes are made at once; Cancel
// does not undo them.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace label {

class CLayout;
class CPapierFormat;
class CSpecialWindow;
class CTavikSorviaApp;

class CLayoutHinzu : public QDialog {
  Q_OBJECT
 public:
  CLayoutHinzu(CTavikSorviaApp& app, CPapierFormat* format, QWidget* parent = nullptr);

  QListWidget* zugeordnetList() const { return m_pZugeordnet; }
  QListWidget* globalList() const { return m_pGlobal; }
  QPushButton* zuordnenButton() const { return m_pZuordnen; }
  QPushButton* entfernenButton() const { return m_pEntfernen; }
  QPushButton* loeschenButton() const { return m_pLoeschen; }
  CSpecialWindow* vorschau() const { return m_pVorschau; }
  const CLayout* VorschauLayout() const { return m_pVorschauLayout; }

 private:
  void Fill();
  void ShowPreview(CLayout* layout);
  void OnZuordnen();
  void OnEntfernen();
  void OnLoeschen();

  CTavikSorviaApp& m_App;
  CPapierFormat* m_pFormat;
  CLayout* m_pVorschauLayout = nullptr;
  QListWidget* m_pZugeordnet;
  QListWidget* m_pGlobal;
  QPushButton* m_pZuordnen;
  QPushButton* m_pEntfernen;
  QPushButton* m_pLoeschen;
  CSpecialWindow* m_pVorschau;
};

}  // namespace label
