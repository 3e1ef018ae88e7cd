// Symbol fields in the view: shared pictures, the automatic width, the symbol
// bar, "Symbol bearbeiten" and pictures changed on disk.

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include "Commands.h"
#include "PropertyBars.h"
#include "SymbolBearbeiten.h"
#include "ViewFixture.h"
#include "WidgetTest.h"

using namespace label;

namespace {

// Stands in for the user's picture editor.
class PictureEditor : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void openUrl(const QUrl& url) { opened << url; }
};

}  // namespace

class SymbolTest : public ViewFixture {
 protected:
  COLEObj* symbol() { return current()->m_Symbole.at(0); }
  QPoint symbolCentre() { return view()->Mapping().toPixel(QPoint(700, 250)); }
};

TEST_F(SymbolTest, LabelsShowingOneSymbolShareItsPicture) {
  CPictureItem* item = symbol()->m_pItem;
  ASSERT_TRUE(item);
  type(0, QStringLiteral("Birnen"));
  command(ID_ETIKETTE_WEITER);
  EXPECT_EQ(symbol()->m_pItem, item);
  // The undo steps keep copies of the label typed into, with their pictures, until they go.
  doc()->UndoStack().clear();
  EXPECT_EQ(cacheCount("Apfel"), 2);
  command(ID_ETIKETTE_AUSSCHNEIDEN);  // the cut label keeps its picture in the clipboard
  EXPECT_EQ(cacheCount("Apfel"), 2);
  command(ID_ETIKETTE_AUSSCHNEIDEN);  // the only label: a new one takes its place
  EXPECT_EQ(cacheCount("Apfel"), 3);
  EXPECT_NE(symbol()->m_pItem, nullptr);
  app->g_Ablage.clear();
  EXPECT_EQ(cacheCount("Apfel"), 1);
}

TEST_F(SymbolTest, AutomaticWidthKeepsThePicturesProportions) {
  // apfel.bmp is twice as wide as high; the label is 600 x 400.
  QTest::mouseClick(view(), Qt::LeftButton, {}, symbolCentre());
  ASSERT_EQ(view()->SelectedSymbol(), symbol());
  CSymbolBar* bar = frame()->symbolBar();
  EXPECT_EQ(bar->heightEdit()->text(), QStringLiteral("16 mm"));
  EXPECT_EQ(bar->widthEdit()->text(), QStringLiteral("12 mm"));
  bar->autoCheck()->click();
  EXPECT_EQ(symbol()->m_bAuto, 1);
  // 400 units high = 16 mm, so 32 mm wide = 533 units of 0.06 mm.
  EXPECT_EQ(symbol()->m_rect.right, 600 + 533);
  EXPECT_EQ(bar->widthEdit()->text(), QStringLiteral("32 mm"));
  enter(bar->heightEdit(), QStringLiteral("8"));
  EXPECT_EQ(symbol()->m_rect.bottom, 50 + 200);
  EXPECT_EQ(symbol()->m_rect.right, 600 + 266);
  // With the automatic width, a typed width keeps the width and fits the height.
  symbol()->m_rect.right = 600 + 300;
  enter(bar->widthEdit(), QStringLiteral("50"));
  EXPECT_EQ(symbol()->m_rect.Width(), 300);
  EXPECT_EQ(symbol()->m_rect.Height(), 225);
}

TEST_F(SymbolTest, DraggingTheFrameResizesTheSymbol) {
  const QRect pixels = view()->Mapping().toPixel(QRect(600, 50, 200, 400));
  const QPoint bottomRight = pixels.bottomRight() + QPoint(4, 4);  // the handle outside the corner
  QTest::mousePress(view(), Qt::LeftButton, {}, bottomRight);
  QTest::mouseMove(view(), bottomRight + QPoint(30, 0));
  QTest::mouseRelease(view(), Qt::LeftButton, {}, bottomRight + QPoint(30, 0));
  // The whole frame comes back from pixels, so the edges that stayed may move by a unit.
  EXPECT_NEAR(symbol()->m_rect.top, 50, 2);
  EXPECT_NEAR(symbol()->m_rect.bottom, 450, 2);
  EXPECT_NEAR(symbol()->m_rect.right, 800 + view()->Mapping().toLabel(QRect(0, 0, 30, 1)).width(), 2);
  EXPECT_TRUE(doc()->IsModified());
}

TEST_F(SymbolTest, WhereSymbolAndTextOverlapTheSymbolIsDraggedThenTheTextSelected) {
  doc()->FitField(*field(0), {550, 100, 900, 200});  // over the symbol's left part
  const QPoint both = view()->Mapping().toPixel(QPoint(650, 150));
  QTest::mousePress(view(), Qt::LeftButton, {}, both);
  EXPECT_EQ(view()->SelectedSymbol(), symbol());
  QTest::mouseMove(view(), both + QPoint(10, 10));
  QTest::mouseRelease(view(), Qt::LeftButton, {}, both + QPoint(10, 10));
  EXPECT_GT(symbol()->m_rect.left, 600);  // moved
  EXPECT_EQ(view()->SelectedSymbol(), nullptr);
  EXPECT_EQ(view()->SelectedField(), field(0));
}

TEST_F(SymbolTest, ChoosingASymbolWhosePictureIsMissingFallsBackToKeinSymbol) {
  QTest::mouseClick(view(), Qt::LeftButton, {}, symbolCentre());
  emit frame()->symbolBar()->symbolList()->textActivated(QStringLiteral("Fehlt"));
  ASSERT_EQ(messages.texts().size(), 2);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Datei nicht gefunden!\n")));
  EXPECT_EQ(messages.texts()[1], QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
  EXPECT_EQ(symbol()->m_strSymbol, "kein Symbol");
  EXPECT_EQ(view()->SelectedSymbol(), symbol());
  EXPECT_EQ(symbol()->m_rect, (CRect{600, 50, 800, 450}));
  // Only the undo step still shows the old picture.
  EXPECT_EQ(cacheCount("Apfel"), 1);
  doc()->UndoStack().clear();
  EXPECT_EQ(cacheCount("Apfel"), 0);
}

TEST_F(SymbolTest, LokalAendernCopiesThePictureForThisLabel) {
  widgettest::onNextModal([](QDialog* d) {
    auto* dlg = static_cast<CSymbolBearbeiten*>(d);
    dlg->nameEdit()->setText(QStringLiteral("Apfel rot"));
    dlg->dateiEdit()->setText(QStringLiteral("apfelrot.gif"));
    widgettest::clickButton(dlg, QString::fromUtf8("Lokal ändern"));
  });
  PictureEditor editor;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &editor, "openUrl");
  QTest::mouseDClick(view(), Qt::LeftButton, {}, symbolCentre());
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

  const QString copy = tmp.filePath(QStringLiteral("symbols/apfelrot.bmp"));
  QFile a(tmp.filePath(QStringLiteral("symbols/apfel.bmp"))), b(copy);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
  EXPECT_EQ(app->m_mapSymbole["Apfel rot"], "apfelrot.bmp");
  EXPECT_TRUE(QFile::exists(tmp.filePath(QStringLiteral("Tavik.cfg"))));  // the store is saved
  EXPECT_EQ(symbol()->m_strSymbol, "Apfel rot");
  EXPECT_EQ(cacheCount("Apfel"), 1);  // in the undo step
  doc()->UndoStack().clear();
  EXPECT_EQ(cacheCount("Apfel"), 0);
  EXPECT_EQ(current()->m_bChanged, 1);
  EXPECT_NE(frame()->symbolBar()->symbolList()->findText(QStringLiteral("Apfel rot")), -1);
  // Then the picture opens in the editor, as with "Global ändern".
  ASSERT_EQ(editor.opened.size(), 1);
  EXPECT_EQ(editor.opened[0].toLocalFile(), copy);
  EXPECT_EQ(view()->SelectedSymbol(), symbol());
}

TEST_F(SymbolTest, GlobalAendernEditsTheSharedFileAndChangesShowAtOnce) {
  widgettest::onNextModal([](QDialog* d) { widgettest::clickButton(d, QString::fromUtf8("Global ändern")); });
  PictureEditor editor;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &editor, "openUrl");
  QTest::mouseDClick(view(), Qt::LeftButton, {}, symbolCentre());
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(editor.opened.size(), 1);
  const QString path = editor.opened[0].toLocalFile();
  EXPECT_EQ(path, tmp.filePath(QStringLiteral("symbols/apfel.bmp")));
  EXPECT_EQ(symbol()->m_strSymbol, "Apfel");

  // The editor saves another picture under the same name.
  const QSize before = symbol()->m_pItem->NaturalSize();
  QFile::remove(path);
  QFile::copy(tmp.filePath(QStringLiteral("symbols/leer.bmp")), path);
  QTRY_VERIFY_WITH_TIMEOUT(symbol()->m_pItem->NaturalSize() != before, 5000);
}

TEST_F(SymbolTest, CancelLeavesTheSymbolAlone) {
  widgettest::onNextModal([](QDialog* d) { widgettest::clickButton(d, QStringLiteral("Abbrechen")); });
  QTest::mouseDClick(view(), Qt::LeftButton, {}, symbolCentre());
  EXPECT_EQ(symbol()->m_strSymbol, "Apfel");
  EXPECT_EQ(view()->SelectedSymbol(), nullptr);
  EXPECT_FALSE(doc()->IsModified());
}

#include "SymbolTest.moc"
