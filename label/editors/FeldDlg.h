#pragma once
// The properties of a text, price or barcode field of a template, as
// "Eigenschaften Textfeld" (CTextNeuDlg), "Eigenschaften Preisfeld"
// (CPreisNeuDlg) and "Eigenschaften Strichcodefeld" (CStrichcodeDlg) show
// them. The template editor fills the members before and reads them after;
// the dialog changes no object. Lengths in thousandths of the label.

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace label {

class CFeldDlg : public QDialog {
  Q_OBJECT
 public:
  // The font size follows the field height by this factor unless "fest".
  static constexpr double kAutoFontRatio = 0.7692308;

  QString m_strSchrift;       // "Schriftart"; empty is shown as "Arial"
  int m_nStil = 0;            // "Schriftstil": the effect bits (1 bold, 2 italic, 4 underline, 8 strikeout)
  int m_nLinks = 0;           // "Links"
  int m_nOben = 0;            // "Oben"
  int m_nHoehe = 0;           // "Feldhöhe"
  int m_nBreite = 0;          // "Feldbreite"
  int m_nAusrichtung = 0;     // "Ausrichtung": 0 Links, 1 Rechts, 2 Zentriert
  uint32_t m_crFarbe = 0;     // "Farbe" (COLORREF)
  int m_nSchriftgroesse = 0;  // "Schriftgröße"
  bool m_bFest = false;       // "fest"
  bool m_bSuchfeld = false;   // "Suchfeld"
  QString m_strText;          // "Standart Text"
  std::string m_strDBLink;    // "ODBC..."

  QComboBox* schriftList() const { return m_pSchrift; }
  QComboBox* stilList() const { return m_pStil; }
  QLineEdit* linksEdit() const { return m_pLinks; }
  QLineEdit* obenEdit() const { return m_pOben; }
  QLineEdit* hoeheEdit() const { return m_pHoehe; }
  QLineEdit* breiteEdit() const { return m_pBreite; }
  QComboBox* ausrichtungList() const { return m_pAusrichtung; }
  QLineEdit* groesseEdit() const { return m_pGroesse; }
  QCheckBox* festCheck() const { return m_pFest; }
  QCheckBox* suchfeldCheck() const { return m_pSuchfeld; }
  QLineEdit* textEdit() const { return m_pText; }
  QPushButton* farbeButton() const { return m_pFarbe; }
  QPushButton* odbcButton() const { return m_pODBC; }

  // Reads every control into the members; false (after the message) when a
  // number field holds no whole number.
  bool UpdateData();

 public slots:
  void accept() override;

 protected:
  // fonts: the program's font list.
  // `hilfeSeite`: the dialog's page of the manual.
  CFeldDlg(const QString& title, const QString& hilfeSeite, const QStringList& fonts, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  // Hides a control with its caption.
  void HideControl(QWidget* control);

  QGridLayout* m_pGrid;

 private:
  // Writes the members into the controls.
  void ShowData();
  void OnFest();
  void OnHoeheChanged();
  void OnFarbe();
  void OnODBC();
  void ShowFontSize();

  QComboBox* m_pSchrift;
  QComboBox* m_pStil;
  QLineEdit* m_pLinks;
  QLineEdit* m_pOben;
  QLineEdit* m_pHoehe;
  QLineEdit* m_pBreite;
  QComboBox* m_pAusrichtung;
  QPushButton* m_pFarbe;
  QLineEdit* m_pGroesse;
  QCheckBox* m_pFest;
  QCheckBox* m_pSuchfeld;
  QLineEdit* m_pText;
  QPushButton* m_pODBC;
  bool m_bShown = false;
  bool m_bReading = false;
};

// "Eigenschaften Textfeld": a new text field is a search field.
class CTextNeuDlg : public CFeldDlg {
  Q_OBJECT
 public:
  explicit CTextNeuDlg(const QStringList& fonts, QWidget* parent = nullptr);
};

// "Eigenschaften Preisfeld", for DM and Euro price fields: centred, no
// search field, and the default text is the editor's preset.
class CPreisNeuDlg : public CFeldDlg {
  Q_OBJECT
 public:
  explicit CPreisNeuDlg(const QStringList& fonts, QWidget* parent = nullptr);
};

// "Eigenschaften Strichcodefeld": the field's text is drawn as a barcode of
// the symbology chosen in "Strichcode" (EAN-13, EAN-8, Code 128), centred,
// with its digits under the bars in a font of their own: the dialog has no
// font, and the field's height is the barcode's.
class CStrichcodeDlg : public CFeldDlg {
  Q_OBJECT
 public:
  explicit CStrichcodeDlg(QWidget* parent = nullptr);

  int m_nStrichcode = 0;  // "Strichcode": STRICHCODE_EAN13, STRICHCODE_EAN8, STRICHCODE_CODE128

  QComboBox* strichcodeList() const { return m_pArt; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* m_pArt;
};

}  // namespace label
