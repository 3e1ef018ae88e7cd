#pragma once
// "Vorlage anzeigen": the current template's local name, the label size
// (height first) and its preview. It changes nothing.

#include <QDialog>

class QLabel;

namespace label {

class CLayout;
class CPapierFormat;
class CSpecialWindow;
class CTavikSorviaApp;

class CLayoutAnzeigen : public QDialog {
  Q_OBJECT
 public:
  CLayoutAnzeigen(CTavikSorviaApp& app, const CPapierFormat* format, const CLayout* layout,
                  QWidget* parent = nullptr);

  QString aktuelleVorlage() const;
  QString groesseText() const;
  CSpecialWindow* vorschau() const { return m_pVorschau; }

 private:
  QLabel* m_pVorlage;
  QLabel* m_pGroesse;
  CSpecialWindow* m_pVorschau;
};

}  // namespace label
