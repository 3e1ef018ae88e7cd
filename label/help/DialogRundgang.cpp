/*
 * Starts the demo program from a temporary copy and opens one dialog after another in it.
 * CDemoProgramm copies the demo folder, redirects the settings, writes an ODBC ini file, installs
 * a PDF printer and starts the application. DialogRundgang works through the Schritte list. For
 * each step it starts polling timers through Warte before triggering the step's opener, because
 * the dialogs block inside that call. Each newly seen dialog is handed the next Stufe, and the
 * last Stufe gives the target dialog to the caller's visitor. The result lists the titles of steps
 * whose dialog was never reached.
 */
#include "DialogRundgang.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QSettings>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "Commands.h"
#include "DocTemplate.h"
#include "Einstellungen.h"
#include "Katalog.h"
#include "MainFrm.h"
#include "Printer.h"
#include "PrinterSeam.h"
#include "ScreenMapping.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "TavikSorviaView.h"

namespace label {

namespace {

// The printer of the walk: a PDF file, whatever printers the machine has.
class CPdfDrucker : public CPrinterSeam {
 public:
  explicit CPdfDrucker(const QString& datei) : m_strDatei(datei) {}
  // Printing goes to the PDF file instead of a real printer.
  bool UseDefaultPrinter(QPrinter& printer) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_strDatei);
    return true;
  }
  // Returns false without showing any setup dialog.
  bool SetupPrinter(QPrinter&, QWidget*) override { return false; }

 private:
  QString m_strDatei;
};

bool KopiereOrdner(const QDir& von, const QDir& nach) {
  // The target tree is created when missing. The first failed copy, including a target file that
  // already exists, stops with false and leaves a partial copy.
  if (!nach.exists() && !QDir().mkpath(nach.path())) return false;
  for (const QFileInfo& info : von.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (info.isDir()) {
      if (!KopiereOrdner(QDir(info.filePath()), QDir(nach.filePath(info.fileName())))) return false;
    } else if (!QFile::copy(info.filePath(), nach.filePath(info.fileName()))) {
      return false;
    }
  }
  return true;
}

bool Klicke(QDialog* dialog, const QString& caption) {
  for (auto* button : dialog->findChildren<QAbstractButton*>()) {
    // Ampersands are stripped so that "&Neu..." matches "Neu...". The first enabled button with a
    // matching caption is clicked.
    if (button->text().remove(QLatin1Char('&')) == caption && button->isEnabled()) {
      button->click();
      return true;
    }
  }
  return false;
}

using Stufe = std::function<void(QDialog*)>;

// One step of the walk: what opens the first dialog, what is done in each
// dialog on the way (a button that opens the next), and what prepares the
// dialog visited at the end of the way.
struct CSchritt {
  QString titel;  // of the dialog visited, for the report
  // Triggers the command that brings up the first dialog.
  std::function<void(CSingleDocTemplate&)> oeffne;
  // The actions taken in the dialogs on the way, one per dialog in order.
  std::vector<Stufe> weg;
  // Optional; runs on the target dialog before the visitor sees it.
  Stufe vorbereiten = {};
};

// The dialogs of one step, in the order they appear.
struct CAblauf {
  // One Stufe per expected dialog; the last one is the visit itself.
  std::vector<Stufe> stufen;
  // Dialogs already handed out. A deleted dialog's pointer turns null and never matches a live
  // one.
  std::vector<QPointer<QDialog>> gesehen;
};

// Waits for a modal dialog not seen before, hands it to stufen[i] and closes
// it unless that did. The dialogs appear only inside the blocking calls that
// open them, hence the polling timers; each dialog gets a timer of its own,
// since a timer does not fire again while its own handler waits in a dialog.
// Dialogs beyond the planned ones (a question asked again) are closed as
// they come.
void Warte(QObject* schritt, std::shared_ptr<CAblauf> ablauf, size_t i) {
  // The timer is a child of the step's object, so it dies with that object.
  auto* timer = new QTimer(schritt);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, schritt, [=] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // If there is no modal dialog yet, or it is not visible, the handler tries again 10 ms later.
    if (!dialog || !dialog->isVisible()) return;
    for (const QPointer<QDialog>& d : ablauf->gesehen)
      if (d == dialog) return;
    // This timer is stopped and the next one started before the Stufe runs, because that Stufe may
    // block in the next dialog's exec. The index is clamped: with 2 stufen, later dialogs get
    // index 2, find no Stufe and are rejected.
    timer->stop();
    ablauf->gesehen.emplace_back(dialog);
    Warte(schritt, ablauf, std::min(i + 1, ablauf->stufen.size()));
    // The Stufe may close or delete the dialog, so it is watched through a QPointer.
    const QPointer<QDialog> offen(dialog);
    if (i < ablauf->stufen.size()) ablauf->stufen[i](dialog);
    if (offen && offen->isVisible()) offen->reject();
  });
  timer->start();
}

Stufe KlickeAuf(const QString& caption) {
  return [caption](QDialog* d) { Klicke(d, caption); };
}

void Befehl(CSingleDocTemplate& ui, int id) {
  // Missing or disabled actions trigger nothing, so the step's dialog is not reached.
  if (QAction* action = ui.Frame()->action(id); action && action->isEnabled()) action->trigger();
}

// A double click on the first symbol of the label shown: "Symbol bearbeiten".
void SymbolDoppelklick(CSingleDocTemplate& ui) {
  CEtikette* label = ui.Document()->CurrentLabel();
  if (!label || label->m_Symbole.empty()) return;
  const CRect& r = label->m_Symbole.front()->m_rect;
  // The centre of the first symbol's rectangle, converted into view pixels through the view's
  // mapping.
  const QPoint mitte =
      ui.View()->Mapping().toPixel(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom))).center();
  QMouseEvent klick(QEvent::MouseButtonDblClick, mitte, ui.View()->mapToGlobal(mitte), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent is synchronous, so the dialog the view opens blocks inside this call.
  QApplication::sendEvent(ui.View(), &klick);
}

std::vector<CSchritt> Schritte(const QString& ordner) {
  // Turns a command id into an opener that triggers that command.
  const auto befehl = [](int id) { return [id](CSingleDocTemplate& ui) { Befehl(ui, id); }; };
  const QDir dir(ordner);
  // "Vorlage benennen" needs a template that the format does not have yet.
  const Stufe globaleVorlage = [](QDialog* d) {
    const QList<QListWidget*> listen = d->findChildren<QListWidget*>();
    for (QListWidget* liste : listen)
      if (liste->accessibleName() == QStringLiteral("Globale Vorlagen") && liste->count() > 0)
        liste->setCurrentRow(0);
    Klicke(d, QStringLiteral("<<"));
  };
  // The tree of formats with one chosen, so that its sheet shows.
  const Stufe formatGewaehlt = [](QDialog* d) {
    // Selects the first format under the first group when there is one.
    if (auto* baum = d->findChild<QTreeWidget*>(); baum && baum->topLevelItemCount() && baum->topLevelItem(0)->childCount())
      baum->setCurrentItem(baum->topLevelItem(0)->child(0));
  };
  const Stufe vorlagen = KlickeAuf(QStringLiteral("Vorlagen..."));
  const Stufe textfeld = KlickeAuf(QStringLiteral("Textfeld"));
  const Stufe odbc = KlickeAuf(QStringLiteral("ODBC..."));
  // Each entry gives a title, an opener, the way and optionally a preparation. For "Datenquelle
  // auswählen", the template editor opens, "Textfeld", "ODBC..." and "Auswählen" are clicked in
  // turn, and the fourth dialog is the target.
  std::vector<CSchritt> schritte = {
      {QStringLiteral("Papierformat Auswählen"), befehl(ID_FORMAT_AUSWAEHLEN), {}, formatGewaehlt},
      {QStringLiteral("Papierformat Anzeigen"), befehl(ID_FORMAT_ANZEIGEN), {}},
      {QStringLiteral("Papierformat bearbeiten"), befehl(ID_FORMAT_BEARBEITEN), {}},
      {QStringLiteral("Neues Papierformat anlegen"), befehl(ID_FORMAT_BEARBEITEN), {KlickeAuf(QStringLiteral("Neu..."))}},
      {QStringLiteral("Vorlagen hinzufügen"), befehl(ID_FORMAT_BEARBEITEN), {vorlagen}},
      {QStringLiteral("Vorlage benennen"), befehl(ID_FORMAT_BEARBEITEN), {vorlagen, globaleVorlage}},
      {QStringLiteral("Vorlage auswählen"), befehl(ID_VORLAGE_AUSWAEHLEN), {}},
      {QStringLiteral("Vorlage anzeigen"), befehl(ID_VORLAGE_ANZEIGEN), {}},
      {QStringLiteral("Vorlage Bearbeiten"), befehl(ID_VORLAGE_BEARBEITEN), {}},
      {QStringLiteral("Neue Vorlage anlegen"), befehl(ID_VORLAGE_BEARBEITEN), {KlickeAuf(QStringLiteral("Neu..."))}},
      {QStringLiteral("Eigenschaften Textfeld"), befehl(ID_VORLAGE_BEARBEITEN), {textfeld}},
      {QStringLiteral("Eigenschaften Preisfeld"), befehl(ID_VORLAGE_BEARBEITEN), {KlickeAuf(QStringLiteral("Preisfeld"))}},
      {QStringLiteral("Eigenschaften Symbolfeld"), befehl(ID_VORLAGE_BEARBEITEN), {KlickeAuf(QStringLiteral("Symbolfeld"))}},
      {QStringLiteral("Eigenschaften Strichcodefeld"), befehl(ID_VORLAGE_BEARBEITEN), {KlickeAuf(QStringLiteral("Strichcode"))}},
      {QStringLiteral("ODBC-Einstellung"), befehl(ID_VORLAGE_BEARBEITEN), {textfeld, odbc}},
      {QStringLiteral("Datenquelle auswählen"), befehl(ID_VORLAGE_BEARBEITEN),
       {textfeld, odbc, KlickeAuf(QStringLiteral("Auswählen"))}},
      {QStringLiteral("Einstellungen bearbeiten"), befehl(ID_EINSTELLUNGEN), {}},
      {QStringLiteral("Pfad eingeben"), befehl(ID_EINSTELLUNGEN), {KlickeAuf(QStringLiteral("Suchpfad für Symbole"))}},
      {QStringLiteral("Symboleigenschaften bearbeiten"), befehl(ID_EINSTELLUNGEN), {KlickeAuf(QStringLiteral("Hinzufügen"))}},
      {QStringLiteral("Drucken"), befehl(ID_FILE_PRINT), {}},
      {QStringLiteral("Druckvorschau"), befehl(ID_FILE_PRINT_PREVIEW), {}},
      {QStringLiteral("Etikette Suchen"), befehl(ID_SUCHEN), {}},
      {QStringLiteral("Importfilter"),
       [alt = dir.filePath(QStringLiteral("stacks/Obst1998.ets"))](CSingleDocTemplate& ui) {
         // The import asks for no file and takes the demo's old stack instead.
         ui.View()->importAsk.oldFile = [alt](QWidget*, const QString&) { return alt; };
         Befehl(ui, ID_IMPORT);
       },
       {}},
      {QStringLiteral("Symbol bearbeiten"), SymbolDoppelklick, {}},
      // The demo's own INI again: every name is taken, and the first is asked for.
      {QStringLiteral("Name vergeben"), befehl(ID_EINSTELLUNGEN),
       {[ini = dir.filePath(QStringLiteral("Tavik.ini"))](QDialog* d) {
         if (auto* einstellungen = qobject_cast<CEinstellungen*>(d)) {
           // The INI file chooser is replaced so it returns the demo's own file without a dialog.
           einstellungen->chooseIniFile = [ini](QWidget*) { return ini; };
           Klicke(d, QStringLiteral("Tavik.ini importieren"));
         }
       }}},
  };
  // The catalogue of label sheets comes with a package of its own.
  if (!CKatalog::Folder().isEmpty())
    schritte.push_back({QStringLiteral("Papierformat aus Katalog"), befehl(ID_FORMAT_AUS_KATALOG), {},
                        [](QDialog* d) {
                          if (auto* suchen = d->findChild<QLineEdit*>())
                            suchen->setText(QStringLiteral("Zweckform 3490"));
                        }});
  return schritte;
}

}  // namespace

CDemoProgramm::CDemoProgramm(const QString& demo) {
  // If there is no temporary folder or the copy fails, nothing is started.
  if (!m_Tmp.isValid() || !KopiereOrdner(QDir(demo), QDir(m_Tmp.path()))) return;
  const QDir dir(m_Tmp.path());
  // Both settings formats, at system and at user scope, are redirected into the copy, so the
  // application reads and writes its settings there.
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
    QSettings::setPath(format, QSettings::UserScope, dir.filePath(QStringLiteral("user")));
  }
  {
    QSettings settings(QSettings::SystemScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
    // Each path ends with "/" for the code that appends file names to it.
    settings.setValue(QStringLiteral("Path/AppPath"), dir.path() + QLatin1Char('/'));
    settings.setValue(QStringLiteral("Path/SavePath"), dir.filePath(QStringLiteral("stacks")) + QLatin1Char('/'));
    settings.setValue(QStringLiteral("Path/SymbolPath"), dir.filePath(QStringLiteral("symbols")) + QLatin1Char('/'));
    settings.setValue(QStringLiteral("Settings/EuroFactor"), QStringLiteral("1.95583"));
    settings.setValue(QStringLiteral("Settings/ODBC"), QStringLiteral("yes"));
  }
  QFile odbc(dir.filePath(QStringLiteral("odbc.ini")));
  if (!odbc.open(QIODevice::WriteOnly)) return;
  // A single data source whose database is artikel.db in the copy; the ODBCINI variable below
  // points the driver manager at this file.
  odbc.write("[TavikDemo]\nDescription=Tavik Sorvia demo articles\nDriver=SQLite3\nDatabase=" +
             dir.filePath(QStringLiteral("artikel.db")).toUtf8() + "\n");
  odbc.close();
  qputenv("ODBCINI", odbc.fileName().toLocal8Bit());

  // The PDF printer is installed before the application starts, so every print goes to
  // Etiketten.pdf in the copy.
  m_pDrucker = std::make_unique<CPdfDrucker>(dir.filePath(QStringLiteral("Etiketten.pdf")));
  InstallPrinterSeam(m_pDrucker.get());
  m_pApp = std::make_unique<CTavikSorviaApp>();
  m_pApp->StartUp();
  m_pUi = std::make_unique<CSingleDocTemplate>(*m_pApp);
  m_pUi->InitInstance(dir.filePath(QStringLiteral("stacks/Regalpreise.et2")));
  m_pUi->Frame()->resize(960, 640);
  m_pUi->Frame()->show();
  // Lets the frame show and lay itself out before the label is checked.
  QApplication::processEvents();
  // Ready only when at least one format was loaded and a label is shown.
  m_bOk = !m_pApp->m_pFormate.empty() && m_pUi->Document()->CurrentLabel();
}

CDemoProgramm::~CDemoProgramm() {
  // The UI goes before the application it refers to. The printer seam is removed only if it was
  // installed.
  m_pUi.reset();
  m_pApp.reset();
  if (m_pDrucker) InstallPrinterSeam(nullptr);
}

QStringList DialogRundgang(CDemoProgramm& programm, const std::function<void(QDialog*)>& besuch) {
  QStringList fehlend;
  for (CSchritt& schritt : Schritte(programm.Ordner())) {
    bool besucht = false;
    auto ablauf = std::make_shared<CAblauf>();
    ablauf->stufen = std::move(schritt.weg);
    // The final Stufe receives the target dialog. It prepares the dialog, lets pending events
    // update it, marks the step visited and passes it to the visitor. The references it captures
    // stay valid because it runs inside oeffne, within this loop pass.
    ablauf->stufen.push_back([&](QDialog* d) {
      if (schritt.vorbereiten) schritt.vorbereiten(d);
      QApplication::processEvents();
      besucht = true;
      besuch(d);
    });
    // Owns this step's timers; when it is destroyed at the end of the pass, any timers still
    // waiting stop.
    QObject warten;
    // The timers start before the opener, since the opener blocks until its dialogs close.
    Warte(&warten, ablauf, 0);
    schritt.oeffne(programm.Ui());
    QApplication::processEvents();
    // A step whose final Stufe never ran is reported by its title.
    if (!besucht) fehlend << schritt.titel;
  }
  return fehlend;
}

}  // namespace label
