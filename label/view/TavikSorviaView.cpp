#include "TavikSorviaView.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QColorDialog>
#include <QFileDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>

#include "Units.h"
#include "ColorRef.h"
#include "EditCtrlItem.h"
#include "MessageSeam.h"
#include "PropertyBars.h"
#include "SafeSave.h"
#include "SpinButton.h"
#include "SymbolBearbeiten.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

namespace {

constexpr uint32_t kGrey = 0x888888;

QRect toQRect(const CRect& r) { return QRect(QPoint(r.left, r.top), QSize(r.Width(), r.Height())); }
CRect toCRect(const QRect& r) { return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

CTavikSorviaApp& theApp() { return *CTavikSorviaApp::Current(); }

}  // namespace

CTavikSorviaView::CTavikSorviaView(CTavikSorviaDoc* doc, const CPreisFormat& preise, QWidget* parent)
    : QWidget(parent), m_pDoc(doc), m_Preise(preise) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_AutoSaveTimer.setInterval(kAutoSaveMs);
  connect(&m_AutoSaveTimer, &QTimer::timeout, this, &CTavikSorviaView::OnAutoSave);
  connect(&m_Watcher, &CPictureWatcher::pictureChanged, this, [this] { update(); });
}

CTavikSorviaView::~CTavikSorviaView() {
  // The controls are children of this view; the fields must not keep pointers to them.
  if (CEtikette* label = CurrentLabel()) label->CommitEdits();
}

void CTavikSorviaView::SetPropertyBars(CTextBar* textBar, CSymbolBar* symbolBar) {
  m_pTextBar = textBar;
  m_pSymbolBar = symbolBar;
  ConnectBars();
}

void CTavikSorviaView::OnInitialUpdate() {
  ClearSelection();
  m_AutoSaveTimer.start();
  Redraw();
}

void CTavikSorviaView::SaveWindowRect() const {
  // The outer rectangle, window frame included, as start-up restores it.
  const QRect r = window()->frameGeometry();
  QSettings settings(QSettings::UserScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
  settings.beginGroup(QStringLiteral("Settings"));
  settings.setValue(QStringLiteral("Top"), r.top());
  settings.setValue(QStringLiteral("Bottom"), r.top() + r.height());
  settings.setValue(QStringLiteral("Left"), r.left());
  settings.setValue(QStringLiteral("Right"), r.left() + r.width());
}

CEtikette* CTavikSorviaView::CurrentLabel() const { return m_pDoc->CurrentLabel(); }

QSize CTavikSorviaView::LabelSize() const {
  if (const CPapierFormat* format = m_pDoc->m_pPapierFormat)
    return QSize(format->m_sizeEtikette.cx, format->m_sizeEtikette.cy);
  return QSize(1000, 999);
}

CSize CTavikSorviaView::LabelCSize() const { return CSize{LabelSize().width(), LabelSize().height()}; }

CScreenMapping CTavikSorviaView::Mapping() const {
  return CScreenMapping(m_pDoc->m_pPapierFormat ? LabelSize() : QSize(), size());
}

// ---------------------------------------------------------------- drawing

QString CTavikSorviaView::PromptSavePath(const QString& title) {
  return QFileDialog::getSaveFileName(this, QStringLiteral("Speichern unter"), title + QStringLiteral(".et2"),
                                      QStringLiteral("Dateityp Tavik (*.et2)"));
}

void CTavikSorviaView::Redraw() {
  if (CEtikette* label = CurrentLabel()) LayoutControls(*label);
  UpdateStatusPanes();
  update();
}

void CTavikSorviaView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fromColorRef(kGrey));
  const CScreenMapping mapping = Mapping();
  painter.save();
  painter.setTransform(mapping.transform());
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRect(QRect(0, 0, 1000, 1000));
  painter.restore();
  CEtikette* label = CurrentLabel();
  if (!label) return;
  m_Watcher.watchCachedPictures();
  for (COLEObj* symbol : label->m_Symbole) {
    const QRect pixels = mapping.toPixel(toQRect(symbol->m_rect));
    if (symbol->m_pItem) symbol->m_pItem->Draw(painter, QRectF(pixels));
    if (symbol == m_pSelSymbol) {
      CRectTracker frame(m_pSymbolTracker && m_pSymbolTracker->dragging() ? m_pSymbolTracker->rect() : pixels,
                         CRectTracker::HandlesOutside);
      frame.draw(painter);
    }
  }
  if (m_pSelFeld && m_pSelFeld->m_pEdit) {
    // The selected field gets a frame 3 pixels larger than its box.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(static_cast<CEditCtrlItem*>(m_pSelFeld->m_pEdit)->geometry().adjusted(-3, -3, 2, 2));
  }
}

void CTavikSorviaView::LayoutControls(CEtikette& label) {
  if (&label != CurrentLabel()) {
    // A label not shown gets what its controls would report, without controls.
    for (CTavikObj* field : label.m_Texte)
      if (!field->m_pEdit) CEditCtrlItem::DeriveReported(*field, ScreenTwips(field->m_nSchriftgroesse));
    return;
  }
  const bool wasLayout = m_bLayoutLauf;
  m_bLayoutLauf = true;
  const CScreenMapping mapping = Mapping();
  const QColor background =
      theApp().m_bColorBkGd ? fromColorRef(kFieldBackground) : palette().color(QPalette::Base);
  for (CTavikObj* field : label.m_Texte) {
    if (!field->m_pEdit && !CreateFieldEdit(field)) break;
    auto* edit = static_cast<CEditCtrlItem*>(field->m_pEdit);
    edit->SetBackground(background);
    ApplyFontHeight(field);
    edit->setGeometry(mapping.toPixel(toQRect(field->m_rect)));
    edit->show();
  }
  m_bLayoutLauf = wasLayout;
}

int CTavikSorviaView::ScreenTwips(int schriftgroesse) const {
  // Label units to pixels with the view's mapping, then pixels to twips.
  const int pixels = Mapping().heightToPixel(schriftgroesse);
  return pixels * 1440 / std::max(1, logicalDpiY());
}

void CTavikSorviaView::ApplyFontHeight(CTavikObj* field) {
  if (auto* edit = static_cast<CEditCtrlItem*>(field->m_pEdit)) edit->SetCharHeight(ScreenTwips(field->m_nSchriftgroesse));
}

bool CTavikSorviaView::CreateFieldEdit(CTavikObj* field) {
  const QRect pixels = Mapping().toPixel(toQRect(field->m_rect));
  CEditCtrlItem* edit = CEditCtrlItem::Create(field, this, pixels);
  if (!edit) return false;
  connect(edit, &CEditCtrlItem::focusLost, this, [this, edit] { FieldLeft(edit); });
  connect(edit, &CEditCtrlItem::tabReleased, this, &CTavikSorviaView::SelectNextField);
  connect(edit, &CEditCtrlItem::pressed, this, [this, edit] {
    m_pSelSymbol = nullptr;
    m_pSymbolTracker.reset();
    edit->setEnabled(true);
    edit->setFocus(Qt::MouseFocusReason);
    m_pSelFeld = edit->field();
    UpdatePropertyBar();
    update();
  });
  connect(edit, &CEditCtrlItem::doubleClicked, this, &CTavikSorviaView::UpdatePropertyBar);
  connect(edit, &CEditCtrlItem::sizeRequested, this, [this, edit](const QRect& wanted) {
    CTavikObj* field = edit->field();
    if (!field->m_bAuto || m_bLayoutLauf) return;
    // The box follows the height its text needs.
    field->m_rect = toCRect(Mapping().toLabel(wanted));
    UpdatePropertyBar();
    Redraw();
  });
  connect(edit, &CEditCtrlItem::trackerDragged, this, [this, edit](const QRect& oldRect, const QRect& newRect) {
    CTavikObj* field = edit->field();
    const int oldHeight = field->m_rect.Height();
    field->m_rect = toCRect(Mapping().toLabel(newRect));
    const int newHeight = field->m_rect.Height();
    if (field->m_bAuto && oldHeight != 0 && newHeight != 0) {
      // The font scales with the box.
      field->m_nSchriftgroesse = int(field->m_nSchriftgroesse / (double(oldHeight) / newHeight));
      ApplyFontHeight(field);
    }
    Q_UNUSED(oldRect);
    UpdatePropertyBar();
    m_pDoc->SetModifiedFlag();
    Redraw();
  });
  if (m_bLayoutLauf) {
    ApplyFontHeight(field);
    edit->show();
  }
  return true;
}

// ---------------------------------------------------------------- field editing

void CTavikSorviaView::FieldLeft(CEditCtrlItem* edit) {
  CEtikette* label = CurrentLabel();
  if (!label) return;
  label->m_bChanged = 1;
  m_pDoc->SetModifiedFlag();
  edit->DropTracker();
  if (edit->ShowDefaultTextIfEmpty()) return;
  CTavikObj* field = edit->field();
  if (field->m_nKind == FIELD_PRICE_DM) {
    const double amount = m_Preise.amount(toQString(edit->Text()));
    const QString text = m_Preise.formatPreis(toQString(edit->Text()));
    UpdateEuro(amount);
    edit->SetFieldText(fromQString(text));
  } else if (field->m_nKind == FIELD_PRICE_EURO && theApp().m_fEuroFactor < 0) {
    edit->SetFieldText(std::string());
  }
  field->m_strText = edit->Text();
}

void CTavikSorviaView::UpdateEuro(double amount) {
  CEtikette* label = CurrentLabel();
  if (!label) return;
  for (CTavikObj* field : label->m_Texte) {
    if (field->m_nKind != FIELD_PRICE_EURO) continue;
    // Only the first Euro field is written.
    if (!field->m_pEdit && !CreateFieldEdit(field)) return;
    auto* edit = static_cast<CEditCtrlItem*>(field->m_pEdit);
    edit->SetFieldText(fromQString(m_Preise.euroText(amount, theApp().m_fEuroFactor)));
    edit->SetTextColor(field->m_crColor);
    edit->SelectAllHidden();
    edit->SetAlignment(field->m_nAlign);
    return;
  }
}

void CTavikSorviaView::SelectField(CTavikObj* field) {
  m_pSelSymbol = nullptr;
  m_pSymbolTracker.reset();
  m_pSelFeld = field;
  setFocus();
  UpdatePropertyBar();
  auto* edit = static_cast<CEditCtrlItem*>(field->m_pEdit);
  if (!edit) return;
  edit->EnableRequests(true);
  edit->RequestResize();
  edit->setEnabled(true);
  edit->setFocus(Qt::OtherFocusReason);
  update();
}

void CTavikSorviaView::SelectNextField() {
  CEtikette* label = CurrentLabel();
  if (!label || label->m_Texte.empty()) return;
  auto& fields = label->m_Texte;
  auto it = std::find(fields.begin(), fields.end(), m_pSelFeld);
  // After the selected field, or the first when there is none or it was the last.
  CTavikObj* next = (it == fields.end() || it + 1 == fields.end()) ? fields.front() : *(it + 1);
  SelectField(next);
}

void CTavikSorviaView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && !event->isAutoRepeat()) {
    SelectNextField();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

bool CTavikSorviaView::event(QEvent* event) {
  // Tab belongs to the label's fields, not to the focus chain of the window.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) return true;
  return QWidget::event(event);
}

// ---------------------------------------------------------------- mouse

void CTavikSorviaView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  OnCancelEditCntr();
  ClearSelection();
  const QPoint point = event->position().toPoint();
  if (CEtikette* label = CurrentLabel()) {
    const CScreenMapping mapping = Mapping();
    for (COLEObj* symbol : label->m_Symbole) {
      CRectTracker tracker(mapping.toPixel(toQRect(symbol->m_rect)), CRectTracker::HandlesOutside);
      const CRectTracker::Hit hit = tracker.hitTest(point);
      if (hit == CRectTracker::HitNothing) continue;
      // Only the first symbol hit. The user drags its frame; the text fields
      // under the click are looked at when the drag ends.
      m_pSelSymbol = symbol;
      m_pSymbolTracker = std::make_unique<CRectTracker>(tracker);
      m_pSymbolTracker->beginDrag(point, hit);
      UpdatePropertyBar();
      update();
      return;
    }
  }
  SelectFieldAt(point);
}

void CTavikSorviaView::SelectFieldAt(QPoint point) {
  bool fieldSelected = false;
  if (CEtikette* label = CurrentLabel()) {
    const CScreenMapping mapping = Mapping();
    for (CTavikObj* field : label->m_Texte) {
      if (!mapping.toPixel(toQRect(field->m_rect)).contains(point)) continue;
      SelectField(field);
      fieldSelected = true;
      break;
    }
  }
  if (!fieldSelected) setFocus();
  update();
}

void CTavikSorviaView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  m_ptMaus = Mapping().toLabel(point);
  if (m_pSymbolTracker && m_pSymbolTracker->dragging()) {
    m_pSymbolTracker->dragTo(point);
    update();
  }
  UpdateStatusPanes();
}

void CTavikSorviaView::mouseReleaseEvent(QMouseEvent*) {
  if (!m_pSymbolTracker || !m_pSymbolTracker->dragging()) return;
  const QRect start = m_pSymbolTracker->startRect();
  const QPoint pressed = m_pSymbolTracker->startPoint();
  const bool changed = m_pSymbolTracker->endDrag();
  if (changed && m_pSelSymbol) {
    const QRect now = m_pSymbolTracker->rect();
    ApplySymbolRect(Mapping().toLabel(now), now.height() != start.height());
    m_pDoc->SetModifiedFlag();
    UpdatePropertyBar();
  }
  SelectFieldAt(pressed);
}

void CTavikSorviaView::FitHeightToPicture(COLEObj* symbol) const {
  if (!symbol->m_pItem) return;
  const QSize n = symbol->m_pItem->NaturalSize();
  symbol->m_rect.bottom = symbol->m_rect.top + symbolHeightForWidth(symbol->m_rect.Width(), n.width(), n.height(),
                                                                     LabelSize().width(), LabelSize().height());
}

void CTavikSorviaView::ApplySymbolRect(const QRect& labelRect, bool heightChanged) {
  m_pSelSymbol->m_rect = toCRect(labelRect);
  if (!m_pSelSymbol->m_bAuto) return;
  // The picture keeps its proportions: the changed side leads.
  if (heightChanged)
    m_pSelSymbol->FitWidthToPicture(LabelCSize());
  else
    FitHeightToPicture(m_pSelSymbol);
}

void CTavikSorviaView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  OnCancelEditCntr();
  ClearSelection();
  CEtikette* label = CurrentLabel();
  if (!label) return;
  const CScreenMapping mapping = Mapping();
  for (COLEObj* symbol : label->m_Symbole) {
    if (!mapping.toPixel(toQRect(symbol->m_rect)).contains(event->position().toPoint())) continue;
    EditSymbol(symbol);
    return;
  }
}

void CTavikSorviaView::EditSymbol(COLEObj* symbol) {
  CSymbolBearbeiten dialog(this);
  const int result = dialog.exec();
  if (result == CSymbolBearbeiten::IDC_LOKAL) {
    CTavikSorviaApp& app = theApp();
    auto known = app.m_mapSymbole.find(symbol->m_strSymbol);
    const std::string oldFile = known != app.m_mapSymbole.end() ? known->second : std::string("leer.bmp");
    const std::string newFile = fromQString(dialog.m_strDatei);
    if (!CopyPictureFile(joinPath(app.m_strSymbolPath, oldFile), joinPath(app.m_strSymbolPath, newFile))) return;
    const std::string newName = fromQString(dialog.m_strName);
    app.m_mapSymbole[newName] = newFile;
    app.SaveConfiguration();
    symbol->SetSymbol(newName, m_pDoc);
    if (CEtikette* label = CurrentLabel()) label->m_bChanged = 1;
    m_pDoc->SetModifiedFlag();
    if (m_pSymbolBar) {
      QStringList names;
      for (const auto& [name, file] : app.m_mapSymbole) names << toQString(name);
      m_pSymbolBar->setSymbolNames(names);
    }
  } else if (result != CSymbolBearbeiten::IDC_GLOBAL) {
    return;
  }
  // The shared picture is edited: every label showing it changes.
  m_pSelSymbol = symbol;
  if (symbol->m_pItem) OpenPictureForEditing(*symbol->m_pItem);
  UpdatePropertyBar();
  update();
}

void CTavikSorviaView::OnCancelEditCntr() {
  // Pictures are edited in their own program; nothing is active in place here.
}

// ---------------------------------------------------------------- navigation and clipboard

void CTavikSorviaView::ClearSelection() {
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  m_pSymbolTracker.reset();
}

void CTavikSorviaView::LabelChanged() {
  Redraw();
  UpdatePropertyBar();
}

void CTavikSorviaView::MakeCurrent(CTavikSorviaDoc::POSITION pos) {
  m_pDoc->m_posAktuell = pos;
  m_pDoc->m_nAktuell = pos == m_pDoc->m_Etiketten.end()
                           ? 0
                           : int(std::distance(m_pDoc->m_Etiketten.begin(), pos)) + 1;
}

void CTavikSorviaView::OnEtiketteErste() {
  ClearSelection();
  CEtikette* label = CurrentLabel();
  if (label && m_pDoc->m_posAktuell != m_pDoc->m_Etiketten.begin()) {
    label->CommitEdits();
    MakeCurrent(m_pDoc->m_Etiketten.begin());
  }
  LabelChanged();
}

void CTavikSorviaView::OnEtiketteZurueck() {
  ClearSelection();
  CEtikette* label = CurrentLabel();
  if (label && m_pDoc->m_posAktuell != m_pDoc->m_Etiketten.begin()) {
    label->CommitEdits();
    MakeCurrent(std::prev(m_pDoc->m_posAktuell));
  }
  LabelChanged();
}

void CTavikSorviaView::OnEtiketteWeiter() {
  ClearSelection();
  if (CEtikette* label = CurrentLabel()) {
    label->CommitEdits();
    auto next = std::next(m_pDoc->m_posAktuell);
    if (next != m_pDoc->m_Etiketten.end())
      MakeCurrent(next);
    else if (!label->IsBlank())
      m_pDoc->AddLabel(m_pDoc->NoPosition());  // a blank last label stays current
  }
  LabelChanged();
}

void CTavikSorviaView::OnEtiketteLetzte() {
  ClearSelection();
  CEtikette* label = CurrentLabel();
  if (label && std::next(m_pDoc->m_posAktuell) != m_pDoc->m_Etiketten.end()) {
    label->CommitEdits();
    MakeCurrent(std::prev(m_pDoc->m_Etiketten.end()));
  }
  LabelChanged();
}

void CTavikSorviaView::OnEtiketteKopieren() {
  CEtikette* label = CurrentLabel();
  if (!label) return;
  // Storing a field refreshes it from its control, so the copy carries what is shown.
  auto* copy = new CEtikette;
  m_pDoc->CopyLabel(*label, *copy);
  g_Ablage.push_back(copy);
}

void CTavikSorviaView::OnEtiketteAusschneiden() {
  ClearSelection();
  CEtikette* label = CurrentLabel();
  if (!label) {
    m_pDoc->AddLabel(m_pDoc->NoPosition());
  } else {
    const auto cut = m_pDoc->m_posAktuell;
    label->CommitEdits();
    if (m_pDoc->m_Etiketten.size() == 1) {
      // The only label: a new one takes its place.
      m_pDoc->AddLabel(cut);
    } else {
      auto next = std::next(cut);
      MakeCurrent(next != m_pDoc->m_Etiketten.end() ? next : std::prev(cut));
    }
    m_pDoc->RemoveLabel(cut);
    MakeCurrent(m_pDoc->m_posAktuell);
  }
  m_pDoc->SetModifiedFlag();
  LabelChanged();
}

void CTavikSorviaView::OnEtiketteEinfuegen() {
  ClearSelection();
  if (!CurrentLabel() && !m_pDoc->m_Etiketten.empty()) MakeCurrent(m_pDoc->m_Etiketten.begin());
  if (CEtikette* label = CurrentLabel()) label->CommitEdits();
  if (g_Ablage.empty()) {
    m_pDoc->AddLabel(m_pDoc->m_posAktuell);
  } else {
    // Each pasted label follows the one pasted before it; the stack owns them now.
    for (CEtikette* pasted : g_Ablage) {
      auto after = m_pDoc->m_posAktuell == m_pDoc->m_Etiketten.end() ? m_pDoc->m_Etiketten.end()
                                                                      : std::next(m_pDoc->m_posAktuell);
      MakeCurrent(m_pDoc->m_Etiketten.insert(after, pasted));
    }
    g_Ablage.clear();
  }
  m_pDoc->SetModifiedFlag();
  LabelChanged();
}

// ---------------------------------------------------------------- status bar

void CTavikSorviaView::UpdateStatusPanes() {
  if (!setPaneText) return;
  const CPapierFormat* format = m_pDoc->m_pPapierFormat;
  int x = 0, y = 0;
  if (format) {
    x = int(qint64(m_ptMaus.x()) * format->m_sizeEtikette.cx / 10000);
    y = int(qint64(m_ptMaus.y()) * format->m_sizeEtikette.cy / 10000);
  }
  setPaneText(32000, QStringLiteral("Position : %1 mm, %2 mm").arg(x).arg(y));
  if (format) {
    QString vorlage;
    for (const CVorlage* v : format->m_Vorlagen)
      if (v->m_pLayout == m_pDoc->m_pLayout) {
        vorlage = toQString(v->m_strName);
        break;
      }
    setPaneText(32001, vorlage + QStringLiteral(" auf ") + toQString(format->m_strName));
  } else {
    setPaneText(32001, QStringLiteral("Tavik.ini Importieren!"));
  }
  // The number is recounted from the head of the stack every time.
  const int count = int(m_pDoc->m_Etiketten.size());
  MakeCurrent(m_pDoc->m_posAktuell);
  const int number = CurrentLabel() ? m_pDoc->m_nAktuell : count;
  setPaneText(32002, QStringLiteral(" %1 / %2 ").arg(number).arg(count));
}

// ---------------------------------------------------------------- property bars

void CTavikSorviaView::UpdatePropertyBar() {
  if (!m_pTextBar || !m_pSymbolBar) return;
  m_bBarUpdate = true;
  CEtikette* label = CurrentLabel();
  const QSize size = LabelSize();
  const QString copies = label ? QString::number(label->m_nAnzahl) : QString();
  auto setEdit = [](QLineEdit* edit, CSpinButton* spin, double mm) {
    edit->setText(mmText(mm));
    spin->setValue(int(mm));
  };
  if (m_pSelSymbol) {
    m_pTextBar->hide();
    m_pSymbolBar->show();
    setEdit(m_pSymbolBar->heightEdit(), m_pSymbolBar->heightSpin(), unitsToMm(m_pSelSymbol->m_rect.Height(), size.height()));
    setEdit(m_pSymbolBar->widthEdit(), m_pSymbolBar->widthSpin(), unitsToMm(m_pSelSymbol->m_rect.Width(), size.width()));
    m_pSymbolBar->anzahlEdit()->setText(copies);
    if (label) m_pSymbolBar->anzahlSpin()->setValue(label->m_nAnzahl);
    m_pSymbolBar->autoCheck()->setChecked(m_pSelSymbol->m_bAuto);
    m_pSymbolBar->uebernehmenCheck()->setChecked(g_bUebernehmen);
    m_pSymbolBar->symbolList()->setCurrentIndex(m_pSymbolBar->symbolList()->findText(toQString(m_pSelSymbol->m_strSymbol)));
  } else {
    m_pSymbolBar->hide();
    m_pTextBar->show();
    m_pTextBar->anzahlEdit()->setText(copies);
    if (label) m_pTextBar->anzahlSpin()->setValue(label->m_nAnzahl);
    if (m_pSelFeld) {
      setEdit(m_pTextBar->heightEdit(), m_pTextBar->heightSpin(), unitsToMm(m_pSelFeld->m_rect.Height(), size.height()));
      m_pTextBar->heightEdit()->setEnabled(!m_pSelFeld->m_bAuto);
      m_pTextBar->heightSpin()->setEnabled(!m_pSelFeld->m_bAuto);
      setEdit(m_pTextBar->widthEdit(), m_pTextBar->widthSpin(), unitsToMm(m_pSelFeld->m_rect.Width(), size.width()));
      setEdit(m_pTextBar->sizeEdit(), m_pTextBar->sizeSpin(), fontSizeToMm(m_pSelFeld->m_nSchriftgroesse, size.height()));
      m_pTextBar->festCheck()->setChecked(!m_pSelFeld->m_bAuto);
      m_pTextBar->uebernehmenCheck()->setChecked(g_bUebernehmen);
      const CHARFORMAT cf = m_pSelFeld->m_pEdit ? m_pSelFeld->m_pEdit->CharFormat() : m_pSelFeld->m_cf;
      QString face = toQString(cf.FaceName());
      if (cf.bCharSet == CHARFORMAT::SYMBOL_CHARSET) face += QStringLiteral(" Symbol");
      m_pTextBar->fontList()->setCurrentIndex(m_pTextBar->fontList()->findText(face));
      m_pTextBar->fontList()->setEditText(face);
      m_pTextBar->styleList()->setCurrentIndex(int(cf.dwEffects & 0xF));
      const unsigned align = m_pSelFeld->m_pEdit ? m_pSelFeld->m_pEdit->ParagraphAlignment() : CEditCtrlItem::PFA_LEFT;
      m_pTextBar->alignList()->setCurrentIndex(align == CEditCtrlItem::PFA_RIGHT ? 1 : align == CEditCtrlItem::PFA_CENTER ? 2 : 0);
    }
  }
  m_bBarUpdate = false;
}

void CTavikSorviaView::ConnectBars() {
  const auto edits = [this](QLineEdit* edit, int id) {
    connect(edit, &QLineEdit::textChanged, this, [this, id](const QString& text) { OnBarEdit(id, text, false); });
    connect(edit, &QLineEdit::returnPressed, this, [this, id, edit] { OnBarEdit(id, edit->text(), true); });
  };
  edits(m_pTextBar->anzahlEdit(), 1037);
  edits(m_pSymbolBar->anzahlEdit(), 1037);
  edits(m_pTextBar->sizeEdit(), 1038);
  edits(m_pTextBar->heightEdit(), 1039);
  edits(m_pTextBar->widthEdit(), 1040);
  edits(m_pSymbolBar->heightEdit(), 2038);  // symbol height
  edits(m_pSymbolBar->widthEdit(), 2039);   // symbol width
  connect(m_pTextBar->styleList(), &QComboBox::activated, this, &CTavikSorviaView::OnStyle);
  connect(m_pTextBar->fontList(), &QComboBox::textActivated, this, &CTavikSorviaView::OnFont);
  connect(m_pTextBar->alignList(), &QComboBox::activated, this, &CTavikSorviaView::OnAlign);
  connect(m_pTextBar->colorButton(), &QPushButton::clicked, this, &CTavikSorviaView::OnColor);
  connect(m_pTextBar->festCheck(), &QCheckBox::clicked, this, [this](bool fest) { OnAutoCheck(!fest); });
  connect(m_pSymbolBar->autoCheck(), &QCheckBox::clicked, this, &CTavikSorviaView::OnAutoCheck);
  connect(m_pSymbolBar->symbolList(), &QComboBox::textActivated, this, &CTavikSorviaView::OnSymbolChosen);
  connect(m_pTextBar->uebernehmenCheck(), &QCheckBox::clicked, this, &CTavikSorviaView::OnUebernehmen);
  connect(m_pSymbolBar->uebernehmenCheck(), &QCheckBox::clicked, this, &CTavikSorviaView::OnUebernehmen);
}

void CTavikSorviaView::OnBarEdit(int id, const QString& text, bool enter) {
  if (m_bBarUpdate) return;
  CEtikette* label = CurrentLabel();
  if (!label) return;
  const QSize size = LabelSize();
  const double mm = parseDecimal(text);
  switch (id) {
    case 1037:
      label->m_nAnzahl = parseInteger(text);
      if (enter) {
        label->m_bChanged = 1;
        m_pDoc->SetModifiedFlag();
      }
      return;
    case 2038:  // symbol height
      if (!m_pSelSymbol) return;
      m_pSelSymbol->m_rect.bottom = m_pSelSymbol->m_rect.top + mmToUnits(mm, size.height());
      if (m_pSelSymbol->m_bAuto) m_pSelSymbol->FitWidthToPicture(LabelCSize());
      break;
    case 2039:  // symbol width
      if (!m_pSelSymbol) return;
      // With an automatic width the width stays and the height follows it.
      if (!m_pSelSymbol->m_bAuto)
        m_pSelSymbol->m_rect.right = m_pSelSymbol->m_rect.left + mmToUnits(mm, size.width());
      else
        FitHeightToPicture(m_pSelSymbol);
      break;
    case 1038:
      if (!m_pSelFeld) return;
      m_pSelFeld->m_nSchriftgroesse = mmToFontSize(mm, size.height());
      ApplyFontHeight(m_pSelFeld);
      break;
    case 1039:
      if (!m_pSelFeld) return;
      m_pSelFeld->m_rect.bottom = m_pSelFeld->m_rect.top + mmToUnits(mm, size.height());
      break;
    case 1040:
      if (!m_pSelFeld) return;
      m_pSelFeld->m_rect.right = m_pSelFeld->m_rect.left + mmToUnits(mm, size.width());
      break;
    default: return;
  }
  label->m_bChanged = 1;
  Redraw();
}

void CTavikSorviaView::OnStyle(int index) {
  if (!m_pSelFeld || !m_pSelFeld->m_pEdit) return;
  CHARFORMAT cf;
  cf.dwEffects = uint32_t(index);
  const uint32_t mask = CHARFORMAT::CFM_BOLD | CHARFORMAT::CFM_ITALIC | CHARFORMAT::CFM_UNDERLINE | CEditCtrlItem::CFM_STRIKEOUT;
  if (!static_cast<CEditCtrlItem*>(m_pSelFeld->m_pEdit)->SetDefaultCharFormat(cf, mask)) {
    messages::inform(QStringLiteral("Stil konnte nicht gewählt werden!"));
    return;
  }
  m_pDoc->SetModifiedFlag();
  CurrentLabel()->m_bChanged = 1;
}

void CTavikSorviaView::OnFont(const QString& name) {
  if (!m_pSelFeld || !m_pSelFeld->m_pEdit) return;
  CHARFORMAT cf;
  QString face = name;
  cf.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  if (face.endsWith(QStringLiteral("Symbol")) && face.size() >= 7) {
    face.chop(7);
    cf.bCharSet = CHARFORMAT::SYMBOL_CHARSET;
  }
  cf.SetFaceName(fromQString(face));
  if (!static_cast<CEditCtrlItem*>(m_pSelFeld->m_pEdit)->SetDefaultCharFormat(cf, CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET)) {
    messages::inform(QStringLiteral("Font konnte nicht gewählt werden!"));
    return;
  }
  CurrentLabel()->m_bChanged = 1;
}

void CTavikSorviaView::OnAlign(int index) {
  if (!m_pSelFeld || !m_pSelFeld->m_pEdit) return;
  static const int32_t kAlign[] = {ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER};
  if (index < 0 || index > 2) return;
  CTavikObj* field = m_pSelFeld;
  // The control is made anew with the new alignment, keeping its format and text.
  field->m_cf = field->m_pEdit->CharFormat();
  field->m_strText = field->m_pEdit->Text();
  field->m_nAlign = kAlign[index];
  delete field->m_pEdit;
  field->m_pEdit = nullptr;
  if (!CreateFieldEdit(field)) {
    messages::inform(QStringLiteral("Ausrichtung konnte nicht gewählt werden!"));
    return;
  }
  m_pDoc->SetModifiedFlag();
  CurrentLabel()->m_bChanged = 1;
  Redraw();
  SelectField(field);
}

void CTavikSorviaView::OnColor() {
  const QColor chosen = QColorDialog::getColor(m_pSelFeld ? fromColorRef(m_pSelFeld->m_crColor) : Qt::black, this);
  if (!chosen.isValid() || !m_pSelFeld) return;
  m_pSelFeld->m_crColor = toColorRef(chosen);
  if (m_pSelFeld->m_pEdit) static_cast<CEditCtrlItem*>(m_pSelFeld->m_pEdit)->SetTextColor(m_pSelFeld->m_crColor);
}

void CTavikSorviaView::OnAutoCheck(bool checked) {
  if (m_pSelSymbol) {
    m_pSelSymbol->m_bAuto = checked;
    if (checked) m_pSelSymbol->FitWidthToPicture(LabelCSize());
  } else if (m_pSelFeld) {
    m_pSelFeld->m_bAuto = checked;
  }
  Redraw();
  UpdatePropertyBar();
}

void CTavikSorviaView::OnSymbolChosen(const QString& name) {
  CEtikette* label = CurrentLabel();
  if (!m_pSelSymbol || !label) return;
  COLEObj* old = m_pSelSymbol;
  auto* symbol = new COLEObj;
  symbol->m_rect = old->m_rect;
  symbol->m_bAuto = old->m_bAuto;
  symbol->m_bSuchfeld = old->m_bSuchfeld;
  symbol->m_strDBLink = old->m_strDBLink;
  auto place = std::find(label->m_Symbole.begin(), label->m_Symbole.end(), old);
  if (!symbol->SetSymbol(fromQString(name), m_pDoc)) {
    messages::inform(QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
    if (!symbol->SetSymbol(kKeinSymbol, m_pDoc)) {
      messages::inform(QStringLiteral("Das Symbol wird entfernt."));
      delete symbol;
      label->m_Symbole.erase(place);
      delete old;
      m_pSelSymbol = nullptr;
      label->m_bChanged = 1;
      Redraw();
      UpdatePropertyBar();
      return;
    }
  }
  *place = symbol;
  delete old;
  m_pSelSymbol = symbol;
  if (symbol->m_bAuto) symbol->FitWidthToPicture(LabelCSize());
  label->m_bChanged = 1;
  Redraw();
  UpdatePropertyBar();
}

void CTavikSorviaView::OnUebernehmen(bool checked) {
  if (checked) {
    ClearSelection();
    if (!CurrentLabel() && !m_pDoc->m_Etiketten.empty()) MakeCurrent(m_pDoc->m_Etiketten.begin());
    delete g_pMuster;
    g_pMuster = nullptr;
    if (CEtikette* label = CurrentLabel()) {
      g_pMuster = new CEtikette;
      m_pDoc->CopyLabel(*label, *g_pMuster);
    }
    g_bUebernehmen = true;
  } else {
    delete g_pMuster;
    g_pMuster = nullptr;
    g_bUebernehmen = false;
  }
  UpdatePropertyBar();
}

// ---------------------------------------------------------------- autosave and resize

void CTavikSorviaView::OnAutoSave() {
  CTavikSorviaApp& app = theApp();
  if (!app.m_bAutoSave) return;
  const QString path = joinPath(app.m_strSavePath, "AutoSave.et2");
  const QFileInfo target(path);
  SaveResult result = SaveResult::openFailed;
  if (!target.exists() || target.isWritable()) {
    result = SaveFileSafely(path, [this](QIODevice& file) {
      CArchive ar(&file, CArchive::store, 4096);
      if (!m_pDoc->Serialize(ar)) return false;
      ar.Close();
      return true;
    });
  }
  if (result == SaveResult::saved) return;
  // Nothing is written; the timer keeps running.
  if (target.exists())
    messages::inform(QStringLiteral("Datei konnte nicht geschrieben werden,\n") + path +
                     QStringLiteral("\nSie ist schreibgeschützt."));
  else
    messages::inform(QStringLiteral("Datei konnte nicht geschrieben werden,\n Sie ist nicht vorhanden.") + path);
}

void CTavikSorviaView::resizeEvent(QResizeEvent*) {
  CEtikette* label = CurrentLabel();
  if (label && !size().isEmpty()) LayoutControls(*label);
}

}  // namespace label
