// The command-line companion: JSON round trips byte for byte, the JSON
// form itself, and the INI import without questions.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <sstream>

#include "ConfigStore.h"
#include "Cp1252.h"
#include "Etikette.h"
#include "ModelTestUtil.h"
#include "TavikJson.h"
#include "TavikProcess.h"

using namespace label;

namespace {

// A fatal assertion in a void helper such as this one ends only the helper, and the calling test
// carries on, so its later expectations show the effect. Opening with WriteOnly replaces any
// earlier content, which lets one path be reused on every pass of a loop.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The demo configuration store and one demo stack. Several tests use their bytes as the reference
// that output must match exactly.
const QString kDemoStore = QStringLiteral(DEMO_DIR "/Tavik.cfg");
const QString kDemoStack = QStringLiteral(DEMO_DIR "/stacks/Regalpreise.et2");

// The store as JSON text straight from the library writer, with no process in between. Tests use
// it to inspect stores they build in memory.
std::string storeText(const CStoreContent& store) {
  std::ostringstream out;
  WriteStoreJson(out, store);
  return out.str();
}

// The store as JSON, through the library.
QJsonObject storeJson(const QString& path) {
  // Reads the bytes, writes them as JSON and parses that with Qt, so tests can look up keys
  // instead of searching text.
  CStoreContent store;
  ReadStoreBytes(fileBytes(path), store);
  return QJsonDocument::fromJson(QByteArray::fromStdString(storeText(store))).object();
}

}  // namespace

// Each file goes through the real executable twice. to-json prints it, the print is saved, and
// from-json must rebuild the original bytes exactly, with nothing on standard error. The two
// temporary paths are overwritten on each pass.
TEST(TavikJson, FileToJsonAndBackGivesTheSameBytes) {
  QTemporaryDir dir;
  for (const QString& path : {kDemoStore, kDemoStack, QStringLiteral(TEST_FIXTURES_DIR "/label/store_example.cfg"),
                              QStringLiteral(TEST_FIXTURES_DIR "/label/stack_example.et2")}) {
    SCOPED_TRACE(path.toStdString());
    const Outcome toJson = tavik({QStringLiteral("to-json"), path});
    ASSERT_EQ(toJson.exitCode, 0) << toJson.err.toStdString();
    const QString json = dir.filePath(QStringLiteral("file.json"));
    const QString out = dir.filePath(QStringLiteral("out"));
    writeFile(json, toJson.out);
    const Outcome fromJson = tavik({QStringLiteral("from-json"), json, out});
    ASSERT_EQ(fromJson.exitCode, 0) << fromJson.err.toStdString();
    EXPECT_TRUE(fromJson.err.isEmpty());
    EXPECT_EQ(fileBytes(out), fileBytes(path));
  }
}

// Turns the first field of the demo stack's first label into an EAN-8 barcode. The JSON must carry
// kind 4 and symbology 1, reading and writing it again must give the same JSON, and both stacks
// must save to the same stack bytes.
TEST(TavikJson, ABarcodeFieldGoesToJsonAndBackWithItsSymbology) {
  CStackContent stack;
  CStoreContent unused;
  bool lossy = false;
  // to-json runs in this process here. ReadJson needs the store argument but fills only one of the
  // two, so `unused` is not looked at.
  ReadJson(CJsonText(runInProcess({QStringLiteral("to-json"), kDemoStack}).out.toStdString()), stack, unused,
           lossy);
  CTavikObj* field = stack.labels.front()->m_Texte.front();
  field->m_nKind = FIELD_BARCODE;
  field->m_nStrichcode = STRICHCODE_EAN8;
  field->m_strText = "96385074";
  std::ostringstream once;
  WriteStackJson(once, stack);
  // The symbology follows the field's other members.
  EXPECT_NE(once.str().find(R"("m_nKind": 4,)"), std::string::npos);
  EXPECT_NE(once.str().find(R"("m_nStrichcode": 1)"), std::string::npos);

  CStackContent back;
  ReadJson(CJsonText(once.str()), back, unused, lossy);
  EXPECT_EQ(back.labels.front()->m_Texte.front()->m_nStrichcode, STRICHCODE_EAN8);
  std::ostringstream twice;
  WriteStackJson(twice, back);
  EXPECT_EQ(twice.str(), once.str());
  // Writes a stack into memory through an archive, as from-json does into a file, so two stacks
  // can be compared byte for byte without the disk.
  const auto bytes = [](CStackContent& content) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    WriteStackFile(ar, content.labels, content.binding);
    ar.Close();
    return out;
  };
  EXPECT_EQ(bytes(back), bytes(stack));
}

// Building from the JSON file beside the demo stack must give the demo stack's exact bytes. The
// two files therefore have to change together.
TEST(TavikJson, TheDemoStackIsItsJsonSource) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("Regalpreise.et2"));
  ASSERT_EQ(tavik({QStringLiteral("from-json"), QStringLiteral(DEMO_DIR "/stacks/Regalpreise.json"), out}).exitCode, 0);
  EXPECT_EQ(fileBytes(out), fileBytes(kDemoStack));
}

TEST(TavikJson, StringsAreUtf8AndSharedLayoutsAreNamed) {
  // The symbol name with its umlaut must appear as a UTF-8 key, not as Windows-1252 bytes.
  const QJsonObject store = storeJson(kDemoStore);
  EXPECT_EQ(store[QLatin1String("symbols")][QStringLiteral("Tiefkühl")].toString(), QStringLiteral("tiefkuehl.bmp"));
  // "layout Regal" serves five formats, and is listed once.
  int regal = 0;
  // Counts the templates of every format that name this layout. Each match adds 1 through the
  // conversion from bool to int.
  for (const QJsonValue& f : store[QLatin1String("formats")].toArray())
    for (const QJsonValue& t : f[QLatin1String("m_Vorlagen")].toArray())
      regal += t[QLatin1String("layout")] == QStringLiteral("layout Regal");
  EXPECT_EQ(regal, 5);
  int listed = 0;
  for (const QJsonValue& l : store[QLatin1String("layouts")].toArray())
    listed += l[QLatin1String("m_strName")] == QStringLiteral("layout Regal");
  EXPECT_EQ(listed, 1);

  // The fourth text field of the first label holds the euro price, and its euro sign must come out
  // as UTF-8.
  const Outcome stack = tavik({QStringLiteral("to-json"), kDemoStack});
  const QJsonObject json = QJsonDocument::fromJson(stack.out).object();
  const QJsonObject euro = json[QLatin1String("labels")][0][QLatin1String("m_Texte")][3].toObject();
  EXPECT_EQ(euro[QLatin1String("m_strText")].toString(), QStringLiteral("€ 0,66"));
  EXPECT_EQ(euro[QLatin1String("m_nKind")].toInt(), FIELD_PRICE_EURO);
  EXPECT_EQ(json[QLatin1String("template")].toString(), QStringLiteral("Regalpreis"));
}

// Two layouts named alike cannot be told apart by name. The second template must therefore refer
// to its layout by position 1, and reading the JSON back must bind each template to its own layout
// rather than both to the first.
TEST(TavikJson, LayoutsSharingANameAreReferredToByPosition) {
  CStoreContent store;
  for (const char* name : {"Gleich", "Gleich"}) {
    store.layouts.push_back(new CLayout);
    store.layouts.back()->m_strName = name;
  }
  store.formats.push_back(new CPapierFormat);
  for (CLayout* l : store.layouts) {
    store.formats[0]->m_Vorlagen.push_back(new CVorlage);
    store.formats[0]->m_Vorlagen.back()->m_pLayout = l;
  }
  const std::string text = storeText(store);
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
  const QJsonArray templates = json[QLatin1String("formats")][0][QLatin1String("m_Vorlagen")].toArray();
  EXPECT_EQ(templates[1][QLatin1String("layout")].toInt(), 1);

  CStackContent unused;
  CStoreContent back;
  bool lossy = false;
  EXPECT_EQ(ReadJson(CJsonText(text), unused, back, lossy), JsonContent::store);
  ASSERT_EQ(back.layouts.size(), 2u);
  EXPECT_EQ(back.formats[0]->m_Vorlagen[0]->m_pLayout, back.layouts[0]);
  EXPECT_EQ(back.formats[0]->m_Vorlagen[1]->m_pLayout, back.layouts[1]);
}

// A misspelled or forgotten key would otherwise give a default silently.
TEST(TavikJson, EveryMemberNeedsItsKeyAndNoOtherKeyIsTaken) {
  // The demo stack's JSON is made once and altered case by case. Each case expects either the
  // exact error text or, when its message is empty, a read without error.
  const std::string stack = runInProcess({QStringLiteral("to-json"), kDemoStack}).out.toStdString();
  struct Case {
    const char* from;  // the first place of the demo stack's JSON that changes; empty: `to` is the whole text
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"", R"({"labels":[{}]})", "labels[0]: missing key m_nAnzahl"},
      {R"("m_strText")", R"("m_strTxt")", "labels[0].m_Texte[0]: unknown key m_strTxt"},
      {R"("m_nStatus": 0,)", "", "labels[0]: missing key m_nStatus"},
      {R"("formatId")", R"("format")", "unknown key format"},
      {R"("current": 1)", R"("current": 1, "current": 2)", "repeated key current"},
      {R"("m_strDBLink")", R"("m_strDBLink")", ""},  // escapes spell the same key
      // Barcode fields, and only they, have a symbology.
      {R"("m_nKind": 0)", R"("m_nKind": 4, "m_nStrichcode": 2)", ""},
      {R"("m_nKind": 0)", R"("m_nKind": 4)", "labels[0].m_Texte[0]: missing key m_nStrichcode"},
      {R"("m_nKind": 0)", R"("m_nKind": 0, "m_nStrichcode": 1)",
       "labels[0].m_Texte[0]: unknown key m_nStrichcode (only barcode fields have it)"},
      {R"("m_nKind": 0)", R"("m_nKind": 4, "m_nStrichcode": 3)",
       "labels[0].m_Texte[0].m_nStrichcode: expected a whole number from 0 to 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = c.to;
    // A non-empty `from` means only its first occurrence in the demo text is replaced. An empty
    // one means `to` is read exactly as written.
    if (c.from[0]) {
      text = stack;
      const size_t at = text.find(c.from);
      // Fails loudly if the demo stack no longer contains the text a case alters, instead of
      // testing the unaltered text.
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::strlen(c.from), c.to);
    }
    CStackContent content;
    CStoreContent unused;
    bool lossy = false;
    try {
      ReadJson(CJsonText(text), content, unused, lossy);
      // Reached only when ReadJson throws nothing. A case that expected an error fails here and
      // shows its message.
      EXPECT_STREQ(c.message, "");
    } catch (const CJsonError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The template name and one field text get characters that Windows-1252 lacks. The euro sign is
// kept, since it has a form there.
TEST(TavikJson, CharactersWithoutWindows1252FormBecomeQuestionMarksWithOneNotice) {
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("stack.json"));
  const QString out = dir.filePath(QStringLiteral("out.et2"));
  QByteArray text = tavik({QStringLiteral("to-json"), kDemoStack}).out;
  text.replace(R"("Regalpreis")", R"("Ω")");
  text.replace(R"("m_strText": "Vollmilch 3,5 %")", R"("m_strText": "Preis 5 € ≈ ☺")");
  writeFile(json, text);
  const Outcome run = tavik({QStringLiteral("from-json"), json, out});
  ASSERT_EQ(run.exitCode, 0);
  // Three characters in two strings are replaced, yet the notice must appear only once.
  EXPECT_EQ(run.err.count(QStringLiteral("'?'")), 1) << run.err.toStdString();
  const Outcome back = tavik({QStringLiteral("to-json"), out});
  const QJsonObject stack = QJsonDocument::fromJson(back.out).object();
  EXPECT_EQ(stack[QLatin1String("labels")][0][QLatin1String("m_Texte")][0][QLatin1String("m_strText")].toString(),
            QStringLiteral("Preis 5 € ? ?"));
  EXPECT_EQ(stack[QLatin1String("template")].toString(), QStringLiteral("?"));
}

// Each case breaks JSON made from a real file in one place. from-json must exit 1, name the place
// in its message, and leave the earlier output file holding its eight bytes "previous".
TEST(TavikJson, BadInputFailsWithItsPlaceAndLeavesTheTargetAlone) {
  struct Case {
    QString file;
    const char* from;  // the first place of the file's JSON that changes; empty: `to` is the whole text
    const char* to;
    const char* message;
  };
  const QString stack = QStringLiteral(TEST_FIXTURES_DIR "/label/stack_example.et2");
  // 2147483648 is one past the largest 32-bit int, and 256 is one past the byte range 0 to 255.
  // The last case adds an array after the closing brace, so text after a complete document is
  // refused as not JSON.
  const Case cases[] = {
      {stack, R"("m_nKind": 0)", R"("m_nKind": "2")", "labels[0].m_Texte[0].m_nKind: expected a whole number"},
      {stack, "[10, 10, 210, 210]", "[1, 2, 3]", "labels[0].m_Symbole[0].m_rect: expected an array of 4"},
      {stack, R"("current": 1)", R"("current": 2147483648)", "current: expected a whole number"},
      {stack, R"("bCharSet": 1)", R"("bCharSet": 256)", "m_cf.bCharSet: expected a whole number from 0 to 255"},
      {kDemoStore, R"("m_nAlign": 0)", R"("m_nAlign": 3)",
       "layouts[0].m_Objekte[0].m_nAlign: expected a whole number from 0 to 2"},
      {kDemoStore, R"("layout": "layout Regal")", R"("layout": "Fehlt")",
       R"(formats[0].m_Vorlagen[0].layout: no layout is named "Fehlt")"},
      {kDemoStore, R"("layout": "layout Regal")", R"("layout": 9)", "expected the name or the position of a layout"},
      {kDemoStore, R"("tiefkuehl.bmp")", "1", "symbols.Tiefkühl: expected a file name"},
      {stack, "", R"({"etiketten":[]})", "neither a stack"},
      {stack, "", R"({"labels":)", "not JSON"},
      {stack, "\n}", "\n} []", "not JSON"},
  };
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("bad.json"));
  const QString out = dir.filePath(QStringLiteral("out"));
  // The target is written once, before the loop, and every case must leave it exactly as it was.
  writeFile(out, "previous");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    QByteArray text = c.to;
    if (c.from[0]) {
      // The JSON is made in this process from the case's own file before its first `from` is
      // replaced.
      text = runInProcess({QStringLiteral("to-json"), c.file}).out;
      const qsizetype at = text.indexOf(c.from);
      ASSERT_GE(at, 0);
      text.replace(at, qsizetype(std::strlen(c.from)), c.to);
    }
    writeFile(json, text);
    const Outcome run = runInProcess({QStringLiteral("from-json"), json, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    EXPECT_EQ(fileBytes(out), "previous");
  }
}

// A stack cut to its first 100 bytes must fail with a message and print nothing. A missing file
// exits 1, while a missing argument and an unknown command exit 2, the usage status.
TEST(TavikJson, ADamagedFileIsReportedNotPrinted) {
  QTemporaryDir dir;
  const QString cut = dir.filePath(QStringLiteral("cut.et2"));
  writeFile(cut, fileBytes(kDemoStack).left(100));
  const Outcome run = tavik({QStringLiteral("to-json"), cut});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(run.err.contains(QLatin1String("damaged file"))) << run.err.toStdString();

  EXPECT_EQ(tavik({QStringLiteral("to-json"), dir.filePath(QStringLiteral("none.et2"))}).exitCode, 1);
  EXPECT_EQ(tavik({QStringLiteral("to-json")}).exitCode, 2);
  EXPECT_EQ(tavik({QStringLiteral("frobnicate")}).exitCode, 2);
}

// The text is mapped where the file's last page has room for the reader's
// padding and read otherwise; a pipe is read to its end.
TEST(TavikJson, JsonOfAnySizeAndFromAPipeReads) {
  QTemporaryDir dir;
  const QByteArray json = runInProcess({QStringLiteral("to-json"), kDemoStack}).out;
  const QString path = dir.filePath(QStringLiteral("stack.json"));
  const QString out = dir.filePath(QStringLiteral("out.et2"));
  // Rounds the JSON's size up past the next 4096-byte page boundary. For 10000 bytes, 10000 / 4096
  // = 2, so pages = 3 * 4096 = 12288, and the sizes tried are 12288, 12225, 12224 and 12088.
  // Blanks pad each file to its size, and every file must still give the demo stack.
  const qsizetype pages = (json.size() / 4096 + 1) * 4096;
  for (const qsizetype size : {pages, pages - 63, pages - 64, pages - 200}) {
    SCOPED_TRACE(size);
    writeFile(path, json + QByteArray(size - json.size(), ' '));
    ASSERT_EQ(runInProcess({QStringLiteral("from-json"), path, out}).exitCode, 0);
    EXPECT_EQ(fileBytes(out), fileBytes(kDemoStack));
  }

  // Reading /dev/stdin takes the JSON from the pipe. Closing the write channel gives the reader
  // the end of input it waits for.
  QProcess p;
  p.start(QStringLiteral(TAVIK_EXE), {QStringLiteral("from-json"), QStringLiteral("/dev/stdin"), out});
  p.write(json);
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(fileBytes(out), fileBytes(kDemoStack));
}

// An empty store file prints as three empty collections. It must turn back into a file that exists
// and holds no bytes.
TEST(TavikJson, AStoreWithoutBytesIsTheEmptyStore) {
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("Tavik.cfg"));
  writeFile(empty, "");
  const Outcome toJson = runInProcess({QStringLiteral("to-json"), empty});
  ASSERT_EQ(toJson.exitCode, 0) << toJson.err.toStdString();
  EXPECT_EQ(toJson.out, "{\n    \"formats\": [],\n    \"layouts\": [],\n    \"symbols\": {}\n}\n");
  const QString json = dir.filePath(QStringLiteral("store.json"));
  writeFile(json, toJson.out);
  const QString out = dir.filePath(QStringLiteral("out.cfg"));
  EXPECT_EQ(runInProcess({QStringLiteral("from-json"), json, out}).exitCode, 0);
  EXPECT_TRUE(QFile::exists(out));
  EXPECT_EQ(fileBytes(out), QByteArray());
}

// Output lost on a full disk is a failure, for every command that prints.
TEST(TavikJson, AFailedWriteToStandardOutputFails) {
  for (const QStringList& args : {QStringList{QStringLiteral("to-json"), kDemoStack},
                                  QStringList{QStringLiteral("to-json"), kDemoStore}, QStringList{QStringLiteral("--help")},
                                  QStringList{QStringLiteral("import-ini"), QStringLiteral("--help")}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(TAVIK_EXE), args);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("cannot write to standard output"));
  }
}

// Imports the demo INI into an empty folder, then imports it again, first without --rename and
// then with it.
TEST(TavikImportIni, IntoANewStoreAndAgainWithCancelOrRename) {
  QTemporaryDir dir;
  const QString store = dir.filePath(QStringLiteral("Tavik.cfg"));
  const QStringList import = {QStringLiteral("import-ini"), QStringLiteral(DEMO_DIR "/Tavik.ini"),
                              QStringLiteral("--app-path"), dir.path()};
  ASSERT_EQ(tavik(import).exitCode, 0);
  const QByteArray first = fileBytes(store);
  // The demo store is this import with one template bound to the demo article database.
  EXPECT_EQ(first, withoutBindings(fileBytes(kDemoStore)));

  // Again: every format and layout clashes; Cancel keeps the store as it was.
  const Outcome again = tavik(import);
  EXPECT_EQ(again.exitCode, 0);
  // Eight formats and five layouts clash, with one notice each. The renamed import below therefore
  // doubles them to 16 formats and 10 layouts.
  EXPECT_EQ(again.err.count(QLatin1String("Not imported")), 8 + 5) << again.err.toStdString();
  EXPECT_EQ(fileBytes(store), first);

  // Cancel left the store as the first import made it, so --rename adds a second copy of each
  // format and layout.
  const Outcome renamed = tavik(import + QStringList{QStringLiteral("--rename")});
  EXPECT_EQ(renamed.exitCode, 0);
  const QJsonObject json = storeJson(store);
  EXPECT_EQ(json[QLatin1String("formats")].toArray().size(), 16);
  EXPECT_EQ(json[QLatin1String("layouts")].toArray().size(), 10);
  EXPECT_EQ(json[QLatin1String("formats")][1][QLatin1String("m_strName")].toString(),
            QStringLiteral("3652 (70 x 42.3 mm)"));
  EXPECT_TRUE(renamed.err.contains(QStringLiteral("Imported as \"layout Regal (2)\""))) << renamed.err.toStdString();
}

TEST(TavikImportIni, Utf8IsReadAsUtf8AndCorrectionsAreReportedByLine) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("Tavik.ini"));
  // The demo INI is converted from Windows-1252 to UTF-8 behind a UTF-8 byte order mark. It must
  // import without any message into the same store as the original.
  writeFile(ini, "\xEF\xBB\xBF" + QByteArray::fromStdString(cp1252::toUtf8(fileBytes(QStringLiteral(DEMO_DIR "/Tavik.ini")).toStdString())));
  const QStringList import = {QStringLiteral("import-ini"), ini, QStringLiteral("--app-path"), dir.path()};
  const Outcome utf8 = tavik(import);
  ASSERT_EQ(utf8.exitCode, 0) << utf8.err.toStdString();
  EXPECT_TRUE(utf8.err.isEmpty()) << utf8.err.toStdString();
  EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("Tavik.cfg"))), withoutBindings(fileBytes(kDemoStore)));

  writeFile(ini, "[format]\n\n1=Breit,A4,1,99999999,360,3,8,700,360,0,0\n");
  const Outcome corrected = tavik(import + QStringList{QStringLiteral("--rename")});
  EXPECT_EQ(corrected.exitCode, 0);
  EXPECT_TRUE(corrected.err.contains(QStringLiteral("Tavik.ini Zeile 3: Breite = \"99999999\" liegt nicht zwischen 0 "
                                                    "und 1000000; 1000000 wird verwendet.")))
      << corrected.err.toStdString();
}

TEST(TavikImportIni, FailuresLeaveTheStoreAlone) {
  // Each failure must exit 1 with a message and leave the store file as it was, or absent.
  QTemporaryDir dir;
  const QString store = dir.filePath(QStringLiteral("Tavik.cfg"));
  const QString ini = QStringLiteral(DEMO_DIR "/Tavik.ini");

  const Outcome missing = tavik({QStringLiteral("import-ini"), dir.filePath(QStringLiteral("fehlt.ini")),
                             QStringLiteral("--app-path"), dir.path()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QLatin1String("Tavik.ini nicht gefunden "))) << missing.err.toStdString();
  EXPECT_FALSE(QFile::exists(store));

  // A store cut to 50 bytes counts as damaged, and the import must not overwrite it.
  writeFile(store, fileBytes(kDemoStore).left(50));
  const Outcome damaged = tavik({QStringLiteral("import-ini"), ini, QStringLiteral("--app-path"), dir.path()});
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_TRUE(damaged.err.contains(QLatin1String("damaged file"))) << damaged.err.toStdString();
  EXPECT_EQ(fileBytes(store), fileBytes(kDemoStore).left(50));

  // A file without any section, such as an empty one or one in UTF-16.
  const std::u16string utf16 = u"\uFEFF[format]\r\n1=A4,A4,1,700,360,3,8,700,360,0,0\r\n";
  const QString notIni = dir.filePath(QStringLiteral("kein.ini"));
  QFile::remove(store);
  for (const QByteArray& text :
       {QByteArray(), QByteArray(reinterpret_cast<const char*>(utf16.data()), qsizetype(2 * utf16.size()))}) {
    writeFile(notIni, text);
    const Outcome refused = tavik({QStringLiteral("import-ini"), notIni, QStringLiteral("--app-path"), dir.path()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("ist keine Tavik.ini"))) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(store));
  }
  // Sections without entries would make an empty store, which the program cannot start with.
  writeFile(notIni, "[format]\r\n[layout]\r\n");
  const Outcome empty = tavik({QStringLiteral("import-ini"), notIni, QStringLiteral("--app-path"), dir.path()});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_TRUE(empty.err.contains(QLatin1String("nothing written"))) << empty.err.toStdString();
  EXPECT_FALSE(QFile::exists(store));

  // Without --app-path the call is a usage error, status 2. A folder that does not exist is a
  // failure, status 1.
  EXPECT_EQ(tavik({QStringLiteral("import-ini"), ini}).exitCode, 2);
  EXPECT_EQ(tavik({QStringLiteral("import-ini"), ini, QStringLiteral("--app-path"), dir.filePath("none")}).exitCode, 1);
  const Outcome help = tavik({QStringLiteral("import-ini"), QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains("Cancel") && help.out.contains("--rename"));
}

// Every command that reads a file refuses what is no file (a device, a
// folder) and a file larger than it takes, before reading it, and says so.
TEST(TavikInput, ReadersTakeRegularFilesOfTheirSizeOnly) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out"));
  const QString folder = dir.filePath(QStringLiteral("Ordner.et2"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // Sparse files, one byte larger than allowed: they take no room on the disk.
  const QString hugeStack = dir.filePath(QStringLiteral("gross.et2"));
  const QString hugeText = dir.filePath(QStringLiteral("gross.txt"));
  // Resizing a new file extends it without writing data. 2 << 30 is 2147483648, one byte over 2048
  // MB, and 64 << 20 is 67108864, one byte over 64 MB.
  for (const auto& [path, size] :
       {std::pair{hugeStack, (qint64(2) << 30) + 1}, std::pair{hugeText, (qint64(64) << 20) + 1}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
  }
  const QString demo = QStringLiteral(DEMO_DIR);

  struct Command {
    QStringList args;  // FILE stands for the input
    bool text;         // an INI or CSV file, with the smaller limit
  };
  // Every command that reads an input file, with FILE marking where the input goes. INI and CSV
  // inputs are the text ones.
  const std::vector<Command> commands = {
      {{"to-json", "FILE"}, false},
      {{"to-json", "--store", "FILE"}, false},
      {{"from-json", "FILE", out}, false},
      {{"import-ini", "FILE", "--app-path", dir.path()}, true},
      {{"import-ets", "FILE", out, "--app-path", demo}, false},
      {{"fill", out, "--app-path", demo, "--format", "1", "--template", "Regalpreis", "--csv", "FILE"}, true},
      {{"print", "FILE", "--pdf", out, "--app-path", demo}, false},
      {{"render", "FILE", "--png", out, "--app-path", demo}, false},
  };
  for (const Command& command : commands) {
    const QString huge = command.text ? hugeText : hugeStack;
    const QString tooLarge =
        command.text ? QStringLiteral("ist größer als 64 MB") : QStringLiteral("ist größer als 2048 MB");
    // Each command meets three inputs: a device, a folder and a file one byte too large.
    for (const auto& [input, says] :
         {std::pair{QStringLiteral("/dev/zero"), QStringLiteral("ist keine Datei, sondern ein Gerät")},
          std::pair{folder, QStringLiteral("ist keine Datei, sondern ein Ordner")},
          std::pair{huge, tooLarge}}) {
      QStringList args = command.args;
      args.replaceInStrings(QStringLiteral("FILE"), input);
      SCOPED_TRACE(args.join(' ').toStdString());
      const Outcome outcome = tavik(args);
      EXPECT_EQ(outcome.exitCode, 1);
      EXPECT_TRUE(outcome.err.contains(input + QLatin1Char(' ') + says)) << outcome.err.toStdString();
      EXPECT_TRUE(outcome.err.contains(QLatin1String("tavik: "))) << outcome.err.toStdString();
      // The output path must never be created, because the input is refused before anything is
      // written.
      EXPECT_FALSE(QFile::exists(out));
    }
  }
}
