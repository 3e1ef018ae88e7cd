/*
 * Lists the application's formats in a tree under group items, with a pointer to each format kept
 * in its item. Selecting a format item sets m_pFormat, the "Neues Format" text and the preview,
 * and the first show records the format the dialog opened with. Deleting removes the selected
 * format from the application, saves the configuration and rebuilds the tree, which renews every
 * item pointer.
 */
#include "FormatAuswahl.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BogenVorschau.h"
#include "Caption.h"
#include "DialogButtons.h"
#include "MessageSeam.h"
#include "ModelChanges.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

// Format items carry their format; group items carry nothing.
constexpr int kFormatRole = Qt::UserRole;

// Group items hold no data at this role, so they give nullptr, just as a missing item does.
CPapierFormat* formatOf(const QTreeWidgetItem* item) {
  return item ? static_cast<CPapierFormat*>(item->data(0, kFormatRole).value<void*>()) : nullptr;
}

}  // namespace

CFormatAuswahl::CFormatAuswahl(CTavikSorviaApp& app, QWidget* parent) : QDialog(parent), m_App(app) {
  setWindowTitle(QStringLiteral("Papierformat Auswählen"));
  m_pTree = new QTreeWidget(this);
  m_pTree->setHeaderHidden(true);
  m_pTree->setAccessibleName(QStringLiteral("Papierformate"));
  m_pTree->setMinimumWidth(220);
  m_pVorschau = new CBogenVorschau(this);
  m_pBisherText = new QLabel(this);
  m_pNeu = new QLabel(this);
  m_pLoeschen = new QPushButton(QStringLiteral("Löschen"), this);

  auto* texts = new QGridLayout;
  texts->addWidget(Caption(QStringLiteral("Bisheriges Format :"), m_pBisherText), 0, 0);
  texts->addWidget(m_pBisherText, 0, 1);
  texts->addWidget(Caption(QStringLiteral("Neues Format :"), m_pNeu), 1, 0);
  texts->addWidget(m_pNeu, 1, 1);
  texts->setColumnStretch(1, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(m_pVorschau, 1);
  right->addLayout(texts);

  QVBoxLayout* buttons = DialogButtons(this, QStringLiteral("papierformat-auswaehlen.html"));
  buttons->insertWidget(2, m_pLoeschen);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_pTree);
  layout->addLayout(right, 1);
  layout->addLayout(buttons);

  connect(m_pTree, &QTreeWidget::currentItemChanged, this, &CFormatAuswahl::OnSelection);
  connect(m_pLoeschen, &QPushButton::clicked, this, &CFormatAuswahl::OnLoeschen);
  FillTree();
}

void CFormatAuswahl::showEvent(QShowEvent* event) {
  // m_pBisher is set only while it is still null, so a later show keeps the format the dialog was
  // opened with.
  if (!m_pBisher) m_pBisher = m_pFormat;
  m_pBisherText->setText(m_strBisher);
  QDialog::showEvent(event);
}

QString CFormatAuswahl::neuText() const {
  return m_pNeu->text();
}

void CFormatAuswahl::FillTree() {
  // currentItemChanged is blocked while the tree is cleared and refilled, so OnSelection never
  // sees a half-built tree.
  const QSignalBlocker quiet(m_pTree);
  m_pTree->clear();
  // clear() deletes the old items, so the stored selection is dropped with them.
  m_hSelected = nullptr;
  // The formats of a group stand together in the list: a new group starts
  // wherever the group name changes.
  QTreeWidgetItem* group = nullptr;
  for (CPapierFormat* format : m_App.m_pFormate) {
    // Only neighbouring formats are grouped: formats with groups A, A, B, A give three group
    // items, A, B and A again.
    if (!group || fromQString(group->text(0)) != format->m_strGruppe) {
      group = new QTreeWidgetItem(m_pTree, {toQString(format->m_strGruppe)});
      group->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(group, {toQString(format->m_strName)});
    item->setData(0, kFormatRole, QVariant::fromValue(static_cast<void*>(format)));
  }
  m_pTree->expandAll();
  // No item starts as current, so nothing is selected until the user clicks.
  m_pTree->setCurrentItem(nullptr);
}

QTreeWidgetItem* CFormatAuswahl::ItemOf(const CPapierFormat* format) const {
  for (QTreeWidgetItemIterator it(m_pTree); *it; ++it)
    if (formatOf(*it) == format) return *it;
  return nullptr;
}

void CFormatAuswahl::OnSelection() {
  QTreeWidgetItem* item = m_pTree->currentItem();
  CPapierFormat* format = formatOf(item);
  // A group item clears the selection that Löschen uses, but leaves m_pFormat, the text and the
  // preview as they were.
  if (!format) {
    m_hSelected = nullptr;
    return;
  }
  m_hSelected = item;
  m_pFormat = format;
  m_pNeu->setText(toQString(format->m_strName));
  m_pVorschau->SetBogen(CBogen::Of(*format));
}

void CFormatAuswahl::OnLoeschen() {
  // The question comes before the selection is checked, so it is asked even when a group item or
  // nothing is selected.
  if (messages::ask(QStringLiteral("Wollen Sie das Papierformat wirklich löschen?")) != messages::Answer::Yes)
    return;
  CPapierFormat* format = formatOf(m_hSelected);
  if (!format) return;
  DeleteFormat(m_App, format);
  // A deleted format is chosen by nobody: OK then keeps the format the
  // dialog was opened with, which the open stack uses anyway.
  if (m_pFormat == format) m_pFormat = m_pBisher;
  m_pNeu->clear();
  m_pVorschau->Clear();
  m_App.SaveConfiguration();
  // After the deletion the tree is rebuilt from the application's list, and no item is current.
  FillTree();
}

}  // namespace label
