// The configuration store as the application loads, saves and copies it,
// with its messages.

#include <QFileInfo>

#include "SafeSave.h"

#include <cerrno>

#include "AppFixture.h"
#include "FileSizeLimit.h"

using namespace label;

namespace {

using StoreFileTest = AppFixture;

// This message is expected whenever the store file exists but cannot be read through to its end.
const QString kCritical = QStringLiteral("Ein kritischer Fehler trat auf!\n Tavik.cfg konnte nicht geladen werden.");

// A file that cannot be opened reads as empty bytes, so later comparisons simply fail instead of
// aborting.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only leaves the helper; the calling test continues.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The round trip checks three things. Loading relinks the template to the loaded layout object. It
// reports nothing. Saving again reproduces the first bytes exactly.
TEST_F(StoreFileTest, SaveAndLoadRoundTrip) {
  buildModel();
  app->SaveConfiguration();
  const QByteArray saved = readFile(app->StorePath());
  ASSERT_FALSE(saved.isEmpty());
  app->LoadConfiguration();
  EXPECT_TRUE(messages.texts().isEmpty());
  ASSERT_EQ(app->m_pFormate.size(), 1u);
  EXPECT_EQ(app->m_pFormate[0]->m_Vorlagen[0]->m_pLayout, app->m_pLayouts[0]);
  app->SaveConfiguration();
  EXPECT_EQ(readFile(app->StorePath()), saved);
}

// Each case writes bytes over the store and reloads it. Formats read before the failure are kept,
// so a file cut after the formats leaves 1. A missing file gives the import prompt instead of the
// critical message.
TEST_F(StoreFileTest, LoadFailuresKeepWhatWasRead) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString message;
    size_t formats;
  };
  const QByteArray example = fixtureBytes("store_example.cfg");
  const Case cases[] = {
      {"empty file", QByteArray(), kCritical, 0},
      {"cut after the formats", example.left(example.size() - 20), kCritical, 1},
      {"unknown class", QByteArray::fromHex("0100ffff01000400") + "CFoo", kCritical, 0},
  };
  for (const Case& c : cases) {
    messages.clear();
    writeFile(app->StorePath(), c.bytes);
    app->LoadConfiguration();
    EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.what;
    EXPECT_EQ(app->m_pFormate.size(), c.formats) << c.what;
  }
  messages.clear();
  // Without a store file the message is the import prompt, not the critical message.
  QFile::remove(app->StorePath());
  app->LoadConfiguration();
  EXPECT_EQ(messages.texts(),
            QStringList{QStringLiteral("Datei konnte nicht geladen werden,\n importieren sie eine Tavik.ini")});
}

TEST_F(StoreFileTest, SaveIntoAMissingFolderIsReported) {
  buildModel();
  // The app path points into a subfolder of the temporary folder that is never created. The
  // message therefore ends with the full store path.
  app->m_strAppPath = fromQString(tmp.path()) + "/fehlt/";
  app->SaveConfiguration();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Datei konnte nicht geschrieben werden,\n Sie ist nicht vorhanden.") +
                                          app->StorePath()});
}

// A failed save says why, on the line after the path: the disk is full, the
// place is write-protected, or the system's own words.
TEST_F(StoreFileTest, AFailedSaveSaysWhy) {
  // Disk full and quota exceeded share one text, and a read-only file system and denied access
  // share another.
  for (const auto& [error, text] : {std::pair{ENOSPC, "Kein Platz auf dem Datenträger"}, std::pair{EDQUOT, "Kein Platz auf dem Datenträger"},
                                    std::pair{EROFS, "Schreibgeschützt"}, std::pair{EACCES, "Schreibgeschützt"}})
    EXPECT_EQ(SaveErrorText(error), QString::fromUtf8(text)) << error;

  buildModel();
  {
    // While `full` exists the save fails with an error outside those four. The message then ends
    // with the system's own text on its own line.
    const FileSizeLimit full(16);
    app->SaveConfiguration();
  }
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Datei konnte nicht geschrieben werden,\n") + app->StorePath() +
                                          QStringLiteral("\nFile too large")});
}

// Every save goes to a temporary file first: a save abandoned half-way
// (an error in the writer, a full disk) keeps the previous bytes.
TEST_F(StoreFileTest, AbandonedSaveLeavesThePreviousFile) {
  const QString path = tmp.filePath(QStringLiteral("Tavik.cfg"));
  writeFile(path, "alt");
  // Each writer writes part of the data and then fails, either by returning false or by throwing.
  const auto halfThenFail = [](bool throws) {
    return [throws](QIODevice& f) {
      f.write("neu und halb");
      if (throws) throw CArchiveException(CArchiveException::writeFailed);
      return false;
    };
  };
  EXPECT_EQ(SaveFileSafely(path, halfThenFail(false)), SaveResult::writeFailed);
  EXPECT_EQ(SaveFileSafely(path, halfThenFail(true)), SaveResult::writeFailed);
  EXPECT_EQ(readFile(path), "alt");
  // Only the target file remains in the folder, so no temporary file is left behind after either
  // failure.
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"Tavik.cfg"});
  // A writer that returns true replaces the old bytes completely.
  EXPECT_EQ(SaveFileSafely(path, [](QIODevice& f) { return f.write("neu") == 3; }), SaveResult::saved);
  EXPECT_EQ(readFile(path), "neu");
}

// SetAsStandard copies the store only over an existing Standard.cfg; otherwise it creates nothing.
// The 1000-byte file is replaced completely. A missing store gives its own message.
TEST_F(StoreFileTest, SetAsStandardCopiesOnlyOntoAnExistingFile) {
  buildModel();
  app->SaveConfiguration();
  app->SetAsStandard();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Die Datei Standard.cfg konnte nicht geöffnet werden!")});
  EXPECT_FALSE(QFile::exists(app->StandardPath()));

  messages.clear();
  writeFile(app->StandardPath(), QByteArray(1000, 'x'));
  app->SetAsStandard();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Aktuelle Konfiguration als Standard gesetzt")});
  EXPECT_EQ(readFile(app->StandardPath()), readFile(app->StorePath()));

  messages.clear();
  QFile::remove(app->StorePath());
  app->SetAsStandard();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Die Datei Tavik.cfg konnte nicht geöffnet werden!")});
}

// RecordingHost logs the host calls in order, and `saveModified` decides what SaveModified
// answers.
struct RecordingHost : CStandardRestoreHost {
  bool saveModified = true;
  QStringList calls;
  bool SaveModified() override {
    calls << "SaveModified";
    return saveModified;
  }
  void ForgetModel() override { calls << "ForgetModel"; }
  void NewStack() override { calls << "NewStack"; }
};

TEST_F(StoreFileTest, RestoreStandardReloadsAndKeepsSymbolsInMemory) {
  buildModel();
  app->SaveConfiguration();
  // An empty Standard.cfg exists, so SetAsStandard copies the first store into it.
  writeFile(app->StandardPath(), QByteArray());
  app->SetAsStandard();
  messages.clear();
  app->m_pFormate[0]->m_strName = "Geändert";
  app->m_mapSymbole["Nur im Speicher"] = "x.bmp";
  app->SaveConfiguration();

  RecordingHost host;
  host.saveModified = false;
  // SaveModified answers false, so RestoreStandard stops at once and the changed name stays.
  app->RestoreStandard(host);
  EXPECT_EQ(host.calls, QStringList{"SaveModified"});
  EXPECT_EQ(app->m_pFormate[0]->m_strName, "Geändert");

  host.saveModified = true;
  host.calls.clear();
  // If SaveModified answers true, the model is forgotten, reloaded from the standard and given a
  // new stack. The name reverts and the first format becomes current. A symbol added only in
  // memory survives.
  app->RestoreStandard(host);
  EXPECT_EQ(host.calls, (QStringList{"SaveModified", "ForgetModel", "NewStack"}));
  ASSERT_EQ(app->m_pFormate.size(), 1u);
  EXPECT_EQ(app->m_pFormate[0]->m_strName, "Zweckform 3474");
  EXPECT_EQ(app->m_pAktFormat, app->m_pFormate[0]);
  EXPECT_EQ(app->m_mapSymbole.count("Nur im Speicher"), 1u);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(StoreFileTest, RestoreStandardWithoutStandardFileReportsBoth) {
  RecordingHost host;
  // Without Standard.cfg the copy fails and both loads report, yet ForgetModel still runs.
  // NewStack is not called.
  app->RestoreStandard(host);
  EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Die Datei Standard.cfg konnte nicht geöffnet werden!"),
                                           QStringLiteral("Datei konnte nicht geladen werden,\n importieren sie eine Tavik.ini"),
                                           QStringLiteral("Ein kritischer Fehler trat auf,\nTavik.cfg konnte nicht geladen werden!")}));
  EXPECT_EQ(host.calls, (QStringList{"SaveModified", "ForgetModel"}));
}

}  // namespace
