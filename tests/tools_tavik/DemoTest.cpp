// The demo folder as the program sees it once demo/settings.sh has pointed
// the machine-wide settings at it: formats, templates, symbols and a stack,
// all without a single message; and the demo article database.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <sstream>

#include "Etikette.h"
#include "RecordingMessages.h"
#include "StackFile.h"
#include "TavikCommand.h"
#include "TavikSorvia.h"
#include "Text.h"

using namespace label;

TEST(Demo, SettingsPointTheProgramAtAWorkingConfiguration) {
  QTemporaryDir config;
  // settings.sh writes the machine-wide settings into the temporary folder, and setPath makes the
  // system scope of QSettings read from that folder.
  ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral(DEMO_DIR "/settings.sh"), config.path()}), 0);
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, config.path());

  RecordingMessages messages;
  CTavikSorviaApp app;
  app.LoadConfiguration();
  EXPECT_EQ(toQString(app.m_strAppPath), QStringLiteral(DEMO_DIR "/"));
  EXPECT_FLOAT_EQ(app.m_fEuroFactor, 1.95583f);
  EXPECT_EQ(app.m_pFormate.size(), 8u);

  // Each symbol is acquired and then released, so every symbol file of the demo must load; the
  // none-symbol must load as well.
  for (const auto& [name, file] : app.m_mapSymbole) {
    EXPECT_NE(app.AcquireSymbol(name, nullptr), nullptr) << name;
    app.ReleaseSymbol(name);
  }
  EXPECT_NE(app.AcquireSymbol(kKeinSymbol, nullptr), nullptr);
  app.ReleaseSymbol(kKeinSymbol);

  // The demo stack names a format and template of the demo store.
  QFile file(joinPath(app.m_strSavePath, "Regalpreise.et2"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  CEtikettenListe labels;
  CStackBinding binding;
  {
    CArchive ar(&file, CArchive::load);
    ReadStackFile(ar, labels, binding);
  }
  EXPECT_EQ(labels.size(), 6u);
  const auto format = std::find_if(app.m_pFormate.begin(), app.m_pFormate.end(),
                                   [&](const CPapierFormat* f) { return f->m_nID == binding.formatId; });
  ASSERT_NE(format, app.m_pFormate.end());
  EXPECT_TRUE(std::any_of((*format)->m_Vorlagen.begin(), (*format)->m_Vorlagen.end(),
                          [&](const CVorlage* t) { return t->m_strName == binding.templateName; }));
  // The labels read from the stack belong to the test, so it deletes them itself.
  for (CEtikette* label : labels) delete label;
  // Any message at all fails the test; the joined texts show which messages appeared.
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST(Demo, TheArticleDatabaseFillsTheBoundTemplate) {
  QTemporaryDir config;
  ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral(DEMO_DIR "/settings.sh"), config.path()}), 0);
  // ODBCINI points the ODBC driver manager at the odbc.ini that settings.sh wrote. The user scope
  // also moves into the temporary folder, so the user settings of the machine cannot affect the
  // run.
  qputenv("ODBCINI", config.filePath(QStringLiteral("odbc.ini")).toUtf8());
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, config.path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.filePath(QStringLiteral("user")));

  const QString out = config.filePath(QStringLiteral("Artikel.et2"));
  std::ostringstream stdOut, stdErr;
  // The command-line fill builds a stack from the demo database for format 1 and the template
  // "Regalpreis", and writes it to `out`.
  ASSERT_EQ(runTavik({"fill", out, "--app-path", DEMO_DIR, "--format", "1", "--template", "Regalpreis"}, stdOut,
                     stdErr),
            0)
      << stdErr.str();
  // A fill that succeeds must also write nothing to stderr.
  EXPECT_EQ(stdErr.str(), "");
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  CStackContent stack;
  ReadStackBytes(file.readAll(), stack);
  ASSERT_EQ(stack.labels.size(), 8u);
  const CEtikette* first = stack.labels.front();
  // The first label carries the article's name, its two prices and its symbol; the fifth label has
  // a symbol of its own.
  EXPECT_EQ(first->m_Texte[0]->m_strText, "Bergk\xE4se");
  EXPECT_EQ(first->m_Texte[2]->m_strText, "2,49 DM");
  EXPECT_EQ(first->m_Texte[3]->m_strText, "\x80 1,27");
  EXPECT_EQ(first->m_Symbole[0]->m_strSymbol, "Bio");
  EXPECT_EQ((*std::next(stack.labels.begin(), 4))->m_Symbole[0]->m_strSymbol, "Tiefk\xFChl");
}
