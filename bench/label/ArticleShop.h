#pragma once
// A shop whose article table of `rows` articles lives in an SQLite database
// behind the ODBC data source "TavikBench" (or on a PostgreSQL server the
// shop starts for itself, "TavikBenchPg": the driver manager keeps a data
// source it has read, so the two need their own names), and whose
// configuration store (in a temporary folder) has one template bound to it:
// three text fields (article, content, DM price) and one symbol ("Bio" on two
// rows of three).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "ModelTestUtil.h"
#include "PostgresServer.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

class ArticleShop {
 public:
  enum Source { sqlite, postgres };

  // Problem() says why a PostgreSQL shop could not open.
  explicit ArticleShop(int rows, Source source = sqlite)
      : dataSource(source == postgres ? "TavikBenchPg" : "TavikBench") {
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::SystemScope, tmp.filePath(QStringLiteral("system")));
      QSettings::setPath(format, QSettings::UserScope, tmp.filePath(QStringLiteral("user")));
    }
    if (source == postgres ? !StartPostgres(rows) : !MakeSqlite(rows)) return;
    UseDataSource();

    app = std::make_unique<CTavikSorviaApp>();
    app->m_strAppPath = fromQString(tmp.path()) + '/';
    QDir(tmp.path()).mkdir(QStringLiteral("symbols"));
    for (const char* picture : {"bio.bmp", "leer.bmp"})
      QFile::copy(QStringLiteral(DEMO_SYMBOLS) + picture, tmp.filePath(QStringLiteral("symbols/")) + picture);
    app->m_strSymbolPath = app->m_strAppPath + "symbols/";
    app->m_mapSymbole = {{"Bio", "bio.bmp"}};
    CLayout* layout = addStandardFormat(app->m_pFormate, app->m_pLayouts);
    layout->m_Objekte = {bound(makeTextField("Artikel", {50, 50, 600, 250}), "name"),
                         bound(makeTextField("Inhalt", {50, 300, 600, 450}), "inhalt"),
                         bound(makeTextField("Preis", {50, 500, 600, 750}, FIELD_PRICE_DM), "preis"),
                         bound(makeSymbolField("Bio", {650, 100, 950, 500}), "symbol")};
    app->m_pAktFormat = app->m_pFormate.front();
    app->m_pAktLayout = layout;
    app->m_bODBC = 1;
    app->SaveConfiguration();
  }

  // Points the process's ODBC data sources at this shop's database.
  void UseDataSource() const { qputenv("ODBCINI", tmp.filePath(QStringLiteral("odbc.ini")).toUtf8()); }

  // Empty when the shop is open.
  QString Problem() const { return server ? server->Problem() : QString(); }

  const std::string dataSource;
  QTemporaryDir tmp;
  std::unique_ptr<PostgresServer> server;  // a PostgreSQL shop's
  std::unique_ptr<CTavikSorviaApp> app;

 private:
  bool MakeSqlite(int rows) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {tmp.filePath(QStringLiteral("artikel.db"))});
    shell.waitForStarted();
    shell.write(QStringLiteral("CREATE TABLE artikel (name TEXT, inhalt TEXT, preis TEXT, symbol TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                               " INSERT INTO artikel SELECT 'Bergkäse Nr. ' || i, (i % 1000) || ' g',"
                               " printf('%d,%02d DM', i % 50, i % 100), CASE WHEN i % 3 = 0 THEN '' ELSE 'Bio' END"
                               " FROM n;")
                    .arg(rows)
                    .toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    QFile ini(tmp.filePath(QStringLiteral("odbc.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[" + QByteArray::fromStdString(dataSource) +
              "]\nDriver=SQLite3\nDatabase=" + tmp.filePath(QStringLiteral("artikel.db")).toUtf8() + "\n");
    ini.close();
    return true;
  }

  // A server of the shop's own with the same article table.
  bool StartPostgres(int rows) {
    // The server's user reaches its socket in the shop's folder.
    QFile::setPermissions(tmp.path(), QFile::permissions(tmp.path()) | QFile::ExeOther);
    const QString socket = tmp.filePath(QStringLiteral("pg"));
    const QString port = QStringLiteral("54329");  // the socket's name in a folder of the shop's own
    server = std::make_unique<PostgresServer>(socket, port);
    if (!server->Problem().isEmpty()) return false;
    if (!server->Psql(QStringLiteral("CREATE TABLE artikel (name text, inhalt text, preis text, symbol text);"
                                     "INSERT INTO artikel SELECT 'Bergkäse Nr. ' || i, (i % 1000) || ' g',"
                                     " format('%s,%s DM', i % 50, lpad((i % 100)::text, 2, '0')),"
                                     " CASE WHEN i % 3 = 0 THEN '' ELSE 'Bio' END"
                                     " FROM generate_series(1, %1) AS i;")
                          .arg(rows)))
      return false;
    QFile ini(tmp.filePath(QStringLiteral("odbc.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[" + QByteArray::fromStdString(dataSource) + "]\nDriver=PostgreSQL Unicode\nServername=" +
              socket.toUtf8() + "\nPort=" + port.toUtf8() + "\nDatabase=postgres\nUsername=tavik\n");
    return true;
  }

  // A layout field bound to a column of the article table.
  CTavikObj* bound(CTavikObj* field, const std::string& column) const {
    field->m_strDBLink = "ODBC;DSN=" + dataSource + ";\n[artikel]\n[" + column + "]";
    return field;
  }
};

}  // namespace label
