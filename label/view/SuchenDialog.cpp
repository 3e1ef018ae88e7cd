/*
 * Builds the search dialog, then reads each stack file of the folder into m_Stapel behind the open
 * stack, which stays entry 0. The combo box gets the same file names in the same order, so combo
 * index i is map entry i + 1. The scope buttons and the combo clear the list and refill it through
 * listStapel, which tags each row with its map index and label number and then reapplies the text
 * filter. Gehe zu and Kopieren read those tags back through selected, which checks them against
 * the map before any label is touched.
 */
#include "SuchenDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Hilfe.h"
#include "StackSearch.h"
#include "TavikSorvia.h"
#include "TavikSorviaView.h"
#include "Text.h"

namespace label {

namespace {

// These are the row tags on column 0: the index into m_Stapel, and the label's number counted from
// 1, as selected checks it.
constexpr int kStapelRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;

}  // namespace

CSuchenDialog::CSuchenDialog(CTavikSorviaView& view, const QString& folder, QWidget* parent)
    : QDialog(parent), m_View(view) {
  setWindowTitle(QStringLiteral("Etikette Suchen"));
  auto* layout = new QVBoxLayout(this);

  auto* suchenIn = new QGroupBox(QStringLiteral("Suchen in"), this);
  auto* scope = new QVBoxLayout(suchenIn);
  m_pAktuell = new QRadioButton(QStringLiteral("&Aktueller Stapel"), suchenIn);
  m_pAlle = new QRadioButton(QStringLiteral("Allen &gespeicherten Stapeln"), suchenIn);
  m_pAuswaehlen = new QRadioButton(QStringLiteral("&Stapel Auswählen"), suchenIn);
  m_pDateien = new QComboBox(suchenIn);
  m_pDateien->setAccessibleName(QStringLiteral("Stapel Auswählen"));
  m_pDateien->setMinimumContentsLength(24);
  for (QWidget* w : std::initializer_list<QWidget*>{m_pAktuell, m_pAlle, m_pAuswaehlen, m_pDateien}) scope->addWidget(w);
  layout->addWidget(suchenIn);

  auto* gefunden = new QGroupBox(QStringLiteral("Gefundene Etiketten"), this);
  auto* found = new QVBoxLayout(gefunden);
  auto* filterRow = new QHBoxLayout;
  auto* filterLabel = new QLabel(QStringLiteral("&Enthält:"), gefunden);
  m_pFilter = new QLineEdit(gefunden);
  filterLabel->setBuddy(m_pFilter);
  m_pFilter->setAccessibleName(QStringLiteral("Enthält"));
  m_pFilter->setClearButtonEnabled(true);
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(m_pFilter);
  found->addLayout(filterRow);
  m_pListe = new QTreeWidget(gefunden);
  m_pListe->setAccessibleName(QStringLiteral("Gefundene Etiketten"));
  m_pListe->setRootIsDecorated(false);
  m_pListe->setHeaderLabels({QStringLiteral("Etikette"), QStringLiteral("Stapel")});
  m_pListe->header()->setSectionResizeMode(QHeaderView::Stretch);
  m_pListe->setMinimumSize(420, 220);
  found->addWidget(m_pListe);
  auto* actions = new QHBoxLayout;
  auto* geheZu = new QPushButton(QStringLiteral("Gehe &zu"), gefunden);
  auto* kopieren = new QPushButton(QStringLiteral("&Kopieren"), gefunden);
  actions->addWidget(geheZu);
  actions->addWidget(kopieren);
  actions->addStretch();
  found->addLayout(actions);
  layout->addWidget(gefunden);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
  buttons->addButton(HelpButton(this, QStringLiteral("etikette-suchen.html")), QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The open stack first, then every stack file of the save folder by name.
  m_Stapel.push_back({aktuellerStapel(), QString(), &view.GetDocument()->Labels(), nullptr});
  const QDir dir(folder);
  for (const QString& name : StackFilesIn(folder)) {
    auto content = std::make_unique<CStackContent>();
    // A file that cannot be read goes into neither the combo box nor the map, which keeps the two
    // in step.
    if (!ReadStackFileAt(dir.filePath(name), *content)) continue;
    m_pDateien->addItem(name);
    // The pointer is taken before the move. Moving the unique_ptr leaves the CStackContent where
    // it is, so the pointer stays valid.
    CEtikettenListe* labels = &content->labels;
    m_Stapel.push_back({name, dir.filePath(name), labels, std::move(content)});
  }
  // No file is preselected, so choosing "Stapel Auswählen" lists nothing until the user picks a
  // file.
  m_pDateien->setCurrentIndex(-1);

  connect(m_pAktuell, &QRadioButton::clicked, this, &CSuchenDialog::onAktuell);
  connect(m_pAlle, &QRadioButton::clicked, this, &CSuchenDialog::onAlle);
  connect(m_pAuswaehlen, &QRadioButton::clicked, this, &CSuchenDialog::onAuswaehlen);
  connect(m_pDateien, &QComboBox::activated, this, &CSuchenDialog::onDatei);
  connect(m_pFilter, &QLineEdit::textChanged, this, &CSuchenDialog::applyFilter);
  connect(geheZu, &QPushButton::clicked, this, &CSuchenDialog::onGeheZu);
  connect(kopieren, &QPushButton::clicked, this, &CSuchenDialog::onKopieren);
  connect(m_pListe, &QTreeWidget::itemDoubleClicked, this, &CSuchenDialog::onGeheZu);

  // setChecked does not emit clicked, so the first listing is started here by hand.
  m_pAktuell->setChecked(true);
  onAktuell();
}

CSuchenDialog::~CSuchenDialog() = default;

void CSuchenDialog::listStapel(size_t stapel) {
  const Stapel& s = m_Stapel[stapel];
  for (const CSearchHit& hit : SearchHits(*s.labels)) {
    QString text = toQString(hit.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    auto* row = new QTreeWidgetItem({text, s.name});
    row->setData(0, kStapelRole, qulonglong(stapel));
    row->setData(0, kNumberRole, hit.number);
    // Every row after the first goes in second place, as the program always
    // listed them: A, B, C show as A, C, B.
    m_pListe->insertTopLevelItem(m_pListe->topLevelItemCount() == 0 ? 0 : 1, row);
  }
  applyFilter();
}

void CSuchenDialog::onAktuell() {
  m_pDateien->setEnabled(false);
  m_pListe->clear();
  listStapel(0);
}

void CSuchenDialog::onAlle() {
  m_pDateien->setEnabled(false);
  m_pListe->clear();
  // Entry 0 is the open stack, so it is searched along with every file that was read.
  for (size_t i = 0; i < m_Stapel.size(); ++i) listStapel(i);
}

void CSuchenDialog::onAuswaehlen() {
  m_pDateien->setEnabled(true);
  m_pListe->clear();
  if (m_pDateien->currentIndex() >= 0) onDatei(m_pDateien->currentIndex());
}

void CSuchenDialog::onDatei(int index) {
  m_pListe->clear();
  // The combo box holds the files in the order of the map, after the open stack.
  if (index >= 0) listStapel(size_t(index) + 1);
}

// An empty filter hides nothing, because every text contains the empty string.
void CSuchenDialog::applyFilter() {
  const QString part = m_pFilter->text();
  for (int i = 0; i < m_pListe->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = m_pListe->topLevelItem(i);
    row->setHidden(!row->text(0).contains(part, Qt::CaseInsensitive));
    // A hidden row is deselected as well, so Gehe zu and Kopieren never act on a row the user
    // cannot see.
    if (row->isHidden()) row->setSelected(false);
  }
}

bool CSuchenDialog::selected(size_t& stapel, int32_t& number) const {
  const QList<QTreeWidgetItem*> rows = m_pListe->selectedItems();
  if (rows.isEmpty()) return false;
  stapel = size_t(rows.front()->data(0, kStapelRole).toULongLong());
  number = rows.front()->data(0, kNumberRole).toInt();
  // A stale row fails here. The stack index must exist, and the number must lie in 1..size of that
  // stack's labels.
  return stapel < m_Stapel.size() && number >= 1 && size_t(number) <= m_Stapel[stapel].labels->size();
}

void CSuchenDialog::onKopieren() {
  size_t stapel;
  int32_t number;
  if (!selected(stapel, number)) return;
  CTavikSorviaDoc& doc = *m_View.GetDocument();
  // Numbers count from 1, so label n is n - 1 steps from the start of the list.
  doc.CopyToAblage(**std::next(m_Stapel[stapel].labels->begin(), number - 1));
}

void CSuchenDialog::onGeheZu() {
  size_t stapel;
  int32_t number;
  if (!selected(stapel, number)) return;
  CTavikSorviaDoc& doc = *m_View.GetDocument();
  // An empty path marks the open stack, which only moves to the label.
  if (m_Stapel[stapel].path.isEmpty()) {
    m_View.ClearSelection();
    doc.GoTo(doc.LabelAt(number));
  } else {
    // Another stack replaces the open one as opening it would.
    if (!doc.SaveModified()) return;
    m_View.ClearSelection();
    // When opening fails, or the user declines to save, the dialog stays open.
    if (!doc.OpenStackAt(m_Stapel[stapel].path, number)) return;
  }
  accept();
}

}  // namespace label
