// tavik print and tavik render on the demo stack: sheets to a PDF, one label
// to a picture, and every bad input with its message and exit status.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include "PdfPages.h"
#include "TavikProcess.h"

namespace {

// A copy of the demo folder: Tavik.cfg, symbols/ and the stack of ten
// labels (counts 2, 1, 3, 1, 2, 1) on "3490 (70 x 36 mm)", 24 to a sheet.
class TavikPrintTest : public ::testing::Test {
 protected:
  // Checks tavik print and render on a copy of the demo folder. The print helper puts print and
  // the stack before the given options and --app-path after them. SetUp fills the temporary folder
  // before each test. rewrite changes the stack by running to-json as a separate process, editing
  // the labels array and writing it back with from-json. Tests check exit status, a piece of the
  // error text, PDF page counts through pdfPages, image sizes, and that failures leave no output
  // file.
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    QDir().mkpath(tmp.filePath(QStringLiteral("symbols")));
    QFile::copy(QStringLiteral(DEMO_DIR "/Tavik.cfg"), tmp.filePath(QStringLiteral("Tavik.cfg")));
    QFile::copy(QStringLiteral(DEMO_DIR "/stacks/Regalpreise.et2"), stack);
    for (const QString& name : QDir(QStringLiteral(DEMO_DIR "/symbols")).entryList({QStringLiteral("*.bmp")}))
      QFile::copy(QStringLiteral(DEMO_DIR "/symbols/") + name,
                  tmp.filePath(QStringLiteral("symbols/") + name));
  }

  Outcome print(QStringList args) {
    // Prepended in reverse order, so the arguments read print, STACK, then the options.
    args.prepend(stack);
    args.prepend(QStringLiteral("print"));
    args << QStringLiteral("--app-path") << tmp.path();
    return tavik(args);
  }

  // Rewrites the stack through its JSON form: `change` gets the labels.
  bool rewrite(const std::function<void(QJsonArray& labels)>& change) {
    QProcess toJson;
    toJson.start(QStringLiteral(TAVIK_EXE), {QStringLiteral("to-json"), stack});
    // Uses waitForFinished's default timeout; if the process hangs or fails, this returns false
    // and the caller's ASSERT fails.
    if (!toJson.waitForFinished()) return false;
    QJsonObject json = QJsonDocument::fromJson(toJson.readAllStandardOutput()).object();
    QJsonArray labels = json[QStringLiteral("labels")].toArray();
    change(labels);
    json[QStringLiteral("labels")] = labels;
    QFile jsonFile(tmp.filePath(QStringLiteral("stack.json")));
    if (!jsonFile.open(QIODevice::WriteOnly)) return false;
    jsonFile.write(QJsonDocument(json).toJson());
    jsonFile.close();
    // from-json overwrites the stack in place, so the test's later runs read the changed stack.
    return tavik({QStringLiteral("from-json"), jsonFile.fileName(), stack}).exitCode == 0;
  }

  QTemporaryDir tmp;
  // tmp is declared first, so it already exists when these paths are built from it.
  const QString stack = tmp.filePath(QStringLiteral("Regalpreise.et2"));
  const QString pdf = tmp.filePath(QStringLiteral("etiketten.pdf"));
};

}  // namespace

TEST_F(TavikPrintTest, PrintsTheSheetsToAPdf) {
  const Outcome once = print({QStringLiteral("--pdf"), pdf});
  EXPECT_EQ(once.exitCode, 0) << once.err.toStdString();
  // Ten labels (2+1+3+1+2+1) fit the 24 places of one sheet: one page.
  EXPECT_EQ(pdfPages(pdf), 1);
  const Outcome thrice = print({QStringLiteral("--pdf"), pdf, QStringLiteral("--copies"), QStringLiteral("3"),
                                QStringLiteral("--to"), QStringLiteral("9")});
  EXPECT_EQ(thrice.exitCode, 0) << thrice.err.toStdString();
  // --to 9 past the single sheet is accepted, and three copies give three pages.
  EXPECT_EQ(pdfPages(pdf), 3);
}

TEST_F(TavikPrintTest, BadInputIsRefusedWithItsReasonAndLeavesNoFile) {
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;
  };
  const QString missing = tmp.filePath(QStringLiteral("fehlt/etiketten.pdf"));
  // Exit 2 means the arguments are wrong in themselves; exit 1 means they clash with the stack or
  // the system. --from 2 fails only because this run has a single sheet.
  const std::vector<Case> cases = {
      {{QStringLiteral("--pdf"), pdf, QStringLiteral("--copies"), QStringLiteral("0")},
       2,
       "--copies must be a whole number from 1 to 15767"},
      {{QStringLiteral("--pdf"), pdf, QStringLiteral("--copies"), QStringLiteral("2000000000")},
       2,
       "--copies must be a whole number from 1 to 15767"},
      {{QStringLiteral("--pdf"), pdf, QStringLiteral("--from"), QStringLiteral("3"), QStringLiteral("--to"),
        QStringLiteral("2")},
       2,
       "--from 3 lies after --to 2"},
      {{QStringLiteral("--pdf"), pdf, QStringLiteral("--from"), QStringLiteral("2")},
       1,
       "--from 2 lies after the last sheet of the run, 1"},
      {{QStringLiteral("--pdf"), pdf, QStringLiteral("--from")}, 2, "--from needs a value"},
      {{}, 2, "print needs either --pdf OUT or --printer NAME"},
      {{QStringLiteral("--pdf"), missing}, 1, "fehlt/etiketten.pdf: cannot write"},
      {{QStringLiteral("--printer"), QStringLiteral("Verschwunden")}, 1, "no printer named Verschwunden"},
      // Changed marks are not saved: a stack just read has none.
      {{QStringLiteral("--pdf"), pdf, QStringLiteral("--changed")}, 0, "nothing to print"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome outcome = print(c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << outcome.err.toStdString();
  }
  // No case may leave the PDF or any file with etiketten in its name behind, hidden files
  // included.
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("etiketten")),
            QStringList());
}
// A file that holds no stack is a failure, whatever part of it could be read;
// to-json takes no bytes after the stack either.
TEST_F(TavikPrintTest, AStackThatCannotBeReadIsAFailure) {
  QFile zeros(tmp.filePath(QStringLiteral("Nullen.et2")));
  ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
  // 100 KiB of zero bytes.
  zeros.write(QByteArray(100 * 1024, '\0'));
  zeros.close();
  for (const QString& command : {QStringLiteral("print"), QStringLiteral("render")}) {
    QStringList args = {command,
                        zeros.fileName(),
                        command == QLatin1String("print") ? QStringLiteral("--pdf") : QStringLiteral("--png"),
                        pdf,
                        QStringLiteral("--app-path"),
                        tmp.path()};
    // render gets the same output path as print, so the existence check covers both commands.
    const Outcome outcome = tavik(args);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("tavik: Fehler in internen Strukturen")))
        << outcome.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
  }

  QFile longer(tmp.filePath(QStringLiteral("Laenger.et2")));
  QFile::copy(stack, longer.fileName());
  ASSERT_TRUE(longer.open(QIODevice::Append));
  // A single extra byte after a valid stack must make to-json refuse the file.
  longer.write(QByteArray(1, '\0'));
  longer.close();
  const Outcome json = tavik({QStringLiteral("to-json"), longer.fileName()});
  EXPECT_EQ(json.exitCode, 1);
  // Nothing on stdout, so no partial JSON is written.
  EXPECT_TRUE(json.out.isEmpty());
  EXPECT_TRUE(json.err.contains(QStringLiteral("bytes after the stack"))) << json.err.toStdString();
}


TEST_F(TavikPrintTest, ARunOfMoreSheetsThanOneRunPrintsNeedsARange) {
  // Two billion copies of the first label, through the JSON form of the stack.
  ASSERT_TRUE(rewrite([](QJsonArray& labels) {
    QJsonObject first = labels[0].toObject();
    // The total becomes 2,000,000,008 labels. At 24 per sheet that is 83,333,333 full sheets plus
    // 16 labels, so 83,333,334 sheets.
    first[QStringLiteral("m_nAnzahl")] = 2'000'000'000;
    labels[0] = first;
  }));

  const Outcome all = print({QStringLiteral("--pdf"), pdf});
  EXPECT_EQ(all.exitCode, 1);
  EXPECT_TRUE(all.err.contains(QStringLiteral("the run needs 83333334 sheets; one run prints at most 15767")))
      << all.err.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
  const Outcome some =
      print({QStringLiteral("--pdf"), pdf, QStringLiteral("--from"), QStringLiteral("83333333"),
             QStringLiteral("--to"), QStringLiteral("83333334")});
  // Asking for just the last two sheets still fails as a usage error.
  EXPECT_EQ(some.exitCode, 2);
  const Outcome two = print({QStringLiteral("--pdf"), pdf, QStringLiteral("--to"), QStringLiteral("2")});
  // --to 2 limits the run to two sheets, and that prints.
  EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
  EXPECT_EQ(pdfPages(pdf), 2);
}

TEST_F(TavikPrintTest, RendersOneLabelAsItPrints) {
  const QString png = tmp.filePath(QStringLiteral("etikette.png"));
  const QStringList base = {QStringLiteral("render"),     stack,     QStringLiteral("--png"), png,
                            QStringLiteral("--app-path"), tmp.path()};
  // --label counts label entries, not copies: there are 6 entries, although their counts add up to
  // 10.
  const Outcome outcome = tavik(base + QStringList{QStringLiteral("--label"), QStringLiteral("2")});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  const QImage label(png);
  // 70 x 36 mm at 254 dpi: one pixel is 0.1 mm.
  EXPECT_EQ(label.size(), QSize(700, 360));
  EXPECT_FALSE(label.allGray());  // the red DM price is there

  EXPECT_EQ(tavik(base + QStringList{QStringLiteral("--dpi"), QStringLiteral("127")}).exitCode, 0);
  // Halving the resolution halves each side.
  EXPECT_EQ(QImage(png).size(), QSize(350, 180));

  const Outcome beyond = tavik(base + QStringList{QStringLiteral("--label"), QStringLiteral("7")});
  EXPECT_EQ(beyond.exitCode, 1);
  EXPECT_TRUE(beyond.err.contains(QStringLiteral("the stack has 6 labels")));
  // A resolution of 0 is a usage error.
  EXPECT_EQ(tavik(base + QStringList{QStringLiteral("--dpi"), QStringLiteral("0")}).exitCode, 2);
}

TEST_F(TavikPrintTest, TextsCutOffAreListedAndStrictPrintsNothing) {
  // The third label's first field gets more text than its box holds.
  ASSERT_TRUE(rewrite([](QJsonArray& labels) {
    QJsonObject third = labels[2].toObject();
    QJsonArray fields = third[QStringLiteral("m_Texte")].toArray();
    QJsonObject field = fields[0].toObject();
    // The phrase repeated eight times, followed by 200 g.
    field[QStringLiteral("m_strText")] =
        QStringLiteral("würzig, 12 Monate gereift, ").repeated(8) + QStringLiteral("200 g");
    fields[0] = field;
    third[QStringLiteral("m_Texte")] = fields;
    labels[2] = third;
  }));

  const Outcome printed = print({QStringLiteral("--pdf"), pdf});
  EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
  EXPECT_TRUE(QFile::exists(pdf));
  // A line that names the label counted from 1 (labels[2] is Etikette 3), followed by some text.
  const QRegularExpression cut(QStringLiteral("^tavik: Etikette 3: Text passt nicht: \\S.*$"),
                               QRegularExpression::MultilineOption);
  // Without --strict the cut text is only reported: exit 0, and the PDF is written.
  EXPECT_TRUE(cut.match(printed.err).hasMatch()) << printed.err.toStdString();

  // Removed first so the check below shows that --strict writes nothing.
  QFile::remove(pdf);
  const Outcome strict = print({QStringLiteral("--pdf"), pdf, QStringLiteral("--strict")});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_TRUE(cut.match(strict.err).hasMatch()) << strict.err.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}
