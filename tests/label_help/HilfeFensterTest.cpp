// The help window on a small manual: pages, links, back and forward, the
// contents at the side, the search, a page or a manual that is missing, and
// names for screen readers.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "HilfeFenster.h"

namespace label {
namespace {

// A small manual with a start page and the pages bogen.html and preis.html.
const QString kFixture = QStringLiteral(TEST_FIXTURES_DIR "/label/hilfe");

// The '&' marks of shortcut keys are removed before comparing; a missing button gives nullptr,
// which the tests click without a check.
QPushButton* knopf(QWidget* fenster, const QString& text) {
  for (QPushButton* b : fenster->findChildren<QPushButton*>())
    if (b->text().remove(QLatin1Char('&')) == text) return b;
  return nullptr;
}

// Every control that the keyboard reaches tells a screen reader its name.
QStringList Unbenannt(QWidget* fenster) {
  QStringList ohne;
  for (QWidget* w : fenster->findChildren<QWidget*>()) {
    // Only visible widgets that Tab can reach are checked.
    if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // A widget with no accessible interface or a blank name is listed by its class name.
    if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) ohne << QString::fromLatin1(w->metaObject()->className());
  }
  return ohne;
}

class HilfeFensterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fenster = std::make_unique<CHilfeFenster>(kFixture);
    fenster->show();
    // The window has to be shown on screen before keys are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    // Its keys act in the active window.
    QApplication::setActiveWindow(fenster.get());
  }
  QString text() const { return fenster->Browser()->toPlainText(); }

  std::unique_ptr<CHilfeFenster> fenster;
};

TEST_F(HilfeFensterTest, ContentsLinksBackAndForwardMoveThroughThePages) {
  fenster->ZeigeSeite(CHilfeSeiten::kStartseite);
  EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Tavik Sorvia - Hilfe"));
  QTreeWidget* inhalt = fenster->Inhalt();
  // The manual's contents have two top-level entries; the first has "Der Abstand" below it.
  ASSERT_EQ(inhalt->topLevelItemCount(), 2);
  EXPECT_EQ(inhalt->topLevelItem(0)->child(0)->text(0), QStringLiteral("Der Abstand"));

  // An entry of the contents, by keyboard.
  inhalt->setFocus();
  inhalt->setCurrentItem(inhalt->topLevelItem(1));
  // Return on an entry opens its page.
  QTest::keyClick(inhalt, Qt::Key_Return);
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("preis.html"));
  EXPECT_TRUE(text().contains(QStringLiteral("Euro-Feld")));

  // A link of the page, then back twice and forward once.
  fenster->Browser()->setSource(QUrl(QStringLiteral("bogen.html#abstand")));
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("bogen.html"));
  EXPECT_EQ(inhalt->currentItem(), inhalt->topLevelItem(0)) << "the contents follow the page";
  knopf(fenster.get(), QStringLiteral("Zurück"))->click();
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("preis.html"));
  // Alt+Left goes back like "Zurück".
  QTest::keyClick(fenster->Browser(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("index.html"));
  // At the first page of the history "Zurück" is disabled.
  EXPECT_FALSE(knopf(fenster.get(), QStringLiteral("Zurück"))->isEnabled());
  knopf(fenster.get(), QStringLiteral("Vorwärts"))->click();
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("preis.html"));
  knopf(fenster.get(), QStringLiteral("Startseite"))->click();
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("index.html"));
}

TEST_F(HilfeFensterTest, TheSearchListsThePagesAndOpensTheFirstAtTheWord) {
  fenster->ZeigeSeite(CHilfeSeiten::kStartseite);
  // Ctrl+F moves the focus to the search field.
  QTest::keyClick(fenster->Browser(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(fenster->Suchfeld()->hasFocus());
  // Typed (QTest types ASCII only).
  fenster->Suchfeld()->insert(QStringLiteral("lücke"));
  QListWidget* treffer = fenster->Treffer();
  ASSERT_TRUE(treffer->isVisible());
  // The search ignores case: "lücke" finds the page with "Lücke".
  ASSERT_EQ(treffer->count(), 1);
  EXPECT_EQ(treffer->item(0)->text(), QStringLiteral("Der Bogen"));
  QTest::keyClick(fenster->Suchfeld(), Qt::Key_Return);
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("bogen.html"));
  // The page opens with the word selected as it is written there.
  EXPECT_EQ(fenster->Browser()->textCursor().selectedText(), QStringLiteral("Lücke"));

  fenster->Suchfeld()->setText(QStringLiteral("Zollstock"));
  EXPECT_EQ(treffer->count(), 0);
  bool gesagt = false;
  for (QLabel* label : fenster->findChildren<QLabel*>())
    gesagt |= label->isVisible() && label->text().contains(QStringLiteral("keine Seite gefunden"));
  EXPECT_TRUE(gesagt);
  fenster->Suchfeld()->clear();
  // An empty search hides the results again.
  EXPECT_FALSE(treffer->isVisible());
}

TEST_F(HilfeFensterTest, AMissingPageSaysSoInsteadOfStayingBlank) {
  fenster->ZeigeSeite(CHilfeSeiten::kStartseite);
  fenster->Browser()->setSource(QUrl(QStringLiteral("fehlt.html")));
  EXPECT_TRUE(text().contains(QStringLiteral("Seite nicht gefunden"))) << text().toStdString();
  // The missing page is named in German quotation marks.
  EXPECT_TRUE(text().contains(QStringLiteral("„fehlt.html“"))) << text().toStdString();
  // Back still leads home.
  knopf(fenster.get(), QStringLiteral("Zurück"))->click();
  EXPECT_EQ(fenster->AktuelleSeite(), QStringLiteral("index.html"));

  // A window with no manual folder says so on any page.
  CHilfeFenster ohne(QString{});
  ohne.ZeigeSeite(QStringLiteral("papierformat-bearbeiten.html"));
  EXPECT_TRUE(ohne.Browser()->toPlainText().contains(QStringLiteral("Die Hilfe ist nicht installiert")));
}

TEST_F(HilfeFensterTest, EveryControlTheKeyboardReachesHasAName) {
  fenster->ZeigeSeite(CHilfeSeiten::kStartseite);
  // The search text makes the results list visible, so its name is checked too.
  fenster->Suchfeld()->setText(QStringLiteral("Abstand"));
  EXPECT_EQ(Unbenannt(fenster.get()), QStringList());
  // Tab goes from the search to the contents, the results and the page.
  fenster->Suchfeld()->setFocus();
  QWidget* vorher = QApplication::focusWidget();
  QStringList reihe;
  // Three Tabs from the search field; the accessible name of each widget reached is kept in order.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reihe << QApplication::focusWidget()->accessibleName();
  }
  EXPECT_EQ(vorher, fenster->Suchfeld());
  EXPECT_EQ(reihe, (QStringList{QStringLiteral("Inhalt"), QStringLiteral("Suchergebnisse"), QStringLiteral("Hilfeseite")}));
}

}  // namespace
}  // namespace label
