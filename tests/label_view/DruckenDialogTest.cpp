// "Drucken": the sheet count and prompt, the modes and per-label counts, the
// validation of the entries, the printer; the print commands of the window
// and the print preview.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "Commands.h"
#include "DruckenDialog.h"
#include "PrintPreview.h"
#include "PrintTestSupport.h"
#include "PropertyBars.h"
#include "RecordingMessages.h"
#include "ViewFixture.h"
#include "WidgetTest.h"

using namespace label;

namespace {

// The message expected for a copies entry out of range; the start place uses its own range of 1 to
// 24.
const QString kRange = QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen 1 und 15767 ein.");

class DruckenDialogTest : public ::testing::Test {
 protected:
  // Opens the dialog on the run, lets `handle` work in it, and returns what exec() gave.
  int openDialog(CPrintRun& run, const std::function<void(CDruckenDialog&)>& handle) {
    CDruckenDialog dialog(run, printer);
    // The handler runs once exec has opened the dialog; if the handler leaves it open it is
    // rejected, so exec always returns.
    widgettest::onNextModal([&](QDialog*) {
      handle(dialog);
      if (dialog.isVisible()) dialog.reject();
    });
    return dialog.exec();
  }

  static QString prompt(CDruckenDialog& d) { return d.prompt()->text(); }
  // Text goes in as key clicks after selecting all, so the dialog reacts as it does to typing,
  // which setText would not cause.
  static void type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  static std::vector<int32_t> counts(const CPrintRun& run) {
    std::vector<int32_t> out;
    for (const CDruckEintrag& e : run.Druckliste()) out.push_back(e.m_nAnzahl);
    return out;
  }

  QTemporaryDir tmp;
  RecordingMessages messages;
  // Every print goes to a PDF in the temporary folder named after the fake printer.
  FakePrinters printers{tmp.filePath(QStringLiteral("Testdrucker.pdf"))};
  QPrinter printer{QPrinter::HighResolution};
  // The format used by every test, whose sheets hold 24 labels as the prompts below count.
  std::unique_ptr<CPapierFormat> format = zweckform3474();
};

}  // namespace

TEST_F(DruckenDialogTest, OpensOnTheWholeStackAndAsksForItsSheets) {
  // 30 + 4 + 20 = 54 labels; 54 / 24 rounds up to 3 sheets.
  TestStack stack({{"Milch", 30}, {"", 4}, {"Brot", 20}});
  CPrintRun run(*format, stack.list);
  openDialog(run, [](CDruckenDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Drucken"));
    EXPECT_EQ(d.printerName()->text(), QStringLiteral("Testdrucker.pdf"));
    EXPECT_EQ(d.mode(), CDruckenDialog::GanzerStapel);
    // No label in this stack is marked changed, so that mode cannot be chosen.
    EXPECT_FALSE(d.modeButton(CDruckenDialog::AlleGeaenderten)->isEnabled());
    EXPECT_FALSE(d.list()->isEnabled());
    EXPECT_FALSE(d.alleAufButton()->isEnabled());
    // 54 labels on sheets of 24.
    EXPECT_EQ(d.bisEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 3 Bogen Zweckform 3474 ein."));
    // Rows only for labels with a search field; they keep their numbers.
    ASSERT_EQ(d.list()->rowCount(), 2);
    // The label with an empty search field has no row, so row 1 is the third label and keeps its
    // number 3.
    EXPECT_EQ(d.list()->item(1, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(d.list()->item(1, 1)->text(), QStringLiteral("Brot"));
    EXPECT_EQ(d.list()->item(1, 2)->text(), QStringLiteral("20"));
    EXPECT_EQ(d.list()->horizontalHeaderItem(2)->text(), QStringLiteral("Anzahl"));
  });
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DruckenDialogTest, RangeAndCopiesRecomputeTheSheetsToInsert) {
  TestStack stack({{"A", 30}, {"B", 20}});
  CPrintRun run(*format, stack.list);
  const int result = openDialog(run, [&](CDruckenDialog& d) {
    type(d.kopienEdit(), QStringLiteral("2"));
    type(d.vonEdit(), QStringLiteral("2"));
    // 50 labels are 3 sheets; sheets 2 to 3 twice over give 4.
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 4 Bogen Zweckform 3474 ein."));
    // A "bis" beyond the run goes back to its last sheet; a smaller one stays.
    type(d.bisEdit(), QStringLiteral("9"));
    // A "bis" of 9 is set back to 3, the last sheet of the run.
    EXPECT_EQ(d.bisEdit()->text(), QStringLiteral("3"));
    type(d.bisEdit(), QStringLiteral("2"));
    EXPECT_EQ(d.bisEdit()->text(), QStringLiteral("2"));
    // Sheet 2 alone, twice over, gives 2.
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 2 Bogen Zweckform 3474 ein."));
    type(d.bisEdit(), QStringLiteral("3"));
    // Enter recomputes and never closes the dialog.
    QTest::keyClick(d.bisEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    widgettest::clickButton(&d, QStringLiteral("OK"));
  });
  EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(DruckenDialogTest, OkTakesTheRangeOnlyWhenEveryEntryIsValid) {
  TestStack stack({{"A", 30}, {"B", 20}});
  CPrintRun run(*format, stack.list);
  CDruckBereich taken;
  struct Case {
    const char* kopien;
    const char* von;
    const char* bis;
    QString message;
  };
  // Both zero and two thousand million get the range message, and so does a number too long for
  // any integer, rather than the "ganze Zahl" message; a word or an empty "von" is no number, and
  // "von" after "bis" gets its own message.
  const std::vector<Case> cases = {
      {"0", "1", "3", kRange},
      {"2000000000", "1", "3", kRange},
      {"99999999999999999999", "1", "3", kRange},
      {"1", "zwei", "3", QStringLiteral("Geben Sie bitte eine ganze Zahl ein.")},
      {"1", "", "3", QStringLiteral("Geben Sie bitte eine ganze Zahl ein.")},
      {"1", "3", "2", QStringLiteral("Der erste Bogen (von) liegt hinter dem letzten (bis).")},
  };
  const int result = openDialog(run, [&](CDruckenDialog& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.kopien + std::string(" ") + c.von + " " + c.bis);
      messages.clear();
      d.kopienEdit()->setText(QString::fromLatin1(c.kopien));
      d.vonEdit()->setText(QString::fromLatin1(c.von));
      d.bisEdit()->setText(QString::fromLatin1(c.bis));
      widgettest::clickButton(&d, QStringLiteral("OK"));
      // After each bad entry OK leaves the dialog open and exactly one message, the one for that
      // case, is recorded.
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(messages.texts(), QStringList({c.message}));
    }
    d.kopienEdit()->setText(QStringLiteral("2"));
    d.vonEdit()->setText(QStringLiteral("2"));
    d.bisEdit()->setText(QStringLiteral("3"));
    widgettest::clickButton(&d, QStringLiteral("OK"));
    taken = d.Bereich();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(taken.m_nVon, 2);
  EXPECT_EQ(taken.m_nBis, 3);
  EXPECT_EQ(taken.m_nKopien, 2);
}

TEST_F(DruckenDialogTest, ChangedLabelsAreChosenFirstAndOnlyTheyPrint) {
  // The third value marks "B" and "D" as changed, so the dialog opens in that mode.
  TestStack stack({{"A", 1}, {"B", 2, true}, {"C", 5}, {"D", 3, true}, {"E", 1}});
  CPrintRun run(*format, stack.list);
  const int result = openDialog(run, [&](CDruckenDialog& d) {
    EXPECT_EQ(d.mode(), CDruckenDialog::AlleGeaenderten);
    EXPECT_TRUE(d.modeButton(CDruckenDialog::AlleGeaenderten)->isEnabled());
    EXPECT_FALSE(d.list()->isEnabled());
    // Only the changed labels count: 2 + 3 = 5 labels, one sheet.
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 1 Bogen Zweckform 3474 ein."));
    widgettest::clickButton(&d, QStringLiteral("OK"));
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // The counts are those of the run's print list: unchanged labels get 0 and changed ones their
  // own count.
  EXPECT_EQ(counts(run), (std::vector<int32_t>{0, 2, 0, 3, 0}));
  // The label's own count is left alone; only the run's entries change.
  EXPECT_EQ(stack.list.front()->m_nAnzahl, 1);
}

TEST_F(DruckenDialogTest, ASelectionPrintsTheCountOfEachRowForItsOwnLabel) {
  // 24 labels to a sheet; the label without a search field has no row.
  TestStack stack({{"A", 1}, {"", 7}, {"C", 1}, {"D", 1}});
  CPrintRun run(*format, stack.list);
  const int result = openDialog(run, [&](CDruckenDialog& d) {
    d.modeButton(CDruckenDialog::Auswahl)->click();
    EXPECT_TRUE(d.list()->isEnabled());
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 1 Bogen Zweckform 3474 ein."));
    // "Alle auf :" with Enter in its edit; the dialog stays.
    d.alleAufEdit()->setFocus();
    type(d.alleAufEdit(), QStringLiteral("10"));
    QTest::keyClick(d.alleAufEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.list()->item(2, 2)->text(), QStringLiteral("10"));
    // Three rows of 10 are 30 labels, two sheets.
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 2 Bogen Zweckform 3474 ein."));
    // A click in a row opens the count editor over its "Anzahl".
    const QRect cell = d.list()->visualItemRect(d.list()->item(1, 1));
    QTest::mouseClick(d.list()->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = d.list()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("10"));
    // The "x" is refused, and the typed 40 replaces the selected 10.
    QTest::keyClicks(editor, QStringLiteral("x40"));  // whole numbers only
    EXPECT_EQ(editor->text(), QStringLiteral("40"));
    widgettest::clickButton(&d, QStringLiteral("OK"));
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // The label without a row prints 0 in a selection; 10 + 40 + 10 = 60 labels need 3 sheets.
  EXPECT_EQ(counts(run), (std::vector<int32_t>{10, 0, 40, 10}));
  EXPECT_EQ(run.Sheets(), 3);
}

TEST_F(DruckenDialogTest, TheWholeStackPrintsEveryLabelWithItsOwnCount) {
  TestStack stack({{"A", 2}, {"", 7}, {"C", 0}});
  CPrintRun run(*format, stack.list);
  ASSERT_EQ(openDialog(run, [](CDruckenDialog& d) { widgettest::clickButton(&d, QStringLiteral("OK")); }),
            QDialog::Accepted);
  // The whole stack uses each label's own count, also 7 for the label without a search field and 0
  // where it is 0.
  EXPECT_EQ(counts(run), (std::vector<int32_t>{2, 7, 0}));
}

TEST_F(DruckenDialogTest, ALaterStartPlaceCountsItsEmptyPlacesIntoTheSheets) {
  TestStack stack({{"A", 20}});
  CPrintRun run(*format, stack.list);
  const int result = openDialog(run, [&](CDruckenDialog& d) {
    EXPECT_EQ(d.startEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(d.startEdit()->accessibleName(), QStringLiteral("Beginnen bei Etikette"));
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 1 Bogen Zweckform 3474 ein."));
    // 11 places gone and 20 labels: 31 places, two sheets of 24.
    type(d.startEdit(), QStringLiteral("12"));
    EXPECT_EQ(d.bisEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(prompt(d), QStringLiteral("Bitte legen Sie 2 Bogen Zweckform 3474 ein."));
    // A sheet has 24 places.
    type(d.startEdit(), QStringLiteral("25"));
    widgettest::clickButton(&d, QStringLiteral("OK"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen 1 und 24 ein.")});
    type(d.startEdit(), QStringLiteral("12"));
    widgettest::clickButton(&d, QStringLiteral("OK"));
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // The start place accepted with OK is kept in the run.
  EXPECT_EQ(run.Start(), 12);
  EXPECT_EQ(run.LabelAt(1, 4, 3), stack.list.front());
  EXPECT_EQ(run.LabelAt(1, 4, 2), nullptr);
}

TEST_F(DruckenDialogTest, WhatWouldPrintWronglyIsListedAndPrintedOnlyWhenTheUserSaysSo) {
  TestStack stack({{"Milch", 1}, {"Brot", 1}});
  // The second label's first field becomes a barcode whose text the message below calls invalid.
  CTavikObj* code = stack.list.back()->m_Texte.front();
  code->m_nKind = FIELD_BARCODE;
  code->m_strText = "4006381333932";
  CPrintRun run(*format, stack.list);
  // The first OK is answered No and the dialog stays open; the second is answered Yes and the
  // dialog is accepted, so the same message is recorded twice.
  messages.script({messages::Answer::No, messages::Answer::Yes});
  const int result = openDialog(run, [&](CDruckenDialog& d) {
    widgettest::clickButton(&d, QStringLiteral("OK"));
    EXPECT_TRUE(d.isVisible());
    widgettest::clickButton(&d, QStringLiteral("OK"));
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(messages.texts(),
            QStringList(2, QStringLiteral("Nicht alles wird richtig gedruckt:\n\nEtikette 2: Strichcode ungültig: "
                                          "4006381333932 (Prüfziffer 2 falsch, richtig ist 1)\n\nTrotzdem drucken?")));
}

TEST_F(DruckenDialogTest, WithoutAPrinterTheDialogSaysSoAndCloses) {
  printers.available = false;
  TestStack stack({{"A", 1}});
  CPrintRun run(*format, stack.list);
  // No handler is set: without a printer exec must return on its own, rejected, after its single
  // message.
  CDruckenDialog dialog(run, printer);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(dialog.NoPrinter());
  EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("Kein Drucker gefunden!")}));
}

TEST_F(DruckenDialogTest, PaperSmallerThanTheSheetWarnsAndOffersThePrinterSetup) {
  printers.paper = QPageSize(QPageSize::A5);
  TestStack stack({{"A", 1}});
  CPrintRun run(*format, stack.list);
  // With A5 paper the printer setup is opened once while the dialog is open, and one warning is
  // recorded.
  openDialog(run, [&](CDruckenDialog&) { EXPECT_EQ(printers.setups, 1); });
  EXPECT_EQ(messages.texts(),
            QStringList({QStringLiteral(
                "Das Papierformat des Drucker entspricht ggf.\nnicht dem gewählten "
                "Papierformat.\nStellen Sie sicher,\ndas Papierformat korrekt eingestellt ist!")}));
}

// ---------------------------------------------------------------- the window

class PrintCommandTest : public ViewFixture {
 protected:
  QString pdf() const { return tmp.filePath(QStringLiteral("Testdrucker.pdf")); }
};

TEST_F(PrintCommandTest, DruckenPrintsTheStackOnTheChosenPrinter) {
  FakePrinters printers(pdf());
  EXPECT_TRUE(frame()->action(ID_FILE_PRINT)->isEnabled());
  EXPECT_TRUE(frame()->action(ID_FILE_PRINT_PREVIEW)->isEnabled());
  auto* button =
      qobject_cast<QToolButton*>(frame()->fileToolBar()->widgetForAction(frame()->action(ID_FILE_PRINT)));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(frame()->action(ID_FILE_PRINT)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

  type(0, QStringLiteral("Milch"));
  // 30 labels need two sheets of 24, so the printed PDF must have two pages.
  doc()->SetAnzahl(30, true);  // two sheets of 24
  widgettest::onNextModal([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Drucken"));
    widgettest::clickButton(d, QStringLiteral("OK"));
  });
  command(ID_FILE_PRINT);
  QProcess info;
  // The external pdfinfo tool reads the page count of the printed file.
  info.start(QStringLiteral("pdfinfo"), {pdf()});
  ASSERT_TRUE(info.waitForFinished());
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
  // Printing leaves the label's own count unchanged.
  EXPECT_EQ(current()->m_nAnzahl, 30);
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(PrintCommandTest, ThePreviewShowsEverySheetAndItsPrintButtonPrints) {
  FakePrinters printers(pdf());
  // 50 labels are 3 sheets, so the preview starts with three pages.
  doc()->SetAnzahl(50, true);  // 3 sheets
  widgettest::onNextModal([&](QDialog* d) {
    auto* preview = qobject_cast<CPrintPreview*>(d);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Druckvorschau"));
    // The text bar is hidden while the preview is open and must be back once it closes.
    EXPECT_FALSE(frame()->textBar()->isVisible());
    EXPECT_EQ(preview->Pages(), 3);
    EXPECT_FALSE(preview->action(QStringLiteral("Vorherige Seite"))->isEnabled());
    preview->action(QStringLiteral("Letzte Seite"))->trigger();
    EXPECT_EQ(preview->Page(), 3);
    EXPECT_FALSE(preview->action(QStringLiteral("Nächste Seite"))->isEnabled());
    preview->action(QStringLiteral("Vorherige Seite"))->trigger();
    EXPECT_EQ(preview->Page(), 2);
    const double zoom = preview->Zoom();
    preview->action(QStringLiteral("Vergrößern"))->trigger();
    EXPECT_GT(preview->Zoom(), zoom);
    EXPECT_GT(preview->pageWidget()->width(), 0);
    // The frames of the places show on the page, drawn when it is shown.
    const QImage shown = preview->pageWidget()->grab().toImage();
    int frameTop = -1;
    // Looks for a dark pixel in the top ten rows of the middle column, where the frame of a place
    // is drawn.
    for (int y = 0; y < 10 && frameTop < 0; ++y)
      if (qGray(shown.pixel(shown.width() / 2, y)) < 200) frameTop = y;
    EXPECT_GE(frameTop, 0);
    // From place 24 on, the 50 labels need a fourth sheet; "Drucken" begins there too.
    preview->startBox()->setValue(24);
    EXPECT_EQ(preview->Pages(), 4);
    // A nested handler for the "Drucken" dialog that the preview's print action opens; cancelling
    // it means no PDF is written.
    widgettest::onNextModal([](QDialog* drucken) {
      EXPECT_EQ(static_cast<CDruckenDialog*>(drucken)->startEdit()->text(), QStringLiteral("24"));
      widgettest::clickButton(drucken, QStringLiteral("Abbrechen"));
    });
    preview->action(QStringLiteral("Drucken..."))->trigger();
  });
  command(ID_FILE_PRINT_PREVIEW);
  EXPECT_TRUE(frame()->textBar()->isVisible());
  EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintCommandTest, AStackWithoutPaperFormatIsNeitherPrintedNorPreviewed) {
  FakePrinters printers(pdf());
  // Binding no paper format makes both commands refuse with the same message and open nothing.
  doc()->Bind(nullptr, doc()->Layout());
  command(ID_FILE_PRINT);
  command(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(
      messages.texts(),
      QStringList(2, QStringLiteral("Der Stapel hat kein Papierformat und kann nicht gedruckt werden.")));
}

// The shell's print request: the stack printed without the main window.
class ShellPrintTest : public ViewFixture {
 protected:
  void SetUp() override {
    buildRegalModel();
    CTavikSorviaDoc stackDoc(*app);
    stackDoc.OnNewDocument();
    // A new stack is saved to Regal.et2 so each test has a file to print.
    ASSERT_TRUE(stackDoc.OnSaveDocument(stack));
  }
  const QString stack = tmp.filePath(QStringLiteral("Regal.et2"));
  const QString pdf = tmp.filePath(QStringLiteral("Testdrucker.pdf"));
};

TEST_F(ShellPrintTest, PrintsTheWholeStackWithoutAWindowOrAQuestion) {
  FakePrinters printers(pdf);
  EXPECT_TRUE(PrintStackFile(*app, stack));
  EXPECT_TRUE(QFile::exists(pdf));
  // Printing from the shell leaves no window open and asks nothing.
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ShellPrintTest, WithoutAPrinterItSaysSoAndFails) {
  FakePrinters printers(pdf);
  printers.available = false;
  EXPECT_FALSE(PrintStackFile(*app, stack));
  EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("Kein Drucker gefunden!")}));
  // A missing stack file also makes the print fail.
  EXPECT_FALSE(PrintStackFile(*app, tmp.filePath(QStringLiteral("fehlt.et2"))));
}

// "Einrichten..." only chooses the printer and its paper: its dialog is not a
// second "Drucken" whose button prints nothing.
TEST(PrinterSetup, IsDruckerEinrichtenConfirmedWithOk) {
  QPrinter printer(QPrinter::HighResolution);
  const std::unique_ptr<QPrintDialog> dialog = PrinterSetupDialog(printer, nullptr);
  dialog->show();
  QApplication::processEvents();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Drucker einrichten"));
  const auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
  // No button of the setup dialog may carry a print label; only OK confirms the chosen printer.
  for (const QPushButton* button : dialog->findChildren<QPushButton*>())
    EXPECT_FALSE(button->text().contains(QStringLiteral("Druck")) ||
                 button->text().contains(QStringLiteral("Print")))
        << button->text().toStdString();
  dialog->reject();
}
