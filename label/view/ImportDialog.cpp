/*
 * Runs the import dialog over a CImportFilter that the caller owns: exec asks for the old file
 * through m_Ask, opens it in the filter and fills the old-field boxes, then the dialog starts in
 * 1:1 mode. The mode buttons write the filter's mode. The filtered mode also asks for a template,
 * passes it to ChooseLayout and refills the new-field boxes from the filter's new fields. OK goes
 * through onOk, which rebuilds the filter's field map from the rows before the dialog closes.
 */
#include "ImportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Hilfe.h"
#include "Layout.h"
#include "PapierFormat.h"
#include "Text.h"

namespace label {

namespace {

// The buttons come already wired to accept and reject, and a caller may rewire accepted, as the
// constructor does.
QDialogButtonBox* okCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// Row i preselects name i. For example, with 3 names a box in row 5 gets index -1, no selection,
// and onOk skips that row.
void fill(QComboBox* box, const std::vector<std::string>& names, int preselect) {
  box->clear();
  for (const std::string& name : names) box->addItem(toQString(name));
  box->setCurrentIndex(preselect < box->count() ? preselect : -1);
}

}  // namespace

QString CImportAsk::askOldFile(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Öffnen"), folder, QStringLiteral("Tavik Stapel (*.ets)"));
}

CLayout* CImportAsk::askVorlage(QWidget* parent, CPapierFormat& format, CLayout* preselected) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Vorlage auswählen"));
  HelpKey(&dialog, QStringLiteral("vorlage-auswaehlen.html"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* caption = new QLabel(QStringLiteral("&Vorlagen:"), &dialog);
  auto* list = new QListWidget(&dialog);
  caption->setBuddy(list);
  list->setAccessibleName(QStringLiteral("Vorlagen"));
  for (const CVorlage* vorlage : format.m_Vorlagen) {
    list->addItem(toQString(vorlage->m_strName));
    // Only the first template whose layout matches is preselected, because the row is set only
    // while none is current. If none matches, no row is current.
    if (vorlage->m_pLayout == preselected && list->currentRow() < 0) list->setCurrentRow(list->count() - 1);
  }
  layout->addWidget(caption);
  layout->addWidget(list);
  layout->addWidget(okCancel(&dialog));
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // Both Cancel and an OK with no row chosen return nullptr.
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return nullptr;
  // Rows were added in m_Vorlagen order, so the row index is the vector index.
  return format.m_Vorlagen[size_t(list->currentRow())]->m_pLayout;
}

CImportDialog::CImportDialog(CImportFilter& filter, const CImportAsk& ask, const QString& folder, QWidget* parent)
    : QDialog(parent), m_Filter(filter), m_Ask(ask), m_strFolder(folder) {
  setWindowTitle(QStringLiteral("Importfilter"));
  auto* layout = new QVBoxLayout(this);
  m_pEinsZuEins = new QRadioButton(QStringLiteral("&1:1 Import"), this);
  m_pGefiltert = new QRadioButton(QStringLiteral("&Gefiltert auf neues Layout"), this);
  layout->addWidget(m_pEinsZuEins);
  layout->addWidget(m_pGefiltert);

  auto* rows = new QGridLayout;
  for (int i = 0; i < CImportFilter::kPaare; ++i) {
    m_pAlt[i] = new QComboBox(this);
    m_pNeu[i] = new QComboBox(this);
    // One "auf" stands in every row: the names say which row and side.
    m_pAlt[i]->setAccessibleName(QStringLiteral("Altes Feld, Zeile %1").arg(i + 1));
    m_pNeu[i]->setAccessibleName(QStringLiteral("Neues Feld, Zeile %1").arg(i + 1));
    m_pAlt[i]->setMinimumContentsLength(16);
    m_pNeu[i]->setMinimumContentsLength(16);
    rows->addWidget(m_pAlt[i], i, 0);
    rows->addWidget(new QLabel(QStringLiteral("auf"), this), i, 1);
    rows->addWidget(m_pNeu[i], i, 2);
  }
  layout->addLayout(rows);
  auto* buttons = okCancel(this);
  buttons->addButton(HelpButton(this, QStringLiteral("importfilter.html")), QDialogButtonBox::HelpRole);
  // Without this, OK would close the dialog straight away and not go through onOk, which writes
  // the map first.
  disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::accepted, this, &CImportDialog::onOk);
  layout->addWidget(buttons);

  // Clicked, not toggled: choosing the filter mode again chooses the template again.
  connect(m_pEinsZuEins, &QRadioButton::clicked, this, &CImportDialog::onEinsZuEins);
  connect(m_pGefiltert, &QRadioButton::clicked, this, &CImportDialog::onGefiltert);
}

int CImportDialog::exec() {
  const QString path = m_Ask.oldFile(parentWidget(), m_strFolder);
  // An empty path means the file dialog was cancelled.
  if (path.isEmpty() || !m_Filter.Open(path)) return Rejected;
  // Row i preselects old field i, so untouched rows pair the fields in their stored order.
  for (int i = 0; i < CImportFilter::kPaare; ++i) fill(m_pAlt[i], m_Filter.m_Stapel.fieldNames, i);
  m_pEinsZuEins->setChecked(true);
  // setChecked does not emit clicked, so the 1:1 setup (mode, disabled boxes, new-field names) is
  // run here directly.
  onEinsZuEins();
  return QDialog::exec();
}

void CImportDialog::onEinsZuEins() {
  m_Filter.m_nMode = CImportFilter::einsZuEins;
  // In 1:1 mode the boxes are disabled, and onOk ignores them.
  enableBoxes(false);
  fillNeu();
}

void CImportDialog::onGefiltert() {
  m_Filter.m_nMode = CImportFilter::gefiltert;
  // Cancelling the choice keeps the template chosen before (at first the 1:1 one).
  CLayout* chosen = m_Ask.vorlage(this, *m_Filter.m_pFormat, m_Filter.m_pLayoutEinsZuEins);
  // A null answer (cancelled) keeps the filter's current layout.
  m_Filter.ChooseLayout(chosen ? chosen : m_Filter.m_pLayout);
  // The new-field boxes are refilled after ChooseLayout, so they list m_NeueFelder as it stands
  // for the template just chosen.
  fillNeu();
  enableBoxes(true);
}

void CImportDialog::fillNeu() {
  for (int i = 0; i < CImportFilter::kPaare; ++i) fill(m_pNeu[i], m_Filter.m_NeueFelder, i);
}

void CImportDialog::enableBoxes(bool on) {
  for (int i = 0; i < CImportFilter::kPaare; ++i) {
    m_pAlt[i]->setEnabled(on);
    m_pNeu[i]->setEnabled(on);
  }
}

void CImportDialog::onOk() {
  // The map is cleared on every OK, so a 1:1 import ends with it empty and no pairs from an
  // earlier run remain.
  m_Filter.m_Filter.clear();
  if (m_Filter.m_nMode == CImportFilter::gefiltert) {
    for (int i = 0; i < CImportFilter::kPaare; ++i) {
      const int alt = m_pAlt[i]->currentIndex();
      const int neu = m_pNeu[i]->currentIndex();
      // A row where either box has no selection is skipped. Repeated pairs go to Map as they
      // stand.
      if (alt >= 0 && neu >= 0) m_Filter.Map(m_Filter.m_Stapel.fieldNames[size_t(alt)], m_Filter.m_NeueFelder[size_t(neu)]);
    }
  }
  accept();
}

}  // namespace label
