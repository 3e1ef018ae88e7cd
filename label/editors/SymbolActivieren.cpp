/*
 * Edits a symbol's name and picture file. showEvent loads m_strName and m_strPfad into the edits.
 * OnDurchsuchen gets a file through chooseFile, checks that it is a picture, copies it into
 * m_strSymbolFolder unless it already lies there, and fills both edits. accept copies the edits
 * back and keeps the dialog open while a named symbol's file cannot be read as a picture from the
 * symbol folder.
 */
#include "SymbolActivieren.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Caption.h"
#include "DialogButtons.h"
#include "MessageSeam.h"
#include "SafeSave.h"

namespace label {

namespace {

const QString kNichtGeoeffnet = QStringLiteral("Die Datei konnte nicht geöffnet werden!");

}  // namespace

CSymbolActivieren::CSymbolActivieren(const QString& symbolFolder, QWidget* parent)
    : QDialog(parent), m_strSymbolFolder(symbolFolder) {
  setWindowTitle(QStringLiteral("Symboleigenschaften bearbeiten"));
  // The default chooser is a read-only file dialog filtered to .bmp files, starting in the symbol
  // folder.
  chooseFile = [](QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Öffnen"), folder,
                                        QStringLiteral("Symbole (*.bmp *.BMP)"), nullptr,
                                        QFileDialog::ReadOnly);
  };
  m_pName = new QLineEdit(this);
  m_pPfad = new QLineEdit(this);
  m_pPfad->setMinimumWidth(260);
  m_pDurchsuchen = new QPushButton(QStringLiteral("Durchsuchen..."), this);
  auto* grid = new QGridLayout;
  grid->addWidget(Caption(QStringLiteral("Name:"), m_pName), 0, 0);
  grid->addWidget(m_pName, 0, 1);
  grid->addWidget(Caption(QStringLiteral("Pfad:"), m_pPfad), 1, 0);
  grid->addWidget(m_pPfad, 1, 1);
  grid->addWidget(m_pDurchsuchen, 1, 2);
  grid->setRowStretch(2, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("symboleigenschaften.html"), false));
  connect(m_pDurchsuchen, &QPushButton::clicked, this, &CSymbolActivieren::OnDurchsuchen);
}

void CSymbolActivieren::showEvent(QShowEvent* event) {
  m_pName->setText(m_strName);
  m_pPfad->setText(m_strPfad);
  QDialog::showEvent(event);
}

void CSymbolActivieren::OnDurchsuchen() {
  const QString chosen = chooseFile(this, m_strSymbolFolder);
  // An empty answer means cancelled, and nothing changes.
  if (chosen.isEmpty()) return;
  QFile source(chosen);
  if (!source.open(QIODevice::ReadOnly)) {
    messages::inform(kNichtGeoeffnet);
    return;
  }
  // Only a picture can be a symbol.
  QImageReader reader(&source);
  // canRead looks at the file's header from the device's current position.
  if (!reader.canRead()) {
    messages::inform(QStringLiteral("Die Datei ist kein Bild!"));
    return;
  }
  // The header check may have moved the read position, so it is reset before readAll copies from
  // the start.
  source.seek(0);
  const QString name = QFileInfo(chosen).fileName();
  // The folder ends with its separator, so "apfel.bmp" becomes the folder path followed directly
  // by "apfel.bmp".
  const QString target = m_strSymbolFolder + name;
  // A picture already in the symbol folder stays where it is.
  if (QFileInfo(target).canonicalFilePath() != QFileInfo(chosen).canonicalFilePath()) {
    const QByteArray bytes = source.readAll();
    // A write counts only when every byte was written.
    const auto write = [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); };
    QString why;
    // On failure the edits stay as they were.
    if (SaveFileSafely(target, write, &why) != SaveResult::saved) {
      messages::inform(SaveFailure(QStringLiteral("Datei konnte nicht geschrieben werden,"), target, why));
      return;
    }
  }
  m_pPfad->setText(name);
  // The name stops at the first dot: "apfel.rot.bmp" gives "apfel".
  m_pName->setText(name.section(QLatin1Char('.'), 0, 0));
}

void CSymbolActivieren::accept() {
  m_strName = m_pName->text();
  m_strPfad = m_pPfad->text();
  // A named symbol needs its picture in the symbol folder.
  if (!m_strName.isEmpty() && !m_strPfad.isEmpty()) {
    // Backslashes become "/": "sub\apfel.bmp" is read as "sub/apfel.bmp" inside the symbol folder.
    QImageReader reader(m_strSymbolFolder + QString(m_strPfad).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!reader.canRead()) {
      messages::inform(kNichtGeoeffnet);
      // The dialog stays open, although m_strName and m_strPfad already hold the edits' text.
      return;
    }
  }
  QDialog::accept();
}

}  // namespace label
