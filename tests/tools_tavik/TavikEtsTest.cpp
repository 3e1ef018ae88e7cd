// tavik import-ets and tavik search: old stacks into new ones without a
// window, and the labels of stacks and folders listed by their search field.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "EtsText.h"
#include "Etikette.h"
#include "StackFile.h"
#include "TavikCommand.h"

using namespace label;

namespace {

// Runs tavik in the same process, with string streams for its output, and checks import-ets and
// search on the demo stack. Each test gets a fresh temporary folder from the fixture, and path
// names files inside it. Imported stacks are read back with ReadStackFileAt and compared field by
// field. Import failures are a table of arguments, exit status and a piece of the error text, and
// every one of them must leave no output stack. Search tests build a folder of stacks and other
// files and compare the tab-separated rows that are printed.
const QString kDemo = QStringLiteral(DEMO_DIR);
const QString kDemoEts = QStringLiteral(DEMO_DIR "/stacks/Obst1998.ets");

// Result of one in-process run: exit status, standard output as bytes, and standard error as text.
struct Outcome {
  int exitCode;
  std::string out;
  QString err;
};

Outcome tavik(const QStringList& args) {
  std::ostringstream out;
  std::ostringstream err;
  // runTavik writes to the two given streams instead of the process's own, so the test can compare
  // everything printed; the error stream becomes a QString for contains() checks.
  const int exitCode = runTavik(args, out, err);
  return {exitCode, out.str(), QString::fromStdString(err.str())};
}

void writeFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  // An ASSERT in a helper that returns void ends only this helper, so the test goes on and fails
  // later on the missing or short file.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), qint64(bytes.size()));
}

class TavikEts : public ::testing::Test {
 protected:
  QString path(const char* name) const { return tmp.filePath(QLatin1String(name)); }

  // Created fresh for each test and removed with the fixture, so a file such as neu.et2 never
  // carries over into the next test.
  QTemporaryDir tmp;
};

TEST_F(TavikEts, ImportsTheDemoStackOneToOne) {
  // Without --template the stack keeps its own binding, checked below: format 1, template
  // Regalpreis, current label 1.
  const Outcome r = tavik({QStringLiteral("import-ets"), kDemoEts, path("neu.et2"), QStringLiteral("--app-path"), kDemo});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  CStackContent stack;
  ASSERT_TRUE(ReadStackFileAt(path("neu.et2"), stack));
  EXPECT_EQ(stack.binding.formatId, 1);
  EXPECT_EQ(stack.binding.templateName, "Regalpreis");
  EXPECT_EQ(stack.binding.current, 1);
  ASSERT_EQ(stack.labels.size(), 6u);
  const CEtikette* first = stack.labels.front();
  // m_nAnzahl is the label's count, 2 for the first of the six labels.
  EXPECT_EQ(first->m_nAnzahl, 2);
  ASSERT_EQ(first->m_Texte.size(), 4u);
  EXPECT_EQ(first->m_Texte[0]->m_strText, "\xC4pfel Boskop");
  EXPECT_TRUE(first->m_Texte[0]->m_bSuchfeld);
  EXPECT_EQ(first->m_Texte[3]->m_nKind, FIELD_PRICE_EURO);
  EXPECT_EQ(first->m_Texte[3]->m_strText, "1,53 \x80");
  ASSERT_EQ(first->m_Symbole.size(), 1u);
  EXPECT_EQ(first->m_Symbole[0]->m_strSymbol, "Bio");
  // Symbols are copied per label: the first label keeps Bio, the last has none.
  EXPECT_TRUE(stack.labels.back()->m_Symbole.empty());
}

TEST_F(TavikEts, FiltersOntoATemplateByTheMappedFields) {
  const Outcome r = tavik({QStringLiteral("import-ets"), kDemoEts, path("neu.et2"), QStringLiteral("--app-path"), kDemo,
                           QStringLiteral("--template"), QStringLiteral("Angebot"), QStringLiteral("--map"),
                           QStringLiteral("Artikel=Artikel"), QStringLiteral("--map"), QStringLiteral("Inhalt=Artikel"),
                           QStringLiteral("--map"), QStringLiteral("PreisEuro=PreisEuro")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  CStackContent stack;
  ASSERT_TRUE(ReadStackFileAt(path("neu.et2"), stack));
  EXPECT_EQ(stack.binding.templateName, "Angebot");
  ASSERT_EQ(stack.labels.size(), 6u);
  const CEtikette* first = stack.labels.front();
  // The layout "Angebot": Angebot, Artikel, PreisDM, PreisEuro and a symbol.
  ASSERT_EQ(first->m_Texte.size(), 4u);
  // A field named in no --map keeps the template's own text, here the word Angebot, and the symbol
  // also comes from the template.
  EXPECT_EQ(first->m_Texte[0]->m_strText, "Angebot");
  // Both Artikel and Inhalt are mapped onto Artikel, so the new field holds the two old texts
  // joined by a CRLF line break.
  EXPECT_EQ(first->m_Texte[1]->m_strText, "\xC4pfel Boskop\r\nHerkunft: Deutschland, Kl. I");
  EXPECT_EQ(first->m_Texte[3]->m_strText, "1,53 \x80");
  EXPECT_EQ(first->m_Symbole.at(0)->m_strSymbol, "Angebot");

  // The search lists the two lines of the search field on one.
  const Outcome s = tavik({QStringLiteral("search"), path("neu.et2"), QStringLiteral("--text"), QStringLiteral("kl. i")});
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.out, path("neu.et2").toStdString() + "\t1\t\xC3\x84pfel Boskop  Herkunft: Deutschland, Kl. I\n");
}

TEST_F(TavikEts, RefusesWithTheMessageAndWritesNothing) {
  std::string junk;
  // Every byte is 0x80 plus a value below 128 (i=1 gives 0x9F), so the file holds no newline and
  // no ASCII character.
  for (int i = 0; i < 2048; ++i) junk += char(0x80 + (i * 31) % 128);
  writeFile(path("leer.ets"), "");
  writeFile(path("junk.ets"), junk);
  // A single label line that claims 2000000000 fields; the refusal must name that count.
  writeFile(path("riesig.ets"), etsFile("T", 1, {"1\t1\t2000000000\t0\t0\t700\t360\t0\t0\tx"}));
  // Paper format id 99 is not in the demo configuration that --app-path points to.
  writeFile(path("fremd.ets"), etsFile("T", 99, {etsLabel({EtsField()})}));
  const QStringList base = {QStringLiteral("import-ets"), kDemoEts, path("neu.et2"), QStringLiteral("--app-path"), kDemo};
  // Replaces only the old stack path and keeps the output path and --app-path.
  const auto withOld = [&](const char* name) {
    QStringList args = base;
    args[1] = path(name);
    return args;
  };
  const auto with = [&](const QStringList& more) { return base + more; };
  const struct {
    QStringList args;
    int exitCode;
    const char* message;
  } cases[] = {
      {withOld("leer.ets"), 1, "ist leer."},
      {withOld("junk.ets"), 1, "Zeile 2 nennt kein Papierformat."},
      {withOld("riesig.ets"), 1, "nennt 2000000000 Felder"},
      {withOld("fremd.ets"), 1, "Das Papierformat des Stapels wurde nicht gefunden!"},
      {withOld("fehlt.ets"), 1, "Datei konnte nicht geöffnet werden,\nGrund: "},
      {with({QStringLiteral("--template"), QStringLiteral("Gibt es nicht")}), 1, "no template \"Gibt es nicht\""},
      {with({QStringLiteral("--template"), QStringLiteral("Regalpreis"), QStringLiteral("--map"),
             QStringLiteral("Sorte=Artikel")}),
       1, "the old stack has no field \"Sorte\""},
      {with({QStringLiteral("--template"), QStringLiteral("Regalpreis"), QStringLiteral("--map"),
             QStringLiteral("Artikel=Preis")}),
       1, "the template has no field \"Preis\""},
      {with({QStringLiteral("--template"), QStringLiteral("Regalpreis"), QStringLiteral("--map"),
             QStringLiteral("Artikel")}),
       1, "OLDFIELD=NEWFIELD expected"},
      {with({QStringLiteral("--map"), QStringLiteral("Artikel=Artikel")}), 2, "Usage:"},
      {{QStringLiteral("import-ets"), kDemoEts, path("neu.et2")}, 2, "Usage:"},
  };
  // Data errors exit 1 and usage errors exit 2. --map without --template counts as usage, and so
  // does a missing --app-path.
  for (const auto& c : cases) {
    const Outcome r = tavik(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    // Checked after every case, so if any run wrote neu.et2, this and every later case fails here.
    EXPECT_FALSE(QFile::exists(path("neu.et2"))) << c.args.join(' ').toStdString();
  }
}

TEST_F(TavikEts, SearchListsFilesByNameAndLabelsInOrder) {
  ASSERT_EQ(tavik({QStringLiteral("import-ets"), kDemoEts, path("b-obst.et2"), QStringLiteral("--app-path"), kDemo})
                .exitCode,
            0);
  // The upper-case extension .ET2 must still be found when a folder is searched.
  ASSERT_TRUE(QFile::copy(kDemo + QStringLiteral("/stacks/Regalpreise.et2"), path("A-regal.ET2")));
  writeFile(path("c-kaputt.et2"), "kein Stapel");
  // Not a stack extension, so it adds no rows and no warning.
  writeFile(path("notiz.txt"), "Äpfel");

  const Outcome all = tavik({QStringLiteral("search"), tmp.path()});
  EXPECT_EQ(all.exitCode, 0);
  // A broken stack inside a folder is skipped with a warning, and the run still exits 0.
  EXPECT_TRUE(all.err.contains(QStringLiteral("c-kaputt.et2: no stack file, skipped"))) << all.err.toStdString();
  std::istringstream lines(all.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // Twelve rows: six labels from each of the two stacks, A-regal.ET2 first, labels in stack order.
  ASSERT_EQ(rows.size(), 12u) << all.out;
  EXPECT_EQ(rows[0], path("A-regal.ET2").toStdString() + "\t1\tVollmilch 3,5 %");
  EXPECT_EQ(rows[5], path("A-regal.ET2").toStdString() + "\t6\tRoggenmischbrot");
  EXPECT_EQ(rows[6], path("b-obst.et2").toStdString() + "\t1\t\xC3\x84pfel Boskop");
  EXPECT_EQ(rows[11], path("b-obst.et2").toStdString() + "\t6\tZitronen");

  // Letter case aside, umlauts included; files in the order named.
  const Outcome some =
      tavik({QStringLiteral("search"), path("b-obst.et2"), path("A-regal.ET2"), QStringLiteral("--text"), QStringLiteral("äPFEL")});
  EXPECT_EQ(some.exitCode, 0);
  // Named files are searched in the order given, b-obst before A-regal. äPFEL matches both Äpfel
  // labels whatever the case, umlaut included.
  EXPECT_EQ(some.out, path("b-obst.et2").toStdString() + "\t1\t\xC3\x84pfel Boskop\n" +
                          path("A-regal.ET2").toStdString() + "\t3\t\xC3\x84pfel Elstar\n");

  const Outcome bad = tavik({QStringLiteral("search"), path("c-kaputt.et2"), path("fehlt")});
  EXPECT_EQ(bad.exitCode, 1);
  // Exit 1 with no rows printed at all.
  EXPECT_TRUE(bad.out.empty());
  EXPECT_TRUE(bad.err.contains(QStringLiteral("fehlt: no such file or folder")));
  // A search with no path is a usage error.
  EXPECT_EQ(tavik({QStringLiteral("search")}).exitCode, 2);
}

}  // namespace
