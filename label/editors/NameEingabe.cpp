/*
 * Builds the small name dialogs on one base dialog: a message label that is hidden when empty,
 * plus a single line edit. m_strName is copied into the edit each time the dialog is shown, and
 * copied back only on accept. The subclasses differ in title, help page and message. CLayoutNeu
 * checks the name before it lets the base accept, and CNameVergebenDialog answers the importer's
 * question by showing a CNameNeu.
 */
#include "NameEingabe.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "Caption.h"
#include "DialogButtons.h"
#include "MessageSeam.h"
#include "Text.h"

namespace label {

CNameEingabe::CNameEingabe(const QString& title, const QString& hilfeSeite, const QString& meldung, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  m_pMeldung = new QLabel(meldung, this);
  // An empty message hides the label, so no blank row appears above the name.
  m_pMeldung->setVisible(!meldung.isEmpty());
  m_pName = new QLineEdit(this);
  m_pName->setMinimumWidth(240);
  auto* fields = new QGridLayout;
  fields->addWidget(m_pMeldung, 0, 0, 1, 2);
  fields->addWidget(Caption(QStringLiteral("Name :"), m_pName), 1, 0);
  fields->addWidget(m_pName, 1, 1);
  fields->setRowStretch(2, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(DialogButtons(this, hilfeSeite));
}

void CNameEingabe::showEvent(QShowEvent* event) {
  // Copying at show time means a name set after construction but before exec() is still proposed.
  // Selecting it lets typing replace it.
  m_pName->setText(m_strName);
  m_pName->selectAll();
  m_pName->setFocus();
  QDialog::showEvent(event);
}

void CNameEingabe::accept() {
  // Only accept writes the text back. On reject, m_strName keeps the proposed name.
  m_strName = m_pName->text();
  QDialog::accept();
}

CLayoutNameDlg::CLayoutNameDlg(QWidget* parent)
    : CNameEingabe(QStringLiteral("Vorlage benennen"), QStringLiteral("vorlage-benennen.html"), QString(), parent) {}

CLayoutNeu::CLayoutNeu(const CLayoutList& layouts, QWidget* parent)
    : CNameEingabe(QStringLiteral("Neue Vorlage anlegen"), QStringLiteral("vorlage-neu.html"), QString(), parent),
      m_Layouts(layouts) {}

void CLayoutNeu::accept() {
  const std::string name = fromQString(nameEdit()->text());
  QString refusal;
  // The comparison is exact, so "Etikett" and "etikett" count as different names.
  if (name.empty())
    refusal = QStringLiteral("Sie müssen einen Namen angeben");
  else if (std::any_of(m_Layouts.begin(), m_Layouts.end(), [&](const CLayout* l) { return l->m_strName == name; }))
    refusal = QStringLiteral("Eine Vorlage mit diesem Namen gibt es schon");
  // A refused name keeps the dialog open, with the text selected for correction.
  if (refusal.isEmpty()) return CNameEingabe::accept();
  messages::inform(refusal);
  nameEdit()->setFocus();
  nameEdit()->selectAll();
}

CNameNeu::CNameNeu(QWidget* parent)
    : CNameEingabe(QStringLiteral("Name vergeben"), QStringLiteral("name-vergeben.html"),
                   QStringLiteral(
                       "Dieses Papierformat ist bereits definiert,\ngeben Sie einen neuen Namen ein, \noder "
                       "brechen Sie den Vorgang ab."),
                   parent) {
  m_pMeldung->setAccessibleName(QStringLiteral("Meldung"));
}

void CNameNeu::SetMeldung(const QString& meldung) {
  m_pMeldung->setText(meldung);
  m_pMeldung->setVisible(!meldung.isEmpty());
}

QString CNameNeu::Meldung() const {
  return m_pMeldung->text();
}

std::optional<std::string> CNameVergebenDialog::AskName(NameConflict, const QString& text,
                                                        const std::string& proposed,
                                                        const std::function<bool(const std::string&)>&) {
  CNameNeu dialog(m_pParent);
  dialog.SetMeldung(text);
  dialog.m_strName = toQString(proposed);
  // Cancel gives nullopt. Otherwise the text is returned as entered, and the importer decides what
  // to do with it.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return fromQString(dialog.m_strName);
}

}  // namespace label
