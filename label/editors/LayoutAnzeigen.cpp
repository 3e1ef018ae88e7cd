/*
 * Shows, without changing anything, the name of the current template, the label size with the
 * height first, and a preview built from the layout. Either pointer may be null. Without a format,
 * the size stays empty and the preview keeps its default label size. Without a layout, nothing is
 * built into the preview.
 */
#include "LayoutAnzeigen.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Caption.h"
#include "Groesse.h"
#include "Hilfe.h"
#include "LayoutAuswahl.h"
#include "SpecialWindow.h"
#include "TavikSorvia.h"

namespace label {

CLayoutAnzeigen::CLayoutAnzeigen(CTavikSorviaApp& app, const CPapierFormat* format, const CLayout* layout,
                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Vorlage anzeigen"));
  // The dialog has only an OK button, so the help page is attached here instead of through
  // DialogButtons.
  HelpKey(this, QStringLiteral("vorlage-anzeigen.html"));
  m_pVorlage = new QLabel(VorlagenName(format, layout), this);
  m_pGroesse = new QLabel(this);
  m_pVorschau = new CSpecialWindow(app, this);
  m_pVorschau->setAccessibleName(QStringLiteral("Vorschau"));
  m_pVorschau->SetSymbolRectangles(false);
  m_pVorschau->setMinimumSize(400, 240);
  if (format) {
    // The height (cy) is passed first, so the text reads height by width, unlike the paper-format
    // dialogs.
    m_pGroesse->setText(GroessenText(format->m_sizeEtikette.cy, format->m_sizeEtikette.cx));
    m_pVorschau->SetLabelSize(format->m_sizeEtikette);
  }
  // The label size is set before Build, so the layout is drawn at this format's size.
  if (layout) m_pVorschau->Build(*layout);
  auto* texts = new QGridLayout;
  texts->addWidget(Caption(QStringLiteral("Aktuelle Vorlage:"), m_pVorlage), 0, 0);
  texts->addWidget(m_pVorlage, 0, 1);
  texts->addWidget(Caption(QStringLiteral("Etikettengröße :"), m_pGroesse), 1, 0);
  texts->addWidget(m_pGroesse, 1, 1);
  texts->setColumnStretch(1, 1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* left = new QVBoxLayout;
  left->addWidget(m_pVorschau, 1);
  left->addLayout(texts);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addStretch(1);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);
}

QString CLayoutAnzeigen::aktuelleVorlage() const {
  return m_pVorlage->text();
}
QString CLayoutAnzeigen::groesseText() const {
  return m_pGroesse->text();
}

}  // namespace label
