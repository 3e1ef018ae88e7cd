#pragma once
// "Vorlage auswählen": the templates of one paper format by their local
// names, with a preview of the chosen one.

#include <QDialog>

class QLabel;
class QListWidget;

namespace label {

class CLayout;
class CPapierFormat;
class CSpecialWindow;
class CTavikSorviaApp;

class CLayoutAuswahl : public QDialog {
  Q_OBJECT
 public:
  CLayoutAuswahl(CTavikSorviaApp& app, CPapierFormat* format, QWidget* parent = nullptr);

  // On entry the current layout, after OK the chosen one.
  CLayout* m_pLayout = nullptr;
  // "Bisherige Vorlage:", set by the caller.
  QString m_strBisher;

  QListWidget* vorlagenList() const { return m_pVorlagen; }
  QString neuText() const;
  CSpecialWindow* vorschau() const { return m_pVorschau; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnSelection();

  CPapierFormat* m_pFormat;
  QListWidget* m_pVorlagen;
  QLabel* m_pBisher;
  QLabel* m_pNeu;
  CSpecialWindow* m_pVorschau;
};

// The local name of the format's template on a layout; empty when none is.
QString VorlagenName(const CPapierFormat* format, const CLayout* layout);

}  // namespace label
