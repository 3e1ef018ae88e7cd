/*
 * Edits the fields of one template on a canvas of label units and writes them to a layout at OK.
 * The canvas holds an editable label with symbols and text fields, built from the layout. The
 * mouse, the keys, the four value edits and the field dialogs all change that label. Each change
 * ends with Redraw, which hands the selection to the canvas, and RefreshValues, which shows the
 * selected rectangle. The handlers set at most one of m_pSelSymbol and m_pSelFeld. New and Copy
 * add a fresh layout to the app's list, and Choose switches to another template of the format.
 * Only accept replaces the objects of the target layout.
 */
#include "LayoutBearbeiten.h"

#include <QAbstractTextDocumentLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "Caption.h"
#include "DatenAustausch.h"
#include "DialogButtons.h"
#include "EditCtrlItem.h"
#include "FeldDlg.h"
#include "LayoutAuswahl.h"
#include "MessageSeam.h"
#include "NameEingabe.h"
#include "SpecialWindow.h"
#include "SpinButton.h"
#include "SymbolFeldDlg.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

// Factor from field height to font size for fields with automatic size. It is divided by the
// number of text lines in FitAutoFont.
constexpr float AUTO_FONT_RATIO = 0.7692308f;
const QString kInternerFehler =
    QStringLiteral("Ein interner Fehler trat auf.\n Die Änderungen konnten nicht gespeichert werden!");

// The label box runs from 0 to 1000 on both axes, whatever its size.
constexpr int LABEL_UNITS = 1000;
// A new field's dialog proposes a fifth of the label each way, so that the
// field is seen and can be grabbed at once.
constexpr int kNeueFeldGroesse = LABEL_UNITS / 5;

// A field lies inside its label (0 to 1000 thousandths on both axes): what
// would stick out is cut off, so that it cannot print on the next label.
CRect feldRect(int links, int oben, int breite, int hoehe) {
  // The origin is clamped first, and the size is then limited to what remains. For example, links
  // 900 with breite 300 gives a width of 100, and links -50 becomes 0.
  links = std::clamp(links, 0, LABEL_UNITS);
  oben = std::clamp(oben, 0, LABEL_UNITS);
  return CRect{links, oben, links + std::clamp(breite, 0, LABEL_UNITS - links),
               oben + std::clamp(hoehe, 0, LABEL_UNITS - oben)};
}

// A field moved by the mouse keeps its size and stays inside the label.
CRect moved(const CRect& before, int links, int oben) {
  // The origin is pulled back so that the unchanged size fits. For example, a field 200 wide moved
  // to links 950 ends at 800, right edge 1000.
  links = std::clamp(links, 0, std::max(0, LABEL_UNITS - before.Width()));
  oben = std::clamp(oben, 0, std::max(0, LABEL_UNITS - before.Height()));
  return feldRect(links, oben, before.Width(), before.Height());
}

// Alignment of the dialogs' list (left, right, centre) and of the model (left, centre, right).
int32_t alignOfListIndex(int index) {
  // The dialogs list the alignments as left, right, centre. Index 0 gives left, 2 gives centre,
  // and 1 or any other index gives right.
  switch (index) {
    case 0:
      return ALIGN_LEFT;
    case 2:
      return ALIGN_CENTER;
    default:
      return ALIGN_RIGHT;
  }
}

// This is the inverse of alignOfListIndex. ALIGN_RIGHT gives 1, ALIGN_CENTER gives 2, and every
// other value gives 0. For example, index 1 becomes ALIGN_RIGHT and back again becomes 1.
int listIndexOfAlign(int32_t align) {
  switch (align) {
    case ALIGN_RIGHT:
      return 1;
    case ALIGN_CENTER:
      return 2;
    default:
      return 0;
  }
}

// Deletes the old object and puts the new one in its slot, so the replacement keeps its place in
// the drawing order. It returns false and changes nothing when `old` is not in the list.
template <typename T>
bool replaceIn(std::vector<T*>& list, void* old, T* neu) {
  const auto it = std::find(list.begin(), list.end(), static_cast<T*>(old));
  if (it == list.end()) return false;
  delete *it;
  *it = neu;
  return true;
}

// Deletes the object and removes it from the list. It returns false when the object is not in the
// list.
template <typename T>
bool removeFrom(std::vector<T*>& list, T* object) {
  const auto it = std::find(list.begin(), list.end(), object);
  if (it == list.end()) return false;
  delete *it;
  list.erase(it);
  return true;
}

}  // namespace

CLayoutBearbeiten::CLayoutBearbeiten(CTavikSorviaApp& app, CPapierFormat* format, CLayout* layout,
                                     QWidget* parent)
    : QDialog(parent), m_pFormat(format), m_pLayout(layout), m_App(app) {
  setWindowTitle(QStringLiteral("Vorlage Bearbeiten"));
  m_wndCanvas = new CSpecialWindow(app, this);
  m_wndCanvas->setMinimumSize(480, 320);
  m_wndCanvas->setFocusPolicy(Qt::StrongFocus);
  m_wndCanvas->setAccessibleName(QStringLiteral("Vorlage"));
  if (format) m_wndCanvas->SetLabelSize(format->m_sizeEtikette);

  auto* eigenschaften = new QGroupBox(QStringLiteral("Feldeigenschaften"), this);
  auto* values = new QGridLayout(eigenschaften);
  int row = 0;
  // The edits are created in the order Links, Oben, Höhe, Breite, so m_Spins[i] matches values[i]
  // in RefreshValues. Changing this order would show each value in the wrong edit.
  for (auto [caption, edit] :
       {std::pair{QStringLiteral("Links"), &m_pLinks}, std::pair{QStringLiteral("Oben"), &m_pOben},
        std::pair{QStringLiteral("Höhe"), &m_pHoehe}, std::pair{QStringLiteral("Breite"), &m_pBreite}}) {
    *edit = new QLineEdit(eigenschaften);
    // Each spin button is tied to its edit and limited to the label's 0 to 1000 units.
    auto* spin = new CSpinButton(*edit, eigenschaften);
    spin->setRange(0, LABEL_UNITS);
    spin->SetCaption(caption);
    m_Spins.push_back(spin);
    values->addWidget(Caption(caption, *edit), row, 0);
    values->addWidget(*edit, row, 1);
    values->addWidget(spin, row, 2);
    connect(*edit, &QLineEdit::textChanged, this, &CLayoutBearbeiten::OnValueChanged);
    ++row;
  }

  auto* neueFelder = new QGroupBox(QStringLiteral("Neue Felder"), this);
  auto* neu = new QGridLayout(neueFelder);
  const std::pair<QString, int> arten[] = {{QStringLiteral("Textfeld"), FIELD_TEXT},
                                           {QStringLiteral("Strichcode"), FIELD_BARCODE},
                                           {QStringLiteral("Preisfeld"), FIELD_PRICE_DM},
                                           {QStringLiteral("Eurofeld"), FIELD_PRICE_EURO},
                                           {QStringLiteral("Symbolfeld"), FIELD_SYMBOL}};
  // The five buttons fill a grid two wide: rows 0, 0, 1, 1, 2 and columns 0, 1, 0, 1, 0.
  for (int i = 0; const auto& [text, art] : arten) {
    auto* b = new QPushButton(text, neueFelder);
    neu->addWidget(b, i / 2, i % 2);
    connect(b, &QPushButton::clicked, this, [this, art = art] { OnNeuesFeld(art); });
    ++i;
  }
  // The visible text has a leading space, while the accessible name has none. A lookup through
  // button() must use the text with the space.
  m_pLoeschen = new QPushButton(QStringLiteral(" Feld Löschen..."), this);
  m_pLoeschen->setAccessibleName(QStringLiteral("Feld Löschen..."));
  auto* neuLayout = new QPushButton(QStringLiteral("Neu..."), this);
  auto* auswaehlen = new QPushButton(QStringLiteral("Auswählen..."), this);
  auto* kopieren = new QPushButton(QStringLiteral("Kopieren..."), this);

  auto* strip = new QVBoxLayout;
  strip->addWidget(eigenschaften);
  strip->addWidget(neueFelder);
  strip->addWidget(m_pLoeschen);
  auto* vorlage = new QHBoxLayout;
  vorlage->addWidget(neuLayout);
  vorlage->addWidget(auswaehlen);
  vorlage->addWidget(kopieren);
  strip->addLayout(vorlage);
  strip->addStretch(1);
  QVBoxLayout* buttons = DialogButtons(this, QStringLiteral("vorlage-bearbeiten.html"));
  // The OK, Cancel and Help buttons run in a row under the strip instead of as a column.
  buttons->setDirection(QBoxLayout::LeftToRight);
  strip->addLayout(buttons);
  auto* all = new QHBoxLayout(this);
  all->addWidget(m_wndCanvas, 1);
  all->addLayout(strip);

  connect(m_wndCanvas, &CSpecialWindow::pressed, this, &CLayoutBearbeiten::OnPressed);
  connect(m_wndCanvas, &CSpecialWindow::dragged, this, &CLayoutBearbeiten::OnDragged);
  connect(m_wndCanvas, &CSpecialWindow::released, this, &CLayoutBearbeiten::OnReleased);
  connect(m_wndCanvas, &CSpecialWindow::doubleClicked, this, &CLayoutBearbeiten::OnDoubleClicked);
  connect(m_wndCanvas, &CSpecialWindow::keyPressed, this, &CLayoutBearbeiten::OnKey);
  connect(m_pLoeschen, &QPushButton::clicked, this, &CLayoutBearbeiten::OnFeldLoeschen);
  connect(neuLayout, &QPushButton::clicked, this, [this] { OnNeu(false); });
  connect(kopieren, &QPushButton::clicked, this, [this] { OnNeu(true); });
  connect(auswaehlen, &QPushButton::clicked, this, &CLayoutBearbeiten::OnAuswaehlen);

  if (layout) m_wndCanvas->Build(*layout);
  // Nothing is selected yet, so this empties and disables the value edits and the delete button.
  RefreshValues();
}

CLayoutBearbeiten::~CLayoutBearbeiten() = default;

// Returns the first child push button whose text matches exactly, or nullptr if none does.
QPushButton* CLayoutBearbeiten::button(const QString& text) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

void CLayoutBearbeiten::Redraw() {
  m_wndCanvas->SetSelection(m_pSelSymbol, m_pSelFeld);
  m_wndCanvas->LayoutControls();
}

void CLayoutBearbeiten::RefreshValues() {
  m_bUpdating = true;
  // A selected symbol wins over a selected field. With neither, every value is 0 and the edits are
  // empty.
  const CRect* rect = m_pSelSymbol ? &m_pSelSymbol->m_rect : m_pSelFeld ? &m_pSelFeld->m_rect : nullptr;
  const int values[] = {rect ? rect->left : 0, rect ? rect->top : 0, rect ? rect->Height() : 0,
                        rect ? rect->Width() : 0};
  for (size_t i = 0; i < m_Spins.size(); ++i) {
    // setText fires OnValueChanged, which returns early because m_bUpdating is set, so showing the
    // values does not write them back.
    QLineEdit* edit = m_Spins[i]->buddy();
    edit->setText(rect ? QString::number(values[i]) : QString());
    m_Spins[i]->setValue(values[i]);
    edit->setEnabled(rect);
    m_Spins[i]->setEnabled(rect);
  }
  // Deleting is only possible with a selection, which is the precondition of OnFeldLoeschen.
  m_pLoeschen->setEnabled(rect);
  m_bUpdating = false;
}

void CLayoutBearbeiten::OnValueChanged() {
  if (m_bUpdating || (!m_pSelSymbol && !m_pSelFeld)) return;
  // The guard also covers the four reads. If any read fails, the field's rectangle stays
  // unchanged.
  m_bUpdating = true;
  int links = 0, oben = 0, hoehe = 0, breite = 0;
  const bool ok = ReadInteger(m_pLinks, links) && ReadInteger(m_pOben, oben) &&
                  ReadInteger(m_pHoehe, hoehe) && ReadInteger(m_pBreite, breite);
  m_bUpdating = false;
  if (!ok) return;
  CRect& rect = m_pSelSymbol ? m_pSelSymbol->m_rect : m_pSelFeld->m_rect;
  // The entered values are clamped into the label. For example, Links 900 with Breite 300 stores a
  // width of 100, and the check below writes 100 back into Breite.
  rect = feldRect(links, oben, breite, hoehe);
  Redraw();
  // A value past the label's edge shows what the field took.
  if (links != rect.left || oben != rect.top || breite != rect.Width() || hoehe != rect.Height())
    RefreshValues();
}

void CLayoutBearbeiten::OnPressed(QPoint point) {
  // Every press first drops the selection. A press on empty space only redraws when something was
  // selected before.
  const bool before = m_pSelSymbol || m_pSelFeld;
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  // Any tracker from an earlier press is dropped, so OnDragged and OnReleased do nothing unless
  // this press hits a field.
  m_Tracker.reset();
  CEtikette& label = m_wndCanvas->Etikette();
  const CRect* hit = nullptr;
  // The field drawn on top is hit first: text fields lie over the symbols,
  // later ones over earlier ones.
  for (auto it = label.m_Texte.rbegin(); !hit && it != label.m_Texte.rend(); ++it)
    if (m_wndCanvas->TrackerRect((*it)->m_rect).contains(point)) {
      // Text fields are searched before symbols, each list from its last entry. Of two overlapping
      // fields, the one drawn later is hit.
      m_pSelFeld = *it;
      hit = &m_pSelFeld->m_rect;
    }
  for (auto it = label.m_Symbole.rbegin(); !hit && it != label.m_Symbole.rend(); ++it)
    if (m_wndCanvas->TrackerRect((*it)->m_rect).contains(point)) {
      m_pSelSymbol = *it;
      hit = &m_pSelSymbol->m_rect;
    }
  if (!hit) {
    if (before) {
      Redraw();
      RefreshValues();
    }
    return;
  }
  Redraw();
  RefreshValues();
  // The tracker works in pixels on the hit object's rectangle, with its handles drawn outside it.
  m_Tracker.emplace(m_wndCanvas->PixelRect(*hit), CRectTracker::HandlesOutside);
  CRectTracker::Hit part = m_Tracker->hitTest(point);
  // A press inside the rectangle but on no handle is treated as a move.
  m_Tracker->beginDrag(point, part == CRectTracker::HitNothing ? CRectTracker::HitMiddle : part);
}

void CLayoutBearbeiten::OnDragged(QPoint point) {
  // Drag events arrive only while the tracker drags. The frame shown is the tracker's pixel
  // rectangle, and the field itself changes only on release.
  if (!m_Tracker || !m_Tracker->dragging()) return;
  m_Tracker->dragTo(point);
  m_wndCanvas->SetDragFrame(m_Tracker->rect());
}

void CLayoutBearbeiten::OnReleased(QPoint point) {
  if (!m_Tracker) return;
  m_Tracker->dragTo(point);
  // An unchanged drag, a click without movement, leaves the field's rectangle as it was.
  const bool changed = m_Tracker->endDrag();
  m_wndCanvas->SetDragFrame(std::nullopt);
  if (changed) {
    const QRect now = m_Tracker->rect().normalized();
    const QRect start = m_Tracker->startRect().normalized();
    // The pixel rectangle is mapped back to label units and clamped into the label. A resize uses
    // this rectangle.
    const CRect mapped = m_wndCanvas->LabelRect(now);
    CRect rect = feldRect(mapped.left, mapped.top, mapped.Width(), mapped.Height());
    // A move keeps the size and the coordinate it did not move along exactly;
    // mapping the pixels back would round them.
    const CRect* before = m_pSelSymbol ? &m_pSelSymbol->m_rect : m_pSelFeld ? &m_pSelFeld->m_rect : nullptr;
    // For example, a field at left 100, 200 wide, dragged only downwards keeps left 100 and width
    // 200 exactly, and only its top comes from the mapped pixels.
    if (before && now.size() == start.size())
      rect = moved(*before, now.left() == start.left() ? before->left : mapped.left,
                   now.top() == start.top() ? before->top : mapped.top);
    if (m_pSelSymbol) m_pSelSymbol->m_rect = rect;
    if (m_pSelFeld) {
      m_pSelFeld->m_rect = rect;
      // Only fields with automatic size get a new font size after a move or resize.
      if (m_pSelFeld->m_bAuto) FitAutoFont(m_pSelFeld);
    }
  }
  m_Tracker.reset();
  Redraw();
  RefreshValues();
}

// Counts the lines of the field's control, at least one per text block, and sets the font size to
// height × AUTO_FONT_RATIO ÷ lines. For example, height 200 with two lines gives 153.8 ÷ 2, cut to
// 76. Without a control, one line is assumed.
void CLayoutBearbeiten::FitAutoFont(CTavikObj* field) {
  const CEditCtrlItem* control = m_wndCanvas->Control(field);
  int lines = 0;
  if (control)
    for (QTextBlock block = control->document()->begin(); block.isValid(); block = block.next())
      lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
  const float p = float(field->m_rect.Height()) * AUTO_FONT_RATIO;
  field->m_nSchriftgroesse = int32_t(p / float(std::max(1, lines)));
  m_wndCanvas->ApplyFontHeight(field);
}

// A double click edits every object under the point in turn. Symbols are edited before fields,
// each with its own dialog, and the selection is dropped first.
void CLayoutBearbeiten::OnDoubleClicked(QPoint point) {
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  m_Tracker.reset();
  Redraw();
  RefreshValues();
  // The objects under the point, collected first: editing replaces them.
  std::vector<COLEObj*> symbols;
  std::vector<CTavikObj*> fields;
  for (COLEObj* symbol : m_wndCanvas->Etikette().m_Symbole)
    if (m_wndCanvas->TrackerRect(symbol->m_rect).contains(point)) symbols.push_back(symbol);
  for (CTavikObj* field : m_wndCanvas->Etikette().m_Texte)
    if (m_wndCanvas->TrackerRect(field->m_rect).contains(point)) fields.push_back(field);
  for (COLEObj* symbol : symbols) EditProperties(symbol, nullptr);
  for (CTavikObj* field : fields) EditProperties(nullptr, field);
}

// Symbols come before text fields in this walk, each in list order.
void CLayoutBearbeiten::OnKey(int key) {
  // Without a mouse: the arrow keys walk through the objects, Enter opens the
  // selected one's properties, Delete deletes it.
  CEtikette& label = m_wndCanvas->Etikette();
  std::vector<std::pair<COLEObj*, CTavikObj*>> objects;
  for (COLEObj* symbol : label.m_Symbole) objects.emplace_back(symbol, nullptr);
  for (CTavikObj* field : label.m_Texte) objects.emplace_back(nullptr, field);
  // Delete and Enter are handled before the empty check, and they act only on a selection.
  if (key == Qt::Key_Delete) {
    if (m_pSelSymbol || m_pSelFeld) OnFeldLoeschen();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The selection stays unless the dialog replaces the object.
    if (m_pSelSymbol || m_pSelFeld) EditProperties(m_pSelSymbol, m_pSelFeld);
    return;
  }
  if (objects.empty()) return;
  // The selection is found by its pair. With no selection, the index is -1.
  const auto current = std::find(objects.begin(), objects.end(), std::pair{m_pSelSymbol, m_pSelFeld});
  const int n = int(objects.size());
  int index = current == objects.end() ? -1 : int(current - objects.begin());
  // Left and Up step back and wrap from the first object, or from no selection, to the last. Every
  // other key steps forward. For example, with n = 3 and no selection, Right picks 0 and Left
  // picks 2.
  index = (key == Qt::Key_Left || key == Qt::Key_Up) ? (index <= 0 ? n - 1 : index - 1) : (index + 1) % n;
  std::tie(m_pSelSymbol, m_pSelFeld) = objects[size_t(index)];
  Redraw();
  RefreshValues();
}

// Returns false when the dialog is cancelled, and nothing changes then. After OK, AddFeld builds a
// new object from the dialog's values and swaps it in for the old one, so `symbol` or `field` is
// deleted and must not be used afterwards.
bool CLayoutBearbeiten::EditProperties(COLEObj* symbol, CTavikObj* field) {
  FeldDaten daten;
  if (symbol) {
    CSymbolFeldDlg dialog(m_App.SymbolNames(), this);
    dialog.m_strSymbol = toQString(symbol->m_strSymbol);
    dialog.m_nLinks = symbol->m_rect.left;
    dialog.m_nOben = symbol->m_rect.top;
    dialog.m_nBreite = symbol->m_rect.Width();
    dialog.m_nHoehe = symbol->m_rect.Height();
    dialog.m_strDBLink = symbol->m_strDBLink;
    dialog.m_bSuchfeld = symbol->m_bSuchfeld;
    dialog.m_bAuto = symbol->m_bAuto;
    if (dialog.exec() != QDialog::Accepted) return false;
    daten.nArt = FIELD_SYMBOL;
    daten.rcFeld = feldRect(dialog.m_nLinks, dialog.m_nOben, dialog.m_nBreite, dialog.m_nHoehe);
    daten.strSchrift = fromQString(dialog.m_strSymbol);
    daten.strDBLink = dialog.m_strDBLink;
    daten.bSuchfeld = dialog.m_bSuchfeld;
    daten.bAuto = dialog.m_bAuto;
    AddFeld(daten, symbol);
    return true;
  }
  // Prices in both currencies share one dialog type. The kind is taken from the field and not from
  // the dialog, so editing never turns one kind into another.
  const bool preis = field->m_nKind == FIELD_PRICE_DM || field->m_nKind == FIELD_PRICE_EURO;
  std::unique_ptr<CFeldDlg> dialog;
  CStrichcodeDlg* strichcode = nullptr;
  if (preis) {
    dialog = std::make_unique<CPreisNeuDlg>(m_Schriftarten, this);
  } else if (field->m_nKind == FIELD_BARCODE) {
    dialog = std::make_unique<CStrichcodeDlg>(this);
    strichcode = static_cast<CStrichcodeDlg*>(dialog.get());
    strichcode->m_nStrichcode = field->m_nStrichcode;
  } else {
    dialog = std::make_unique<CTextNeuDlg>(m_Schriftarten, this);
  }
  // The dialog's "fixed" flag is the inverse of the field's automatic size.
  dialog->m_bFest = !field->m_bAuto;
  dialog->m_nSchriftgroesse = field->m_nSchriftgroesse;
  dialog->m_nLinks = field->m_rect.left;
  dialog->m_nOben = field->m_rect.top;
  dialog->m_nBreite = field->m_rect.Width();
  dialog->m_nHoehe = field->m_rect.Height();
  dialog->m_strDBLink = field->m_strDBLink;
  dialog->m_bSuchfeld = field->m_bSuchfeld;
  dialog->m_strText = toQString(field->m_strText);
  const CHARFORMAT& cf = field->m_cf;
  // A face of the symbol character set is listed with its suffix.
  dialog->m_strSchrift = toQString(cf.FaceName()) +
                         (cf.bCharSet == CHARFORMAT::SYMBOL_CHARSET ? QStringLiteral(" Symbol") : QString());
  dialog->m_crFarbe = cf.crTextColor;
  // Only the low four bits of the effects go to the dialog as its style. AddFeld writes a style of
  // 1 to 15 back as these bits.
  dialog->m_nStil = int(cf.dwEffects & 0xF);
  dialog->m_nAusrichtung = listIndexOfAlign(field->m_nAlign);
  if (dialog->exec() != QDialog::Accepted) return false;
  daten.nArt = field->m_nKind;
  if (strichcode) daten.nStrichcode = strichcode->m_nStrichcode;
  daten.bAuto = !dialog->m_bFest;
  // Whatever position and size the dialog returns are clamped into the label.
  daten.rcFeld = feldRect(dialog->m_nLinks, dialog->m_nOben, dialog->m_nBreite, dialog->m_nHoehe);
  daten.strSchrift = fromQString(dialog->m_strSchrift);
  daten.strText = fromQString(dialog->m_strText);
  daten.strDBLink = dialog->m_strDBLink;
  daten.bSuchfeld = dialog->m_bSuchfeld;
  daten.nSchriftgroesse = dialog->m_nSchriftgroesse;
  daten.nAusrichtung = dialog->m_nAusrichtung;
  daten.nStil = dialog->m_nStil;
  daten.crFarbe = dialog->m_crFarbe;
  AddFeld(daten, field);
  return true;
}

// Both dialog branches propose a field of kNeueFeldGroesse each way. A cancelled dialog adds
// nothing.
void CLayoutBearbeiten::OnNeuesFeld(int art) {
  FeldDaten daten;
  daten.nArt = art;
  if (art == FIELD_SYMBOL) {
    CSymbolFeldDlg dialog(m_App.SymbolNames(), this);
    dialog.m_nHoehe = dialog.m_nBreite = kNeueFeldGroesse;
    if (dialog.exec() != QDialog::Accepted) return;
    daten.rcFeld = feldRect(dialog.m_nLinks, dialog.m_nOben, dialog.m_nBreite, dialog.m_nHoehe);
    daten.strSchrift = fromQString(dialog.m_strSymbol);
    daten.strDBLink = dialog.m_strDBLink;
    daten.bSuchfeld = dialog.m_bSuchfeld;
    daten.bAuto = dialog.m_bAuto;
    AddFeld(daten);
    return;
  }
  // A kind that is neither text nor barcode gets the price dialog.
  std::unique_ptr<CFeldDlg> dialog;
  CStrichcodeDlg* strichcode = nullptr;
  if (art == FIELD_TEXT) {
    dialog = std::make_unique<CTextNeuDlg>(m_Schriftarten, this);
  } else if (art == FIELD_BARCODE) {
    dialog = std::make_unique<CStrichcodeDlg>(this);
    strichcode = static_cast<CStrichcodeDlg*>(dialog.get());
  } else {
    dialog = std::make_unique<CPreisNeuDlg>(m_Schriftarten, this);
  }
  // The proposed text follows the kind. Any kind other than the first three gets "Euro".
  dialog->m_strText = art == FIELD_TEXT       ? QStringLiteral("Text")
                      : art == FIELD_BARCODE  ? QStringLiteral("Strichcode")
                      : art == FIELD_PRICE_DM ? QStringLiteral("Preis")
                                              : QStringLiteral("Euro");
  dialog->m_nHoehe = dialog->m_nBreite = kNeueFeldGroesse;
  // A proposed font size is set only when the dialog starts with automatic size. It is the
  // proposed height times the dialog's ratio.
  if (!dialog->m_bFest) dialog->m_nSchriftgroesse = int(kNeueFeldGroesse * CFeldDlg::kAutoFontRatio);
  if (dialog->exec() != QDialog::Accepted) return;
  if (strichcode) daten.nStrichcode = strichcode->m_nStrichcode;
  daten.bAuto = !dialog->m_bFest;
  daten.rcFeld = feldRect(dialog->m_nLinks, dialog->m_nOben, dialog->m_nBreite, dialog->m_nHoehe);
  daten.strSchrift = fromQString(dialog->m_strSchrift);
  daten.strText = fromQString(dialog->m_strText);
  daten.strDBLink = dialog->m_strDBLink;
  daten.bSuchfeld = dialog->m_bSuchfeld;
  daten.nSchriftgroesse = dialog->m_nSchriftgroesse;
  daten.nAusrichtung = dialog->m_nAusrichtung;
  daten.nStil = dialog->m_nStil;
  daten.crFarbe = dialog->m_crFarbe;
  AddFeld(daten);
}

// With `old` null, the new object is appended to its list. Otherwise it replaces `old`, which is
// deleted in the process.
void CLayoutBearbeiten::AddFeld(const FeldDaten& daten, void* old) {
  CEtikette& label = m_wndCanvas->Etikette();
  // The replaced object may be the selected one.
  if (old && (old == m_pSelSymbol || old == m_pSelFeld)) {
    m_pSelSymbol = nullptr;
    m_pSelFeld = nullptr;
  }
  if (daten.nArt == FIELD_SYMBOL) {
    // A symbol that MakeSymbol cannot make leaves the label and the display unchanged.
    std::unique_ptr<COLEObj> symbol = m_wndCanvas->MakeSymbol(daten.strSchrift, daten.rcFeld, daten.bAuto);
    if (!symbol) return;
    symbol->m_strDBLink = daten.strDBLink;
    symbol->m_bSuchfeld = daten.bSuchfeld;
    // A new symbol goes to the end of the list, so it is drawn last.
    if (!old) {
      label.m_Symbole.push_back(symbol.release());
    } else if (replaceIn(label.m_Symbole, old, symbol.get())) {
      // Ownership goes to the list only after replaceIn succeeded. If replaceIn fails, the
      // unique_ptr frees the new symbol.
      symbol.release();
    } else {
      messages::inform(kInternerFehler);
    }
    Redraw();
    RefreshValues();
    return;
  }
  auto field = std::make_unique<CTavikObj>();
  field->m_rect = daten.rcFeld;
  CHARFORMAT& cf = field->m_cf;
  cf.cbSize = CHARFORMAT::kSize;
  cf.crTextColor = daten.crFarbe;
  std::string face = daten.strSchrift;
  const std::string suffix = " Symbol";
  cf.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  // A face ending in " Symbol" has the suffix removed and gets the symbol character set. A face
  // that is exactly " Symbol" is kept as it is. For example, "F Symbol" becomes face "F" with
  // SYMBOL_CHARSET.
  if (face.size() > suffix.size() && face.ends_with(suffix)) {
    face.resize(face.size() - suffix.size());
    cf.bCharSet = CHARFORMAT::SYMBOL_CHARSET;
  }
  cf.SetFaceName(face);
  cf.bPitchAndFamily = 0;
  // A style from 1 to 15 sets the same bits in the effects and in the mask.
  if (daten.nStil > 0 && daten.nStil <= 15) {
    cf.dwEffects = uint32_t(daten.nStil);
    cf.dwMask = uint32_t(daten.nStil);
  } else {
    // Any other style clears the effects and masks bold, italic and underline, so all three are
    // switched off.
    cf.dwEffects = 0;
    cf.dwMask = CHARFORMAT::CFM_BOLD | CHARFORMAT::CFM_ITALIC | CHARFORMAT::CFM_UNDERLINE;
  }
  cf.dwMask |= CHARFORMAT::CFM_COLOR | CHARFORMAT::CFM_CHARSET | CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_SIZE;
  // The font size in label units is turned into twips through the canvas's mapping at its logical
  // vertical DPI.
  cf.yHeight = m_wndCanvas->Mapping().heightToTwips(daten.nSchriftgroesse, m_wndCanvas->logicalDpiY());
  field->m_nAlign = alignOfListIndex(daten.nAusrichtung);
  field->m_nKind = daten.nArt;
  field->m_nStrichcode = daten.nStrichcode;
  // The entered text is also kept as the field's standard text.
  field->m_strStandardText = field->m_strText = daten.strText;
  field->m_bSuchfeld = daten.bSuchfeld;
  field->m_bAuto = daten.bAuto;
  field->m_nSchriftgroesse = daten.nSchriftgroesse;
  field->m_strDBLink = daten.strDBLink;
  field->m_crColor = daten.crFarbe;
  // `old` must be in the text list before the control is made. Otherwise the new field is freed
  // and nothing changes.
  if (old && std::find(label.m_Texte.begin(), label.m_Texte.end(), static_cast<CTavikObj*>(old)) ==
                 label.m_Texte.end()) {
    messages::inform(kInternerFehler);
    return;
  }
  // If the control cannot be created, the new field is freed and the label keeps `old`.
  if (!m_wndCanvas->CreateControl(field.get())) return;
  if (old)
    m_wndCanvas->DeleteField(static_cast<CTavikObj*>(old), field.release());
  else
    label.m_Texte.push_back(field.release());
  Redraw();
  RefreshValues();
}

// Asks first, and Cancel changes nothing. Afterwards the selection is cleared, because the
// selected object has been deleted.
void CLayoutBearbeiten::OnFeldLoeschen() {
  if (messages::ask(QStringLiteral("Sind Sie sicher,\n daß Sie das Feld löschen wollen?"),
                    messages::Buttons::OkCancel) != messages::Answer::Ok)
    return;
  CEtikette& label = m_wndCanvas->Etikette();
  // Symbols are deleted through the list, while text fields go through the canvas, which also
  // handles their controls.
  if (m_pSelSymbol && !removeFrom(label.m_Symbole, m_pSelSymbol)) messages::inform(kInternerFehler);
  if (m_pSelFeld) m_wndCanvas->DeleteField(m_pSelFeld);
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  Redraw();
  RefreshValues();
}

// The new layout joins the app's layout list at once and becomes both the current layout and the
// target of accept. With `kopieren`, the canvas keeps its fields, so OK writes a copy of them into
// the new layout.
void CLayoutBearbeiten::OnNeu(bool kopieren) {
  CLayoutNeu dialog(m_App.m_pLayouts, this);
  if (dialog.exec() != QDialog::Accepted) return;
  auto* layout = new CLayout;
  layout->m_strName = fromQString(dialog.m_strName);
  m_pNeuLayout = m_pLayout = layout;
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  // Without copying, the new layout starts from an empty label.
  if (!kopieren) m_wndCanvas->Clear();
  m_App.m_pLayouts.push_back(layout);
  Redraw();
  RefreshValues();
}

// The chooser starts on the current layout and shows its local name as "Bisherige Vorlage:".
// Cancel, or OK without a layout, changes nothing.
void CLayoutBearbeiten::OnAuswaehlen() {
  CLayoutAuswahl dialog(m_App, m_pFormat, this);
  dialog.m_pLayout = m_pLayout;
  dialog.m_strBisher = VorlagenName(m_pFormat, m_pLayout);
  if (dialog.exec() != QDialog::Accepted || !dialog.m_pLayout) return;
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  // The chosen layout is the one OK writes, not a layout made before.
  m_pNeuLayout = nullptr;
  m_pLayout = dialog.m_pLayout;
  // The canvas is built from the chosen layout's fields.
  m_wndCanvas->Build(*m_pLayout);
  Redraw();
  RefreshValues();
}

// Rebuilds the target layout's objects from the canvas. With no layout at all, the dialog just
// closes.
void CLayoutBearbeiten::accept() {
  CLayout* target = m_pNeuLayout ? m_pNeuLayout : m_pLayout;
  if (!target) {
    QDialog::accept();
    return;
  }
  // The target's old objects are deleted first, so the layout holds exactly the canvas's fields
  // afterwards.
  for (CTavikObj* old : target->m_Objekte) delete old;
  target->m_Objekte.clear();
  const CEtikette& label = m_wndCanvas->Etikette();
  // Symbol fields first, then text and price fields.
  for (const COLEObj* symbol : label.m_Symbole) {
    auto* field = new CTavikObj;
    field->m_nKind = FIELD_SYMBOL;
    field->m_rect = symbol->m_rect;
    // A symbol field keeps its symbol name in m_strText, just as EditProperties and AddFeld read
    // it back as the symbol name.
    field->m_strText = symbol->m_strSymbol;
    field->m_strDBLink = symbol->m_strDBLink;
    field->m_bAuto = symbol->m_bAuto;
    field->m_bSuchfeld = symbol->m_bSuchfeld;
    target->m_Objekte.push_back(field);
  }
  for (const CTavikObj* copy : label.m_Texte) {
    auto* field = new CTavikObj;
    field->m_rect = copy->m_rect;
    field->m_strText = copy->m_strText;
    field->m_nKind = copy->m_nKind;
    field->m_nStrichcode = copy->m_nStrichcode;
    field->m_strDBLink = copy->m_strDBLink;
    field->m_bSuchfeld = copy->m_bSuchfeld;
    field->m_bAuto = copy->m_bAuto;
    field->m_nSchriftgroesse = copy->m_nSchriftgroesse;
    const CHARFORMAT& shown = copy->m_cf;
    CHARFORMAT& cf = field->m_cf;
    cf.cbSize = CHARFORMAT::kSize;
    // The members a field's control shows are all set.
    cf.dwMask = shown.dwMask | CHARFORMAT::kEffectsMask | CHARFORMAT::CFM_SIZE | CHARFORMAT::CFM_FACE |
                CHARFORMAT::CFM_COLOR | CHARFORMAT::CFM_CHARSET;
    // Effects, character set, face and colour come from the character format that the field's
    // control shows.
    cf.dwEffects = shown.dwEffects;
    cf.bCharSet = shown.bCharSet;
    cf.SetFaceName(shown.FaceName());
    field->m_crColor = shown.crTextColor;
    field->m_nAlign = copy->m_nAlign;
    target->m_Objekte.push_back(field);
  }
  QDialog::accept();
}

}  // namespace label
