/*
 * A print dialog over a CPrintRun that lists the labels with a search field and their counts, and
 * takes the printed range, copies and the sheet place to start at. One of three modes chooses the
 * counts: the whole stack, only changed labels, or a selection whose counts are edited row by row.
 * Every edit runs Recompute, which sums the counts of the current mode, turns them into sheets and
 * refreshes "bis" and the prompt saying how many sheets to insert. exec picks the default printer
 * before the dialog shows; accept checks the entries, hands counts and start to the run and asks
 * about print faults.
 */
#include "DruckenDialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <limits>
#include <optional>

#include "TextFit.h"
#include "DatenAustausch.h"
#include "Etikette.h"
#include "Hilfe.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "Printer.h"
#include "PrinterSeam.h"
#include "Text.h"
#include "Units.h"

namespace label {

namespace {

enum Column { NUMMER = 0, NAME = 1, ANZAHL = 2 };

// The count editor laid over an "Anzahl" cell takes whole numbers only.
class CAnzahlDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base delegate's line editor gets a validator for 0 up to the int32 maximum, so minus signs
  // and letters cannot be typed; any other editor is returned unchanged.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (edit) edit->setValidator(new QIntValidator(0, std::numeric_limits<int32_t>::max(), edit));
    return edit;
  }
};

// Up to the qint64 maximum the value is printed truncated as an integer; beyond that it goes
// through double with no decimals.
QString decimal(long double value) {
  if (value <= std::numeric_limits<qint64>::max()) return QString::number(qint64(value));
  return QString::number(double(value), 'f', 0);
}

// The text of a label's first search field, or nothing when it has none.
std::optional<QString> searchText(const CEtikette& label) {
  // Only the first search field counts; an empty one still yields an empty name, which keeps the
  // label in the list.
  for (const CTavikObj* field : label.m_Texte)
    if (field->m_bSuchfeld) return toQString(field->m_strText);
  return std::nullopt;
}

}  // namespace

CDruckenDialog::CDruckenDialog(CPrintRun& run, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_Run(run), m_Printer(printer) {
  setWindowTitle(QStringLiteral("Drucken"));
  auto* grid = new QGridLayout(this);

  auto* druckerLabel = new QLabel(QStringLiteral("Drucker :"), this);
  m_pPrinterName = new QLabel(this);
  m_pEinrichten = new QPushButton(QStringLiteral("Einrichten..."), this);
  grid->addWidget(druckerLabel, 0, 0);
  grid->addWidget(m_pPrinterName, 0, 1, 1, 3);
  grid->addWidget(m_pEinrichten, 0, 4);

  // Three separate states of which exactly one is selected.
  m_pModes = new QButtonGroup(this);
  // The mode ids double as indices into modeTexts, so the modes must run from 0 through 2.
  const QString modeTexts[] = {QStringLiteral("Ganzer Stapel"), QStringLiteral("Alle geänderten"),
                               QStringLiteral("Auswahl")};
  for (int m = GanzerStapel; m <= Auswahl; ++m) {
    auto* button = new QRadioButton(modeTexts[m], this);
    m_pModes->addButton(button, m);
    grid->addWidget(button, 1 + m, 0, 1, 2);
  }
  m_pModes->button(GanzerStapel)->setChecked(true);
  m_pAlleAuf = new QPushButton(QStringLiteral("Alle auf :"), this);
  m_pAlleAufEdit = new QLineEdit(QStringLiteral("0"), this);
  m_pAlleAufEdit->setAccessibleName(QStringLiteral("Alle auf :"));
  grid->addWidget(m_pAlleAuf, 3, 2);
  grid->addWidget(m_pAlleAufEdit, 3, 3);

  m_pList = new QTableWidget(0, 3, this);
  m_pList->setAccessibleName(QStringLiteral("Etiketten"));
  m_pList->setHorizontalHeaderLabels(
      {QStringLiteral("Nummer"), QStringLiteral("Name"), QStringLiteral("Anzahl")});
  m_pList->verticalHeader()->hide();
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Sorting stays off because Counts maps each row through m_RowLabel by its position.
  m_pList->setSortingEnabled(false);
  m_pList->horizontalHeader()->setSectionsClickable(false);
  m_pList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  m_pList->setItemDelegateForColumn(ANZAHL, new CAnzahlDelegate(m_pList));
  m_pList->setMinimumSize(420, 200);
  grid->addWidget(m_pList, 4, 0, 1, 5);

  const auto numberEdit = [this, grid](const QString& caption, int column) {
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    label->setBuddy(edit);
    grid->addWidget(label, 5, column);
    grid->addWidget(edit, 5, column + 1);
    return edit;
  };
  m_pVon = numberEdit(QStringLiteral("von :"), 0);
  m_pBis = numberEdit(QStringLiteral("bis :"), 2);
  m_pKopien = new QLineEdit(this);
  auto* kopienLabel = new QLabel(QStringLiteral("Anzahl Kopien :"), this);
  kopienLabel->setBuddy(m_pKopien);
  grid->addWidget(kopienLabel, 6, 0);
  grid->addWidget(m_pKopien, 6, 1);
  // The place of the first sheet that takes the first label: 1 is top left,
  // counting row by row as the sheet fills.
  m_pStart = new QLineEdit(this);
  auto* startLabel = new QLabel(QStringLiteral("Beginnen bei Etikette:"), this);
  startLabel->setBuddy(m_pStart);
  m_pStart->setAccessibleName(QStringLiteral("Beginnen bei Etikette"));
  grid->addWidget(startLabel, 6, 2);
  grid->addWidget(m_pStart, 6, 3);
  m_pVon->setText(QStringLiteral("1"));
  m_pKopien->setText(QStringLiteral("1"));
  m_pStart->setText(QString::number(m_Run.Start()));

  m_pPrompt = new QLabel(this);
  grid->addWidget(m_pPrompt, 7, 0, 1, 5);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  auto* hilfe = HelpButton(this, QStringLiteral("drucken.html"), QStringLiteral("Hilfe..."));
  // No button takes Return; keyPressEvent sends it to OnEnter instead.
  for (QPushButton* button : {ok, abbrechen, hilfe, m_pEinrichten, m_pAlleAuf}) button->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(abbrechen);
  buttons->addWidget(hilfe);
  grid->addLayout(buttons, 8, 0, 1, 5);

  connect(ok, &QPushButton::clicked, this, &CDruckenDialog::accept);
  connect(abbrechen, &QPushButton::clicked, this, &CDruckenDialog::reject);
  connect(m_pEinrichten, &QPushButton::clicked, this, &CDruckenDialog::OnEinrichten);
  connect(m_pAlleAuf, &QPushButton::clicked, this, &CDruckenDialog::OnAlleAuf);
  connect(m_pModes, &QButtonGroup::idClicked, this, [this](int id) { OnMode(Modus(id)); });
  // A click anywhere in a row opens the count editor over its "Anzahl".
  connect(m_pList, &QTableWidget::cellClicked, this,
          [this](int row, int) { m_pList->editItem(m_pList->item(row, ANZAHL)); });
  // Keeps the current cell in "Anzahl", so that typing edits the count.
  connect(m_pList, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column != ANZAHL) m_pList->setCurrentCell(row, ANZAHL);
  });
  // FillList and OnAlleAuf block this signal while writing counts and then recompute once
  // themselves.
  connect(m_pList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != ANZAHL) return;
    MarkBis();
    Recompute();
  });
  // textEdited fires only for the user's typing, so Recompute writing "bis" does not start itself
  // again.
  for (QLineEdit* edit : {m_pVon, m_pBis, m_pKopien})
    connect(edit, &QLineEdit::textEdited, this, &CDruckenDialog::Recompute);
  // Another start place may need another sheet: "bis" follows.
  connect(m_pStart, &QLineEdit::textEdited, this, [this] {
    MarkBis();
    Recompute();
  });
  FillList();
}

QRadioButton* CDruckenDialog::modeButton(Modus mode) const {
  return static_cast<QRadioButton*>(m_pModes->button(mode));
}

CDruckenDialog::Modus CDruckenDialog::mode() const {
  return Modus(m_pModes->checkedId());
}

// Without a default printer the dialog is not shown at all and reports Rejected, with m_bNoPrinter
// set.
int CDruckenDialog::exec() {
  if (!Printers().UseDefaultPrinter(m_Printer)) {
    m_bNoPrinter = true;
    messages::inform(QStringLiteral("Kein Drucker gefunden!"));
    return Rejected;
  }
  PrepareLabelPrinter(m_Printer);
  // A sheet of the catalogue goes onto its maker's page.
  if (const std::optional<QPageSize> page = KatalogSeite(m_Run.Format())) m_Printer.setPageSize(*page);
  // Paper too small for the run opens the printer setup before the dialog appears.
  if (!ReadPrinter()) OnEinrichten();
  return QDialog::exec();
}

bool CDruckenDialog::ReadPrinter() {
  m_pPrinterName->setText(PrinterDeviceName(m_Printer));
  if (PaperFits(PrinterPaper(m_Printer), m_Run.RequiredPaper())) return true;
  messages::inform(PaperWarning());
  return false;
}

// Adds one row for each label with a search field and records in m_RowLabel the row's position in
// the print list; the first changed label selects "Alle geänderten", which stays disabled when no
// label has changed.
void CDruckenDialog::FillList() {
  const auto& druckliste = m_Run.Druckliste();
  bool changed = false;
  const QSignalBlocker block(m_pList);
  for (size_t i = 0; i < druckliste.size(); ++i) {
    const CEtikette& label = *druckliste[i].m_pLabel;
    if (label.m_bChanged && !changed) {
      changed = true;
      // setChecked emits no idClicked, which is why EnableSelection is called directly below.
      m_pModes->button(AlleGeaenderten)->setChecked(true);
    }
    const std::optional<QString> name = searchText(label);
    if (!name) continue;  // no row, but the label keeps its number
    const int row = m_pList->rowCount();
    m_pList->insertRow(row);
    // The number is the label's 1-based place in the whole print list, so numbers skip labels that
    // have no row.
    auto* nummer = new QTableWidgetItem(QString::number(i + 1));
    auto* text = new QTableWidgetItem(*name);
    for (QTableWidgetItem* item : {nummer, text}) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    m_pList->setItem(row, NUMMER, nummer);
    m_pList->setItem(row, NAME, text);
    m_pList->setItem(row, ANZAHL, new QTableWidgetItem(QString::number(druckliste[i].m_nAnzahl)));
    m_RowLabel.push_back(i);
  }
  m_pModes->button(AlleGeaenderten)->setEnabled(changed);
  EnableSelection(mode() == Auswahl);
  MarkBis();
  Recompute();
}

void CDruckenDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // "Nummer" one sixth of the list, "Name" four sixths, "Anzahl" one sixth.
  const int width = m_pList->viewport()->width();
  // With a viewport 600 wide the columns get 100, 400 and 100.
  m_pList->setColumnWidth(NUMMER, width / 6);
  m_pList->setColumnWidth(NAME, width * 4 / 6);
  m_pList->setColumnWidth(ANZAHL, width / 6);
}

void CDruckenDialog::OnEinrichten() {
  // An invalid entry stops the setup, showing its warning first.
  if (!TakeEntries()) return;
  Printers().SetupPrinter(m_Printer, this);
  // Applied again after the setup, whose outcome is checked only afterwards.
  PrepareLabelPrinter(m_Printer);
  if (!m_Printer.isValid()) {
    messages::inform(QStringLiteral("Ein Fehler trat auf: "));
    return;
  }
  ReadPrinter();
}

// The list and "Alle auf" only work in "Auswahl".
void CDruckenDialog::EnableSelection(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(m_pList), static_cast<QWidget*>(m_pAlleAuf),
                     static_cast<QWidget*>(m_pAlleAufEdit)})
    w->setEnabled(on);
}

void CDruckenDialog::OnMode(Modus mode) {
  EnableSelection(mode == Auswahl);
  MarkBis();
  Recompute();
}

void CDruckenDialog::OnAlleAuf() {
  // Takes every entry, the "Alle auf" count among them, so an invalid field blocks the change.
  if (!TakeEntries()) return;
  {
    // Blocked so that itemChanged does not recompute once for each row.
    const QSignalBlocker block(m_pList);
    for (int row = 0; row < m_pList->rowCount(); ++row)
      m_pList->item(row, ANZAHL)->setText(QString::number(m_nAlleAuf));
  }
  MarkBis();
  Recompute();
}

void CDruckenDialog::OnEnter() {
  // Enter in the "Alle auf" field applies its count to all rows; elsewhere it only checks the
  // entries and recomputes, and never closes the dialog.
  const bool alleAuf = focusWidget() == m_pAlleAufEdit;
  CloseCountEditor();
  if (alleAuf) {
    OnAlleAuf();
    return;
  }
  if (TakeEntries()) Recompute();
}

void CDruckenDialog::CloseCountEditor() {
  // Leaving the current cell hands an open editor's text to its cell.
  m_pList->setCurrentIndex(QModelIndex());
}

void CDruckenDialog::keyPressEvent(QKeyEvent* event) {
  // Kept from QDialog::keyPressEvent, which would press the default button on Enter.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnEnter();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Returns one count for each label of the print list, 0 for a label not chosen; parseInteger gives
// 0 for a cell that holds no number.
std::vector<int32_t> CDruckenDialog::Counts(Modus mode) const {
  const auto& druckliste = m_Run.Druckliste();
  std::vector<int32_t> counts(druckliste.size(), 0);
  if (mode == Auswahl) {
    // Each row gives its count to its own label; labels without a row are not chosen.
    for (int row = 0; row < m_pList->rowCount(); ++row)
      counts[m_RowLabel[size_t(row)]] = parseInteger(m_pList->item(row, ANZAHL)->text());
    return counts;
  }
  for (size_t i = 0; i < druckliste.size(); ++i) {
    const CEtikette& label = *druckliste[i].m_pLabel;
    if (mode == GanzerStapel || label.m_bChanged) counts[i] = label.m_nAnzahl;
  }
  return counts;
}

void CDruckenDialog::Recompute() {
  int64_t labels = 0;
  // Negative counts add nothing.
  for (int32_t count : Counts(mode())) labels += std::max(count, 0);
  const int64_t sheets = CPrintRun::SheetsFor(labels, parseInteger(m_pStart->text()), m_Run.LabelsPerSheet());
  const int64_t von = parseInteger(m_pVon->text());
  const int64_t kopien = parseInteger(m_pKopien->text());
  int64_t bis = parseInteger(m_pBis->text());
  long double toInsert;
  // When "bis" is to follow the sheets, it becomes their count, at least 1: with 3 sheets, "von" 1
  // and 2 copies, "bis" is 3 and 6 sheets are asked for.
  if (m_bBisNeu) {
    bis = std::max<int64_t>(sheets, 1);
    // The product is formed in long double so that large entries cannot overflow.
    toInsert = (long double)(sheets - von + 1) * kopien;
  } else {
    bis = LastSheet(bis, sheets);
    toInsert = (long double)(bis - von + 1) * kopien;
  }
  // Cleared so that later edits keep the user's own "bis".
  m_bBisNeu = false;
  m_pBis->setText(QString::number(bis));
  // "von" behind "bis" inserts no sheet rather than a negative number of them.
  m_pPrompt->setText(QStringLiteral("Bitte legen Sie ") + decimal(std::max<long double>(toInsert, 0)) +
                     QStringLiteral(" Bogen ") + toQString(m_Run.Format().m_strName) +
                     QStringLiteral(" ein."));
}

// All five fields are read into locals and go to the members only when each passes; the first bad
// field gets the warning.
bool CDruckenDialog::TakeEntries() {
  CDruckBereich bereich;
  int alleAuf = 0;
  int start = 1;
  // A start place can be at most the labels of one sheet, clamped into int and at least 1.
  const int places = int(std::clamp<int64_t>(m_Run.LabelsPerSheet(), 1, std::numeric_limits<int>::max()));
  if (!ReadInteger(m_pKopien, bereich.m_nKopien, 1, kMaxBogen) ||
      !ReadInteger(m_pVon, bereich.m_nVon, 1, kMaxBogen) ||
      !ReadInteger(m_pBis, bereich.m_nBis, 1, kMaxBogen) || !ReadInteger(m_pStart, start, 1, places) ||
      !ReadInteger(m_pAlleAufEdit, alleAuf, 0, kMaxAlleAuf))
    return false;
  m_Bereich = bereich;
  m_nAlleAuf = alleAuf;
  m_nStart = start;
  return true;
}

bool CDruckenDialog::MaengelHingenommen() {
  const QStringList maengel = DruckMaengel(m_Run);
  if (maengel.isEmpty()) return true;
  // A long list is shown by its beginning: the box must fit on the screen.
  constexpr qsizetype kZeilen = 20;
  // 25 faults show the first 20 lines and "... und 5 weitere".
  QString liste = maengel.mid(0, kZeilen).join(QLatin1Char('\n'));
  if (maengel.size() > kZeilen) liste += QStringLiteral("\n... und %1 weitere").arg(maengel.size() - kZeilen);
  return messages::ask(QStringLiteral("Nicht alles wird richtig gedruckt:\n\n") + liste +
                       QStringLiteral("\n\nTrotzdem drucken?")) == messages::Answer::Yes;
}

void CDruckenDialog::accept() {
  // An open count editor hands its text to its cell before Counts reads the rows.
  CloseCountEditor();
  if (!TakeEntries()) return;
  if (m_Bereich.m_nVon > m_Bereich.m_nBis) {
    messages::inform(QStringLiteral("Der erste Bogen (von) liegt hinter dem letzten (bis)."));
    m_pVon->setFocus();
    m_pVon->selectAll();
    return;
  }
  // Counts and start go to the run before DruckMaengel examines it; when the faults are declined
  // the dialog stays open with the run already updated.
  m_Run.SetAnzahlen(Counts(mode()));
  m_Run.SetStart(m_nStart);
  if (!MaengelHingenommen()) return;
  QDialog::accept();
}

}  // namespace label
