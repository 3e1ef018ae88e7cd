/*
 * Checks the message seam that messages::inform and messages::ask go through. A RecordingMessages
 * object takes the seam while it lives, keeps each text with its buttons and answers questions
 * from a script; when it is destroyed, the seam it replaced is back. A messages::Batch holds
 * informational messages back and passes them on merged when a question comes or the batch ends.
 * StderrSeam and MessageBoxSeam are called directly: the first returns a fixed answer for each
 * button set, and the second opens a QMessageBox that the test clicks through
 * widgettest::onNextModal.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "MessageBoxSeam.h"
#include "RecordingMessages.h"
#include "WidgetTest.h"

using messages::Answer;
using messages::Buttons;

TEST(MessageSeam, RecorderKeepsTextsAndAnswersFromItsScript) {
  RecordingMessages recorder;
  // Only questions take answers, in script order. The inform below takes none, so the first ask
  // gets Yes and the second gets Cancel.
  recorder.script({Answer::Yes, Answer::Cancel});
  messages::inform(QString::fromUtf8("Datei konnte nicht geladen werden"));
  EXPECT_EQ(messages::ask("Speichern?"), Answer::Yes);
  EXPECT_EQ(messages::ask("Weiter?", Buttons::YesNoCancel), Answer::Cancel);
  EXPECT_EQ(recorder.texts(),
            QStringList({QString::fromUtf8("Datei konnte nicht geladen werden"), "Speichern?", "Weiter?"}));
  // shown() counts informs too, so index 2 is the third message, "Weiter?", kept with the buttons
  // it was asked with.
  EXPECT_EQ(recorder.shown()[2].buttons, Buttons::YesNoCancel);
}

TEST(MessageSeam, RecorderRestoresThePreviousSeam) {
  // Recorders nest: the inner one sees only "inner", and once it is gone the outer one is the seam
  // again.
  RecordingMessages outer;
  {
    RecordingMessages inner;
    messages::inform("inner");
    EXPECT_EQ(inner.texts().size(), 1);
  }
  messages::inform("outer");
  EXPECT_EQ(outer.texts(), QStringList{"outer"});
}

TEST(MessageSeam, ABatchShowsRepeatedMessagesOnceAndListsWhatDiffers) {
  RecordingMessages recorder;
  recorder.script({Answer::Yes});
  {
    messages::Batch batch;
    // The three-line messages differ only in their middle line. They come out as one message whose
    // middle lists the names in first-seen order without repeats. The fixed second message is
    // shown once.
    for (const char* name : {"Bio", "Apfel", "Bio", "Apfel"}) {
      messages::inform(QStringLiteral("Das Symbol\n%1\nist nicht definiert").arg(QLatin1String(name)));
      messages::inform(QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
    }
    // One-line messages and messages whose first line differs stay apart.
    messages::inform(QStringLiteral("Das Symbol wird entfernt."));
    messages::inform(QStringLiteral("Datei nicht gefunden!\n/a"));
    messages::inform(QStringLiteral("Unerwartetes Dateiformat.\n/a"));
    // While the batch gathers, nothing reaches the recorder.
    EXPECT_TRUE(recorder.texts().isEmpty());
    // A question shows what was gathered first and is answered at once.
    EXPECT_EQ(messages::ask(QStringLiteral("Weiter?")), Answer::Yes);
    // After the question the batch gathers anew, so this text is shown a second time, after
    // "Weiter?".
    messages::inform(QStringLiteral("Das Symbol wird entfernt."));
  }
  EXPECT_EQ(recorder.texts(), QStringList({"Das Symbol\nBio, Apfel\nist nicht definiert",
                                           "Das Symbol wird auf _kein Symbol_ gesetzt.", "Das Symbol wird entfernt.",
                                           "Datei nicht gefunden!\n/a", "Unerwartetes Dateiformat.\n/a", "Weiter?",
                                           "Das Symbol wird entfernt."}));
  // The batch has handed the seam back.
  messages::inform(QStringLiteral("danach"));
  // The batch gave seven messages; "danach" goes straight to the recorder as the eighth.
  EXPECT_EQ(recorder.texts().size(), 8);
}

TEST(MessageSeam, DefaultSeamGivesTheCautiousAnswer) {
  messages::StderrSeam seam;
  // Every question gets No or Cancel, and a lone Ok button gets Ok.
  EXPECT_EQ(seam.show("?", Buttons::YesNo, messages::Icon::Question), Answer::No);
  EXPECT_EQ(seam.show("?", Buttons::OkCancel, messages::Icon::Question), Answer::Cancel);
  EXPECT_EQ(seam.show("?", Buttons::YesNoCancel, messages::Icon::Question), Answer::Cancel);
  EXPECT_EQ(seam.show("!", Buttons::Ok, messages::Icon::Warning), Answer::Ok);
}

TEST(MessageBoxSeam, ShowsGermanButtonsAndReportsTheClick) {
  struct Case {
    Buttons buttons;
    const char* click;
    QStringList captions;
    Answer expected;
  } cases[] = {
      {Buttons::Ok, "OK", {"OK"}, Answer::Ok},
      {Buttons::YesNo, "Nein", {"Ja", "Nein"}, Answer::No},
      {Buttons::YesNoCancel, "Ja", {"Ja", "Nein", "Abbrechen"}, Answer::Yes},
      {Buttons::OkCancel, "Abbrechen", {"OK", "Abbrechen"}, Answer::Cancel},
  };
  messages::MessageBoxSeam seam;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    QString text;
    QStringList captions;
    // The callback gets the seam's modal box. It keeps the text and the captions with '&' mnemonic
    // markers removed, then clicks the button named by the case.
    widgettest::onNextModal([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      text = box->text();
      for (auto* b : box->buttons()) captions << b->text().remove('&');
      widgettest::clickButton(box, c.click);
    });
    const Answer answer = seam.show(QString::fromUtf8("Änderungen speichern?"), c.buttons,
                                    messages::Icon::Question);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(text, QString::fromUtf8("Änderungen speichern?"));
    // The order of the buttons in the box is not checked, so both lists are sorted before
    // comparing.
    captions.sort();
    QStringList expectedCaptions = c.captions;
    expectedCaptions.sort();
    EXPECT_EQ(captions, expectedCaptions);
  }
}
