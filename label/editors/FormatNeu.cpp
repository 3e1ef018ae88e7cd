/*
 * Creates a new paper format from a group and a name that the user enters. The constructor fills
 * the group list from the caller's format list. Typing in "Gruppe :" selects the first group that
 * starts with the typed text, and picking a group in the list copies it into the edit. accept
 * checks both entries and asks before starting a new group. It then gives the list a new format
 * with a free number, placed through InsertIntoGroup, and leaves it in m_pFormat for the caller.
 */
#include "FormatNeu.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "Caption.h"
#include "DialogButtons.h"
#include "MessageSeam.h"
#include "ModelChanges.h"
#include "Text.h"

namespace label {

CFormatNeu::CFormatNeu(CFormatList& formats, QWidget* parent) : QDialog(parent), m_Formate(formats) {
  setWindowTitle(QStringLiteral("Neues Papierformat anlegen"));
  auto* eigenschaften = new QGroupBox(QStringLiteral("Eigenschaften"), this);
  m_pGruppe = new QLineEdit(eigenschaften);
  m_pName = new QLineEdit(eigenschaften);
  m_pGruppen = new QListWidget(eigenschaften);
  m_pGruppen->setSortingEnabled(true);
  m_pGruppen->setAccessibleName(QStringLiteral("Gruppen"));
  // Each group once per run of the list.
  const std::string* previous = nullptr;
  for (const CPapierFormat* format : formats) {
    // Consecutive formats that share a group add only one entry, so the list is only free of
    // repeats if formats of the same group lie next to each other in the list.
    if (!previous || *previous != format->m_strGruppe) m_pGruppen->addItem(toQString(format->m_strGruppe));
    previous = &format->m_strGruppe;
  }

  auto* grid = new QGridLayout(eigenschaften);
  grid->addWidget(Caption(QStringLiteral("Gruppe :"), m_pGruppe), 0, 0);
  grid->addWidget(m_pGruppe, 0, 1);
  grid->addWidget(m_pGruppen, 1, 1);
  grid->addWidget(Caption(QStringLiteral("Name :"), m_pName), 2, 0);
  grid->addWidget(m_pName, 2, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(eigenschaften, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("papierformat-neu.html")));

  connect(m_pGruppe, &QLineEdit::textEdited, this, &CFormatNeu::OnGruppeEdited);
  connect(m_pGruppen, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { m_pGruppe->setText(item->text()); });
  connect(m_pGruppen, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // Selecting by keyboard in the list copies as a click does; typing in
    // "Gruppe :" selects without copying.
    if (m_pGruppen->hasFocus()) m_pGruppe->setText(text);
  });
}

// The search runs over the list in its sorted order and stops at the first entry that starts with
// the typed text, case-sensitive. Empty text matches the first entry, and no match leaves the
// current row as it was.
void CFormatNeu::OnGruppeEdited(const QString& text) {
  for (int i = 0; i < m_pGruppen->count(); ++i) {
    if (m_pGruppen->item(i)->text().startsWith(text)) {
      m_pGruppen->setCurrentRow(i);
      return;
    }
  }
}

// Any failed check returns without closing the dialog, so the user can correct the entries. The
// group is checked before the name.
void CFormatNeu::accept() {
  const std::string gruppe = fromQString(m_pGruppe->text());
  const std::string name = fromQString(m_pName->text());
  if (gruppe.empty()) {
    messages::inform(QStringLiteral("Sie müssen eine Gruppe angeben"));
    return;
  }
  if (name.empty()) {
    messages::inform(QStringLiteral("Sie müssen einen Namen angeben"));
    return;
  }
  if (!HasGroup(m_Formate, gruppe) &&
      messages::ask(QStringLiteral("Die Gruppe: ") + m_pGruppe->text() +
                        QStringLiteral(" ist nicht vorhanden,\nsoll sie neu erstellt werden?"),
                    messages::Buttons::OkCancel) != messages::Answer::Ok)
    return;
  // The new format is handed to the format list through InsertIntoGroup. m_pFormat only points at
  // it so the caller can use it after OK.
  auto* format = new CPapierFormat;
  format->m_nID = FreeFormatId(m_Formate);
  format->m_strName = name;
  format->m_strGruppe = gruppe;
  InsertIntoGroup(m_Formate, format);
  m_pFormat = format;
  QDialog::accept();
}

}  // namespace label
