#pragma once
// "Papierformat bearbeiten": the geometry of one paper format with a live
// preview of its sheet. The dialog edits copies of the numbers; the format
// changes only at OK with Yes. Gaps are shown, pitches are stored.

#include <QDialog>

#include "BogenVorschau.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace label {

class CPapierFormat;
class CTavikSorviaApp;

class CFormatBearbeiten : public QDialog {
  Q_OBJECT
 public:
  CFormatBearbeiten(CTavikSorviaApp& app, QWidget* parent = nullptr);

  // Loads the members and the fields from a format (gap = pitch - size).
  void SetFormat(CPapierFormat* format);

  CPapierFormat* m_pFormat = nullptr;
  int m_nLabelsX = 1;
  int m_nLabelsY = 1;
  int m_nBreite = 0;
  int m_nHoehe = 0;
  int m_nAbstandX = 0;
  int m_nAbstandY = 0;
  int m_nRandLinks = 0;
  int m_nRandOben = 0;

  // The sheet the preview shows: the members, pitch = size + gap.
  CBogen Bogen() const;

  QLineEdit* anzahlXEdit() const { return m_pAnzahlX; }
  QLineEdit* anzahlYEdit() const { return m_pAnzahlY; }
  QLineEdit* breiteEdit() const { return m_pBreite; }
  QLineEdit* hoeheEdit() const { return m_pHoehe; }
  QLineEdit* abstandXEdit() const { return m_pAbstandX; }
  QLineEdit* abstandYEdit() const { return m_pAbstandY; }
  QLineEdit* randLinksEdit() const { return m_pRandLinks; }
  QLineEdit* randObenEdit() const { return m_pRandOben; }
  QString aktuellesFormat() const;
  QString anzahlText() const;
  QString groesseText() const;
  CBogenVorschau* vorschau() const { return m_pVorschau; }
  QPushButton* neuButton() const { return m_pNeu; }
  QPushButton* auswaehlenButton() const { return m_pAuswaehlen; }
  QPushButton* vorlagenButton() const { return m_pVorlagen; }

 public slots:
  void accept() override;

 private:
  // Reads the eight fields back with their ranges; false after the message
  // of the first that does not pass (its member keeps its value).
  bool UpdateData();
  void ShowData();
  void ShowInfo();
  void OnValueChanged();
  void OnNeu();
  void OnAuswaehlen();
  void OnVorlagen();

  CTavikSorviaApp& m_App;
  QLineEdit* m_pAnzahlX;
  QLineEdit* m_pAnzahlY;
  QLineEdit* m_pBreite;
  QLineEdit* m_pHoehe;
  QLineEdit* m_pAbstandX;
  QLineEdit* m_pAbstandY;
  QLineEdit* m_pRandLinks;
  QLineEdit* m_pRandOben;
  QLabel* m_pAktuellesFormat;
  QLabel* m_pAnzahl;
  QLabel* m_pGroesse;
  CBogenVorschau* m_pVorschau;
  QPushButton* m_pNeu;
  QPushButton* m_pAuswaehlen;
  QPushButton* m_pVorlagen;
  bool m_bReading = false;
};

}  // namespace label
