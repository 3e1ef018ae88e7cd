// The windowed start-up and exit: the stack named on the command line, the
// "LRU" stack, the window rectangle, and the demo stack on screen.

#include <QDir>

#include "Commands.h"
#include "ViewFixture.h"
#include "WidgetTest.h"

using namespace label;

// Fixture for the start-up tests: each test starts from the model that buildRegalModel sets up,
// and saveStack writes stack files that later starts open by path or as the "LRU" stack.
class StartupTest : public ViewFixture {
 protected:
  void SetUp() override { buildRegalModel(); }

  // A saved stack whose first label says `article`.
  QString saveStack(const QString& name, const QString& article) {
    // An empty path starts with a new stack; type(0, article) sets the text of its first field
    // before the save.
    startWindow(QString());
    type(0, article);
    const QString path = tmp.filePath(name);
    EXPECT_TRUE(ui->Document()->OnSaveDocument(path));
    // Closing the window here means every saveStack call ends with no window open, so the next
    // startWindow is a fresh start.
    ui.reset();
    return path;
  }
};

// A stack opened from the file manager stays open; without one the "LRU"
// stack comes back.
TEST_F(StartupTest, CommandLineStackOrTheLruStack) {
  const QString first = saveStack(QStringLiteral("eins.et2"), QStringLiteral("Eins"));
  const QString second = saveStack(QStringLiteral("zwei.et2"), QStringLiteral("Zwei"));  // "LRU" now
  // A path given on the command line wins over the "LRU" stack: the first file opens although the
  // second was saved last.
  startWindow(first);
  EXPECT_EQ(doc()->PathName(), first);
  EXPECT_EQ(articles(), QStringList({"Eins"}));
  // The title keeps Qt's "[*]" placeholder, which Qt shows as a mark only while the window is
  // modified.
  EXPECT_EQ(frame()->windowTitle(), QStringLiteral("eins.et2[*] - Tavik Sorvia"));
  EXPECT_EQ(frame()->recentFiles().value(0), first);
  ui.reset();
  // With no path, the stack saved last comes back.
  startWindow(QString());
  EXPECT_EQ(doc()->PathName(), second);
  EXPECT_EQ(articles(), QStringList({"Zwei"}));
}

TEST_F(StartupTest, AMissingStackOnTheCommandLineLeavesANewOne) {
  // The named file does not exist: the window still shows, with a new unnamed stack holding the
  // default article "Artikel".
  startWindow(tmp.filePath(QStringLiteral("fehlt.et2")));
  EXPECT_TRUE(frame()->isVisible());
  EXPECT_EQ(doc()->PathName(), QString());
  EXPECT_EQ(articles(), QStringList({"Artikel"}));
  EXPECT_TRUE(messages.texts().value(0).startsWith(QString::fromUtf8("Fehler beim Öffnen des Dokuments.")));
}

TEST_F(StartupTest, LruNamingADeletedFileLeavesTheNewStackAndSwitchesUebernehmenOff) {
  const QString gone = saveStack(QStringLiteral("weg.et2"), QStringLiteral("Weg"));
  // Deleting the file leaves the "LRU" setting naming a stack that cannot be opened.
  QFile::remove(gone);
  // With "UseChanges" set, opening the "LRU" stack asks whether to keep the switch; the scripted
  // Yes answers that question.
  setUserValue("UseChanges", QStringLiteral("TRUE"));
  messages.clear();
  messages.script({messages::Answer::Yes});  // opening the "LRU" stack asks to keep the switch
  startWindow(QString());
  EXPECT_EQ(doc()->PathName(), QString());
  EXPECT_EQ(articles(), QStringList({"Artikel"}));
  // Although the answer was Yes, the failed open leaves the switch off.
  EXPECT_FALSE(app->g_bUebernehmen);
  // The new stack did not ask about "Änderungen übernehmen", the "LRU" stack did; its open failed.
  ASSERT_EQ(messages.texts().size(), 2);
  EXPECT_TRUE(messages.texts()[0].startsWith(QString::fromUtf8("Änderungen übernehmen")));
  EXPECT_TRUE(messages.texts()[1].startsWith(QString::fromUtf8("Fehler beim Öffnen des Dokuments.")));
}

TEST_F(StartupTest, TheSameStackIsOpenedOnce) {
  const QString path = saveStack(QStringLiteral("eins.et2"), QStringLiteral("Eins"));
  startWindow(path);
  // Typing into the stack opened from `path` changes its only label, and the document keeps that
  // path.
  type(0, QStringLiteral("geändert"));
  EXPECT_EQ(articles(), QStringList({QString::fromUtf8("geändert")}));
  EXPECT_EQ(doc()->PathName(), path);
}

TEST_F(StartupTest, WindowRectangleIsRestoredAndWrittenAtExit) {
  // The rectangle is stored as four edges: 840 - 40 = 800 wide and 630 - 30 = 600 high.
  setUserValue("Left", QStringLiteral("40"));
  setUserValue("Top", QStringLiteral("30"));
  setUserValue("Right", QStringLiteral("840"));
  setUserValue("Bottom", QStringLiteral("630"));
  // The template is built by hand, not through startWindow, so InitInstance reads the edges set
  // above.
  ui = std::make_unique<CSingleDocTemplate>(*app);
  ui->InitInstance(QString());
  EXPECT_EQ(ui->Frame()->frameGeometry(), QRect(40, 30, 800, 600));
  ui->Frame()->move(50, 60);
  // ExitInstance writes the moved frame back: left 50 and top 60, right 50 + 800 = 850, bottom 60
  // + 600 = 660.
  ui->ExitInstance();
  EXPECT_EQ(userValue("Left").toInt(), 50);
  EXPECT_EQ(userValue("Top").toInt(), 60);
  EXPECT_EQ(userValue("Right").toInt(), 850);
  EXPECT_EQ(userValue("Bottom").toInt(), 660);
  // Exit also stores the paper format, the layout and the "UseChanges" switch of the session.
  EXPECT_EQ(userValue("Format").toString(), QStringLiteral("Zweckform 3474"));
  EXPECT_EQ(userValue("Layout").toString(), QStringLiteral("Regal"));
  EXPECT_EQ(userValue("UseChanges").toString(), QStringLiteral("FALSE"));
}

// No fixture here: the settings paths point into a temporary folder, so the demo reads and writes
// no real user settings.
TEST(DemoStack, ShowsOnScreen) {
  RecordingMessages messages;
  QTemporaryDir tmp;
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, tmp.filePath(QStringLiteral("user")));
  CTavikSorviaApp app;
  app.m_strAppPath = DEMO_DIR "/";
  app.m_strSymbolPath = DEMO_DIR "/symbols/";
  app.m_fEuroFactor = 1.95583f;
  // The demo configuration must load at least one paper format, or the stack below could not be
  // shown.
  app.LoadConfiguration();
  ASSERT_FALSE(app.m_pFormate.empty());
  {
    CSingleDocTemplate ui(app);
    ui.InitInstance(QStringLiteral(DEMO_DIR "/stacks/Regalpreise.et2"));
    ui.Frame()->resize(1024, 700);
    // The status pane shows the first of the demo stack's six labels.
    EXPECT_EQ(ui.Frame()->paneText(ID_INDICATOR_INDEX), QStringLiteral(" 1 / 6 "));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    const QString png = QDir::temp().filePath(QStringLiteral("TavikSorvia-demo.png"));
    // The screenshot goes to the temporary folder and its path is printed, so the picture can be
    // looked at after the run.
    ASSERT_TRUE(widgettest::grabToPng(ui.Frame(), png));
    std::printf("screenshot: %s\n", qPrintable(png));
  }
  // The model is deleted only after the inner block has destroyed the template.
  app.DeleteModel();
}

// The command-line tools start the same application as the program, without
// windows, and read a stack with symbols to the same labels: showing a stack
// changes nothing of it, so both save the same bytes.
TEST(DemoStack, TheWindowAndTheToolsReadTheSameLabels) {
  RecordingMessages messages;
  QTemporaryDir tmp;
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    // Both system and user scope are redirected, so neither application reads settings from
    // outside the test.
    QSettings::setPath(format, QSettings::SystemScope, tmp.filePath(QStringLiteral("system")));
    QSettings::setPath(format, QSettings::UserScope, tmp.filePath(QStringLiteral("user")));
  }
  const QString stack = QStringLiteral(DEMO_DIR "/stacks/Regalpreise.et2");
  CTavikSorviaApp tools;
  tools.StartUp(QStringLiteral(DEMO_DIR));
  CTavikSorviaDoc headless(tools);
  ASSERT_TRUE(headless.OnOpenDocument(stack));

  CTavikSorviaApp program;
  program.StartUp(QStringLiteral(DEMO_DIR));
  CSingleDocTemplate ui(program);
  ui.InitInstance(stack);
  CTavikSorviaDoc& shown = *ui.Document();
  const QString fromWindow = tmp.filePath(QStringLiteral("fenster.et2"));
  const QString fromTools = tmp.filePath(QStringLiteral("werkzeug.et2"));
  // Both documents save to new files, and their bytes are compared.
  ASSERT_TRUE(shown.SaveStackFile(fromWindow));
  ASSERT_TRUE(headless.SaveStackFile(fromTools));
  QFile a(fromWindow), b(fromTools);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());

  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
  // The field-by-field checks below show where the labels differ when the bytes alone do not
  // match.
  EXPECT_EQ(shown.PapierFormat()->m_strName, headless.PapierFormat()->m_strName);
  EXPECT_EQ(shown.Layout()->m_strName, headless.Layout()->m_strName);
  EXPECT_EQ(shown.CurrentNumber(), headless.CurrentNumber());
  ASSERT_EQ(shown.Labels().size(), headless.Labels().size());
  // Both lists are walked in step; their sizes were asserted equal first.
  for (auto a = shown.Labels().begin(), b = headless.Labels().begin(); a != shown.Labels().end(); ++a, ++b) {
    EXPECT_EQ((*a)->m_nAnzahl, (*b)->m_nAnzahl);
    ASSERT_EQ((*a)->m_Texte.size(), (*b)->m_Texte.size());
    for (size_t i = 0; i < (*a)->m_Texte.size(); ++i) {
      const CTavikObj& x = *(*a)->m_Texte[i];
      const CTavikObj& y = *(*b)->m_Texte[i];
      EXPECT_EQ(std::tie(x.m_strText, x.m_nKind, x.m_nAlign, x.m_rect, x.m_nSchriftgroesse),
                std::tie(y.m_strText, y.m_nKind, y.m_nAlign, y.m_rect, y.m_nSchriftgroesse));
    }
    ASSERT_EQ((*a)->m_Symbole.size(), (*b)->m_Symbole.size());
    for (size_t i = 0; i < (*a)->m_Symbole.size(); ++i) {
      const COLEObj& x = *(*a)->m_Symbole[i];
      const COLEObj& y = *(*b)->m_Symbole[i];
      EXPECT_EQ(std::tie(x.m_strSymbol, x.m_rect), std::tie(y.m_strSymbol, y.m_rect));
      // Each symbol must have loaded its picture in both applications before the picture paths are
      // compared.
      ASSERT_TRUE(x.m_pItem && y.m_pItem) << x.m_strSymbol;
      EXPECT_EQ(x.m_pItem->Path(), y.m_pItem->Path());
    }
  }
}
