/*
 * Edits a symbol field's symbol, position, size and flags through public members. The constructor
 * builds an editable, sorted symbol list, four digits-only edits and two check boxes. The first
 * showEvent copies the members into the controls. accept reads the four numbers through
 * ReadInteger and stores the text and checks only when all four reads succeed. The "ODBC..."
 * button runs CODBCDlg1 and writes its binding straight into m_strDBLink.
 */
#include "SymbolFeldDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Caption.h"
#include "DatenAustausch.h"
#include "DialogButtons.h"
#include "ODBCDlg1.h"

namespace label {

CSymbolFeldDlg::CSymbolFeldDlg(const QStringList& symbols, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Eigenschaften Symbolfeld"));
  m_pSymbol = new QComboBox(this);
  m_pSymbol->setEditable(true);
  // Typed names are not added to the list, but currentText still returns them.
  m_pSymbol->setInsertPolicy(QComboBox::NoInsert);
  QStringList sorted = symbols;
  // The list is sorted on a copy, so the caller's list keeps its order.
  sorted.sort();
  m_pSymbol->addItems(sorted);
  m_pLinks = new QLineEdit(this);
  m_pOben = new QLineEdit(this);
  m_pHoehe = new QLineEdit(this);
  m_pBreite = new QLineEdit(this);
  for (QLineEdit* edit : {m_pLinks, m_pOben, m_pHoehe, m_pBreite}) AcceptDigitsOnly(edit);
  m_pAuto = new QCheckBox(QStringLiteral("Symbolbreite Automatisch"), this);
  m_pSuchfeld = new QCheckBox(QStringLiteral("Suchfeld"), this);
  auto* odbc = new QPushButton(QStringLiteral("ODBC..."), this);

  auto* grid = new QGridLayout;
  grid->addWidget(Caption(QStringLiteral("Symbol"), m_pSymbol), 0, 0);
  grid->addWidget(m_pSymbol, 0, 1, 1, 3);
  grid->addWidget(Caption(QStringLiteral("Links"), m_pLinks), 1, 0);
  grid->addWidget(m_pLinks, 1, 1);
  grid->addWidget(Caption(QStringLiteral("Oben"), m_pOben), 1, 2);
  grid->addWidget(m_pOben, 1, 3);
  grid->addWidget(Caption(QStringLiteral("Feldhöhe"), m_pHoehe), 2, 0);
  grid->addWidget(m_pHoehe, 2, 1);
  grid->addWidget(Caption(QStringLiteral("Feldbreite"), m_pBreite), 2, 2);
  grid->addWidget(m_pBreite, 2, 3);
  grid->addWidget(m_pAuto, 3, 0, 1, 2);
  grid->addWidget(m_pSuchfeld, 3, 2, 1, 2);
  grid->addWidget(odbc, 4, 0);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("symbolfeld.html")));
  connect(odbc, &QPushButton::clicked, this, [this] {
    CODBCDlg1 dialog(this);
    // m_strDBLink is set as soon as the ODBC dialog is accepted, whether or not this dialog later
    // ends with OK.
    if (dialog.exec() == QDialog::Accepted) m_strDBLink = dialog.m_strDBLink;
  });
}

void CSymbolFeldDlg::showEvent(QShowEvent* event) {
  // The members are loaded only on the first show, so showing the dialog again does not overwrite
  // the user's entries.
  if (!m_bShown) {
    m_bShown = true;
    // An unknown name makes findText return -1 and clears the selection; setEditText then still
    // shows that name, so it is kept.
    m_pSymbol->setCurrentIndex(m_pSymbol->findText(m_strSymbol));
    m_pSymbol->setEditText(m_strSymbol);
    m_pLinks->setText(QString::number(m_nLinks));
    m_pOben->setText(QString::number(m_nOben));
    m_pHoehe->setText(QString::number(m_nHoehe));
    m_pBreite->setText(QString::number(m_nBreite));
    m_pAuto->setChecked(m_bAuto);
    m_pSuchfeld->setChecked(m_bSuchfeld);
  }
  QDialog::showEvent(event);
}

void CSymbolFeldDlg::accept() {
  // Any failed read leaves the dialog open, and the symbol and check members are not updated.
  if (!ReadInteger(m_pLinks, m_nLinks) || !ReadInteger(m_pOben, m_nOben) ||
      !ReadInteger(m_pHoehe, m_nHoehe) || !ReadInteger(m_pBreite, m_nBreite))
    return;
  m_strSymbol = m_pSymbol->currentText();
  m_bAuto = m_pAuto->isChecked();
  m_bSuchfeld = m_pSuchfeld->isChecked();
  QDialog::accept();
}

}  // namespace label
