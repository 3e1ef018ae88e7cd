/*
 * Edits one field's properties through a grid of controls built once in the constructor. The
 * public members are the data: ShowData copies them into the controls on the first show, and
 * UpdateData copies them back on OK, or whenever the font size must follow the height. The caller
 * sets the members between construction and exec and reads them after an accepted exec. The three
 * subclasses only preset members or hide controls. The barcode dialog also adds a symbology list
 * in the cells of the hidden font controls.
 */
#include "FeldDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Caption.h"
#include "ColorRef.h"
#include "DatenAustausch.h"
#include "DialogButtons.h"
#include "ODBCDlg1.h"
#include "PropertyBars.h"
#include "Strichcode.h"

namespace label {

CFeldDlg::CFeldDlg(const QString& title, const QString& hilfeSeite, const QStringList& fonts, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  m_pSchrift = new QComboBox(this);
  m_pSchrift->setEditable(true);
  m_pSchrift->setInsertPolicy(QComboBox::NoInsert);
  // The list is sorted as a copy, so the caller's list keeps its own order.
  QStringList sorted = fonts;
  sorted.sort();
  m_pSchrift->addItems(sorted);
  m_pStil = new QComboBox(this);
  m_pStil->addItems(CTextBar::styleNames());
  m_pLinks = new QLineEdit(this);
  m_pOben = new QLineEdit(this);
  m_pHoehe = new QLineEdit(this);
  m_pBreite = new QLineEdit(this);
  for (QLineEdit* edit : {m_pLinks, m_pOben, m_pHoehe, m_pBreite}) AcceptDigitsOnly(edit);
  m_pAusrichtung = new QComboBox(this);
  m_pAusrichtung->addItems({QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Zentriert")});
  m_pFarbe = new QPushButton(QStringLiteral("Farbe"), this);
  m_pGroesse = new QLineEdit(this);
  // The size edit stays disabled until "fest" is ticked; ShowData then sets its state from
  // m_bFest.
  m_pGroesse->setEnabled(false);
  AcceptDigitsOnly(m_pGroesse);
  m_pFest = new QCheckBox(QStringLiteral("fest"), this);
  m_pSuchfeld = new QCheckBox(QStringLiteral("Suchfeld"), this);
  m_pText = new QLineEdit(this);
  m_pODBC = new QPushButton(QStringLiteral("ODBC..."), this);

  auto* grid = m_pGrid = new QGridLayout;
  grid->addWidget(Caption(QStringLiteral("Schriftart"), m_pSchrift), 0, 0);
  grid->addWidget(m_pSchrift, 0, 1);
  grid->addWidget(Caption(QStringLiteral("Schriftstil"), m_pStil), 0, 2);
  grid->addWidget(m_pStil, 0, 3);
  grid->addWidget(Caption(QStringLiteral("Links"), m_pLinks), 1, 0);
  grid->addWidget(m_pLinks, 1, 1);
  grid->addWidget(Caption(QStringLiteral("Oben"), m_pOben), 1, 2);
  grid->addWidget(m_pOben, 1, 3);
  grid->addWidget(Caption(QStringLiteral("Feldhöhe"), m_pHoehe), 2, 0);
  grid->addWidget(m_pHoehe, 2, 1);
  grid->addWidget(Caption(QStringLiteral("Feldbreite"), m_pBreite), 2, 2);
  grid->addWidget(m_pBreite, 2, 3);
  grid->addWidget(Caption(QStringLiteral("Ausrichtung"), m_pAusrichtung), 3, 0);
  grid->addWidget(m_pAusrichtung, 3, 1);
  grid->addWidget(m_pFarbe, 3, 3);
  grid->addWidget(Caption(QStringLiteral("Schriftgröße"), m_pGroesse), 4, 0);
  grid->addWidget(m_pGroesse, 4, 1);
  grid->addWidget(m_pFest, 4, 2, 1, 2);
  grid->addWidget(m_pSuchfeld, 5, 0, 1, 2);
  grid->addWidget(Caption(QStringLiteral("Standart Text"), m_pText), 6, 0);
  grid->addWidget(m_pText, 6, 1, 1, 3);
  grid->addWidget(m_pODBC, 7, 0);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(DialogButtons(this, hilfeSeite));

  connect(m_pFest, &QCheckBox::clicked, this, &CFeldDlg::OnFest);
  connect(m_pHoehe, &QLineEdit::textEdited, this, &CFeldDlg::OnHoeheChanged);
  connect(m_pFarbe, &QPushButton::clicked, this, &CFeldDlg::OnFarbe);
  connect(m_pODBC, &QPushButton::clicked, this, &CFeldDlg::OnODBC);
}

void CFeldDlg::showEvent(QShowEvent* event) {
  // Only the first show copies the members in. Members set after construction therefore appear,
  // and hiding and showing the dialog again keeps what the user typed.
  if (!m_bShown) {
    m_bShown = true;
    ShowData();
  }
  QDialog::showEvent(event);
}

void CFeldDlg::ShowData() {
  m_pSchrift->setCurrentIndex(-1);
  const QString schrift = m_strSchrift.isEmpty() ? QStringLiteral("Arial") : m_strSchrift;
  // For a font that is not in the list, findText gives -1 and no row is selected; because the
  // combo is editable, setEditText still shows the name.
  m_pSchrift->setCurrentIndex(m_pSchrift->findText(schrift));
  m_pSchrift->setEditText(schrift);
  // A style index outside the list's range is shown as the first entry.
  m_pStil->setCurrentIndex(m_nStil >= 0 && m_nStil < m_pStil->count() ? m_nStil : 0);
  m_pLinks->setText(QString::number(m_nLinks));
  m_pOben->setText(QString::number(m_nOben));
  m_pHoehe->setText(QString::number(m_nHoehe));
  m_pBreite->setText(QString::number(m_nBreite));
  // An alignment outside 0..2 is shown as Links.
  m_pAusrichtung->setCurrentIndex(m_nAusrichtung >= 0 && m_nAusrichtung <= 2 ? m_nAusrichtung : 0);
  m_pGroesse->setText(QString::number(m_nSchriftgroesse));
  m_pFest->setChecked(m_bFest);
  m_pGroesse->setEnabled(m_bFest);
  m_pSuchfeld->setChecked(m_bSuchfeld);
  m_pText->setText(m_strText);
}

bool CFeldDlg::UpdateData() {
  // A message box takes the focus; what it sets off must not read again.
  if (m_bReading) return false;
  m_bReading = true;
  m_strSchrift = m_pSchrift->currentText();
  m_nStil = m_pStil->currentIndex();
  // The && chain stops at the first field that holds no whole number, so the fields after it are
  // not read. When false comes back, font, style and the numbers before the bad field are already
  // stored, while alignment, checks and text are not.
  const bool ok = ReadInteger(m_pLinks, m_nLinks) && ReadInteger(m_pOben, m_nOben) &&
                  ReadInteger(m_pHoehe, m_nHoehe) && ReadInteger(m_pBreite, m_nBreite) &&
                  ReadInteger(m_pGroesse, m_nSchriftgroesse);
  m_bReading = false;
  if (!ok) return false;
  m_nAusrichtung = m_pAusrichtung->currentIndex();
  m_bFest = m_pFest->isChecked();
  m_bSuchfeld = m_pSuchfeld->isChecked();
  m_strText = m_pText->text();
  return true;
}

void CFeldDlg::ShowFontSize() {
  m_pGroesse->setText(QString::number(m_nSchriftgroesse));
}

void CFeldDlg::OnFest() {
  // The edit is enabled or disabled at once, even when the read below fails.
  m_pGroesse->setEnabled(m_pFest->isChecked());
  // UpdateData has just read the new "fest" state, so ticking the box returns here. Unticking
  // recomputes the size from the height, e.g. height 130 gives int(130 × 0.7692308) = 100.
  if (!UpdateData() || m_bFest) return;
  m_nSchriftgroesse = int(m_nHoehe * kAutoFontRatio);
  ShowFontSize();
}

// textEdited fires only when the user types, not for ShowData's setText, so filling the dialog
// never recomputes the size. Each keystroke reads every field, so a bad number in another field
// stops the update.
void CFeldDlg::OnHoeheChanged() {
  // Without "fest" the font size follows the field height.
  if (!UpdateData() || m_bFest) return;
  m_nSchriftgroesse = int(m_nHoehe * kAutoFontRatio);
  ShowFontSize();
}

void CFeldDlg::OnFarbe() {
  // A cancelled colour dialog returns an invalid colour, which keeps the old value.
  const QColor chosen = QColorDialog::getColor(fromColorRef(m_crFarbe), this);
  if (chosen.isValid()) m_crFarbe = toColorRef(chosen);
}

void CFeldDlg::OnODBC() {
  CODBCDlg1 dialog(this);
  // On Cancel the previous link stays.
  if (dialog.exec() == QDialog::Accepted) m_strDBLink = dialog.m_strDBLink;
}

void CFeldDlg::accept() {
  // If a number field fails to read, the dialog stays open.
  if (UpdateData()) QDialog::accept();
}

CTextNeuDlg::CTextNeuDlg(const QStringList& fonts, QWidget* parent)
    : CFeldDlg(QStringLiteral("Eigenschaften Textfeld"), QStringLiteral("textfeld.html"), fonts, parent) {
  // This is set before the first show, so the box starts ticked unless the caller changes the
  // member before exec.
  m_bSuchfeld = true;
}

CPreisNeuDlg::CPreisNeuDlg(const QStringList& fonts, QWidget* parent)
    : CFeldDlg(QStringLiteral("Eigenschaften Preisfeld"), QStringLiteral("preisfeld.html"), fonts, parent) {
  m_nAusrichtung = 2;
  // The default-text edit is disabled, but UpdateData still reads it, so m_strText comes back as
  // ShowData put it in.
  textEdit()->setEnabled(false);
}

void CFeldDlg::HideControl(QWidget* control) {
  // The caption is found as a QLabel child of the dialog whose buddy is this control.
  control->hide();
  for (QLabel* caption : findChildren<QLabel*>())
    if (caption->buddy() == control) caption->hide();
}

CStrichcodeDlg::CStrichcodeDlg(QWidget* parent)
    : CFeldDlg(QStringLiteral("Eigenschaften Strichcodefeld"), QStringLiteral("strichcodefeld.html"), {},
               parent) {
  m_nAusrichtung = 2;
  // The barcode fills the field's height whatever the font size.
  m_bFest = true;
  // With "fest" set and its box hidden, editing the height never recomputes the font size.
  for (QWidget* control : std::initializer_list<QWidget*>{schriftList(), stilList(), groesseEdit(), festCheck()})
    HideControl(control);
  m_pArt = new QComboBox(this);
  // The entries are added in this order, so m_nStrichcode is used as a position in the list.
  for (int art : {STRICHCODE_EAN13, STRICHCODE_EAN8, STRICHCODE_CODE128}) m_pArt->addItem(StrichcodeName(art));
  // These are the cells of the hidden font caption and list.
  m_pGrid->addWidget(Caption(QStringLiteral("Strichcode"), m_pArt), 0, 0);
  m_pGrid->addWidget(m_pArt, 0, 1);
}

void CStrichcodeDlg::showEvent(QShowEvent* event) {
  // The base runs first so that ShowData happens on the first show. The symbology is then set on
  // every show, and an out-of-range value becomes 0.
  CFeldDlg::showEvent(event);
  m_pArt->setCurrentIndex(m_nStrichcode >= 0 && m_nStrichcode < m_pArt->count() ? m_nStrichcode : 0);
}

void CStrichcodeDlg::accept() {
  // The index is stored before the base accept, so it is set even when a number field fails and
  // the dialog stays open.
  m_nStrichcode = m_pArt->currentIndex();
  CFeldDlg::accept();
}

}  // namespace label
