// The stack view driven through the real main window: navigation, the label
// clipboard, field selection and Tab, prices, the property bars and autosave.

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QColorDialog>
#include <QPushButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "Commands.h"
#include "PropertyBars.h"
#include "SpinButton.h"
#include "Units.h"
#include "WidgetTest.h"
#include "FileSizeLimit.h"
#include "ViewFixture.h"

using namespace label;

using ViewTest = ViewFixture;

TEST_F(ViewTest, NewStackShowsOneLabelWithControlsOverItsFields) {
  ASSERT_EQ(doc()->Labels().size(), 1u);
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_INDEX), QStringLiteral(" 1 / 1 "));
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_FORMAT), QStringLiteral("Standard auf Zweckform 3474"));
  EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Unbenannt[*] - Tavik Sorvia"));
  ASSERT_TRUE(edit(0));
  EXPECT_TRUE(edit(0)->isVisible());
  EXPECT_EQ(edit(0)->Text(), "Artikel");
  EXPECT_EQ(edit(0)->CharFormat().crTextColor, 0x888888u);
  // The control lies over the field's box.
  EXPECT_EQ(edit(0)->geometry(), view()->Mapping().toPixel(QRect(50, 50, 500, 200)));
  // The character height on screen is the font size in thousandths of the label as shown.
  const int pixels = view()->Mapping().heightToPixel(100);
  EXPECT_NEAR(QFontInfo(edit(0)->currentFont()).pixelSize(), pixels, 1);
}

TEST_F(ViewTest, PageDownAppendsOnlyAfterALabelWithOwnText) {
  command(ID_ETIKETTE_WEITER);
  EXPECT_EQ(doc()->Labels().size(), 1u);  // a blank last label stays
  type(0, QStringLiteral("Birnen"));
  command(ID_ETIKETTE_WEITER);
  ASSERT_EQ(doc()->Labels().size(), 2u);
  EXPECT_EQ(doc()->CurrentNumber(), 2);
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_INDEX), QStringLiteral(" 2 / 2 "));
  EXPECT_EQ(articles(), QStringList({"Birnen", "Artikel"}));
  // Only the label shown has controls.
  EXPECT_EQ(view()->Control(doc()->Labels().front()->m_Texte[0]), nullptr);
  EXPECT_TRUE(edit(0));
  command(ID_ETIKETTE_ERSTE);
  EXPECT_EQ(doc()->CurrentNumber(), 1);
  command(ID_ETIKETTE_LETZTE);
  EXPECT_EQ(doc()->CurrentNumber(), 2);
  command(ID_ETIKETTE_ZURUECK);
  EXPECT_EQ(doc()->CurrentNumber(), 1);
  command(ID_ETIKETTE_ZURUECK);
  EXPECT_EQ(doc()->CurrentNumber(), 1);
}

TEST_F(ViewTest, CutOfTheOnlyLabelLeavesANewOne) {
  type(0, QStringLiteral("Birnen"));
  CEtikette* only = current();
  command(ID_ETIKETTE_AUSSCHNEIDEN);
  ASSERT_EQ(doc()->Labels().size(), 1u);
  EXPECT_NE(current(), only);
  EXPECT_EQ(articles(), QStringList({"Artikel"}));
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_INDEX), QStringLiteral(" 1 / 1 "));
  // Ctrl+X meant for text loses nothing: the label waits in the clipboard.
  ASSERT_EQ(app->g_Ablage.size(), 1u);
  command(ID_ETIKETTE_EINFUEGEN);
  EXPECT_EQ(articles(), QStringList({"Artikel", "Birnen"}));
}

// Ctrl+Z takes back the typing in the field first, then the stack's steps.
TEST_F(ViewTest, CtrlZAfterCuttingBringsTheLabelBack) {
  type(0, QStringLiteral("Birnen"));
  command(ID_ETIKETTE_WEITER);
  type(0, QStringLiteral("Pflaumen"));
  command(ID_ETIKETTE_ERSTE);
  view()->SelectField(field(0));
  QApplication::processEvents();
  QTest::keyClick(edit(0), Qt::Key_X, Qt::ControlModifier);
  ASSERT_EQ(articles(), QStringList({"Pflaumen"}));
  EXPECT_EQ(frame()->action(ID_EDIT_UNDO)->text(), QStringLiteral("&Rückgängig: Etikette ausschneiden"));

  view()->SelectField(field(0));
  QApplication::processEvents();
  QTest::keyClicks(edit(0), QStringLiteral("n"));
  QTest::keyClick(edit(0), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit(0)->Text(), "Pflaumen");
  EXPECT_EQ(articles(), QStringList({"Pflaumen"}));

  QTest::keyClick(edit(0), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(articles(), QStringList({"Birnen", "Pflaumen"}));
  ASSERT_TRUE(edit(0));
  EXPECT_EQ(edit(0)->Text(), "Birnen");
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_INDEX), QStringLiteral(" 1 / 2 "));
  EXPECT_TRUE(app->g_Ablage.empty());
  EXPECT_TRUE(frame()->action(ID_EDIT_REDO)->isEnabled());
  QTest::keyClick(view(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(articles(), QStringList({"Pflaumen"}));
}

TEST_F(ViewTest, PasteOfThreeLabelsAfterLabelTwoOfFive) {
  for (const char* name : {"1", "2", "3", "4", "5"}) {
    type(0, QString::fromLatin1(name));
    if (QString::fromLatin1(name) != "5") command(ID_ETIKETTE_WEITER);
  }
  // Copies of labels 5, 4 and 1, in that order.
  command(ID_ETIKETTE_KOPIEREN);
  command(ID_ETIKETTE_ZURUECK);
  command(ID_ETIKETTE_KOPIEREN);
  command(ID_ETIKETTE_ERSTE);
  command(ID_ETIKETTE_KOPIEREN);
  ASSERT_EQ(app->g_Ablage.size(), 3u);
  command(ID_ETIKETTE_WEITER);
  command(ID_ETIKETTE_EINFUEGEN);
  EXPECT_EQ(articles(), QStringList({"1", "2", "5", "4", "1", "3", "4", "5"}));
  EXPECT_TRUE(app->g_Ablage.empty());
  EXPECT_EQ(doc()->CurrentNumber(), 5);
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_INDEX), QStringLiteral(" 5 / 8 "));
  // With an empty clipboard, insert adds a new label after the current one.
  command(ID_ETIKETTE_ERSTE);
  command(ID_ETIKETTE_EINFUEGEN);
  EXPECT_EQ(articles().mid(0, 3), QStringList({"1", "Artikel", "2"}));
}

TEST_F(ViewTest, TabStepsThroughTheTextFieldsAndWraps) {
  view()->SelectField(field(2));
  QApplication::processEvents();
  QTest::keyRelease(edit(2), Qt::Key_Tab);
  EXPECT_EQ(view()->SelectedField(), field(0));
  EXPECT_TRUE(edit(0)->hasFocus());
  QTest::keyRelease(edit(0), Qt::Key_Tab);
  EXPECT_EQ(view()->SelectedField(), field(1));
  // Tab in the view itself starts with the first field.
  view()->ClearSelection();
  view()->setFocus();
  QTest::keyRelease(view(), Qt::Key_Tab);
  EXPECT_EQ(view()->SelectedField(), field(0));
}

TEST_F(ViewTest, ClickSelectsTheFieldUnderThePointer) {
  const QPoint inPreis = view()->Mapping().toPixel(QPoint(300, 550));
  QTest::mouseClick(view(), Qt::LeftButton, {}, inPreis);
  EXPECT_EQ(view()->SelectedField(), field(1));
  EXPECT_TRUE(edit(1)->isEnabled());
  EXPECT_TRUE(edit(1)->hasFocus());
  EXPECT_TRUE(frame()->textBar()->isVisible());
  // A click on the symbol selects it and shows the symbol bar.
  QTest::mouseClick(view(), Qt::LeftButton, {}, view()->Mapping().toPixel(QPoint(700, 250)));
  EXPECT_EQ(view()->SelectedSymbol(), current()->m_Symbole[0]);
  EXPECT_EQ(view()->SelectedField(), nullptr);
  EXPECT_TRUE(frame()->symbolBar()->isVisible());
  EXPECT_FALSE(frame()->textBar()->isVisible());
  EXPECT_EQ(frame()->symbolBar()->symbolList()->currentText(), QStringLiteral("Apfel"));
}

TEST_F(ViewTest, DmPriceIsNormalisedAndFillsTheEuroField) {
  type(1, QStringLiteral("1.234,5 DM"));
  const QString sep = toQString(edit(1)->Text()).mid(8, 1);
  EXPECT_EQ(toQString(edit(1)->Text()), "1.234,50" + sep + "DM");
  EXPECT_EQ(field(1)->m_strText, edit(1)->Text());
  EXPECT_EQ(toQString(edit(2)->Text()), QString::fromUtf8("€ 631,19"));
  EXPECT_EQ(current()->m_bChanged, 1);
  EXPECT_TRUE(doc()->IsModified());

  type(1, QStringLiteral("5,-"));
  EXPECT_EQ(toQString(edit(1)->Text()), "5,00" + sep + "DM");
  EXPECT_EQ(toQString(edit(2)->Text()), QString::fromUtf8("€ 2,56"));
  type(1, QStringLiteral("0"));
  EXPECT_EQ(edit(1)->Text(), "DM ");
  EXPECT_EQ(toQString(edit(2)->Text()), QString::fromUtf8("€ "));
  app->m_fEuroFactor = 0;
  type(1, QStringLiteral("10"));
  EXPECT_EQ(edit(2)->Text(), "");
  // A field left empty shows its default text again.
  type(1, QString());
  EXPECT_EQ(edit(1)->Text(), "Preis");
  EXPECT_EQ(edit(1)->CharFormat().crTextColor, 0x888888u);
}

TEST_F(ViewTest, PropertyBarShowsAndTakesMillimetres) {
  view()->SelectField(field(0));
  CTextBar* bar = frame()->textBar();
  // 500 units of a label 600 wide are 30 mm; font size 100 on a label 400 high is 5.2 mm.
  EXPECT_EQ(bar->widthEdit()->text(), QStringLiteral("30 mm"));
  EXPECT_EQ(bar->widthSpin()->value(), 30);
  EXPECT_EQ(bar->heightEdit()->text(), QStringLiteral("8 mm"));
  EXPECT_EQ(bar->sizeEdit()->text(), QStringLiteral("5.2 mm"));
  EXPECT_TRUE(bar->festCheck()->isChecked());
  EXPECT_EQ(bar->fontList()->currentText(), QStringLiteral("Arial"));
  EXPECT_EQ(bar->styleList()->currentIndex(), 1);  // bold
  EXPECT_EQ(bar->anzahlEdit()->text(), QStringLiteral("1"));
  // Typing changes nothing until Enter; the text stays as typed meanwhile.
  bar->widthEdit()->selectAll();
  QTest::keyClicks(bar->widthEdit(), QStringLiteral("4"));
  EXPECT_EQ(field(0)->m_rect.right, 50 + 500);
  QTest::keyClicks(bar->widthEdit(), QStringLiteral("5,5"));
  EXPECT_EQ(bar->widthEdit()->text(), QStringLiteral("45,5"));
  QTest::keyClick(bar->widthEdit(), Qt::Key_Return);
  EXPECT_EQ(field(0)->m_rect.right, 50 + 758);
  EXPECT_EQ(bar->widthEdit()->text(), QStringLiteral("45.5 mm"));
  enter(bar->sizeEdit(), QStringLiteral("5.2"));
  EXPECT_EQ(field(0)->m_nSchriftgroesse, 100);
  enter(bar->sizeEdit(), QStringLiteral("10.4 mm"));
  EXPECT_EQ(field(0)->m_nSchriftgroesse, 200);
  enter(bar->heightEdit(), QStringLiteral("12"));
  EXPECT_EQ(field(0)->m_rect.bottom, 50 + 300);
  EXPECT_EQ(bar->heightEdit()->text(), QStringLiteral("12 mm"));
  enter(bar->anzahlEdit(), QStringLiteral("3"));
  EXPECT_EQ(current()->m_nAnzahl, 3);
  EXPECT_EQ(current()->m_bChanged, 1);
  EXPECT_EQ(edit(0)->geometry(), view()->Mapping().toPixel(QRect(50, 50, 758, 300)));
  // An arrow applies at once.
  bar->heightSpin()->step(1);
  EXPECT_EQ(field(0)->m_rect.bottom, 50 + 325);
  // Refilling the bars does not write back into the field.
  view()->UpdatePropertyBar();
  EXPECT_EQ(field(0)->m_nSchriftgroesse, 200);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ViewTest, ThePropertyBarRefusesWhatDoesNotFitTheLabel) {
  view()->SelectField(field(0));
  CTextBar* bar = frame()->textBar();
  const CRect rect = field(0)->m_rect;
  const int size = field(0)->m_nSchriftgroesse;
  // The label is 60 mm wide and 40 mm high.
  const struct {
    QLineEdit* edit;
    const char* typed;
    const char* message;
  } cases[] = {
      {bar->anzahlEdit(), "-7", "Geben Sie bitte eine ganze Zahl zwischen 0 und 32767 ein."},
      {bar->anzahlEdit(), "99999999999", "Geben Sie bitte eine ganze Zahl zwischen 0 und 32767 ein."},
      {bar->anzahlEdit(), "abc", "Geben Sie bitte eine ganze Zahl ein."},
      {bar->anzahlEdit(), "2,5", "Geben Sie bitte eine ganze Zahl ein."},
      {bar->widthEdit(), "99999", "Geben Sie bitte eine Zahl zwischen 0 und 60 ein."},
      {bar->widthEdit(), "abc", "Geben Sie bitte eine Zahl ein."},
      {bar->widthEdit(), "", "Geben Sie bitte eine Zahl ein."},
      {bar->heightEdit(), "-1", "Geben Sie bitte eine Zahl zwischen 0 und 40 ein."},
      {bar->sizeEdit(), "1e9", "Geben Sie bitte eine Zahl ein."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString before = c.edit->text();
    messages.clear();
    enter(c.edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(c.message)});
    // The last valid value stays, and the bar shows it again.
    EXPECT_EQ(c.edit->text(), before);
    EXPECT_EQ(field(0)->m_rect, rect);
    EXPECT_EQ(field(0)->m_nSchriftgroesse, size);
    EXPECT_EQ(current()->m_nAnzahl, 1);
  }
}

TEST_F(ViewTest, StyleFontAndAlignmentFromTheBar) {
  view()->SelectField(field(0));
  CTextBar* bar = frame()->textBar();
  bar->styleList()->setCurrentIndex(6);
  emit bar->styleList()->activated(6);
  EXPECT_EQ(field(0)->m_cf.dwEffects, CHARFORMAT::CFE_ITALIC | CHARFORMAT::CFE_UNDERLINE);
  EXPECT_EQ(edit(0)->CharFormat().dwEffects, CHARFORMAT::CFE_ITALIC | CHARFORMAT::CFE_UNDERLINE);
  emit bar->fontList()->textActivated(QStringLiteral("Standard Symbols PS Symbol"));
  EXPECT_EQ(field(0)->m_cf.FaceName(), "Standard Symbols PS");
  EXPECT_EQ(field(0)->m_cf.bCharSet, CHARFORMAT::SYMBOL_CHARSET);
  EXPECT_EQ(edit(0)->CharFormat().FaceName(), "Standard Symbols PS");
  edit(0)->setPlainText(QStringLiteral("Kiwi"));
  emit bar->alignList()->activated(2);  // "Zentriert"
  EXPECT_EQ(field(0)->m_nAlign, ALIGN_CENTER);
  ASSERT_TRUE(edit(0));
  EXPECT_EQ(edit(0)->ParagraphAlignment(), CEditCtrlItem::PFA_CENTER);
  EXPECT_EQ(edit(0)->Text(), "Kiwi");
  EXPECT_EQ(edit(0)->CharFormat().FaceName(), "Standard Symbols PS");
  EXPECT_EQ(bar->alignList()->currentIndex(), 2);
  // "Fest" off: the font follows the field height again.
  bar->festCheck()->click();
  EXPECT_EQ(field(0)->m_bAuto, 1);
  EXPECT_FALSE(bar->heightEdit()->isEnabled());
}

TEST_F(ViewTest, WithoutPaperFormatThePositionIsZero) {
  doc()->Bind(nullptr, doc()->Layout());
  QTest::mouseMove(view(), QPoint(300, 200));
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_POSITION), QStringLiteral("Position : 0 mm, 0 mm"));
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_FORMAT), QStringLiteral("Tavik.ini Importieren!"));
}

TEST_F(ViewTest, AutosaveTimerRunsEveryFiveMinutesWithTheTextsShown) {
  EXPECT_EQ(view()->AutoSaveTimer().interval(), 300000);
  EXPECT_TRUE(view()->AutoSaveTimer().isActive());
  const QString path = tmp.filePath(QStringLiteral("AutoSave.et2"));
  app->m_bAutoSave = 1;
  type(0, QStringLiteral("Birnen"));
  QMetaObject::invokeMethod(&view()->AutoSaveTimer(), "timeout");
  CStackContent saved;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ReadStackBytes(file.readAll(), saved);
  EXPECT_EQ(saved.labels.front()->m_Texte[0]->m_strText, "Birnen");
}

// A disk that takes no more bytes, whoever runs the program: the last
// automatic save stays as it was and the user is told.
TEST_F(ViewTest, AnAutosaveFileThatCannotBeWrittenStaysAsItWas) {
  const QString path = tmp.filePath(QStringLiteral("AutoSave.et2"));
  app->m_bAutoSave = 1;
  doc()->AutoSave();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  file.close();
  type(0, QStringLiteral("Birnen"));
  {
    const FileSizeLimit full(16);
    QMetaObject::invokeMethod(&view()->AutoSaveTimer(), "timeout");
  }
  // The file can be written; the disk refuses the bytes, and the message says so.
  EXPECT_EQ(messages.texts().value(0),
            "Datei konnte nicht geschrieben werden,\n" + path + QStringLiteral("\nFile too large"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), saved);
  EXPECT_TRUE(view()->AutoSaveTimer().isActive());
}

// The view only shows the stack: opening it lays out the label shown, and
// stepping through every label and back changes no byte of the stack.
TEST_F(ViewTest, OpeningAStackLaysOutOnlyTheShownLabelAndShowingChangesNothing) {
  for (const char* name : {"A", "B\r\nzweite Zeile", "C"}) {
    type(0, QString::fromLatin1(name));
    command(ID_ETIKETTE_WEITER);
  }
  // Stored formats that a control would show otherwise: a mask without size, another screen's height.
  for (CEtikette* l : doc()->Labels()) {
    l->m_Texte[1]->m_cf.dwMask = CHARFORMAT::CFM_BOLD;
    l->m_Texte[1]->m_cf.yHeight = 12345;
  }
  const QString path = tmp.filePath(QStringLiteral("drei.et2"));
  ASSERT_TRUE(doc()->OnSaveDocument(path));
  command(ID_ETIKETTE_ERSTE);
  ASSERT_TRUE(ui->OpenDocumentFile(path));
  EXPECT_EQ(view()->findChildren<CEditCtrlItem*>().size(), current()->m_Texte.size());
  EXPECT_EQ(doc()->CurrentNumber(), 4);  // the stack was saved on its fourth label

  command(ID_ETIKETTE_ERSTE);
  for (int i = 0; i < 3; ++i) command(ID_ETIKETTE_WEITER);
  ASSERT_EQ(doc()->CurrentNumber(), 4);
  const QString again = tmp.filePath(QStringLiteral("wieder.et2"));
  ASSERT_TRUE(doc()->SaveStackFile(again));
  EXPECT_EQ(readFile(again), readFile(path));
  EXPECT_FALSE(doc()->IsModified());
  // The control shows the second text with its line break, at the screen's height.
  command(ID_ETIKETTE_ZURUECK);
  command(ID_ETIKETTE_ZURUECK);
  EXPECT_EQ(edit(0)->toPlainText(), QStringLiteral("B\nzweite Zeile"));
  EXPECT_NE(edit(1)->CharFormat().yHeight, 12345);
}

TEST_F(ViewTest, AenderungenUebernehmenKeepsTheLookOfTheCurrentLabel) {
  type(0, QStringLiteral("Birnen"));
  view()->SelectField(field(0));
  emit frame()->textBar()->alignList()->activated(1);  // "Rechts"
  QCheckBox* box = frame()->textBar()->uebernehmenCheck();
  box->click();
  EXPECT_TRUE(app->g_bUebernehmen);
  ASSERT_TRUE(app->g_pMuster);
  EXPECT_EQ(app->g_pMuster->m_Texte[0]->m_strText, "Birnen");
  EXPECT_EQ(view()->SelectedField(), nullptr);
  // A new label takes over the look but none of the texts.
  command(ID_ETIKETTE_WEITER);
  ASSERT_EQ(doc()->Labels().size(), 2u);
  EXPECT_EQ(field(0)->m_nAlign, ALIGN_RIGHT);
  EXPECT_NE(edit(0)->Text(), "Birnen");
  box->click();
  EXPECT_FALSE(app->g_bUebernehmen);
  EXPECT_EQ(app->g_pMuster, nullptr);
}

TEST_F(ViewTest, CopiesOfTheLabelFromTheBar) {
  QLineEdit* anzahl = frame()->textBar()->anzahlEdit();
  enter(anzahl, QStringLiteral("4"));
  EXPECT_EQ(current()->m_nAnzahl, 4);
  EXPECT_EQ(current()->m_bChanged, 1);
  EXPECT_TRUE(doc()->IsModified());
  // The spin steps the count.
  frame()->textBar()->anzahlSpin()->step(1);
  EXPECT_EQ(current()->m_nAnzahl, 5);
  EXPECT_EQ(anzahl->text(), QStringLiteral("5"));
}

TEST_F(ViewTest, AnAutomaticFieldGrowsWithItsTextAndAFixedOneKeepsItsSize) {
  // The price field follows its text's height; the article field is "Fest".
  const int before = field(1)->m_rect.Height();
  view()->SelectField(field(1));
  edit(1)->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
  QApplication::processEvents();
  EXPECT_GT(field(1)->m_rect.Height(), before);
  EXPECT_EQ(frame()->textBar()->heightEdit()->text(), mmText(unitsToMm(field(1)->m_rect.Height(), 400)));
  const CRect fixed = field(0)->m_rect;
  view()->SelectField(field(0));
  edit(0)->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
  QApplication::processEvents();
  EXPECT_EQ(field(0)->m_rect, fixed);
}

TEST_F(ViewTest, DoubleClickGivesAFieldAFrameToMoveAndResizeIt) {
  // Drags the frame's bottom-right handle down by the field's height.
  auto dragTwiceAsHigh = [this](int i) {
    view()->SelectField(field(i));
    const QRect box = edit(i)->geometry();
    QTest::mouseDClick(edit(i)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(edit(i)->Tracker());
    const QPoint corner(box.width() - 3, box.height() - 3);  // the handle inside the corner
    QTest::mousePress(edit(i)->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(edit(i)->viewport(), corner + QPoint(0, box.height()));
    QTest::mouseRelease(edit(i)->viewport(), Qt::LeftButton, {}, corner + QPoint(0, box.height()));
  };
  // A fixed field takes the new box and keeps its font.
  dragTwiceAsHigh(0);
  EXPECT_NEAR(field(0)->m_rect.Height(), 400, 4);
  EXPECT_NEAR(field(0)->m_rect.left, 50, 2);
  EXPECT_EQ(field(0)->m_nSchriftgroesse, 100);
  EXPECT_TRUE(doc()->IsModified());
  // An automatic field's font scales with the box (which then follows its text).
  const int font = field(1)->m_nSchriftgroesse;
  dragTwiceAsHigh(1);
  EXPECT_NEAR(field(1)->m_nSchriftgroesse, 2 * font, 4);
  // Leaving the field drops the frame.
  view()->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(edit(1)->Tracker());
}

TEST_F(ViewTest, ColourButtonSetsTheFieldsColour) {
  view()->SelectField(field(0));
  widgettest::onNextModal([](QDialog* d) {
    static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0x12, 0x34, 0x56));
    d->accept();
  });
  frame()->textBar()->colorButton()->click();
  EXPECT_EQ(field(0)->m_crColor, 0x563412u);
  EXPECT_EQ(edit(0)->CharFormat().crTextColor, 0x563412u);
}

TEST_F(ViewTest, AFieldWhoseTextIsCutOffOnPaperHasARedCorner) {
  // "Artikel" keeps its size, one line high: this text needs three.
  type(0, QStringLiteral("Bergkäse würzig, 12 Monate gereift, 200 g"));
  EXPECT_TRUE(edit(0)->IsCut());
  const QImage shown = edit(0)->grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(Qt::red));
  type(0, QStringLiteral("Käse"));
  EXPECT_FALSE(edit(0)->IsCut());
  EXPECT_FALSE(edit(1)->IsCut());
}

TEST_F(ViewTest, PassingThroughFieldsChangesNothing) {
  type(1, QStringLiteral("2,49"));
  type(2, QStringLiteral("€ 1,27"));  // the program's own form
  doc()->SetModifiedFlag(false);
  current()->m_bChanged = 0;
  const std::string euro = field(2)->m_strText;
  // Clicking into each field and Tab through all of them, typing nothing.
  for (int i : {0, 1, 2}) {
    view()->SelectField(field(i));
    QApplication::processEvents();
    QTest::keyRelease(edit(i), Qt::Key_Tab);
    QApplication::processEvents();
  }
  view()->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(doc()->IsModified());
  EXPECT_EQ(current()->m_bChanged, 0);
  EXPECT_EQ(field(2)->m_strText, euro);
}

TEST_F(ViewTest, ASmallWindowScrollsThePropertyBarAndKeepsTheFormatPaneWhole) {
  view()->SelectField(field(0));
  frame()->resize(640, 500);
  QApplication::processEvents();
  // The bar does not hold the window up: it scrolls.
  EXPECT_EQ(frame()->size(), QSize(640, 500));
  ASSERT_TRUE(widgettest::grabToPng(frame(), QDir::temp().filePath(QStringLiteral("TavikSorvia-640x500.png"))));
  CTextBar* bar = frame()->textBar();
  auto* scroll = bar->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  const auto shown = [scroll](QWidget* w) {
    const QRect inViewport(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    return scroll->viewport()->rect().contains(inViewport);
  };
  // The last control comes into sight when the keyboard reaches it.
  QCheckBox* last = bar->uebernehmenCheck();
  EXPECT_FALSE(shown(last));
  last->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(shown(last));
  // The template and format pane shows its whole text within the window.
  const QString format = frame()->paneText(ID_INDICATOR_FORMAT);
  for (QLabel* pane : frame()->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (pane->text() != format) continue;
    EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(format));
    EXPECT_LE(pane->geometry().right(), frame()->statusBar()->width());
    for (QLabel* other : frame()->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (other != pane && other->isVisible()) EXPECT_FALSE(other->geometry().intersects(pane->geometry())) << other->text().toStdString();
  }
}

TEST_F(ViewTest, WithNothingSelectedTheBarShowsNoFieldValues) {
  view()->SelectField(field(0));
  CTextBar* bar = frame()->textBar();
  ASSERT_EQ(bar->widthEdit()->text(), QStringLiteral("30 mm"));
  // Another stack: no field is selected, and none of the one before is shown.
  frame()->action(ID_FILE_NEW)->trigger();
  QApplication::processEvents();
  for (QLineEdit* edit : {bar->widthEdit(), bar->heightEdit(), bar->sizeEdit()}) {
    EXPECT_TRUE(edit->text().isEmpty()) << edit->accessibleName().toStdString();
    EXPECT_FALSE(edit->isEnabled());
  }
  EXPECT_TRUE(bar->fontList()->currentText().isEmpty());
  EXPECT_EQ(bar->styleList()->currentIndex(), -1);
  EXPECT_FALSE(bar->festCheck()->isChecked());
  // The label's own values stay.
  EXPECT_EQ(bar->anzahlEdit()->text(), QStringLiteral("1"));
  EXPECT_TRUE(bar->anzahlEdit()->isEnabled());
  view()->SelectField(field(0));
  EXPECT_TRUE(bar->widthEdit()->isEnabled());
  EXPECT_FALSE(bar->widthEdit()->text().isEmpty());
}
