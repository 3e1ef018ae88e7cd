/*
 * Edits one paper format's layout through eight number fields: margin, count, gap and label size
 * for each axis. The name, label count, label size and preview update as the user types. SetFormat
 * copies a format into the members and fields, turning the stored pitch into a gap. UpdateData
 * reads the fields back with range checks, and accept writes them into the format as pitches, but
 * only after a template check and a Yes. Neu and Auswählen switch to another format through their
 * dialogs, and Vorlagen opens the template assignment for the current one.
 */
#include "FormatBearbeiten.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Caption.h"
#include "DatenAustausch.h"
#include "DialogButtons.h"
#include "FormatAuswahl.h"
#include "FormatNeu.h"
#include "Groesse.h"
#include "LayoutHinzu.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

// This is the upper bound for every field; it has seven digits, matching the edits' maximum
// length.
constexpr int kMax = 1000000;

QLineEdit* numberEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  AcceptDigitsOnly(edit);
  edit->setMaxLength(7);
  // The edit is wide enough for eight zeros plus 8 pixels of room.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8);
  return edit;
}

// "Aktuelles Format :" and the others: a caption and its value beside it.
QLabel* infoRow(QGridLayout* grid, int row, const QString& caption, QWidget* parent) {
  auto* value = new QLabel(parent);
  // The values are selectable so that they can be copied.
  value->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  grid->addWidget(Caption(caption, value), row, 0);
  grid->addWidget(value, row, 1);
  return value;
}

}  // namespace

CFormatBearbeiten::CFormatBearbeiten(CTavikSorviaApp& app, QWidget* parent) : QDialog(parent), m_App(app) {
  setWindowTitle(QStringLiteral("Papierformat bearbeiten"));
  m_pVorschau = new CBogenVorschau(this);

  m_pRandLinks = numberEdit(this);
  m_pAnzahlX = numberEdit(this);
  m_pAbstandX = numberEdit(this);
  m_pBreite = numberEdit(this);
  m_pRandOben = numberEdit(this);
  m_pAnzahlY = numberEdit(this);
  m_pAbstandY = numberEdit(this);
  m_pHoehe = numberEdit(this);

  auto* rows = new QGridLayout;
  const QString breite = QStringLiteral("Breite :"), hoehe = QStringLiteral("Höhe :");
  rows->addWidget(new QLabel(breite, this), 0, 0);
  rows->addWidget(new QLabel(hoehe, this), 1, 0);
  // Each row: its margin, then count, gap and size; the captions that stand
  // in both rows name their row.
  const auto row = [&](int r, const QString& name, const QString& rand, QLineEdit* randEdit,
                       std::initializer_list<QLineEdit*> edits) {
    rows->addWidget(Caption(rand, randEdit), r, 1);
    rows->addWidget(randEdit, r, 2);
    // Count, gap and size go into columns 3, 5 and 7, each with its caption to the left of its
    // edit.
    int column = 3;
    const QString captions[] = {QStringLiteral("Anzahl :"), QStringLiteral("Abstand :"),
                                QStringLiteral("Größe :")};
    for (int i = 0; QLineEdit * edit : edits) {
      rows->addWidget(Caption(captions[i++], edit, name), r, column);
      rows->addWidget(edit, r, column + 1);
      column += 2;
    }
  };
  row(0, breite, QStringLiteral("Rand Links :"), m_pRandLinks, {m_pAnzahlX, m_pAbstandX, m_pBreite});
  row(1, hoehe, QStringLiteral("Rand Oben :"), m_pRandOben, {m_pAnzahlY, m_pAbstandY, m_pHoehe});

  auto* info = new QGridLayout;
  m_pAktuellesFormat = infoRow(info, 0, QStringLiteral("Aktuelles Format :"), this);
  m_pAnzahl = infoRow(info, 1, QStringLiteral("Anzahl Etiketten pro Bogen :"), this);
  m_pGroesse = infoRow(info, 2, QStringLiteral("Etikettengröße :"), this);
  info->setColumnStretch(1, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(m_pVorschau, 1);
  left->addLayout(rows);
  left->addLayout(info);

  m_pNeu = new QPushButton(QStringLiteral("Neu..."), this);
  m_pAuswaehlen = new QPushButton(QStringLiteral("Auswählen..."), this);
  m_pVorlagen = new QPushButton(QStringLiteral("Vorlagen..."), this);
  QVBoxLayout* buttons = DialogButtons(this, QStringLiteral("papierformat-bearbeiten.html"));
  buttons->insertWidget(0, m_pVorlagen);
  buttons->insertWidget(0, m_pAuswaehlen);
  buttons->insertWidget(0, m_pNeu);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
  // The keyboard walks the fields row by row.
  QWidget* const order[] = {m_pRandLinks, m_pAnzahlX, m_pAbstandX, m_pBreite,
                            m_pRandOben,  m_pAnzahlY, m_pAbstandY, m_pHoehe};
  // Each edit is chained to the next, from Rand Links through to the height row's Größe.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  for (QLineEdit* edit :
       {m_pAnzahlX, m_pAnzahlY, m_pBreite, m_pHoehe, m_pAbstandX, m_pAbstandY, m_pRandLinks, m_pRandOben}) {
    connect(edit, &QLineEdit::textEdited, this, &CFormatBearbeiten::OnValueChanged);
    // textEdited updates the info on each keystroke, and editingFinished updates it again on
    // Return or when the field loses focus.
    connect(edit, &QLineEdit::editingFinished, this, &CFormatBearbeiten::OnValueChanged);
  }
  connect(m_pNeu, &QPushButton::clicked, this, &CFormatBearbeiten::OnNeu);
  connect(m_pAuswaehlen, &QPushButton::clicked, this, &CFormatBearbeiten::OnAuswaehlen);
  connect(m_pVorlagen, &QPushButton::clicked, this, &CFormatBearbeiten::OnVorlagen);
  // There is no format yet, so the fields show 0 and the name is empty.
  ShowData();
}

void CFormatBearbeiten::SetFormat(CPapierFormat* format) {
  // A null format keeps the previous numbers and only clears the name.
  m_pFormat = format;
  if (format) {
    m_nLabelsX = format->m_nLabelsX;
    m_nLabelsY = format->m_nLabelsY;
    m_nBreite = format->m_sizeEtikette.cx;
    m_nHoehe = format->m_sizeEtikette.cy;
    // The format stores a pitch and the dialog shows a gap: pitch 105 with width 100 gives a gap
    // of 5.
    m_nAbstandX = format->m_nPitchX - format->m_sizeEtikette.cx;
    m_nAbstandY = format->m_nPitchY - format->m_sizeEtikette.cy;
    m_nRandLinks = format->m_nRandLinks;
    m_nRandOben = format->m_nRandOben;
  }
  ShowData();
}

CBogen CFormatBearbeiten::Bogen() const {
  // The pitch is rebuilt from size and gap: width 100 with gap 5 gives 105.
  return CBogen{
      m_nLabelsX,   m_nLabelsY, m_nBreite, m_nHoehe, m_nBreite + m_nAbstandX, m_nHoehe + m_nAbstandY,
      m_nRandLinks, m_nRandOben};
}

QString CFormatBearbeiten::aktuellesFormat() const {
  return m_pAktuellesFormat->text();
}
QString CFormatBearbeiten::anzahlText() const {
  return m_pAnzahl->text();
}
QString CFormatBearbeiten::groesseText() const {
  return m_pGroesse->text();
}

void CFormatBearbeiten::ShowData() {
  const std::pair<QLineEdit*, int> fields[] = {{m_pAnzahlX, m_nLabelsX},     {m_pAnzahlY, m_nLabelsY},
                                               {m_pBreite, m_nBreite},       {m_pHoehe, m_nHoehe},
                                               {m_pAbstandX, m_nAbstandX},   {m_pAbstandY, m_nAbstandY},
                                               {m_pRandLinks, m_nRandLinks}, {m_pRandOben, m_nRandOben}};
  // setText does not emit textEdited, so filling the fields does not run OnValueChanged.
  for (const auto& [edit, value] : fields) edit->setText(QString::number(value));
  ShowInfo();
}

void CFormatBearbeiten::ShowInfo() {
  m_pAktuellesFormat->setText(m_pFormat ? toQString(m_pFormat->m_strName) : QString());
  // The count is multiplied as 64-bit so that the product of two counts up to kMax does not
  // overflow an int.
  m_pAnzahl->setText(QString::number(qint64(m_nLabelsX) * m_nLabelsY));
  m_pGroesse->setText(GroessenText(m_nBreite, m_nHoehe));
  m_pVorschau->SetBogen(Bogen());
}

bool CFormatBearbeiten::UpdateData() {
  // A message box takes the focus, which would read the fields once more.
  if (m_bReading) return false;
  m_bReading = true;
  // The counts must be at least 1, and every other field must lie between 0 and kMax. The chain
  // stops at the first field that is out of range or not a number.
  const bool ok =
      ReadInteger(m_pRandLinks, m_nRandLinks, 0, kMax) && ReadInteger(m_pAnzahlX, m_nLabelsX, 1, kMax) &&
      ReadInteger(m_pAbstandX, m_nAbstandX, 0, kMax) && ReadInteger(m_pBreite, m_nBreite, 0, kMax) &&
      ReadInteger(m_pRandOben, m_nRandOben, 0, kMax) && ReadInteger(m_pAnzahlY, m_nLabelsY, 1, kMax) &&
      ReadInteger(m_pAbstandY, m_nAbstandY, 0, kMax) && ReadInteger(m_pHoehe, m_nHoehe, 0, kMax);
  m_bReading = false;
  return ok;
}

void CFormatBearbeiten::OnValueChanged() {
  // Signals raised while a message box from UpdateData is open are ignored.
  if (m_bReading) return;
  UpdateData();
  // ShowInfo runs even when a read fails, showing the members as far as they were read.
  ShowInfo();
}

void CFormatBearbeiten::OnNeu() {
  CFormatNeu dialog(m_App.m_pFormate, this);
  dialog.m_pFormat = m_pFormat;
  // A format is loaded only when a different one was chosen, since SetFormat overwrites whatever
  // has been typed.
  if (dialog.exec() == QDialog::Accepted && dialog.m_pFormat != m_pFormat) SetFormat(dialog.m_pFormat);
}

void CFormatBearbeiten::OnAuswaehlen() {
  CFormatAuswahl dialog(m_App, this);
  dialog.m_pFormat = m_pFormat;
  // This is the text for "Bisheriges Format :", empty when there is no format.
  dialog.m_strBisher = m_pFormat ? toQString(m_pFormat->m_strName) : QString();
  if (dialog.exec() == QDialog::Accepted && dialog.m_pFormat != m_pFormat) SetFormat(dialog.m_pFormat);
}

void CFormatBearbeiten::OnVorlagen() {
  // The check uses the stored format's label size, not the values typed in the fields.
  if (!m_pFormat || m_pFormat->m_sizeEtikette.cx == 0 || m_pFormat->m_sizeEtikette.cy == 0) {
    messages::inform(QStringLiteral("Das Format hat keine gültige Etiketten-Größe!"));
    return;
  }
  CLayoutHinzu dialog(m_App, m_pFormat, this);
  dialog.exec();
}

void CFormatBearbeiten::accept() {
  // Without a format, or with a format that has no templates, the dialog stays open.
  if (!m_pFormat || m_pFormat->m_Vorlagen.empty()) {
    messages::inform(QStringLiteral(
        "Sie müssen mindestens eine Vorlage zuordnen.\nDazu müssen sie auf Vorlagen... klicken"));
    return;
  }
  // A field that does not pass keeps the dialog open: no half-read format is saved.
  if (!UpdateData()) return;
  switch (messages::ask(QStringLiteral("Sollen die Änderungen gespeichert werden?"),
                        messages::Buttons::YesNoCancel)) {
    // Yes writes all seven values into the format, turning each gap back into a pitch, then
    // closes.
    case messages::Answer::Yes:
      m_pFormat->m_nLabelsX = m_nLabelsX;
      m_pFormat->m_nLabelsY = m_nLabelsY;
      m_pFormat->m_sizeEtikette = CSize{m_nBreite, m_nHoehe};
      m_pFormat->m_nPitchX = m_nBreite + m_nAbstandX;
      m_pFormat->m_nPitchY = m_nHoehe + m_nAbstandY;
      m_pFormat->m_nRandLinks = m_nRandLinks;
      m_pFormat->m_nRandOben = m_nRandOben;
      QDialog::accept();
      return;
    // No closes the dialog without changing the format, so the typed values are dropped.
    case messages::Answer::No:
      QDialog::accept();
      return;
    // Cancel, or closing the question box, keeps the dialog open.
    default:
      return;
  }
}

}  // namespace label
