#pragma once
// The two property bars docked at the right edge of the main window: one for
// text and price fields, one for symbol fields. Both end with the label's
// own properties (copies, database button, "Änderungen übernehmen").
// The view fills them and reacts to their changes.

#include <QDockWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace label {

class CSpinButton;

// An edit with its up-down control, as the bars lay them out.
struct CBarEdit {
  QLineEdit* edit = nullptr;
  CSpinButton* spin = nullptr;
};

class CPropertyBar : public QDockWidget {
  Q_OBJECT
 public:
  // The label group: "Anzahl" with its arrows, "Mit Datenbank Verbinden", "Änderungen übernehmen".
  QLineEdit* anzahlEdit() const { return m_Anzahl.edit; }
  CSpinButton* anzahlSpin() const { return m_Anzahl.spin; }
  QPushButton* datenbankButton() const { return m_pDatenbank; }
  QCheckBox* uebernehmenCheck() const { return m_pUebernehmen; }

  // The database button is shown only with the setting "ODBC".
  void showDatabaseButton(bool show);

  // The field group takes input only while a field is selected, the label
  // group only while there is a label.
  void EnableField(bool enable);
  void EnableLabel(bool enable);

 protected:
  CPropertyBar(const QString& fieldGroupTitle, int barId, QWidget* parent);
  // Adds a captioned edit with its spin (range 0 to 32767) to the field group.
  CBarEdit addEdit(const QString& caption);
  QVBoxLayout* fieldGroup() const { return m_pFieldLayout; }
  // Puts the label group below the field group; called once the field group is complete.
  void finishLayout();

 private:
  // Shows `w` within the visible part of the bar (a small window scrolls the bar).
  void EnsureVisible(QWidget* w);

  QVBoxLayout* m_pFieldLayout;
  QVBoxLayout* m_pMainLayout;
  QScrollArea* m_pScroll;
  QGroupBox* m_pLabelGroup = nullptr;
  CBarEdit m_Anzahl;
  QPushButton* m_pDatenbank;
  QCheckBox* m_pUebernehmen;
};

class CTextBar : public CPropertyBar {
  Q_OBJECT
 public:
  explicit CTextBar(QWidget* parent = nullptr);

  // "Schriftart", "Schriftstil", "Schriftgröße", "Fest", "Ausrichtung", "Farbe", "Feldhöhe", "Feldbreite".
  QComboBox* fontList() const { return m_pFont; }
  QComboBox* styleList() const { return m_pStyle; }
  QLineEdit* sizeEdit() const { return m_Size.edit; }
  CSpinButton* sizeSpin() const { return m_Size.spin; }
  QCheckBox* festCheck() const { return m_pFest; }
  QComboBox* alignList() const { return m_pAlign; }
  QPushButton* colorButton() const { return m_pColor; }
  QLineEdit* heightEdit() const { return m_Height.edit; }
  CSpinButton* heightSpin() const { return m_Height.spin; }
  QLineEdit* widthEdit() const { return m_Width.edit; }
  CSpinButton* widthSpin() const { return m_Width.spin; }

  // Refills the font list with the given names (the list sorts them).
  void setFontNames(const QStringList& names);
  // With no field selected: the field group shows no values and takes no input.
  void ShowNoField();

  // The style entries; entry i stands for the effect bits i (bold 1, italic 2, underline 4, strike-out 8).
  static QStringList styleNames();

 private:
  QComboBox* m_pFont;
  QComboBox* m_pStyle;
  CBarEdit m_Size;
  QCheckBox* m_pFest;
  QComboBox* m_pAlign;
  QPushButton* m_pColor;
  CBarEdit m_Height;
  CBarEdit m_Width;
};

class CSymbolBar : public CPropertyBar {
  Q_OBJECT
 public:
  explicit CSymbolBar(QWidget* parent = nullptr);

  // "Symbol", "Symbolbreite Automatisch", "Symbolhöhe", "Symbolbreite".
  QComboBox* symbolList() const { return m_pSymbol; }
  QCheckBox* autoCheck() const { return m_pAuto; }
  QLineEdit* heightEdit() const { return m_Height.edit; }
  CSpinButton* heightSpin() const { return m_Height.spin; }
  QLineEdit* widthEdit() const { return m_Width.edit; }
  CSpinButton* widthSpin() const { return m_Width.spin; }

  // Refills the symbol list with the given names (the list sorts them).
  void setSymbolNames(const QStringList& names);

 private:
  QComboBox* m_pSymbol;
  QCheckBox* m_pAuto;
  CBarEdit m_Height;
  CBarEdit m_Width;
};

}  // namespace label
