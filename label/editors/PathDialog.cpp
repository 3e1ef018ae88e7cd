/*
 * Asks for one folder path. showEvent copies m_strPfad into the edit each time the dialog is
 * shown, and accept writes the edit back through ReadText with a limit of kMaxChars characters.
 */
#include "PathDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DatenAustausch.h"
#include "DialogButtons.h"

namespace label {

CPathDialog::CPathDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Pfad eingeben"));
  m_pPfad = new QLineEdit(this);
  m_pPfad->setMinimumWidth(360);
  auto* text = new QLabel(QStringLiteral("Geben Sie den gewünschten Pfad ein."), this);
  text->setBuddy(m_pPfad);
  // The edit gets the label's text as its accessible name as well as being the label's buddy.
  m_pPfad->setAccessibleName(text->text());
  auto* left = new QVBoxLayout;
  left->addWidget(text);
  left->addWidget(m_pPfad);
  left->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("pfad-eingeben.html")));
}

void CPathDialog::showEvent(QShowEvent* event) {
  m_pPfad->setText(m_strPfad);
  QDialog::showEvent(event);
}

void CPathDialog::accept() {
  // When ReadText returns false the dialog stays open.
  if (ReadText(m_pPfad, m_strPfad, kMaxChars)) QDialog::accept();
}

}  // namespace label
