// "Mit Datenbank Verbinden" on the stack document, through the real
// unixODBC driver manager and the SQLite ODBC driver.

#include "OdbcFixture.h"
#include "Strichcode.h"

using namespace label;

namespace {

const QString kKeine = QStringLiteral("Keine ODBC-Verknüpfungen definiert\nOder die Spalten sind leer!");

class FillTest : public OdbcFixture {
 protected:
  void SetUp() override {
    OdbcFixture::SetUp();
    sql("CREATE TABLE drei (name TEXT);"
        "INSERT INTO drei VALUES ('Bergkäse'), ('Butter'), ('Quark');"
        "CREATE TABLE fuenf (preis TEXT, symbol TEXT);"
        "INSERT INTO fuenf VALUES ('1,29 DM', 'Apfel'), ('2,49 DM', ''), ('3,00 DM', NULL),"
        " ('4,10 DM', 'Birne'), ('5,55 DM', 'Apfel');");
    doc->OnNewDocument();
  }

  std::vector<std::string> column(size_t text) const {
    std::vector<std::string> values;
    for (const CEtikette* l : doc->Labels()) values.push_back(l->m_Texte[text]->m_strText);
    return values;
  }
  std::vector<std::string> symbols() const {
    std::vector<std::string> values;
    for (const CEtikette* l : doc->Labels())
      values.push_back(l->m_Symbole.empty() ? "(entfernt)" : l->m_Symbole[0]->m_strSymbol);
    return values;
  }
};

TEST_F(FillTest, ThreeAndFiveRowsGiveFiveLabels) {
  // Layout order: Artikel (text), Apfel (symbol), PreisDM (price).
  bind({"[drei]\n[name]", "[fuenf]\n[symbol]", "[fuenf]\n[preis]"});
  ASSERT_TRUE(doc->FillFromDatabase());

  ASSERT_EQ(doc->Labels().size(), 5u);
  // After its last row a column gives the empty text.
  EXPECT_EQ(column(0), (std::vector<std::string>{"Bergk\xE4se", "Butter", "Quark", "", ""}));
  EXPECT_EQ(column(1), (std::vector<std::string>{"1,29 DM", "2,49 DM", "3,00 DM", "4,10 DM", "5,55 DM"}));
  // Empty and NULL give "kein Symbol"; an unknown name falls back to it with the messages.
  EXPECT_EQ(symbols(), (std::vector<std::string>{"Apfel", "kein Symbol", "kein Symbol", "kein Symbol", "Apfel"}));
  EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Das Symbol\nBirne\nist nicht definiert,\nfügen Sie es in "
                                                          "Einstellungen->Symbole hinzu"),
                                           QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt.")}));
  // Two labels, the snapshot of the stack before for "Änderungen übernehmen",
  // and the stack before, which the undo step keeps.
  EXPECT_EQ(cacheCount("Apfel"), 4);

  // A filled field shows its value in its own colour, not as grey default text.
  const CTavikObj* preis = doc->Labels().front()->m_Texte[1];
  EXPECT_EQ(preis->m_cf.crTextColor, preis->m_crColor);
  EXPECT_EQ(doc->Labels().front()->m_nAnzahl, 1);
  for (const CEtikette* l : doc->Labels()) EXPECT_EQ(l->m_bChanged, 1);
  EXPECT_EQ(doc->CurrentNumber(), 1);
  EXPECT_EQ(doc->CurrentLabel(), doc->Labels().front());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->Title(), QStringLiteral("Unbenannt"));
}

TEST_F(FillTest, UndoBringsTheStackBeforeBackInOneStep) {
  doc->CommitFieldText(*doc->CurrentLabel()->m_Texte[0], "von Hand");
  const QString path = tmp.filePath(QStringLiteral("vorher.et2"));
  ASSERT_TRUE(doc->OnSaveDocument(path));
  bind({"[drei]\n[name]", "", ""});
  ASSERT_TRUE(doc->FillFromDatabase());
  const std::vector<std::string> filled = column(0);
  ASSERT_EQ(filled.size(), 3u);
  EXPECT_EQ(doc->UndoStack().undoText(), QStringLiteral("Mit Datenbank Verbinden"));

  doc->Undo();
  EXPECT_EQ(column(0), std::vector<std::string>{"von Hand"});
  EXPECT_EQ(doc->PathName(), path);
  EXPECT_FALSE(doc->IsModified());
  doc->Redo();
  EXPECT_EQ(column(0), filled);
  EXPECT_EQ(doc->Title(), QStringLiteral("Unbenannt"));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(FillTest, UnboundFieldsKeepTheirDefaultText) {
  bind({"", "", "[fuenf]\n[preis]"});
  ASSERT_TRUE(doc->FillFromDatabase());
  ASSERT_EQ(doc->Labels().size(), 5u);
  EXPECT_EQ(column(0), std::vector<std::string>(5, "Artikel"));
  EXPECT_EQ(doc->Labels().back()->m_Texte[0]->m_cf.crTextColor, 0x888888u);
  EXPECT_EQ(symbols(), std::vector<std::string>(5, "Apfel"));
}

TEST_F(FillTest, NoBoundFieldAsksToSaveThenSaysSo) {
  doc->CurrentLabel()->m_Texte[0]->m_strText = "von Hand";
  doc->AddLabel(doc->NoPosition());
  doc->SetModifiedFlag(true);
  const std::vector<std::string> before = firstTexts();
  messages.script({messages::Answer::No});
  EXPECT_FALSE(doc->FillFromDatabase());
  EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Änderungen in Unbenannt speichern?"), kKeine}));
  EXPECT_EQ(firstTexts(), before);

  // Cancelling the save question ends the command too.
  bind({"[drei]\n[name]", "", ""});
  messages.clear();
  messages.script({messages::Answer::Cancel});
  EXPECT_FALSE(doc->FillFromDatabase());
  EXPECT_EQ(messages.texts().last(), kKeine);
  EXPECT_EQ(firstTexts(), before);
}

TEST_F(FillTest, ValuesArriveInWindows1252CutTo255Characters) {
  sql("CREATE TABLE lang (text TEXT);"
      "INSERT INTO lang VALUES (printf('%.300c', 'x') || 'y'), ('Łódź'), ('Preis 5 €'), ('✓ neu');");
  bind({"[lang]\n[text]", "", ""});
  ASSERT_TRUE(doc->FillFromDatabase());
  EXPECT_EQ(column(0), (std::vector<std::string>{std::string(255, 'x'), "?\xF3" "d?", "Preis 5 \x80", "? neu"}));
  // Told once, however many values lost a character.
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Einige Werte der Datenbank enthalten Zeichen, die es in "
                                                         "Windows-1252 nicht gibt;\nsie wurden durch '?' ersetzt.")});
}

TEST_F(FillTest, ABarcodeFieldTakesTheArticleNumberOfANumberColumnAsDigits) {
  // EANs kept as whole numbers by a merchandise system, or as text with a leading zero.
  sql("CREATE TABLE artikel (ean INTEGER, text TEXT);"
      "INSERT INTO artikel VALUES (4006381333931, '0012345678905'), (96385074, ' 4006381333931 ');");
  CTavikObj* code = makeTextField("Strichcode", {50, 500, 950, 950}, FIELD_BARCODE);
  code->m_nStrichcode = STRICHCODE_EAN8;
  doc->Layout()->m_Objekte.push_back(code);
  CTavikObj* text = makeTextField("Strichcode", {50, 500, 950, 950}, FIELD_BARCODE);
  doc->Layout()->m_Objekte.push_back(text);
  bind({"", "", "", "[artikel]\n[ean]", "[artikel]\n[text]"});
  ASSERT_TRUE(doc->FillFromDatabase());
  EXPECT_EQ(column(2), (std::vector<std::string>{"4006381333931", "96385074"}));
  EXPECT_EQ(column(3), (std::vector<std::string>{"0012345678905", " 4006381333931 "}));
  for (const CEtikette* l : doc->Labels()) {
    EXPECT_EQ(l->m_Texte[2]->m_nKind, FIELD_BARCODE);
    EXPECT_EQ(l->m_Texte[2]->m_nStrichcode, STRICHCODE_EAN8);
    EXPECT_EQ(l->m_Texte[3]->m_nStrichcode, STRICHCODE_EAN13);
    // Blanks around the digits are no fault.
    EXPECT_EQ(StrichcodeFehler(STRICHCODE_EAN13, l->m_Texte[3]->m_strText), std::nullopt);
  }
}

// Each case leaves the stack as it was, with the driver's text or the rule's message.
TEST_F(FillTest, BadInputLeavesTheStackAsItWas) {
  sql("CREATE TABLE leer (name TEXT);");
  const struct {
    const char* connect;
    const char* link;
    QString driverText;  // empty: only the rule's message
  } cases[] = {
      {"ODBC;DSN=Verschwunden;", "[drei]\n[name]", QStringLiteral("Data source name not found")},
      {"ODBC;DSN=TavikTest;", "[dreii]\n[name]", QStringLiteral("no such table: dreii")},
      {"ODBC;DSN=TavikTest;", "[drei]\n[nahme]", QStringLiteral("Die Spalte [nahme] gibt es in der Tabelle [drei] nicht.")},
      {"ODBC;DSN=TavikTest;", "[drei]", QStringLiteral("Die ODBC-Verknüpfung ist unvollständig")},
      {"ODBC;DSN=TavikTest;", "[leer]\n[name]", QString()},
  };
  doc->CurrentLabel()->m_Texte[0]->m_strText = "bleibt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // A column without rows fails only on its own.
    bind({c.driverText.isEmpty() ? "" : "[fuenf]\n[preis]", "", ""});
    doc->Layout()->m_Objekte[2]->m_strDBLink = c.connect + std::string("\n") + c.link;
    messages.clear();
    EXPECT_FALSE(doc->FillFromDatabase());
    const QStringList shown = messages.texts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), kKeine);
    if (!c.driverText.isEmpty()) {
      ASSERT_EQ(shown.size(), 2);
      EXPECT_TRUE(shown[0].contains(c.driverText)) << shown[0].toStdString();
    }
    EXPECT_EQ(firstTexts(), std::vector<std::string>{"bleibt"});
  }
}

TEST_F(FillTest, NamesAreQuotedAsIdentifiersNeverSpliced) {
  // A table and a column whose names would end the statement if they were pasted in.
  sql(R"(CREATE TABLE "x""; DROP TABLE drei; --" ("a]b ""c""" TEXT);)"
      R"(INSERT INTO "x""; DROP TABLE drei; --" VALUES ('sicher');)");
  bind({R"([x"; DROP TABLE drei; --])" "\n" R"([a]b "c"])", "", ""});
  ASSERT_TRUE(doc->FillFromDatabase());
  EXPECT_EQ(column(0), std::vector<std::string>{"sicher"});
  bind({"[drei]\n[name]", "", ""});
  messages.script({messages::Answer::No});  // the filled stack is not kept
  ASSERT_TRUE(doc->FillFromDatabase());
  EXPECT_EQ(doc->Labels().size(), 3u);
}

TEST_F(FillTest, ACsvFileIsOneTableNamedAfterTheFile) {
  // Windows-1252 with semicolons, quotes and a line break inside a value.
  QFile csv(tmp.filePath("export.csv"));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("name;preis;symbol\r\nBergk\xE4se;\"4,99 DM\";Apfel\r\n\"Milch\n1 l\";0,99 DM;\r\n");
  csv.close();
  bind({"[export]\n[name]", "[export]\n[symbol]", "[export]\n[preis]"}, "ODBC;DSN=Andere;");
  ASSERT_TRUE(doc->FillFromDatabase(csv.fileName()));
  EXPECT_EQ(doc->Labels().size(), 2u);
  EXPECT_EQ(column(1), (std::vector<std::string>{"4,99 DM", "0,99 DM"}));
  EXPECT_EQ(symbols(), (std::vector<std::string>{"Apfel", "kein Symbol"}));
  EXPECT_EQ(doc->Labels().front()->m_Texte[0]->m_strText, "Bergk\xE4se");

  // A binding of another table does not read the file.
  messages.clear();
  messages.script({messages::Answer::No});
  bind({"[artikel]\n[name]", "", ""});
  EXPECT_FALSE(doc->FillFromDatabase(csv.fileName()));
  EXPECT_EQ(messages.texts().first(),
            QStringLiteral("Die Tabelle [artikel] ist nicht die CSV-Datei\n") + csv.fileName());
  EXPECT_EQ(doc->Labels().size(), 2u);

  // A quote never closed would put the rest of the file into one field.
  messages.clear();
  QFile open(tmp.filePath("artikel.csv"));
  ASSERT_TRUE(open.open(QIODevice::WriteOnly));
  open.write("name;preis;symbol\n\"Bergk\xE4se;4,99 DM;Apfel\nGouda;3,99 DM;\n");
  open.close();
  messages.script({messages::Answer::No});
  bind({"[artikel]\n[name]", "", ""});
  EXPECT_FALSE(doc->FillFromDatabase(open.fileName()));
  EXPECT_EQ(messages.texts().first(),
            QString::fromUtf8("artikel.csv Zeile 2: Anführungszeichen nicht geschlossen"));
  EXPECT_EQ(doc->Labels().size(), 2u);
}

}  // namespace
