// The first stacks of a start: command line, "UseChanges" and "LRU".

#include "DocFixture.h"
#include "StartUp.h"

using namespace label;

namespace {

using StartUpTest = DocFixture;

// A stack named on the command line stays open; without one the stack saved
// last comes back; a stack that cannot be opened leaves a new one.
TEST_F(StartUpTest, TheNamedStackOrTheLastOne) {
  // Two stacks are saved whose first fields hold different texts, so the text on the current label
  // tells which file was opened.
  const QString argument = tmp.filePath(QStringLiteral("argument.et2"));
  const QString last = tmp.filePath(QStringLiteral("zuletzt.et2"));
  doc->OnNewDocument();
  doc->CurrentLabel()->m_Texte[0]->m_strText = "zuletzt";
  ASSERT_TRUE(doc->OnSaveDocument(last));
  doc->CurrentLabel()->m_Texte[0]->m_strText = "argument";
  ASSERT_TRUE(doc->OnSaveDocument(argument));
  setUserValue("LRU", last);
  // A current paper format is set here because the second test shows that ReopenLastStack opens
  // nothing and asks nothing without one.
  app->m_pAktFormat = app->m_pFormate[0];

  struct Case {
    QString commandLine;
    QString lru;
    bool useChanges;
    std::string wantText;
    bool wantUebernehmen;
  };
  // Each row gives the command line, the "LRU" value, "UseChanges", the first text expected on the
  // current label, and the expected g_bUebernehmen; "Artikel" is what the label of a new stack
  // shows when no file was opened.
  const Case cases[] = {
      {argument, last, false, "argument", false},
      {argument, argument, false, "argument", false},
      {tmp.filePath(QStringLiteral("fehlt.et2")), last, false, "Artikel", false},
      {QString(), last, false, "zuletzt", false},
      {QString(), tmp.filePath(QStringLiteral("geloescht.et2")), true, "Artikel", false},
      {QString(), QString(), true, "Artikel", true},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, so no case starts on the stack the case before opened.
    CTavikSorviaDoc d(*app);
    // Reset before each case because the flag lives on the shared app, and the last case expects
    // it set.
    app->g_bUebernehmen = false;
    setUserValue("LRU", c.lru);
    setUserValue("UseChanges", c.useChanges ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    OpenCommandLineStack(d, c.commandLine);
    // Only when "UseChanges" is on and "LRU" names a file is a Yes scripted for the question; the
    // last case has an empty "LRU", gets no answer, and still expects g_bUebernehmen to end up
    // true.
    if (c.useChanges && !c.lru.isEmpty()) messages.script({messages::Answer::Yes});
    ReopenLastStack(d, c.commandLine);
    EXPECT_EQ(d.CurrentLabel()->m_Texte[0]->m_strText, c.wantText) << c.lru.toStdString();
    EXPECT_EQ(app->g_bUebernehmen, c.wantUebernehmen) << c.lru.toStdString();
  }
}

TEST_F(StartUpTest, NoStartFormatMeansNoReopen) {
  setUserValue("LRU", tmp.filePath(QStringLiteral("x.et2")));
  OpenCommandLineStack(*doc, QString());
  // The format is cleared between the two calls, so only ReopenLastStack runs without one; no
  // message may appear and the stack stays untitled.
  app->m_pAktFormat = nullptr;
  ReopenLastStack(*doc, QString());
  EXPECT_TRUE(messages.texts().isEmpty());
  EXPECT_EQ(doc->Title(), QStringLiteral("Unbenannt"));
}

}  // namespace
