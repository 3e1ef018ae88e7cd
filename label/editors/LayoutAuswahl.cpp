/*
 * Lists the templates of one paper format under their local names and previews the template the
 * user selects. Each list item carries its layout pointer. OnSelection turns the current item into
 * m_pLayout and the "Neue Vorlage:" text. The caller sets m_pLayout and m_strBisher after
 * construction but before exec, and showEvent applies them when the dialog appears.
 */
#include "LayoutAuswahl.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "Caption.h"
#include "DialogButtons.h"
#include "SpecialWindow.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

// Returns the name of the first template on the format that uses `layout`, or an empty string when
// the format is null or no template matches.
QString VorlagenName(const CPapierFormat* format, const CLayout* layout) {
  if (format)
    for (const CVorlage* vorlage : format->m_Vorlagen)
      if (vorlage->m_pLayout == layout) return toQString(vorlage->m_strName);
  return QString();
}

CLayoutAuswahl::CLayoutAuswahl(CTavikSorviaApp& app, CPapierFormat* format, QWidget* parent)
    : QDialog(parent), m_pFormat(format) {
  setWindowTitle(QStringLiteral("Vorlage auswählen"));
  m_pVorlagen = new QListWidget(this);
  m_pVorlagen->setSortingEnabled(true);
  m_pVorlagen->setAccessibleName(QStringLiteral("Vorlagen"));
  m_pVorlagen->setMaximumWidth(220);
  m_pBisher = new QLabel(this);
  m_pNeu = new QLabel(this);
  m_pVorschau = new CSpecialWindow(app, this);
  m_pVorschau->setAccessibleName(QStringLiteral("Vorschau"));
  m_pVorschau->SetSymbolRectangles(false);
  m_pVorschau->setMinimumSize(360, 220);
  // Without a format the list stays empty, so the only way to leave with a layout is the one the
  // caller set.
  if (format) {
    m_pVorschau->SetLabelSize(format->m_sizeEtikette);
    for (CVorlage* vorlage : format->m_Vorlagen) {
      auto* item = new QListWidgetItem(toQString(vorlage->m_strName), m_pVorlagen);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(vorlage->m_pLayout)));
    }
  }
  auto* texts = new QGridLayout;
  texts->addWidget(Caption(QStringLiteral("Bisherige Vorlage:"), m_pBisher), 0, 0);
  texts->addWidget(m_pBisher, 0, 1);
  texts->addWidget(Caption(QStringLiteral("Neue Vorlage:"), m_pNeu), 1, 0);
  texts->addWidget(m_pNeu, 1, 1);
  texts->setColumnStretch(1, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(m_pVorschau, 1);
  right->addLayout(texts);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_pVorlagen);
  layout->addLayout(right, 1);
  layout->addLayout(DialogButtons(this, QStringLiteral("vorlage-auswaehlen.html")));
  connect(m_pVorlagen, &QListWidget::currentItemChanged, this, &CLayoutAuswahl::OnSelection);
}

QString CLayoutAuswahl::neuText() const {
  return m_pNeu->text();
}

// The caller sets the fields only after the constructor has run, so they are shown here rather
// than in the constructor.
void CLayoutAuswahl::showEvent(QShowEvent* event) {
  m_pBisher->setText(m_strBisher);
  if (m_pLayout) m_pVorschau->Build(*m_pLayout);
  QDialog::showEvent(event);
}

void CLayoutAuswahl::OnSelection() {
  QListWidgetItem* item = m_pVorlagen->currentItem();
  // A null current item, for example while the list is being emptied, leaves the previous choice
  // in place.
  if (!item) return;
  m_pNeu->setText(item->text());
  m_pLayout = static_cast<CLayout*>(item->data(Qt::UserRole).value<void*>());
  m_pVorschau->Build(*m_pLayout);
}

}  // namespace label
