/*
 * Builds the start-up splash and the about box; both begin with the same centred picture and
 * version line from addPictureAndVersion. start shows and paints the splash, arms a kShowMs timer
 * and installs the splash as an event filter on the whole application. Either the timer or the
 * first qualifying key or button press leads to finish, which removes the filter, closes the
 * splash and repaints the main window if it still exists. showAboutBox builds a modal dialog on
 * the stack with the licence table from LicenceText and runs it until OK closes it.
 */
#include "SplashScreen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "Artwork.h"

namespace label {

namespace {

// Both widgets are children of `dialog`, so they go when the dialog is destroyed.
void addPictureAndVersion(QDialog* dialog, QVBoxLayout* layout) {
  auto* picture = new QLabel(dialog);
  picture->setPixmap(productPicture());
  layout->addWidget(picture, 0, Qt::AlignCenter);
  layout->addWidget(new QLabel(QStringLiteral("Version " TAVIK_VERSION), dialog), 0, Qt::AlignCenter);
}

// The program's own terms and those of the libraries it runs on, with the
// version where the library tells it.
QString LicenceText() {
  struct Library {
    const char* name;
    QString version;
    const char* licence;
  };
  // Only Qt's entry has a version; the empty QString of every other library leaves its version
  // cell blank. qVersion reports the Qt library loaded at run time.
  const Library libraries[] = {
      {"Qt", QString::fromLatin1(qVersion()), "GNU Lesser General Public License 3 (LGPL-3.0)"},
      {"unixODBC", QString(), "GNU Lesser General Public License 2.1 (LGPL-2.1 oder neuer)"},
      {"zlib", QString(), "zlib-Lizenz"},
      {"libpng", QString(), "libpng-Lizenz"},
      {"FreeType", QString(), "FreeType-Lizenz (FTL)"},
      {"HarfBuzz", QString(), "MIT-Lizenz"},
      {"Fontconfig", QString(), "MIT-Lizenz"},
      {"ICU", QString(), "Unicode-Lizenz (ICU)"},
  };
  QString rows;
  for (const Library& library : libraries)
    rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                .arg(QString::fromLatin1(library.name), library.version, QString::fromUtf8(library.licence));
  // The text holds non-ASCII characters such as © and umlauts, so it is decoded as UTF-8; the
  // collected rows replace %1 inside the table.
  return QString::fromUtf8(
             "<p><b>Tavik Sorvia</b> Version " TAVIK_VERSION "<br/>Copyright © DORX. Alle Rechte vorbehalten.</p>"
             "<p>Das Programm verwendet diese Bibliotheken, jede unter ihrer eigenen Lizenz:</p>"
             "<table cellpadding=\"3\"><tr><th align=\"left\">Bibliothek</th><th align=\"left\">Version</th>"
             "<th align=\"left\">Lizenz</th></tr>%1</table>"
             "<p>Die ODBC-Treiber der Datenbanken (zum Beispiel SQLite ODBC, psqlODBC) stehen unter ihren eigenen "
             "Lizenzen. Die vollständigen Lizenztexte liegen bei den installierten Paketen "
             "(/usr/share/doc/<i>Paket</i>/copyright, /usr/share/common-licenses).</p>")
      .arg(rows);
}

}  // namespace

// The splash gets no frame and is shown as a splash window, not as an ordinary dialog.
CSplashScreen::CSplashScreen(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  addPictureAndVersion(this, new QVBoxLayout(this));
}

// The filter is also removed when the splash is destroyed before finish ran, so the application
// never keeps a filter pointing at a deleted object.
CSplashScreen::~CSplashScreen() { qApp->removeEventFilter(this); }

void CSplashScreen::start() {
  show();
  // Painting at once lets the picture appear before the start-up work that follows keeps the event
  // loop from running.
  repaint();
  // The timer is bound to this object, so it does not fire into a destroyed splash.
  QTimer::singleShot(kShowMs, this, &CSplashScreen::finish);
  // As an application filter it sees the presses of every window, not only its own.
  qApp->installEventFilter(this);
}

bool CSplashScreen::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
      // Any key or the left, right or middle button closes the splash.
      if (event->type() != QEvent::KeyPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) break;
      }
      // finish is posted instead of called here, so the filter is not removed and the dialog is
      // not closed while this event is still being delivered.
      QTimer::singleShot(0, this, &CSplashScreen::finish);
      break;
    }
    default: break;
  }
  // Nothing is marked as handled here; the result is QDialog's own, so the press is not consumed
  // by the splash.
  return QDialog::eventFilter(watched, event);
}

void CSplashScreen::finish() {
  qApp->removeEventFilter(this);
  close();
  // The QPointer is null once the main window has been deleted, so no dangling window is updated.
  if (m_pMainWindow) m_pMainWindow->update();
}

void showAboutBox(QWidget* parent) {
  // The dialog lives on the stack and exec blocks; all child widgets are freed when the function
  // returns.
  QDialog box(parent);
  box.setWindowTitle(QString::fromUtf8("Info über Tavik Sorvia"));
  auto* layout = new QVBoxLayout(&box);
  addPictureAndVersion(&box, layout);
  auto* lizenzen = new QTextBrowser(&box);
  lizenzen->setAccessibleName(QStringLiteral("Lizenzen"));
  lizenzen->setHtml(LicenceText());
  lizenzen->setMinimumSize(460, 260);
  layout->addWidget(lizenzen, 1);
  auto* buttons = new QDialogButtonBox(&box);
  auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  // The lambda captures the box by reference, which is valid because the box outlives exec, the
  // only time the button can be clicked.
  QObject::connect(buttons->addButton(QString::fromUtf8("Über &Qt"), QDialogButtonBox::HelpRole), &QPushButton::clicked,
                   &box, [&box] { QMessageBox::aboutQt(&box, QString::fromUtf8("Über Qt")); });
  layout->addWidget(buttons);
  // With OK as the default button and holding the focus, Enter and Space close the box at once.
  ok->setFocus();
  box.exec();
}

}  // namespace label
