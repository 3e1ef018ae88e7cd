// tavik fill: the database fill without a window, for nightly jobs.

#include <sstream>

#include "OdbcFixture.h"
#include "TavikCommand.h"

using namespace label;

namespace {

// Each test starts with a table "artikel" of two rows and a second paper format, id 9. Its
// template "Datenbank" shows a layout whose text field reads column name and whose symbol field
// reads column symbol. The symbols folder holds the pictures the symbol fields load.
class TavikFillTest : public OdbcFixture {
 protected:
  void SetUp() override {
    OdbcFixture::SetUp();
    // The second row's empty symbol ends up as "kein Symbol" on its label.
    sql("CREATE TABLE artikel (name TEXT, symbol TEXT);"
        "INSERT INTO artikel VALUES ('Butter', 'Apfel'), ('Quark', '');");
    // A second format whose template is bound; the first stays unbound.
    CLayout* bound = makeLayout("Gebunden");
    bound->m_Objekte = {makeTextField("Artikel", {50, 100, 950, 400}), makeSymbolField("Apfel", {10, 500, 210, 900})};
    // The link names the data source, then the table and the column in brackets, each on its own
    // line.
    bound->m_Objekte[0]->m_strDBLink = "ODBC;DSN=TavikTest;\n[artikel]\n[name]";
    bound->m_Objekte[1]->m_strDBLink = "ODBC;DSN=TavikTest;\n[artikel]\n[symbol]";
    app->m_pLayouts.push_back(bound);
    CPapierFormat* format = makeFormat(9, "A4 Etiketten", "Zweckform 3490");
    format->m_Vorlagen.push_back(makeTemplate("Datenbank", bound));
    app->m_pFormate.push_back(format);
    QDir(tmp.path()).mkpath(QStringLiteral("symbols"));
    for (const char* picture : {"apfel.bmp", "leer.bmp"})
      QFile::copy(QStringLiteral(TEST_FIXTURES_DIR "/label/symbols/") + picture, tmp.filePath("symbols/") + picture);
    // The configuration is saved only after every format and layout is added, because each run
    // below loads it through --app-path tmp.path().
    app->SaveConfiguration();
    out = tmp.filePath(QStringLiteral("Heute.et2"));
  }

  // Runs the command in-process and keeps its error output in err for the assertions. The tests
  // expect status 0 on success, 1 when the fill fails and 2 when the command line itself is
  // incomplete.
  int tavik(QStringList args) {
    std::ostringstream stdOut, stdErr;
    const int status = runTavik(args, stdOut, stdErr);
    err = QString::fromStdString(stdErr.str());
    return status;
  }

  // An ASSERT failure here only leaves this helper, so the caller then sees an empty stack and
  // fails its own size check.
  void readWritten(CStackContent& stack) {
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ReadStackBytes(file.readAll(), stack);
  }

  QString out;
  QString err;
};

TEST_F(TavikFillTest, WritesTheFilledStack) {
  ASSERT_EQ(tavik({"fill", out, "--app-path", tmp.path(), "--format", "9", "--template", "Datenbank"}), 0)
      << err.toStdString();
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();
  CStackContent stack;
  readWritten(stack);
  EXPECT_EQ(stack.binding.formatId, 9);
  EXPECT_EQ(stack.binding.templateName, "Datenbank");
  ASSERT_EQ(stack.labels.size(), 2u);
  EXPECT_EQ(stack.labels.back()->m_Texte[0]->m_strText, "Quark");
  EXPECT_EQ(stack.labels.back()->m_Symbole[0]->m_strSymbol, "kein Symbol");

  // The same bindings read a CSV file named after the table.
  const QString csv = tmp.filePath(QStringLiteral("artikel.csv"));
  // In the CSV file the ä is UTF-8. The expected label text holds the single byte 0xE4.
  writeFile(csv, QStringLiteral("name,symbol\nK\u00e4se,Apfel\nMilch,\nEi,\n"));
  // This run has no --template, yet the bound fields of format 9 are still found.
  ASSERT_EQ(tavik({"fill", out, "--app-path", tmp.path(), "--format", "9", "--csv", csv}), 0) << err.toStdString();
  CStackContent csvStack;
  readWritten(csvStack);
  ASSERT_EQ(csvStack.labels.size(), 3u);
  EXPECT_EQ(csvStack.labels.front()->m_Texte[0]->m_strText, "K\xE4se");
}

TEST_F(TavikFillTest, OnFailureWritesNothing) {
  // The start format's template has no bound field.
  EXPECT_EQ(tavik({"fill", out, "--app-path", tmp.path()}), 1);
  EXPECT_EQ(err.trimmed(),
            QStringLiteral("tavik: Keine ODBC-Verknüpfungen definiert\nOder die Spalten sind leer!"));
  EXPECT_FALSE(QFile::exists(out));

  sql("DROP TABLE artikel;");
  EXPECT_EQ(tavik({"fill", out, "--app-path", tmp.path(), "--format", "9"}), 1);
  // The driver's own error text reaches stderr.
  EXPECT_TRUE(err.contains(QStringLiteral("no such table: artikel"))) << err.toStdString();
  EXPECT_FALSE(QFile::exists(out));

  // An unknown format, an unknown template and a missing application folder fail the fill (1). A
  // missing output path or a --format without a value is a usage error (2).
  EXPECT_EQ(tavik({"fill", out, "--app-path", tmp.path(), "--format", "8"}), 1);
  EXPECT_EQ(tavik({"fill", out, "--app-path", tmp.path(), "--template", "Fehlt"}), 1);
  EXPECT_EQ(tavik({"fill", out, "--app-path", tmp.filePath("fehlt")}), 1);
  EXPECT_EQ(tavik({"fill", out}), 2);
  EXPECT_EQ(tavik({"fill", "--app-path", tmp.path()}), 2);
  EXPECT_EQ(tavik({"fill", out, "--app-path", tmp.path(), "--format"}), 2);
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
