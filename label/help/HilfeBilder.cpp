// Makes the pictures of the manual while the program is built: the main
// window and every dialog, as the program shows them on the demo data, each
// saved under the name of its page ("papierformat-bearbeiten.png"), so that
// the pictures always show the dialogs as they are.
//
//   tavik_hilfebilder OUTDIR DEMODIR

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

#include "DialogRundgang.h"
#include "DocTemplate.h"
#include "Hilfe.h"
#include "MainFrm.h"
#include "QtGerman.h"

using namespace label;

namespace {

// Wider pictures would not fit beside the contents of the help window.
constexpr int kBreite = 760;

bool Speichere(QWidget* widget, const QString& pfad) {
  QApplication::processEvents();
  QImage bild = widget->grab().toImage();
  if (bild.width() > kBreite) bild = bild.scaledToWidth(kBreite, Qt::SmoothTransformation);
  if (bild.save(pfad, "PNG")) return true;
  std::fprintf(stderr, "tavik_hilfebilder: cannot write %s\n", qPrintable(pfad));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures are made without a display, the same on every machine.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavik Sorvia"));
  InstallQtGerman(qapp);
  const QStringList args = QApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: tavik_hilfebilder OUTDIR DEMODIR\n");
    return 2;
  }
  QDir out(args.at(1));
  if (!out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "tavik_hilfebilder: cannot make %s\n", qPrintable(out.path()));
    return 1;
  }
  // Pictures of dialogs that went away go with them.
  for (const QString& alt : out.entryList({QStringLiteral("*.png")}, QDir::Files)) out.remove(alt);

  CDemoProgramm programm(args.at(2));
  if (!programm.Ok()) {
    std::fprintf(stderr, "tavik_hilfebilder: the demo in %s does not start\n", qPrintable(args.at(2)));
    return 1;
  }
  bool ok = Speichere(programm.Ui().Frame(), out.filePath(QStringLiteral("hauptfenster.png")));
  const QStringList fehlend = DialogRundgang(programm, [&](QDialog* dialog) {
    const QString seite = HelpPageOf(dialog);
    if (seite.isEmpty()) {
      std::fprintf(stderr, "tavik_hilfebilder: \"%s\" names no page of the manual\n",
                   qPrintable(dialog->windowTitle()));
      ok = false;
      return;
    }
    const QString pfad = out.filePath(QFileInfo(seite.section(QLatin1Char('#'), 0, 0)).completeBaseName() +
                                      QStringLiteral(".png"));
    // Where two dialogs share a page, the first one shows it.
    if (!QFileInfo::exists(pfad)) ok = Speichere(dialog, pfad) && ok;
  });
  for (const QString& titel : fehlend)
    std::fprintf(stderr, "tavik_hilfebilder: the dialog \"%s\" did not open\n", qPrintable(titel));
  return ok && fehlend.isEmpty() ? 0 : 1;
}
