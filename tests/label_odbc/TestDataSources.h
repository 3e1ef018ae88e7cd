#pragma once
// Data sources for the database fill tests: SQLite databases made with the
// sqlite3 shell, reached through the real SQLite ODBC driver, with driver and
// data source definitions in a folder of the test process (ODBCSYSINI,
// ODBCINI). The driver manager keeps what it read of its ini files, so they
// are written once per process; each test starts with empty databases.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class TestDataSources {
 public:
  static constexpr const char* kPostgresPort = "54329";

  // User data sources "TavikTest" (the database "artikel.db"), "MitPasswort"
  // (the same, with a password) and "TavikPg" (a PostgreSQL server on a
  // socket in PostgresSocketFolder()); the system data source "TavikSystem".
  void Create() {
    for (const char* name : {"artikel.db", "system.db"}) QFile::remove(database(name));
    static const bool written = [] {
      const QString odbc = folder().filePath(QStringLiteral("odbc"));
      QDir().mkpath(odbc);
      QDir().mkpath(PostgresSocketFolder());
      // The PostgreSQL server runs as another user and keeps its socket here.
      QFile::setPermissions(folder().path(), QFile::permissions(folder().path()) | QFile::ExeOther);
      writeFile(odbc + "/odbcinst.ini",
                "[SQLite3]\nDriver=libsqlite3odbc.so\n\n[PostgreSQL Unicode]\nDriver=psqlodbcw.so\n");
      writeFile(odbc + "/odbc.ini", "[TavikSystem]\nDriver=SQLite3\nDatabase=" + database("system.db") + "\n");
      writeFile(odbc + "/user.ini",
                "[TavikTest]\nDriver=SQLite3\nDatabase=" + database("artikel.db") +
                    "\n\n[MitPasswort]\nDriver=SQLite3\nDatabase=" + database("artikel.db") +
                    "\nPWD=geheim\n\n[TavikPg]\nDriver=PostgreSQL Unicode\nServername=" + PostgresSocketFolder() +
                    "\nPort=" + kPostgresPort + "\nDatabase=postgres\nUsername=tavik\n");
      qputenv("ODBCSYSINI", odbc.toUtf8());
      qputenv("ODBCINI", (odbc + "/user.ini").toUtf8());
      return true;
    }();
    (void)written;
  }

  static QString database(const char* name) { return folder().filePath(QLatin1String(name)); }
  static QString PostgresSocketFolder() { return folder().filePath(QStringLiteral("pg")); }

  // Runs SQL (UTF-8) on a SQLite database of the folder, created when missing.
  void sql(const char* statements, const char* file = "artikel.db") {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {database(file)});
    ASSERT_TRUE(shell.waitForStarted()) << "the sqlite3 shell is missing (scripts/install-deps)";
    shell.write(statements);
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished());
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  }

  static void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }

 private:
  static QDir folder() {
    static QTemporaryDir dir;
    return QDir(dir.path());
  }
};
