#pragma once
// "Papierformat Anzeigen": the current format's name, label size, labels per
// sheet and its sheet preview. It changes nothing.

#include <QDialog>

class QLabel;

namespace label {

class CBogenVorschau;
class CPapierFormat;

class CFormatAnzeigen : public QDialog {
  Q_OBJECT
 public:
  // The three texts come from the format: name, label size text, labels per sheet.
  explicit CFormatAnzeigen(const CPapierFormat* format, QWidget* parent = nullptr);

  QString aktuellesFormat() const;
  QString groesseText() const;
  QString anzahlText() const;
  CBogenVorschau* vorschau() const { return m_pVorschau; }

 private:
  QLabel* m_pAktuellesFormat;
  QLabel* m_pGroesse;
  QLabel* m_pAnzahl;
  CBogenVorschau* m_pVorschau;
};

}  // namespace label
