// The label program as processes, as the desktop runs them: printing from the
// file manager, two programs on one stack, and a session that ends (logout,
// shutdown) or a program that is killed while the stack has unsaved changes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "CupsServer.h"
#include "PdfPages.h"
#include "RecordingMessages.h"
#include "StackLock.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

using namespace label;

namespace {

// A copy of the demo folder with its machine-wide settings, and folders of
// its own for the user's settings and data, so that the programs started
// see nothing of the machine's user.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    QDir().mkpath(demo + QStringLiteral("/symbols"));
    QDir().mkpath(demo + QStringLiteral("/stacks"));
    for (const char* file : {"Tavik.cfg", "settings.sh", "stacks/Regalpreise.et2"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_DIR "/") + QLatin1String(file),
                              demo + QLatin1Char('/') + QLatin1String(file)));
    for (const QString& name : QDir(QStringLiteral(DEMO_DIR "/symbols")).entryList(QDir::Files))
      QFile::copy(QStringLiteral(DEMO_DIR "/symbols/") + name, demo + QStringLiteral("/symbols/") + name);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {demo + QStringLiteral("/settings.sh"),
                                                       tmp.filePath(QStringLiteral("config"))}),
              0);
  }

  // The program (or the session helper) with the demo's settings, not started yet.
  void prepare(QProcess& p, const QString& program, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), tmp.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("user")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(args);
  }

  // TavikSorvia ARGS to its end (at most a minute: a program that waits for
  // the user fails here rather than hangs).
  int run(const QStringList& args, QString& err) {
    QProcess p;
    prepare(p, QStringLiteral(TAVIK_SORVIA_EXE), args);
    p.start();
    const bool ended = p.waitForFinished(60000);
    err = QString::fromLocal8Bit(p.readAllStandardError());
    if (!ended) p.kill();
    return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  QTemporaryDir tmp;
  const QString demo = tmp.filePath(QStringLiteral("demo"));
  const QString stack = demo + QStringLiteral("/stacks/Regalpreise.et2");
  const QString recovery = tmp.filePath(QStringLiteral("data/Tavik Sorvia/Wiederherstellung"));
};

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The file manager's "Drucken": the whole stack on the default printer, with
// no window and no question, whatever there is to say.
TEST_F(ProgramTest, PrintGoesToTheDefaultPrinterWithoutAWindow) {
  CupsServer cups;
  if (cups.Unavailable()) GTEST_SKIP() << cups.Problem().toStdString();
  ASSERT_TRUE(cups.Problem().isEmpty()) << cups.Problem().toStdString();
  QString err;
  EXPECT_EQ(run({QStringLiteral("--print"), stack}, err), 1);
  EXPECT_TRUE(err.contains(QStringLiteral("Kein Drucker gefunden!"))) << err.toStdString();

  ASSERT_TRUE(cups.AddPdfQueue(QStringLiteral("Etikettendrucker"), true)) << cups.Problem().toStdString();
  EXPECT_EQ(run({QStringLiteral("--print"), stack}, err), 0) << err.toStdString();
  const QStringList printed = cups.PrintedFiles(QStringLiteral("Etikettendrucker"));
  ASSERT_EQ(printed.size(), 1) << cups.Log().toStdString();
  // Ten labels, 24 to a sheet.
  EXPECT_EQ(pdfPages(cups.OutputFolder(QStringLiteral("Etikettendrucker")) + QLatin1Char('/') + printed[0]),
            1);

  EXPECT_EQ(run({QStringLiteral("--print"), demo + QStringLiteral("/stacks/fehlt.et2")}, err), 1);
  EXPECT_TRUE(err.contains(QStringLiteral("Fehler beim Öffnen des Dokuments."))) << err.toStdString();
}

// A second program opening a stack that the first one has open hears who has
// it and gets it read-only; once the first one is gone (killed), its lock is
// taken over without a word.
TEST_F(ProgramTest, ASecondProgramOnAStackGetsItReadOnly) {
  QProcess first;
  prepare(first, QStringLiteral(TAVIK_SORVIA_EXE), {stack});
  first.start();
  const QString lock = CStackLock::LockPath(stack);
  for (int i = 0; i < 600 && !QFile::exists(lock); ++i) QThread::msleep(50);
  ASSERT_TRUE(QFile::exists(lock)) << first.readAllStandardError().toStdString();

  RecordingMessages messages;
  CTavikSorviaApp app;
  app.StartUp(demo);
  CTavikSorviaDoc second(app);
  second.EnableStackGuards(tmp.filePath(QStringLiteral("zweiter")));
  messages.clear();
  messages.script({messages::Answer::No});
  EXPECT_FALSE(second.OnOpenDocument(stack));
  const QString held = QStringLiteral("Der Stapel Regalpreise.et2 ist bereits geöffnet (von %1 auf %2).")
                           .arg(QFileInfo(lock).owner(), QSysInfo::machineHostName());
  EXPECT_EQ(messages.texts(), QStringList{held + QStringLiteral(" Schreibgeschützt öffnen?")});

  messages.clear();
  messages.script({messages::Answer::Yes});
  ASSERT_TRUE(second.OnOpenDocument(stack));
  EXPECT_TRUE(second.IsReadOnly());
  // Saving over the stack the first program has open is refused.
  const QByteArray before = bytesOf(stack);
  second.SetModifiedFlag();
  messages.clear();
  EXPECT_FALSE(second.OnSaveDocument(stack));
  EXPECT_EQ(messages.texts(),
            QStringList{held + QStringLiteral("\nSpeichern Sie ihn unter einem anderen Namen.")});
  EXPECT_EQ(bytesOf(stack), before);
  // Under another name it is the second program's own.
  const QString other = demo + QStringLiteral("/stacks/Kopie.et2");
  ASSERT_TRUE(second.OnSaveDocument(other));
  EXPECT_FALSE(second.IsReadOnly());
  EXPECT_TRUE(QFile::exists(CStackLock::LockPath(other)));

  first.kill();
  first.waitForFinished();
  CTavikSorviaDoc third(app);
  third.EnableStackGuards(tmp.filePath(QStringLiteral("dritter")));
  messages.clear();
  ASSERT_TRUE(third.OnOpenDocument(stack));
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(third.IsReadOnly());
}

// Unsaved changes outlive the end of the session (SIGTERM, as at a logout)
// and a killed program (its copy of the last autosave interval): the next
// start offers them under the stack's name; a normal save removes the copy.
TEST_F(ProgramTest, UnsavedChangesAreOfferedAtTheNextStart) {
  struct Case {
    const char* name;
    int signal;
    QString typed;
    QStringList extra;
  };
  for (const Case& c :
       {Case{"logout", SIGTERM, QStringLiteral("Bergkäse, 200 g"), {}},
        Case{"crash", SIGKILL, QStringLiteral("Gouda, 400 g"), {QStringLiteral("--autosave")}}}) {
    SCOPED_TRACE(c.name);
    QProcess session;
    prepare(session, QStringLiteral(STACK_SESSION_EXE),
            QStringList{demo, stack, recovery, c.typed} + c.extra);
    session.start();
    ASSERT_TRUE(session.waitForReadyRead(60000)) << session.readAllStandardError().toStdString();
    ASSERT_EQ(session.readAllStandardOutput().trimmed(), QByteArray("bereit"));
    ::kill(pid_t(session.processId()), c.signal);
    ASSERT_TRUE(session.waitForFinished(30000));
    if (c.signal == SIGTERM) EXPECT_EQ(session.exitCode(), 0) << session.readAllStandardError().toStdString();
    const QStringList copies = QDir(recovery).entryList({QStringLiteral("*.et2")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QDateTime written = QFileInfo(recovery + QLatin1Char('/') + copies[0]).lastModified();

    RecordingMessages messages;
    CTavikSorviaApp app;
    app.StartUp(demo);
    CTavikSorviaDoc doc(app);
    doc.EnableStackGuards(recovery);
    doc.OnNewDocument();
    messages.clear();
    messages.script({messages::Answer::Yes});
    doc.OfferRecovery();
    EXPECT_EQ(
        messages.texts(),
        QStringList{
            QStringLiteral("Es gibt eine ungesicherte Fassung von %1 vom %2. Wiederherstellen?")
                .arg(stack, QLocale(QLocale::German).toString(written, QStringLiteral("dd.MM.yyyy HH:mm")))});
    EXPECT_EQ(doc.PathName(), stack);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(toQString(doc.Labels().front()->m_Texte[0]->m_strText), c.typed);

    ASSERT_TRUE(doc.OnSaveDocument(stack));
    EXPECT_EQ(QDir(recovery).entryList(QDir::Files), QStringList());
  }
}
