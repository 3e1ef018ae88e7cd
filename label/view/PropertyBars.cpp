/*
 * Builds the property bars docked at the right edge. CPropertyBar sets up a fixed-width,
 * vertically scrolling dock with a field group, which subclasses fill through addEdit and
 * fieldGroup(). finishLayout then appends the label group, the database button and the check box
 * below it. CTextBar and CSymbolBar add their controls in their constructors and call finishLayout
 * last, so the label group always comes after the field group. Each captioned control gets a buddy
 * label and a name, and each edit is paired with a spin button limited to 0..32767.
 */
#include "PropertyBars.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "Caption.h"
#include "SpinButton.h"

namespace label {

namespace {

// Upper limit of every spin button created by makeEdit.
constexpr int kSpinMax = 32767;

QComboBox* dropDown(bool editable, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(editable);
  // NoInsert keeps text typed into an editable list from being added as a new entry.
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

// Fills a list in alphabetical order, as a sorted list box keeps it.
void setSortedItems(QComboBox* combo, QStringList items) {
  // The list is taken by value, so sorting leaves the caller's list unchanged; QStringList::sort
  // is case-sensitive by default, so capitalised names come before lowercase ones.
  items.sort();
  combo->clear();
  combo->addItems(items);
}

// The caption above a control; the control carries it as its name, so that
// screen readers and the keyboard find it.
QWidget* captioned(const QString& caption, QWidget* control, QWidget* named, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto* label = new QLabel(caption, box);
  // The mnemonic goes to `named`, which can differ from the control that is laid out, as in the
  // edit overload below.
  label->setBuddy(named);
  NameControl(named, caption);
  layout->addWidget(label);
  layout->addWidget(control);
  return box;
}

QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent) {
  return captioned(caption, control, control, parent);
}

// An edit with its spin button under a caption.
QWidget* captioned(const QString& caption, const CBarEdit& e, QWidget* row, QWidget* parent) {
  e.spin->SetCaption(caption);
  // The edit-and-spin row is what gets laid out, but the edit is the widget that is named and
  // focused through the caption; the spin receives the caption through SetCaption.
  return captioned(caption, row, e.edit, parent);
}

CBarEdit makeEdit(QWidget* parent) {
  CBarEdit e;
  e.edit = new QLineEdit(parent);
  e.spin = new CSpinButton(e.edit, parent);
  e.spin->setRange(0, kSpinMax);
  return e;
}

QWidget* editRow(const CBarEdit& e, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(e.edit);
  layout->addWidget(e.spin);
  return row;
}

}  // namespace

CPropertyBar::CPropertyBar(const QString& fieldGroupTitle, int barId, QWidget* parent) : QDockWidget(parent) {
  setObjectName(QString::number(barId));
  // Not shown (the bar has no title bar), but read out as the bar's name.
  setWindowTitle(fieldGroupTitle);
  // Fixed to the right edge without a caption, as the bars were designed.
  setTitleBarWidget(new QWidget(this));
  // With no features the bar cannot be moved, floated or closed.
  setFeatures(QDockWidget::NoDockWidgetFeatures);
  setAllowedAreas(Qt::RightDockWidgetArea);

  // A window too low for the bar scrolls it, so that no control is cut off.
  m_pScroll = new QScrollArea(this);
  m_pScroll->setFrameShape(QFrame::NoFrame);
  // The body stretches to the scroll area's height; horizontal scrolling stays off because the
  // width is fixed below.
  m_pScroll->setWidgetResizable(true);
  m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(m_pScroll);
  m_pMainLayout = new QVBoxLayout(body);
  m_pMainLayout->setContentsMargins(6, 6, 6, 6);
  auto* fieldGroup = new QGroupBox(fieldGroupTitle, body);
  m_pFieldLayout = new QVBoxLayout(fieldGroup);
  m_pMainLayout->addWidget(fieldGroup);
  m_pScroll->setWidget(body);
  setWidget(m_pScroll);
  // About the 140 dialog units of the bar's design, and room for the scroll bar.
  constexpr int kBodyWidth = 230;
  body->setFixedWidth(kBodyWidth);
  // The scroll area is the body width plus the style's scroll bar width, so a vertical scroll bar
  // does not cover the controls.
  m_pScroll->setFixedWidth(kBodyWidth + m_pScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pScroll));
  // Keyboard users see where they are.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Only focus moving into this bar's body scrolls the bar; focus elsewhere leaves it alone.
    if (now && m_pScroll->widget()->isAncestorOf(now)) m_pScroll->ensureWidgetVisible(now);
  });

  // The Anzahl edit starts in the body and is moved into the label group by finishLayout.
  m_Anzahl = makeEdit(body);
  m_pDatenbank = new QPushButton(QStringLiteral("Mit Datenbank Verbinden"), body);
  m_pUebernehmen = new QCheckBox(QString::fromUtf8("Änderungen übernehmen"), body);
  // Enabled once the database fill is connected to it.
  m_pDatenbank->setEnabled(false);
  // The button starts both disabled and hidden; showDatabaseButton changes only its visibility.
  showDatabaseButton(false);
}

CBarEdit CPropertyBar::addEdit(const QString& caption) {
  // The field layout's parent widget is the field group box, so new edits belong to it.
  auto* group = m_pFieldLayout->parentWidget();
  CBarEdit e = makeEdit(group);
  m_pFieldLayout->addWidget(captioned(caption, e, editRow(e, group), group));
  return e;
}

void CPropertyBar::finishLayout() {
  auto* body = m_pScroll->widget();
  // m_pLabelGroup stays null until this point, so EnableLabel must not be called before
  // finishLayout.
  auto* labelGroup = m_pLabelGroup = new QGroupBox(QStringLiteral("Etiketteneigenschaften"), body);
  auto* layout = new QVBoxLayout(labelGroup);
  // Reparenting moves the Anzahl edit and spin from the body into the label group before they are
  // laid out.
  m_Anzahl.edit->setParent(labelGroup);
  m_Anzahl.spin->setParent(labelGroup);
  layout->addWidget(captioned(QStringLiteral("Anzahl"), m_Anzahl, editRow(m_Anzahl, labelGroup), labelGroup));
  m_pMainLayout->addWidget(labelGroup);
  m_pMainLayout->addWidget(m_pDatenbank);
  m_pMainLayout->addWidget(m_pUebernehmen);
  // The stretch keeps the groups at the top when the bar is taller than its content.
  m_pMainLayout->addStretch(1);
}

void CPropertyBar::showDatabaseButton(bool show) { m_pDatenbank->setVisible(show); }

void CPropertyBar::EnableField(bool enable) { m_pFieldLayout->parentWidget()->setEnabled(enable); }

void CPropertyBar::EnableLabel(bool enable) { m_pLabelGroup->setEnabled(enable); }

QStringList CTextBar::styleNames() {
  QStringList names;
  const char* effects[] = {"Fett", "Kursiv", "Unterstrichen", "Durchgestrichen"};
  // Bit i of the index picks effects[i]: entry 5 (1 | 4) is "Fett Unterstrichen", and entry 0,
  // with no effect, gets the plain name.
  for (int bits = 0; bits < 16; ++bits) {
    QStringList words;
    for (int i = 0; i < 4; ++i)
      if (bits & (1 << i)) words << QString::fromLatin1(effects[i]);
    names << (words.isEmpty() ? QStringLiteral("Standart") : words.join(' '));
  }
  return names;
}

CTextBar::CTextBar(QWidget* parent) : CPropertyBar(QStringLiteral("Textfeldeigenschaften"), 103, parent) {
  auto* group = fieldGroup()->parentWidget();
  m_pFont = dropDown(true, group);
  fieldGroup()->addWidget(captioned(QStringLiteral("Schriftart"), m_pFont, group));
  m_pStyle = new QComboBox(group);
  // The style list is filled without sorting, so each entry's index stays equal to its effect
  // bits.
  m_pStyle->addItems(styleNames());
  fieldGroup()->addWidget(captioned(QStringLiteral("Schriftstil"), m_pStyle, group));
  m_Size = addEdit(QString::fromUtf8("Schriftgröße"));
  m_pFest = new QCheckBox(QStringLiteral("Fest"), group);
  fieldGroup()->addWidget(m_pFest);
  m_pAlign = dropDown(false, group);
  // Sorting keeps the order Links, Rechts, Zentriert, and the indices follow that order.
  setSortedItems(m_pAlign, {QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Zentriert")});
  fieldGroup()->addWidget(captioned(QStringLiteral("Ausrichtung"), m_pAlign, group));
  m_pColor = new QPushButton(QStringLiteral("Farbe"), group);
  fieldGroup()->addWidget(m_pColor);
  m_Height = addEdit(QString::fromUtf8("Feldhöhe"));
  m_Width = addEdit(QStringLiteral("Feldbreite"));
  finishLayout();
}

CSymbolBar::CSymbolBar(QWidget* parent) : CPropertyBar(QStringLiteral("Symbolfeldeigenschaften"), 141, parent) {
  auto* group = fieldGroup()->parentWidget();
  m_pSymbol = dropDown(true, group);
  fieldGroup()->addWidget(captioned(QStringLiteral("Symbol"), m_pSymbol, group));
  m_pAuto = new QCheckBox(QStringLiteral("Symbolbreite Automatisch"), group);
  fieldGroup()->addWidget(m_pAuto);
  m_Height = addEdit(QString::fromUtf8("Symbolhöhe"));
  m_Width = addEdit(QStringLiteral("Symbolbreite"));
  finishLayout();
}

void CSymbolBar::setSymbolNames(const QStringList& names) {
  setSortedItems(m_pSymbol, names);
}

void CTextBar::ShowNoField() {
  for (QLineEdit* edit : {sizeEdit(), heightEdit(), widthEdit()}) edit->clear();
  // Index -1 shows no entry, but the editable font list keeps its typed text, which the next line
  // clears.
  for (QComboBox* list : {m_pFont, m_pStyle, m_pAlign}) list->setCurrentIndex(-1);
  m_pFont->setEditText(QString());
  m_pFest->setChecked(false);
  EnableField(false);
}

void CTextBar::setFontNames(const QStringList& names) {
  setSortedItems(m_pFont, names);
  // Filling an empty combo selects its first entry; resetting to -1 leaves no font chosen until
  // one is set.
  m_pFont->setCurrentIndex(-1);
}

}  // namespace label
