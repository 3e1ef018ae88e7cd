// The manual pages name the options of the programs that are built, no more
// and no fewer, and every command of tavik and zez.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <set>

namespace {

struct Program {
  const char* name;
  const char* exe;
  std::vector<QStringList> helps;  // the argument lists that print help texts
};

const Program kPrograms[] = {
    {"TavikSorvia", TAVIKSORVIA_EXE, {{"--help"}}},
    {"tavik", TAVIK_EXE, {{"--help"}, {"import-ini", "--help"}}},
    {"autorun", AUTORUN_EXE, {{"--help"}}},
    {"zez", ZEZ_EXE, {{"--help"}}},
};

QString helpText(const Program& program) {
  QString text;
  for (const QStringList& arguments : program.helps) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program.exe), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.name;
    EXPECT_EQ(process.exitCode(), 0) << program.name << ' ' << arguments.join(' ').toStdString();
    text += QString::fromUtf8(process.readAllStandardOutput());
  }
  return text;
}

// The page's text without roff: requests, font changes and escaped hyphens.
QString pageText(const char* name) {
  QFile file(QStringLiteral(MAN_DIR "/%1.1").arg(QLatin1String(name)));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  QString roff = QString::fromUtf8(file.readAll());
  roff.remove(QRegularExpression(QStringLiteral("^[.'].*$"), QRegularExpression::MultilineOption));
  roff.remove(QRegularExpression(QStringLiteral(R"(\\f(\[[A-Z]*\]|[A-Z]))")));
  roff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
  return roff.simplified();
}

std::set<std::string> options(const QString& text) {
  std::set<std::string> found;
  static const QRegularExpression option(QStringLiteral(R"((?<![\w-])--[A-Za-z][\w-]*)"));
  for (const auto& match : option.globalMatch(text)) found.insert(match.captured().toStdString());
  return found;
}

TEST(ManualPage, NamesExactlyTheOptionsOfHelp) {
  for (const Program& program : kPrograms) {
    const QString help = helpText(program);
    const std::set<std::string> helpOptions = options(help);
    EXPECT_GE(helpOptions.size(), 2u) << program.name;
    EXPECT_EQ(options(pageText(program.name)), helpOptions) << program.name;
  }
}

TEST(ManualPage, NamesEveryCommandOfHelp) {
  for (const Program& program : kPrograms) {
    const QString page = pageText(program.name);
    // Commands are the words after the program's name at the start of a usage line.
    const QRegularExpression command(QStringLiteral(R"(^\s*(?:usage:\s*)?%1 ([a-z][\w-]*))").arg(program.name),
                                     QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    for (const auto& match : command.globalMatch(helpText(program))) {
      const QString form = QStringLiteral("%1 %2").arg(QLatin1String(program.name), match.captured(1));
      EXPECT_TRUE(page.contains(form)) << form.toStdString();
    }
  }
}

}  // namespace
