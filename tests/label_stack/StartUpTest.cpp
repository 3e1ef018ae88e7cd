// The first stacks of a start: command line, "UseChanges" and "LRU".

#include "DocFixture.h"
#include "StartUp.h"

using namespace label;

namespace {

using StartUpTest = DocFixture;

TEST_F(StartUpTest, ReopensTheLastStackAfterTheCommandLine) {
  const QString argument = tmp.filePath(QStringLiteral("argument.et2"));
  const QString last = tmp.filePath(QStringLiteral("zuletzt.et2"));
  doc->OnNewDocument();
  doc->CurrentLabel()->m_Texte[0]->m_strText = "zuletzt";
  ASSERT_TRUE(doc->OnSaveDocument(last));
  doc->CurrentLabel()->m_Texte[0]->m_strText = "argument";
  ASSERT_TRUE(doc->OnSaveDocument(argument));
  setUserValue("LRU", last);
  app->m_pAktFormat = app->m_pFormate[0];

  struct Case {
    QString commandLine;
    QString lru;
    bool useChanges;
    std::string wantText;
    bool wantUebernehmen;
  };
  const Case cases[] = {
      {argument, last, false, "zuletzt", false},
      {argument, argument, false, "argument", false},  // opened once
      {QString(), last, false, "zuletzt", false},
      {QString(), tmp.filePath(QStringLiteral("geloescht.et2")), true, "Artikel", false},
      {QString(), QString(), true, "Artikel", true},
  };
  for (const Case& c : cases) {
    CTavikSorviaDoc d(*app);
    app->g_bUebernehmen = false;
    setUserValue("LRU", c.lru);
    setUserValue("UseChanges", c.useChanges ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    ASSERT_TRUE(OpenCommandLineStack(d, c.commandLine));
    if (c.useChanges && !c.lru.isEmpty()) messages.script({messages::Answer::Yes});
    ReopenLastStack(d);
    EXPECT_EQ(d.CurrentLabel()->m_Texte[0]->m_strText, c.wantText) << c.lru.toStdString();
    EXPECT_EQ(app->g_bUebernehmen, c.wantUebernehmen) << c.lru.toStdString();
  }
}

TEST_F(StartUpTest, NoStartFormatMeansNoReopen) {
  setUserValue("LRU", tmp.filePath(QStringLiteral("x.et2")));
  ASSERT_TRUE(OpenCommandLineStack(*doc, QString()));
  app->m_pAktFormat = nullptr;
  ReopenLastStack(*doc);
  EXPECT_TRUE(messages.texts().isEmpty());
  EXPECT_EQ(doc->Title(), QStringLiteral("Unbenannt"));
}

}  // namespace
