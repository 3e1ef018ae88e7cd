// The sources behind the record sets: CSV files, connection strings and the
// driver manager's catalog.

#include "OdbcFixture.h"

using namespace label;

namespace {

TEST(CsvTable, ReadsTheCommonExportForms) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> columns;
    // Values are compared as UTF-16 text whatever encoding the bytes had; rows keep their own
    // length, neither padded nor cut to the header, and blank lines give no row. The UTF-16 inputs
    // pass their length, 30 and 16 bytes, because their NUL bytes would end a plain C string: 2
    // for the mark plus 14 characters of 2 bytes gives 30.
    std::vector<std::vector<std::u16string>> rows;
  } cases[] = {
      {"UTF-8 with byte-order mark, commas", "\xEF\xBB\xBFname,preis\nK\xC3\xA4se,\"4,99\"\n",
       {"name", "preis"}, {{u"Käse", u"4,99"}}},
      {"Windows-1252, semicolons, CR LF", "name;preis\r\nK\xE4se;4,99 \x80\r\n", {"name", "preis"}, {{u"Käse", u"4,99 €"}}},
      {"quotes doubled, line break inside quotes", "a;b\n\"x \"\"1\"\"\";\"y\nz\"\n", {"a", "b"}, {{u"x \"1\"", u"y\nz"}}},
      {"short and long rows, blank lines, no final line break", "a,b\n\n1\n2,3,4\n\n5,6", {"a", "b"},
       {{u"1"}, {u"2", u"3", u"4"}, {u"5", u"6"}}},
      {"empty fields", "a;b;c\n;;\n", {"a", "b", "c"}, {{u"", u"", u""}}},
      {"UTF-16 little-endian with byte-order mark, tabs (a spreadsheet's Unicode text)",
       std::string("\xFF\xFEn\0a\0m\0e\0\t\0p\0\n\0K\0\xE4\0s\0e\0\t\0\xAC\x20\r\0\n\0", 30),
       {"name", "p"},
       {{u"Käse", u"€"}}},
      {"UTF-16 big-endian with byte-order mark",
       std::string("\xFE\xFF\0a\0,\0b\0\n\0\x31\0,\0\x32", 16),
       {"a", "b"},
       {{u"1", u"2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCsvTable table;
    // Read returns a CsvError that tests false when the bytes were read.
    ASSERT_FALSE(table.Read(c.bytes));
    EXPECT_EQ(table.m_Spalten, c.columns);
    EXPECT_EQ(table.m_Zeilen, c.rows);
  }
  CCsvTable table;
  // Empty input, or input of line breaks only, has no header line and so no columns.
  EXPECT_EQ(table.Read("").kind, CsvError::noColumns);
  EXPECT_EQ(table.Read("\r\n\n").kind, CsvError::noColumns);
  ASSERT_FALSE(table.Read("a,b\n1\n"));
  // ColumnIndex matches the header exactly, so "B" gives -1.
  EXPECT_EQ(table.ColumnIndex("b"), 1);
  EXPECT_EQ(table.ColumnIndex("B"), -1);
  // Row 0 holds only "1"; asking past its end gives the empty text rather than failing.
  EXPECT_EQ(table.Value(0, 1), u"");
}

// A quote that is never closed would take the rest of the file into one field:
// the table is refused, naming the line where the quote opened.
TEST(CsvTable, AQuoteNeverClosedIsAnErrorOfItsLine) {
  const struct {
    std::string bytes;
    int line;
  } cases[] = {
      {"name,preis\n\"Bergk\u00e4se,2,49\nGouda,1,99\n", 2},
      {"a\r\n\"zu\"\r\n\"x\ny\"\r\n\"offen", 5},
      {"a\r\"offen\r", 2},
      {"\"offen,b\n1,2", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    CCsvTable table;
    const CsvError error = table.Read(c.bytes);
    EXPECT_EQ(error.kind, CsvError::openQuote);
    EXPECT_EQ(error.line, c.line);
    // No row read before the error is kept.
    EXPECT_TRUE(table.m_Zeilen.empty());
  }
}

TEST(ConnectString, AttributesAndTheNameShown) {
  // Attribute names match without regard to case; braces keep a ";" inside the value, "}}" stands
  // for one "}", and an absent attribute gives the empty text.
  const std::string braced = "ODBC;DRIVER={SQLite3;neu};Database={/srv/a}}b.db};UID=x";
  EXPECT_EQ(ConnectAttribute(braced, "driver"), "SQLite3;neu");
  EXPECT_EQ(ConnectAttribute(braced, "DATABASE"), "/srv/a}b.db");
  EXPECT_EQ(ConnectAttribute(braced, "PWD"), "");

  // The shown name is the DSN, else the CSV file's name, else the Database when DSN is empty, else
  // the first attribute alone, which here leaves out PWD.
  EXPECT_EQ(DataSourceName("ODBC;DSN=Artikel;Database=/srv/artikel.db;"), "Artikel");
  EXPECT_EQ(DataSourceName("ODBC;CSV={/srv/ex;port/artikel.csv}"), "artikel.csv");
  EXPECT_EQ(DataSourceName("ODBC;DSN=;Database=/srv/artikel.db"), "/srv/artikel.db");
  EXPECT_EQ(DataSourceName("ODBC;DRIVER=X;PWD=geheim"), "DRIVER=X");
  EXPECT_EQ(CsvConnect("/srv/ex;port.csv"), "CSV={/srv/ex;port.csv}");

  std::string connect, table, column;
  // The split keeps the brackets on table and column, while MakeDBLink adds them; an empty column
  // makes no link at all.
  SplitDBLink("ODBC;DSN=A;\n[t]\n[c]", connect, table, column);
  EXPECT_EQ(connect + "|" + table + "|" + column, "ODBC;DSN=A;|[t]|[c]");
  EXPECT_EQ(MakeDBLink("ODBC;DSN=A;", "t", "c"), "ODBC;DSN=A;\n[t]\n[c]");
  EXPECT_EQ(MakeDBLink("ODBC;DSN=A;", "t", ""), "");
}

using DatabaseTest = OdbcFixture;

TEST_F(DatabaseTest, TheBindingKeepsNoPassword) {
  CDatabase db;
  ASSERT_TRUE(db.OpenEx("ODBC;DSN=MitPasswort;PWD=geheim")) << db.ErrorText().toStdString();
  // The connection text kept after opening holds the DSN and the Database the source names, but
  // not the password given.
  EXPECT_EQ(db.GetConnect().rfind("ODBC;DSN=MitPasswort;", 0), 0u) << db.GetConnect();
  EXPECT_EQ(db.GetConnect().find("geheim"), std::string::npos) << db.GetConnect();
  EXPECT_EQ(ConnectAttribute(db.GetConnect(), "DATABASE"), fromQString(database("artikel.db")));
}

TEST_F(DatabaseTest, CatalogListsTablesAndColumnsOfThatTableOnly) {
  sql("CREATE TABLE artikel (name TEXT, preis TEXT); CREATE TABLE artikel2 (x TEXT);"
      "CREATE TABLE \"Käse\" (\"Sorte\" TEXT);");
  CDatabase db;
  ASSERT_TRUE(db.OpenEx("DSN=TavikTest"));
  std::vector<std::string> names;
  ASSERT_TRUE(db.GetTables(names));
  EXPECT_EQ(names, (std::vector<std::string>{"artikel", "artikel2", "K\xE4se"}));
  ASSERT_TRUE(db.GetColumns("artikel", names));
  EXPECT_EQ(names, (std::vector<std::string>{"name", "preis"}));
  // "_" of a name is a pattern character to the catalog; the list keeps to the table.
  sql("CREATE TABLE a_b (eins TEXT); CREATE TABLE axb (zwei TEXT);");
  // With both a_b and axb present, a pattern lookup would also match axb; only "eins" may come
  // back.
  ASSERT_TRUE(db.GetColumns("a_b", names));
  EXPECT_EQ(names, std::vector<std::string>{"eins"});
  // A table name outside ASCII is passed in Windows-1252 bytes, as GetTables returned it.
  ASSERT_TRUE(db.GetColumns("K\xE4se", names));
  EXPECT_EQ(names, std::vector<std::string>{"Sorte"});
}

}  // namespace
