/*
 * Fills two lists and keeps a canvas preview in step with them. The left list holds this paper
 * format's templates, and the right list holds the application's layouts that no template of the
 * format points to. Each entry carries a raw pointer to its object in its item data. Choosing an
 * entry in either list previews its layout. Fill rebuilds both lists with their signals blocked,
 * then picks the preview itself. Assigning and removing move single entries between the lists,
 * while deleting a layout rebuilds everything.
 */
#include "LayoutHinzu.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Caption.h"
#include "DialogButtons.h"
#include "MessageSeam.h"
#include "ModelChanges.h"
#include "NameEingabe.h"
#include "SpecialWindow.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

// Entries of "Zugeordnete Vorlagen" carry their template, those of
// "Globale Vorlagen" their layout.
constexpr int kObjectRole = Qt::UserRole;

// T must match what the list stores: CVorlage for the assigned list and CLayout for the global
// one. A null item gives null.
template <typename T>
T* objectOf(const QListWidgetItem* item) {
  return item ? static_cast<T*>(item->data(kObjectRole).value<void*>()) : nullptr;
}

// The list becomes the item's parent and owns it. Because sorting is on, the entry lands in name
// order rather than at the end.
void addEntry(QListWidget* list, const std::string& name, void* object) {
  auto* item = new QListWidgetItem(toQString(name), list);
  item->setData(kObjectRole, QVariant::fromValue(object));
}

}  // namespace

CLayoutHinzu::CLayoutHinzu(CTavikSorviaApp& app, CPapierFormat* format, QWidget* parent)
    : QDialog(parent), m_App(app), m_pFormat(format) {
  setWindowTitle(QStringLiteral("Vorlagen hinzufügen"));
  m_pZugeordnet = new QListWidget(this);
  m_pGlobal = new QListWidget(this);
  // Rows follow the names, not the insertion order, so code that looks for an object searches the
  // rows for it instead of trusting an index.
  for (QListWidget* list : {m_pZugeordnet, m_pGlobal}) list->setSortingEnabled(true);
  m_pZuordnen = new QPushButton(QStringLiteral("<<"), this);
  m_pZuordnen->setAccessibleName(QStringLiteral("Zuordnen"));
  m_pEntfernen = new QPushButton(QStringLiteral(">>"), this);
  m_pEntfernen->setAccessibleName(QStringLiteral("Entfernen"));
  m_pLoeschen = new QPushButton(QStringLiteral("Löschen"), this);
  m_pVorschau = new CSpecialWindow(app, this);
  m_pVorschau->setAccessibleName(QStringLiteral("Vorschau"));
  m_pVorschau->setMinimumSize(360, 200);
  if (format) m_pVorschau->SetLabelSize(format->m_sizeEtikette);

  auto* lists = new QGridLayout;
  lists->addWidget(Caption(QStringLiteral("Zugeordnete Vorlagen"), m_pZugeordnet), 0, 0);
  lists->addWidget(m_pZugeordnet, 1, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(m_pZuordnen);
  middle->addWidget(m_pEntfernen);
  middle->addStretch(1);
  lists->addLayout(middle, 1, 1);
  lists->addWidget(Caption(QStringLiteral("Globale Vorlagen"), m_pGlobal), 0, 2);
  lists->addWidget(m_pGlobal, 1, 2);
  lists->addWidget(m_pLoeschen, 2, 2);
  auto* left = new QVBoxLayout;
  left->addWidget(m_pVorschau, 1);
  left->addLayout(lists);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("vorlagen-hinzufuegen.html")));

  connect(m_pZuordnen, &QPushButton::clicked, this, &CLayoutHinzu::OnZuordnen);
  connect(m_pEntfernen, &QPushButton::clicked, this, &CLayoutHinzu::OnEntfernen);
  connect(m_pLoeschen, &QPushButton::clicked, this, &CLayoutHinzu::OnLoeschen);
  // When the list loses its current item, item is null and the preview keeps showing the last
  // layout.
  connect(m_pZugeordnet, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (auto* vorlage = objectOf<CVorlage>(item)) ShowPreview(vorlage->m_pLayout);
  });
  connect(m_pGlobal, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (auto* layout = objectOf<CLayout>(item)) ShowPreview(layout);
  });
  Fill();
}

void CLayoutHinzu::Fill() {
  // Without the blockers, clear() and the refill would fire currentItemChanged and preview each
  // intermediate item. The preview is chosen explicitly at the end.
  const QSignalBlocker quietZugeordnet(m_pZugeordnet), quietGlobal(m_pGlobal);
  m_pZugeordnet->clear();
  m_pGlobal->clear();
  if (!m_pFormat) return;
  // A layout is kept off the global list as soon as any template of this format points to it. For
  // example, a layout used by two templates shows up twice on the left and never on the right.
  const auto assigned = [this](const CLayout* layout) {
    return std::any_of(m_pFormat->m_Vorlagen.begin(), m_pFormat->m_Vorlagen.end(),
                       [layout](const CVorlage* v) { return v->m_pLayout == layout; });
  };
  for (CLayout* layout : m_App.m_pLayouts)
    if (!assigned(layout)) addEntry(m_pGlobal, layout->m_strName, layout);
  for (CVorlage* vorlage : m_pFormat->m_Vorlagen) addEntry(m_pZugeordnet, vorlage->m_strName, vorlage);
  // The entry of what the preview shows is the current one, so that the
  // list taking the focus does not choose another.
  const auto markCurrent = [](QListWidget* list, void* object) {
    for (int i = 0; i < list->count(); ++i)
      if (objectOf<void>(list->item(i)) == object) list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
  };
  if (!m_pFormat->m_Vorlagen.empty()) {
    markCurrent(m_pZugeordnet, m_pFormat->m_Vorlagen.front());
    // The preview shows FirstLayout while the entry of the first template is marked current.
    ShowPreview(m_pFormat->FirstLayout());
  } else {
    // With no templates, the preview falls back to the first global layout, or is cleared when the
    // application has none.
    ShowPreview(m_App.m_pLayouts.empty() ? nullptr : m_App.m_pLayouts.front());
    if (m_pVorschauLayout) markCurrent(m_pGlobal, m_pVorschauLayout);
  }
}

// Records what is shown, so that removing a template can tell whether the preview must change.
void CLayoutHinzu::ShowPreview(CLayout* layout) {
  m_pVorschauLayout = layout;
  if (layout)
    m_pVorschau->Build(*layout);
  else
    m_pVorschau->Clear();
}

void CLayoutHinzu::OnZuordnen() {
  QListWidgetItem* item = m_pGlobal->currentItem();
  auto* layout = objectOf<CLayout>(item);
  if (!layout || !m_pFormat) return;
  // The dialog proposes the layout's global name. Cancel or an empty name leaves the format and
  // both lists untouched.
  CLayoutNameDlg dialog(this);
  dialog.m_strName = toQString(layout->m_strName);
  if (dialog.exec() != QDialog::Accepted || dialog.m_strName.isEmpty()) return;
  // The template is appended to the format right away. This dialog keeps no way to undo it.
  auto* vorlage = new CVorlage;
  vorlage->m_pLayout = layout;
  vorlage->m_strName = fromQString(dialog.m_strName);
  m_pFormat->m_Vorlagen.push_back(vorlage);
  addEntry(m_pZugeordnet, vorlage->m_strName, vorlage);
  delete m_pGlobal->takeItem(m_pGlobal->row(item));
}

void CLayoutHinzu::OnEntfernen() {
  QListWidgetItem* item = m_pZugeordnet->currentItem();
  auto* vorlage = objectOf<CVorlage>(item);
  if (!vorlage || !m_pFormat) return;
  // The layout is read before RemoveVorlage gets the template, and the template is not touched
  // after that call.
  CLayout* layout = vorlage->m_pLayout;
  {
    // Removing the current entry would otherwise fire currentItemChanged and preview some other
    // template. The preview is decided below instead.
    const QSignalBlocker quiet(m_pZugeordnet);
    delete m_pZugeordnet->takeItem(m_pZugeordnet->row(item));
  }
  RemoveVorlage(m_App, *m_pFormat, vorlage);
  addEntry(m_pGlobal, layout->m_strName, layout);
  // Only when the removed template's layout was on show does the preview move to FirstLayout.
  if (m_pVorschauLayout == layout)
    ShowPreview(m_pFormat->FirstLayout());
}

void CLayoutHinzu::OnLoeschen() {
  auto* layout = objectOf<CLayout>(m_pGlobal->currentItem());
  if (!layout) return;
  // Any answer other than Yes leaves everything as it is.
  if (messages::ask(QStringLiteral("Wollen Sie dieses wirklich aus allen(!) Papierformaten löschen?")) !=
      messages::Answer::Yes)
    return;
  // The deletion is saved at once. Fill then rebuilds both lists, because the stored pointers may
  // now refer to the deleted layout or to templates that used it.
  DeleteLayoutEverywhere(m_App, layout);
  m_App.SaveConfiguration();
  Fill();
  // Making row 0 current fires the signal, so that layout replaces the preview Fill chose.
  if (m_pGlobal->count() > 0) m_pGlobal->setCurrentRow(0);
}

}  // namespace label
