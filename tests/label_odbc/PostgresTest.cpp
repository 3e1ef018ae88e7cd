// The same fill against a real PostgreSQL server, through its ODBC driver
// (odbc-postgresql). The test starts a server of its own in a temporary
// folder, listening only on a socket in the data sources' folder (the data
// source "TavikPg"), and stops it again.

#include <memory>

#include "OdbcFixture.h"
#include "PostgresServer.h"

using namespace label;

namespace {

class PostgresTest : public OdbcFixture {
 protected:
  void SetUp() override {
    OdbcFixture::SetUp();
    server = std::make_unique<PostgresServer>(PostgresSocketFolder(), QString::fromLatin1(kPostgresPort));
    if (server->Unavailable()) GTEST_SKIP() << server->Problem().toStdString();
    ASSERT_TRUE(server->Problem().isEmpty()) << server->Problem().toStdString();
  }

  void TearDown() override {
    server.reset();
    OdbcFixture::TearDown();
  }

  void psql(const QString& statements) {
    ASSERT_TRUE(server->Psql(statements)) << server->Problem().toStdString();
  }

  std::unique_ptr<PostgresServer> server;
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
