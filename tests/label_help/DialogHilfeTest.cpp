// Every dialog of the program opens its own page of the manual, with its
// "Hilfe" button and with F1, and the help window can be used while the
// dialog waits; the main window opens the start page with "Hilfethemen" and
// F1; the about box names the version and the licences.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "Commands.h"
#include "DialogRundgang.h"
#include "DocTemplate.h"
#include "Hilfe.h"
#include "HilfeFenster.h"
#include "MainFrm.h"
#include "WidgetTest.h"

namespace label {
namespace {

const QString kGebaut = QStringLiteral(TAVIK_HELP_BUILD_DIR);

QAbstractButton* HilfeKnopf(QDialog* dialog) {
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
    if (b->text() == QStringLiteral("Hilfe") || b->text() == QStringLiteral("Hilfe...")) return b;
  return nullptr;
}

void DrueckeF1(QWidget* fenster) {
  QApplication::setActiveWindow(fenster);
  QTest::keyClick(fenster, Qt::Key_F1);
}

class DialogHilfeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHelpFolder(kGebaut);
    programm = std::make_unique<CDemoProgramm>(QStringLiteral(DEMO_DIR));
    ASSERT_TRUE(programm->Ok());
  }
  void TearDown() override {
    programm.reset();
    SetHelpFolder(QString());
  }
  CMainFrame* frame() { return programm->Ui().Frame(); }

  std::unique_ptr<CDemoProgramm> programm;
};

TEST_F(DialogHilfeTest, EveryDialogOpensItsOwnPageWithHilfeAndF1) {
  const CHilfeSeiten seiten(kGebaut);
  QStringList besucht;
  const QStringList fehlend = DialogRundgang(*programm, [&](QDialog* dialog) {
    const QString titel = dialog->windowTitle();
    besucht << titel;
    const QString seite = HelpPageOf(dialog);
    ASSERT_FALSE(seite.isEmpty()) << titel.toStdString() << " names no page";
    // The page is about this dialog: its title is the dialog's.
    ASSERT_TRUE(seiten.Seite(seite)) << titel.toStdString() << ": no page " << seite.toStdString();
    EXPECT_EQ(seiten.Titel(seite), titel);

    // The window shows another page and is closed, so that what follows has to open it.
    const auto woanders = [] {
      if (CHilfeFenster* fenster = HelpWindow()) {
        fenster->ZeigeSeite(CHilfeSeiten::kStartseite);
        fenster->close();
      }
    };
    const auto zeigt = [&](const char* wie) {
      CHilfeFenster* fenster = HelpWindow();
      ASSERT_TRUE(fenster && fenster->isVisible()) << titel.toStdString() << ": " << wie << " opened nothing";
      EXPECT_EQ(fenster->AktuelleSeite(), seite) << titel.toStdString() << ", " << wie;
      // The modal dialog lets its own windows take input: the help is one of them.
      EXPECT_EQ(fenster->parentWidget(), dialog) << titel.toStdString() << ", " << wie;
    };
    if (QAbstractButton* hilfe = HilfeKnopf(dialog)) {
      EXPECT_TRUE(hilfe->isEnabled()) << titel.toStdString();
      woanders();
      hilfe->click();
      zeigt("Hilfe");
    }
    woanders();
    DrueckeF1(dialog);
    zeigt("F1");
  });
  EXPECT_EQ(fehlend, QStringList());
  EXPECT_GE(besucht.size(), 24) << besucht.join(QStringLiteral(", ")).toStdString();
  // Each dialog handed the open help window back as it closed.
  ASSERT_TRUE(HelpWindow());
  EXPECT_TRUE(HelpWindow()->isVisible());
  EXPECT_EQ(HelpWindow()->parentWidget(), frame());
}

TEST_F(DialogHilfeTest, HilfethemenAndF1OpenTheStartPageWithTheContents) {
  QStringList punkte;
  for (QAction* menu : frame()->menuBar()->actions())
    if (menu->text() == QStringLiteral("&?"))
      for (QAction* a : menu->menu()->actions()) punkte << a->text();
  EXPECT_TRUE(punkte.contains(QStringLiteral("&Hilfethemen"))) << punkte.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(punkte.contains(QStringLiteral("Inf&o über Tavik Sorvia...")));

  frame()->action(ID_HELP_FINDER)->trigger();
  ASSERT_TRUE(HelpWindow());
  EXPECT_EQ(HelpWindow()->AktuelleSeite(), QStringLiteral("index.html"));
  EXPECT_GT(HelpWindow()->Inhalt()->topLevelItemCount(), 10);
  EXPECT_EQ(HelpWindow()->parentWidget(), frame());
  HelpWindow()->ZeigeSeite(QStringLiteral("drucken.html"));
  HelpWindow()->close();

  DrueckeF1(frame());
  ASSERT_TRUE(HelpWindow());
  EXPECT_EQ(HelpWindow()->AktuelleSeite(), QStringLiteral("index.html"));
}

TEST_F(DialogHilfeTest, TheAboutBoxNamesTheVersionAndTheLicences) {
  QString text;
  widgettest::onNextModal([&](QDialog* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Info über Tavik Sorvia"));
    if (auto* lizenzen = box->findChild<QTextBrowser*>()) text = lizenzen->toPlainText();
    box->accept();
  });
  frame()->action(ID_APP_ABOUT)->trigger();
  for (const char* muss : {"Version 2.5", "Qt", "LGPL-3.0", "unixODBC", "LGPL-2.1", "DORX"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(muss))) << muss << " in " << text.toStdString();
}

}  // namespace
}  // namespace label
