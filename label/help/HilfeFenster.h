#pragma once
// The help window "Tavik Sorvia - Hilfe": the contents of the manual at the
// side, a search over all its pages, the page itself with its links, and
// back, forward and the start page. Everything is reached by keyboard:
// Alt+Left and Alt+Right go back and forward, Ctrl+F goes to the search,
// F1 to the start page, Esc closes the window.

#include <QMainWindow>
#include <QTextBrowser>
#include <memory>

#include "HilfeSeiten.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace label {

// The page view: a page that is not there says so instead of staying blank.
class CHilfeBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  CHilfeBrowser(const QString& ordner, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QString m_strOrdner;
};

// A main window, so that screen readers meet it as a window of its own.
class CHilfeFenster : public QMainWindow {
  Q_OBJECT
 public:
  static const QString kTitel;

  // The manual in `ordner` (empty: not found); the window belongs to `owner`.
  explicit CHilfeFenster(const QString& ordner, QWidget* owner = nullptr);
  ~CHilfeFenster() override;

  // Shows a page of the manual ("stapel.html", "stapel.html#anzahl").
  void ZeigeSeite(const QString& seite);
  // The file of the page shown ("stapel.html").
  QString AktuelleSeite() const;
  // The window goes with `owner` (the program's window or a modal dialog,
  // whose other windows wait): when that closes, it goes back to the window
  // the owner came from and stays open.
  void Begleite(QWidget* owner);

  CHilfeBrowser* Browser() const { return m_pBrowser; }
  QLineEdit* Suchfeld() const { return m_pSuche; }
  QTreeWidget* Inhalt() const { return m_pInhalt; }
  QListWidget* Treffer() const { return m_pTreffer; }
  const CHilfeSeiten& Seiten() const { return m_Seiten; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FuelleInhalt(QTreeWidgetItem* parent, const std::vector<CInhaltEintrag>& eintraege);
  void Suche(const QString& text);
  void OeffneTreffer(int row);
  void SeiteGewechselt(const QUrl& url);

  CHilfeSeiten m_Seiten;
  CHilfeBrowser* m_pBrowser;
  QLineEdit* m_pSuche;
  QTreeWidget* m_pInhalt;
  QLabel* m_pTrefferTitel;
  QListWidget* m_pTreffer;
  QPushButton* m_pZurueck;
  QPushButton* m_pVorwaerts;
  QWidget* m_pOwner = nullptr;
};

}  // namespace label
