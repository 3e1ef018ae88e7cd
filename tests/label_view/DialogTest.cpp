// The small windows of the label program: splash, "Symbol bearbeiten" and the tracker.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "MessageBoxSeam.h"
#include "RectTracker.h"
#include "SplashScreen.h"
#include "SymbolBearbeiten.h"
#include "WidgetTest.h"

using namespace label;

TEST(SplashScreen, AnyKeyClosesItAndRepaintsTheMainWindow) {
  QWidget main;
  main.show();
  CSplashScreen splash;
  splash.setMainWindow(&main);
  splash.start();
  EXPECT_TRUE(splash.isVisible());
  // The key goes to the main window, not to the splash; the close is awaited for up to 1000 ms
  // because it need not happen at once.
  QTest::keyClick(&main, Qt::Key_A);
  QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 1000);
}

TEST(SplashScreen, AMessageShownDuringStartUpOutlivesTheSplash) {
  CSplashScreen splash;
  splash.start();
  splash.activateWindow();
  // The splash is made the active window so that the message box opens over it.
  QApplication::setActiveWindow(&splash);
  messages::MessageBoxSeam boxes;
  // onNextModal runs this handler once the next modal dialog opens, here the message box shown
  // below.
  widgettest::onNextModal([&splash](QDialog* box) {
    QTest::keyClick(box, Qt::Key_Shift);  // a key closes the splash
    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 1000);
    // The close is given time to take effect before the test checks that the box is still visible.
    QApplication::processEvents();
    EXPECT_TRUE(box->isVisible());
    widgettest::clickButton(box, "OK");
  });
  EXPECT_EQ(boxes.show(QStringLiteral("Tavik.cfg fehlt"), messages::Buttons::Ok, messages::Icon::Warning),
            messages::Answer::Ok);
}

TEST(SymbolBearbeiten, LokalAendernCutsTheFileNameAndNeedsBothNames) {
  EXPECT_EQ(CSymbolBearbeiten::localFileName("neu.gif"), "neu.bmp");
  // Everything from the first dot on is cut, so "neu.tar.gz" also becomes "neu.bmp".
  EXPECT_EQ(CSymbolBearbeiten::localFileName("neu.tar.gz"), "neu.bmp");
  EXPECT_EQ(CSymbolBearbeiten::localFileName("neu"), "neu.bmp");
  // A name with nothing before the dot gives an empty string.
  EXPECT_EQ(CSymbolBearbeiten::localFileName(".gif"), QString());

  CSymbolBearbeiten dialog;
  widgettest::onNextModal([](QDialog* d) {
    auto* dlg = static_cast<CSymbolBearbeiten*>(d);
    dlg->dateiEdit()->setText("apfel2.png");
    // Without a name the dialog stays open.
    widgettest::clickButton(dlg, QString::fromUtf8("Lokal ändern"));
    EXPECT_TRUE(dlg->isVisible());
    dlg->nameEdit()->setText("Apfel2");
    widgettest::clickButton(dlg, QString::fromUtf8("Lokal ändern"));
  });
  EXPECT_EQ(dialog.exec(), CSymbolBearbeiten::IDC_LOKAL);
  EXPECT_EQ(dialog.m_strName, "Apfel2");
  // m_strDatei gets the typed file with its extension replaced, as localFileName does.
  EXPECT_EQ(dialog.m_strDatei, "apfel2.bmp");

  widgettest::onNextModal([](QDialog* d) { widgettest::clickButton(d, QString::fromUtf8("Global ändern")); });
  EXPECT_EQ(dialog.exec(), CSymbolBearbeiten::IDC_GLOBAL);
  widgettest::onNextModal([](QDialog* d) { widgettest::clickButton(d, "Abbrechen"); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST(RectTracker, HandlesResizeAndTheInsideMoves) {
  CRectTracker t(QRect(100, 100, 50, 40), CRectTracker::HandlesOutside);
  // Outside handles lie beyond the frame.
  EXPECT_EQ(t.hitTest(QPoint(96, 96)), CRectTracker::HitTopLeft);
  EXPECT_EQ(t.hitTest(QPoint(120, 120)), CRectTracker::HitMiddle);
  EXPECT_EQ(t.hitTest(QPoint(300, 300)), CRectTracker::HitNothing);
  t.beginDrag(QPoint(120, 120), CRectTracker::HitMiddle);
  t.dragTo(QPoint(130, 125));
  EXPECT_TRUE(t.endDrag());
  // Dragging the inside by (10, 5) moves the frame from (100, 100) to (110, 105) and keeps its
  // size.
  EXPECT_EQ(t.rect(), QRect(110, 105, 50, 40));
  // Dragging the right edge over the left one turns the frame around.
  t.beginDrag(QPoint(163, 125), CRectTracker::HitRight);
  t.dragTo(QPoint(93, 125));
  t.endDrag();
  // Moving by -70 puts the right edge at 90, left of the left edge at 110, so the frame becomes 90
  // to 110, 20 wide.
  EXPECT_EQ(t.rect(), QRect(90, 105, 20, 40));
  t.beginDrag(QPoint(0, 0), CRectTracker::HitBottom);
  // A drag with no dragTo in between reports false from endDrag.
  EXPECT_FALSE(t.endDrag());
}
