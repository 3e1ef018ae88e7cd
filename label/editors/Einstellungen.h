#pragma once
// "Einstellungen bearbeiten": the symbol table, the three folders, the Euro
// factor, automatic saving and the coloured field background, the INI import
// and the standard configuration. Symbols and folders change at once (Cancel
// keeps them changed); the switches and the factor are copies the caller
// takes back after OK.

#include <QDialog>
#include <functional>
#include <string>

#include "EditorBefehle.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace label {

class CSymbolActivieren;
class CTavikSorviaApp;

class CEinstellungen : public QDialog {
  Q_OBJECT
 public:
  CEinstellungen(const CEditorFenster& fenster, QWidget* parent = nullptr);

  // Copies of the application's values, set by the caller.
  bool m_bAutoSave = false;
  bool m_bColorBkGd = false;
  float m_fEuroFactor = 0;
  QString m_strCurrency;

  // Test seams: the INI file to import, and a hook on every symbol dialog
  // before it runs.
  std::function<QString(QWidget* parent)> chooseIniFile;
  std::function<void(CSymbolActivieren&)> prepareSymbolDialog;

  QTreeWidget* symbolList() const { return m_pSymbole; }
  QLineEdit* euroEdit() const { return m_pEuro; }
  QCheckBox* autoSaveCheck() const { return m_pAutoSave; }
  QCheckBox* colorCheck() const { return m_pColor; }
  QPushButton* button(const QString& text) const;

  // Fills the symbol list from the symbol table.
  void FillSymbols();

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnHinzufuegen();
  void OnBearbeiten();
  void OnLoeschen();
  // Runs "Pfad eingeben" for a folder; a folder that is missing (or, where
  // the program writes, cannot be written) is refused and the folder stays.
  void OnPfad(std::string& folder, bool writes);
  void OnImport();
  void OnStandardWiederherstellen();

  CEditorFenster m_Fenster;
  CTavikSorviaApp& m_App;
  QTreeWidget* m_pSymbole;
  QLineEdit* m_pEuro;
  QLabel* m_pCurrency;
  QCheckBox* m_pAutoSave;
  QCheckBox* m_pColor;
};

// A folder as the program keeps it: trailing blanks removed, ending in its
// separator (a lone separator for an empty text).
std::string FolderText(const QString& typed);

}  // namespace label
