/*
 * Shows one paper format read-only. The constructor copies the format's name, label size and
 * labels per sheet into three labels and hands its sheet to the preview. The getters return those
 * label texts.
 */
#include "FormatAnzeigen.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "BogenVorschau.h"
#include "Caption.h"
#include "Groesse.h"
#include "Hilfe.h"
#include "PapierFormat.h"
#include "Text.h"

namespace label {

CFormatAnzeigen::CFormatAnzeigen(const CPapierFormat* format, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Papierformat Anzeigen"));
  HelpKey(this, QStringLiteral("papierformat-anzeigen.html"));
  m_pVorschau = new CBogenVorschau(this);
  m_pAktuellesFormat = new QLabel(this);
  m_pGroesse = new QLabel(this);
  m_pAnzahl = new QLabel(this);
  // With no format, all three labels stay empty and the preview is given no sheet.
  if (format) {
    m_pAktuellesFormat->setText(toQString(format->m_strName));
    m_pGroesse->setText(GroessenText(format->m_sizeEtikette.cx, format->m_sizeEtikette.cy));
    // The count is multiplied as 64-bit so that two large int counts cannot overflow; for example,
    // 3 across and 8 down shows 24.
    m_pAnzahl->setText(QString::number(qint64(format->m_nLabelsX) * format->m_nLabelsY));
    m_pVorschau->SetBogen(CBogen::Of(*format));
  }
  auto* texts = new QGridLayout;
  texts->addWidget(Caption(QStringLiteral("Aktuelles Format :"), m_pAktuellesFormat), 0, 0);
  texts->addWidget(m_pAktuellesFormat, 0, 1);
  texts->addWidget(Caption(QStringLiteral("Etikettengröße :"), m_pGroesse), 1, 0);
  texts->addWidget(m_pGroesse, 1, 1);
  texts->addWidget(Caption(QStringLiteral("Anzahl Etiketten pro Bogen :"), m_pAnzahl), 2, 0);
  texts->addWidget(m_pAnzahl, 2, 1);
  texts->setColumnStretch(1, 1);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  // OK is the only button: the dialog changes nothing, so it has no Cancel.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* left = new QVBoxLayout;
  left->addWidget(m_pVorschau, 1);
  left->addLayout(texts);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
}

QString CFormatAnzeigen::aktuellesFormat() const {
  return m_pAktuellesFormat->text();
}
QString CFormatAnzeigen::groesseText() const {
  return m_pGroesse->text();
}
QString CFormatAnzeigen::anzahlText() const {
  return m_pAnzahl->text();
}

}  // namespace label
