// The same fill against a real PostgreSQL server, through its ODBC driver
// (odbc-postgresql). The test starts a server of its own in a temporary
// folder, listening only on a socket in the data sources' folder (the data
// source "TavikPg"), and stops it again.

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QDirIterator>

#include "OdbcFixture.h"

using namespace label;

namespace {

// The newest installed server's program folder, or empty.
QString serverBin() {
  QStringList found;
  QDirIterator versions(QStringLiteral("/usr/lib/postgresql"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (versions.hasNext()) {
    const QString bin = versions.next() + QStringLiteral("/bin");
    if (QFile::exists(bin + "/initdb") && QFile::exists(bin + "/pg_ctl") && QFile::exists(bin + "/psql")) found << bin;
  }
  found.sort();
  return found.isEmpty() ? QString() : found.last();
}

class PostgresTest : public OdbcFixture {
 protected:
  void SetUp() override {
    OdbcFixture::SetUp();
    bin = serverBin();
    if (bin.isEmpty()) GTEST_SKIP() << "PostgreSQL server programs not installed (scripts/install-deps installs them)";
    // The server refuses to run as root: it runs as the unprivileged "postgres" user.
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      ASSERT_NE(user, nullptr) << "no user \"postgres\" to run the server as";
      for (const QString& folder : {tmp.path(), PostgresSocketFolder()})
        ASSERT_EQ(chown(qPrintable(folder), user->pw_uid, user->pw_gid), 0);
      runAs = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")};
    }
    data = tmp.filePath(QStringLiteral("pgdata"));
    run({bin + "/initdb", "-D", data, "-U", "tavik", "--auth=trust", "-E", "UTF8", "--no-locale"});
    run({bin + "/pg_ctl", "-D", data, "-w", "-l", tmp.filePath("server.log"), "-o",
         QStringLiteral("-p %1 -k %2 -c listen_addresses=''").arg(kPostgresPort, PostgresSocketFolder()), "start"});
    started = !HasFatalFailure();
  }

  void TearDown() override {
    if (started) run({bin + "/pg_ctl", "-D", data, "-w", "-m", "fast", "stop"});
    OdbcFixture::TearDown();
  }

  void run(QStringList command) {
    command = runAs + command;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.takeFirst(), command);
    ASSERT_TRUE(process.waitForFinished(60000)) << command.join(' ').toStdString();
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
  }

  void psql(const QString& statements) {
    run({bin + "/psql", "-h", PostgresSocketFolder(), "-p", kPostgresPort, "-U", "tavik", "-d", "postgres", "-v", "ON_ERROR_STOP=1",
         "-c", statements});
  }

  QString bin;
  QString data;
  QStringList runAs;
  bool started = false;
};

TEST_F(PostgresTest, FillsFromARealServer) {
  psql(QStringLiteral("CREATE TABLE \"Artikel\" (name text, preis numeric(6,2), symbol text);"
                      "INSERT INTO \"Artikel\" VALUES ('Bergkäse', 4.99, 'Apfel'), ('Łosoś', 12.5, NULL),"
                      " ('Quark', 0.79, '');"));
  doc->OnNewDocument();
  // Mixed case: the name is quoted with the driver's quote, which PostgreSQL keeps case-sensitive.
  bind({"[Artikel]\n[name]", "[Artikel]\n[symbol]", "[Artikel]\n[preis]"}, "ODBC;DSN=TavikPg;");
  ASSERT_TRUE(doc->FillFromDatabase()) << messages.texts().join('\n').toStdString();
  ASSERT_EQ(doc->Labels().size(), 3u);
  std::vector<std::string> names, prices, symbols;
  for (const CEtikette* l : doc->Labels()) {
    names.push_back(l->m_Texte[0]->m_strText);
    prices.push_back(l->m_Texte[1]->m_strText);
    symbols.push_back(l->m_Symbole[0]->m_strSymbol);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Bergk\xE4se", "?oso?", "Quark"}));
  EXPECT_EQ(prices, (std::vector<std::string>{"4.99", "12.50", "0.79"}));
  EXPECT_EQ(symbols, (std::vector<std::string>{"Apfel", "kein Symbol", "kein Symbol"}));
  EXPECT_EQ(messages.texts().size(), 1);  // the characters Windows-1252 cannot hold, told once

  // A table that is not there: the server's own words, and the stack stays.
  messages.clear();
  messages.script({messages::Answer::No});
  bind({"[artikel]\n[name]", "", ""}, "ODBC;DSN=TavikPg;");
  EXPECT_FALSE(doc->FillFromDatabase());
  ASSERT_FALSE(messages.texts().isEmpty());
  EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("relation \"artikel\" does not exist")))
      << messages.texts().first().toStdString();
  EXPECT_EQ(doc->Labels().size(), 3u);
}

}  // namespace
