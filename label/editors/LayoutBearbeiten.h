#pragma once
// "Vorlage Bearbeiten": the fields of one layout placed, sized and set up on
// the drawing surface "Special". The editor works on copies of the fields
// (the working label of the surface) and writes them back only at OK, symbol
// fields first; Cancel drops them.

#include <QDialog>
#include <optional>
#include <string>

#include "Archive.h"
#include "RectTracker.h"

class QLineEdit;
class QPushButton;

namespace label {

class CLayout;
class COLEObj;
class CPapierFormat;
class CSpecialWindow;
class CSpinButton;
class CTavikObj;
class CTavikSorviaApp;

// A field's properties between the property dialogs and the editor.
struct FeldDaten {
  int nSchriftgroesse = 0;
  int nAusrichtung = 0;  // 0 left, 1 right, 2 centre, as the dialogs list them
  int nStil = 0;         // effect bits: 1 bold, 2 italic, 4 underline, 8 strikeout
  uint32_t crFarbe = 0;
  int nArt = 0;  // FIELD_TEXT, FIELD_SYMBOL, FIELD_PRICE_DM, FIELD_PRICE_EURO, FIELD_BARCODE
  int nStrichcode = 0;  // FIELD_BARCODE: STRICHCODE_EAN13, STRICHCODE_EAN8, STRICHCODE_CODE128
  CRect rcFeld;
  std::string strSchrift;  // face as listed; a symbol field's symbol name
  std::string strDBLink;
  std::string strText;
  bool bSuchfeld = false;
  bool bAuto = false;
};

class CLayoutBearbeiten : public QDialog {
  Q_OBJECT
 public:
  CLayoutBearbeiten(CTavikSorviaApp& app, CPapierFormat* format, CLayout* layout, QWidget* parent = nullptr);
  ~CLayoutBearbeiten() override;

  CPapierFormat* m_pFormat;
  CLayout* m_pLayout;
  // The font list of the field dialogs, set by the caller.
  QStringList m_Schriftarten;
  CLayout* m_pNeuLayout = nullptr;

  CSpecialWindow* canvas() const { return m_wndCanvas; }
  COLEObj* SelectedSymbol() const { return m_pSelSymbol; }
  CTavikObj* SelectedField() const { return m_pSelFeld; }
  QLineEdit* linksEdit() const { return m_pLinks; }
  QLineEdit* obenEdit() const { return m_pOben; }
  QLineEdit* hoeheEdit() const { return m_pHoehe; }
  QLineEdit* breiteEdit() const { return m_pBreite; }
  QPushButton* button(const QString& text) const;

  // Adds a field, or replaces `old` by it (step of the property dialogs).
  void AddFeld(const FeldDaten& daten, void* old = nullptr);

 public slots:
  void accept() override;

 private:
  void OnPressed(QPoint point);
  void OnDragged(QPoint point);
  void OnReleased(QPoint point);
  void OnDoubleClicked(QPoint point);
  void OnKey(int key);
  void OnValueChanged();
  void OnNeuesFeld(int art);
  void OnFeldLoeschen();
  void OnNeu(bool kopieren);
  void OnAuswaehlen();
  // Shows the selection's rectangle in the four fields, or disables them.
  void RefreshValues();
  void Redraw();
  // The property dialog of one object; true when it was replaced.
  bool EditProperties(COLEObj* symbol, CTavikObj* field);
  // The font size of an automatic field after its height changed: the
  // height's share for each line of its control.
  void FitAutoFont(CTavikObj* field);

  CTavikSorviaApp& m_App;
  CSpecialWindow* m_wndCanvas;
  COLEObj* m_pSelSymbol = nullptr;
  CTavikObj* m_pSelFeld = nullptr;
  std::optional<CRectTracker> m_Tracker;
  QLineEdit* m_pLinks;
  QLineEdit* m_pOben;
  QLineEdit* m_pHoehe;
  QLineEdit* m_pBreite;
  std::vector<CSpinButton*> m_Spins;
  QPushButton* m_pLoeschen;
  bool m_bUpdating = false;
};

}  // namespace label
