/*
 * Lets the user pick one label sheet from the makers' catalogue and turns the chosen sheet into a
 * paper format. Fill asks CKatalog::Search for the sheets that match the search text and builds a
 * tree of maker items with sheet items under them. Each sheet item carries a pointer to its sheet.
 * OnSelection reads that pointer into m_pBogen, enables OK only for a sheet, and updates the
 * preview and the three texts. OnFormatAusKatalog loads the catalogue, runs the dialog, refuses a
 * sheet that is already a format, and otherwise adds it and saves the configuration.
 */
#include "KatalogAuswahl.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BogenVorschau.h"
#include "Caption.h"
#include "DialogButtons.h"
#include "EditorBefehle.h"
#include "Katalog.h"
#include "MessageSeam.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

namespace {

// Sheet items carry their sheet; maker items carry nothing.
constexpr int kBogenRole = Qt::UserRole;

// Column indexes of the tree. They follow the order of the header labels set in the constructor.
enum Column { TEIL = 0, BESCHREIBUNG = 1, ETIKETTEN = 2, GROESSE = 3 };

// Returns nullptr both for a missing item and for a maker item, because maker items carry no data.
// Callers use this to tell sheets from makers.
const CKatalogBogen* bogenOf(const QTreeWidgetItem* item) {
  return item ? static_cast<const CKatalogBogen*>(item->data(TEIL, kBogenRole).value<const void*>())
              : nullptr;
}

}  // namespace

CKatalogAuswahl::CKatalogAuswahl(const CKatalog& katalog, QWidget* parent)
    : QDialog(parent), m_Katalog(katalog) {
  setWindowTitle(QStringLiteral("Papierformat aus Katalog"));
  m_pSuchen = new QLineEdit(this);
  m_pSuchen->setPlaceholderText(QStringLiteral("Hersteller, Teilenummer, Beschreibung"));
  m_pSuchen->setClearButtonEnabled(true);
  m_pTree = new QTreeWidget(this);
  m_pTree->setAccessibleName(QStringLiteral("Etikettenbogen"));
  m_pTree->setHeaderLabels({QStringLiteral("Teilenummer"), QStringLiteral("Beschreibung"),
                            QStringLiteral("Etiketten"), QStringLiteral("Größe")});
  m_pTree->setRootIsDecorated(true);
  m_pTree->setUniformRowHeights(true);
  m_pTree->setMinimumWidth(520);
  m_pVorschau = new CBogenVorschau(this);
  m_pAnzahl = new QLabel(this);
  m_pGroesse = new QLabel(this);
  m_pPapier = new QLabel(this);

  auto* suchen = new QHBoxLayout;
  suchen->addWidget(Caption(QStringLiteral("Suchen :"), m_pSuchen));
  suchen->addWidget(m_pSuchen, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(suchen);
  left->addWidget(m_pTree, 1);

  auto* texts = new QGridLayout;
  texts->addWidget(Caption(QStringLiteral("Anzahl Etiketten pro Bogen :"), m_pAnzahl), 0, 0);
  texts->addWidget(m_pAnzahl, 0, 1);
  texts->addWidget(Caption(QStringLiteral("Etikettengröße :"), m_pGroesse), 1, 0);
  texts->addWidget(m_pGroesse, 1, 1);
  texts->addWidget(Caption(QStringLiteral("Papier :"), m_pPapier), 2, 0);
  texts->addWidget(m_pPapier, 2, 1);
  texts->setColumnStretch(1, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(m_pVorschau, 1);
  right->addLayout(texts);

  QVBoxLayout* buttons = DialogButtons(this, QStringLiteral("papierformat-aus-katalog.html"));
  // The first widget in the button column is taken as OK. OnSelection enables or disables it, so a
  // maker row can never be accepted.
  m_pOk = qobject_cast<QPushButton*>(buttons->itemAt(0)->widget());
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);
  layout->addLayout(buttons);

  connect(m_pSuchen, &QLineEdit::textChanged, this, &CKatalogAuswahl::Fill);
  connect(m_pTree, &QTreeWidget::currentItemChanged, this, &CKatalogAuswahl::OnSelection);
  // Activating a sheet row accepts at once. Activating a maker row does nothing here.
  connect(m_pTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    if (bogenOf(item)) accept();
  });
  // An empty search text lists the whole catalogue when the dialog opens.
  Fill(QString());
  resize(980, 560);
}

void CKatalogAuswahl::Fill(const QString& text) {
  // While the tree is rebuilt, the signals are blocked so that currentItemChanged cannot call
  // OnSelection for half-built rows. m_pBogen therefore still holds the previous choice, which is
  // used to find `keep`. OnSelection is called once at the end instead.
  const QSignalBlocker quiet(m_pTree);
  m_pTree->clear();
  const std::vector<const CKatalogBogen*> found = m_Katalog.Search(text);
  // The sheets come by maker: a new maker item wherever the maker changes.
  QTreeWidgetItem* maker = nullptr;
  QTreeWidgetItem* keep = nullptr;
  for (const CKatalogBogen* b : found) {
    // A maker item is reused only while the next sheet has the same maker. If Search returned one
    // maker's sheets apart, the maker would appear twice.
    if (!maker || maker->text(TEIL) != b->m_strHersteller)
      maker = new QTreeWidgetItem(m_pTree, {b->m_strHersteller});
    auto* item = new QTreeWidgetItem(maker, {b->m_strTeil, b->m_strBeschreibung,
                                             QStringLiteral("%1 x %2").arg(b->m_nLabelsX).arg(b->m_nLabelsY),
                                             b->LabelSize(QLatin1Char(','))});
    // The sheet is stored as a const void* in the TEIL column. bogenOf reads it back from that
    // column and role.
    item->setData(TEIL, kBogenRole, QVariant::fromValue(static_cast<const void*>(b)));
    if (b == m_pBogen) keep = item;
  }
  // A few hits are shown open; the whole catalogue by its makers.
  if (found.size() <= 200) m_pTree->expandAll();
  m_pTree->resizeColumnToContents(TEIL);
  // The sheet chosen stays chosen while it is found; one hit is chosen by itself.
  if (!keep && found.size() == 1) keep = m_pTree->topLevelItem(0)->child(0);
  m_pTree->setCurrentItem(keep);
  if (keep) m_pTree->scrollToItem(keep);
  OnSelection();
}

void CKatalogAuswahl::OnSelection() {
  m_pBogen = bogenOf(m_pTree->currentItem());
  m_pOk->setEnabled(m_pBogen != nullptr);
  if (!m_pBogen) {
    m_pVorschau->Clear();
    for (QLabel* text : {m_pAnzahl, m_pGroesse, m_pPapier}) text->clear();
    return;
  }
  const CKatalogBogen& b = *m_pBogen;
  m_pVorschau->SetBogen(CBogen{b.m_nLabelsX, b.m_nLabelsY, b.m_sizeEtikette.cx, b.m_sizeEtikette.cy,
                               b.m_nPitchX, b.m_nPitchY, b.m_nRandLinks, b.m_nRandOben});
  // The count is multiplied in 64 bits, so large grids do not overflow int. For example, 3 and 8
  // show as "24 (3 x 8)".
  m_pAnzahl->setText(QStringLiteral("%1 (%2 x %3)")
                         .arg(qint64(b.m_nLabelsX) * b.m_nLabelsY)
                         .arg(b.m_nLabelsX)
                         .arg(b.m_nLabelsY));
  m_pGroesse->setText(b.LabelSize(QLatin1Char(',')));
  // The paper name is shown unless it is "Other" or empty. In that case the size is shown in whole
  // millimetres, found by integer division of the stored values by 10. For example, 2100 by 2970
  // shows "210 x 297 mm".
  m_pPapier->setText(
      b.m_strPapier == QLatin1String("Other") || b.m_strPapier.isEmpty()
          ? QStringLiteral("%1 x %2 mm").arg(b.m_Papier.width() / 10).arg(b.m_Papier.height() / 10)
          : b.m_strPapier);
}

void OnFormatAusKatalog(const CEditorFenster& fenster) {
  CTavikSorviaApp& app = fenster.doc.App();
  // The catalogue is loaded again each time the command runs, and it lives only as long as this
  // call. The dialog's sheet pointer is used only within this call.
  CKatalog katalog;
  if (!katalog.Load()) {
    messages::inform(QStringLiteral("Der Katalog der Etikettenbogen ist nicht installiert."));
    return;
  }
  CKatalogAuswahl dialog(katalog, fenster.parent);
  if (dialog.exec() != QDialog::Accepted || !dialog.Bogen()) return;
  const CKatalogBogen& bogen = *dialog.Bogen();
  // A sheet that already has a format is not added again. The user is told which name and group it
  // has.
  if (const CPapierFormat* before = FindKatalogFormat(app.m_pFormate, bogen)) {
    messages::inform(QStringLiteral("Das Papierformat %1 gibt es in der Gruppe %2 schon.")
                         .arg(toQString(before->m_strName), toQString(before->m_strGruppe)));
    return;
  }
  AddKatalogFormat(app.m_pFormate, app.m_pLayouts, bogen);
  app.SaveConfiguration();
}

}  // namespace label
