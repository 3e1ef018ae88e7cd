// "Alte Stapel importieren" without its window: the old stack opened with
// its paper format, then rebuilt 1:1 or filtered onto a template.

#include "DocFixture.h"
#include "EtsText.h"
#include "FileSizeLimit.h"
#include "ImportFilter.h"

using namespace label;

namespace {

// Each test gets a fresh CImportFilter built on the fixture's app in SetUp; TearDown resets it
// before DocFixture::TearDown runs, so the filter is gone before the fixture takes anything down.
class ImportTest : public DocFixture {
 protected:
  // Every call writes to the same alt.ets in the fixture's temporary folder and overwrites what an
  // earlier call left there. A failed open is recorded as a test failure, but the path is still
  // returned.
  QString writeEts(const std::string& text) {
    const QString path = tmp.filePath(QStringLiteral("alt.ets"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    return path;
  }

  // Two old labels on format 7: article, variety, DM price and a symbol.
  std::string twoLabels() const {
    // The stack name ends in a space, and the tests expect the document title "Obst Regal 3"
    // without it. The first label carries a count of 4. The second label's "Sorte" has no text,
    // and its symbol "Fehlt" has no picture file. The symbol field has no name, so Open lists it
    // as "".
    return etsFile("Obst Regal 3 ", 7,
                   {etsLabel({EtsField::search("\xC4pfel", "Artikel"), EtsField::text("Boskop", "Sorte"),
                              EtsField::text("1,99", "PreisDM"), EtsField::symbol("Apfel")},
                             4),
                    etsLabel({EtsField::search("Birnen", "Artikel"), EtsField::text("", "Sorte").set(28, "-"),
                              EtsField::text("2,49", "PreisDM"), EtsField::symbol("Fehlt")})});
  }

  void SetUp() override {
    DocFixture::SetUp();
    filter = std::make_unique<CImportFilter>(*app);
  }
  void TearDown() override {
    filter.reset();
    DocFixture::TearDown();
  }

  std::unique_ptr<CImportFilter> filter;
};

// Open matches format 7 to the app's first format and takes that format's template layout as the
// 1:1 layout. The import then gives an untitled-on-disk document named after the stack, marked
// modified, and current at label 1.
TEST_F(ImportTest, OneToOneRebuildsEveryOldLabelOnTheOldPaperFormat) {
  doc->OnNewDocument();
  ASSERT_TRUE(filter->Open(writeEts(twoLabels())));
  EXPECT_EQ(filter->m_pFormat, app->m_pFormate[0]);
  EXPECT_EQ(filter->m_pLayoutEinsZuEins, app->m_pLayouts[0]);
  EXPECT_EQ(filter->m_Stapel.fieldNames, (std::vector<std::string>{"Artikel", "Sorte", "PreisDM", ""}));
  doc->ImportOldStack(*filter);

  EXPECT_EQ(doc->Title(), QStringLiteral("Obst Regal 3"));
  EXPECT_TRUE(doc->PathName().isEmpty());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->PapierFormat(), app->m_pFormate[0]);
  EXPECT_EQ(doc->Layout(), app->m_pLayouts[0]);
  ASSERT_EQ(doc->Labels().size(), 2u);
  EXPECT_EQ(doc->CurrentNumber(), 1);
  EXPECT_EQ(doc->CurrentLabel(), doc->Labels().front());
  // Once the import is done, the filter's own label list is empty.
  EXPECT_TRUE(filter->m_Stapel.labels.empty());

  const CEtikette* first = doc->Labels().front();
  EXPECT_EQ(first->m_nAnzahl, 4);
  EXPECT_TRUE(first->m_bChanged);
  // The symbol goes to m_Symbole, so only the three text fields of the four old fields land in
  // m_Texte.
  ASSERT_EQ(first->m_Texte.size(), 3u);
  EXPECT_EQ(first->m_Texte[0]->m_strText, "\xC4pfel");
  EXPECT_TRUE(first->m_Texte[0]->m_bSuchfeld);
  EXPECT_EQ(first->m_Texte[0]->m_cf.dwMask, 0xE8000007u);
  EXPECT_EQ(first->m_Texte[0]->m_cf.crTextColor, 0u);
  EXPECT_EQ(first->m_Texte[2]->m_nKind, FIELD_PRICE_DM);
  ASSERT_EQ(first->m_Symbole.size(), 1u);
  EXPECT_EQ(first->m_Symbole[0]->m_strSymbol, "Apfel");
  EXPECT_NE(first->m_Symbole[0]->m_pItem, nullptr);

  // An empty text shows the old field's default text in grey; a symbol
  // without picture file falls back to "kein Symbol".
  const CEtikette* second = doc->Labels().back();
  EXPECT_EQ(second->m_Texte[1]->m_strText, "Sorte");
  EXPECT_EQ(second->m_Texte[1]->m_cf.crTextColor, 0x888888u);
  ASSERT_EQ(second->m_Symbole.size(), 1u);
  EXPECT_EQ(second->m_Symbole[0]->m_strSymbol, "kein Symbol");
  EXPECT_EQ(messages.texts().last(), QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));

  // The imported stack saves on its template.
  EXPECT_TRUE(doc->SaveStackFile(tmp.filePath(QStringLiteral("neu.et2"))));
}

// The stack is saved first so that there is a path, a title and an unmodified state for Undo to
// bring back. The import must be a single undo step whose text is the command's name.
TEST_F(ImportTest, UndoBringsTheStackBeforeBackInOneStep) {
  doc->OnNewDocument();
  doc->CommitFieldText(*doc->CurrentLabel()->m_Texte[0], "vorher");
  const QString path = tmp.filePath(QStringLiteral("vorher.et2"));
  ASSERT_TRUE(doc->OnSaveDocument(path));
  ASSERT_TRUE(filter->Open(writeEts(twoLabels())));
  doc->ImportOldStack(*filter);
  ASSERT_EQ(doc->Labels().size(), 2u);
  EXPECT_EQ(doc->UndoStack().undoText(), QStringLiteral("Alte Stapel importieren"));

  doc->Undo();
  EXPECT_EQ(firstTexts(), std::vector<std::string>{"vorher"});
  EXPECT_EQ(doc->PathName(), path);
  EXPECT_EQ(doc->Title(), QStringLiteral("vorher.et2"));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->CurrentNumber(), 1);
  // Redo brings back everything the import set: the two labels, the stack's title, no path and the
  // modified mark.
  doc->Redo();
  EXPECT_EQ(doc->Labels().size(), 2u);
  EXPECT_EQ(doc->Title(), QStringLiteral("Obst Regal 3"));
  EXPECT_TRUE(doc->PathName().isEmpty());
  EXPECT_TRUE(doc->IsModified());
  // The steps before the import are still there.
  doc->Undo();
  // The first Undo takes back the import once more. This second one takes back the commit of
  // "vorher", which leaves the layout's default text "Artikel".
  doc->Undo();
  EXPECT_EQ(firstTexts(), std::vector<std::string>{"Artikel"});
}

// In the filtered mode, ChooseLayout lists the template's fields as m_NeueFelder. Map then ties
// each old field name to one of these new names before ImportOldStack.
TEST_F(ImportTest, FilterFillsTheChosenTemplatesFieldsRowByRow) {
  doc->OnNewDocument();
  ASSERT_TRUE(filter->Open(writeEts(twoLabels())));
  filter->m_nMode = CImportFilter::gefiltert;
  filter->ChooseLayout(app->m_pLayouts[0]);
  EXPECT_EQ(filter->m_NeueFelder, (std::vector<std::string>{"Artikel", "Symbol1", "PreisDM"}));
  // Two rows onto one new field give both texts, one per line, in row order.
  filter->Map("Sorte", "Artikel");
  // Because this is mapped after "Sorte", the Artikel text comes second. For the first label that
  // gives "Boskop", CRLF, then the article.
  filter->Map("Artikel", "Artikel");
  filter->Map("PreisDM", "PreisDM");
  // The old symbol field has the empty name, so mapping "" carries each label's symbol over to
  // Symbol1.
  filter->Map("", "Symbol1");
  doc->ImportOldStack(*filter);

  EXPECT_EQ(doc->Title(), QStringLiteral("Obst Regal 3"));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->Layout(), app->m_pLayouts[0]);
  ASSERT_EQ(doc->Labels().size(), 2u);
  const CEtikette* first = doc->Labels().front();
  // Symbol1 is a symbol, so only the two text fields Artikel and PreisDM remain in m_Texte.
  ASSERT_EQ(first->m_Texte.size(), 2u);
  EXPECT_EQ(first->m_Texte[0]->m_strText, "Boskop\r\n\xC4pfel");
  EXPECT_EQ(first->m_Texte[1]->m_strText, "1,99");
  EXPECT_EQ(first->m_Symbole.at(0)->m_strSymbol, "Apfel");
  const CEtikette* second = doc->Labels().back();
  // An old field without text gives an empty line.
  EXPECT_EQ(second->m_Texte[0]->m_strText, "\r\nBirnen");
  EXPECT_EQ(second->m_Symbole.at(0)->m_strSymbol, "kein Symbol");
}

// When no Map call is made, every label keeps the template's own field contents, whatever the old
// labels held: "Artikel" and the symbol "Apfel".
TEST_F(ImportTest, FilterWithoutRowsLeavesTheTemplatesFields) {
  doc->OnNewDocument();
  ASSERT_TRUE(filter->Open(writeEts(twoLabels())));
  filter->m_nMode = CImportFilter::gefiltert;
  filter->ChooseLayout(app->m_pLayouts[0]);
  doc->ImportOldStack(*filter);
  ASSERT_EQ(doc->Labels().size(), 2u);
  for (const CEtikette* label : doc->Labels()) {
    EXPECT_EQ(label->m_Texte[0]->m_strText, "Artikel");
    EXPECT_EQ(label->m_Symbole.at(0)->m_strSymbol, "Apfel");
  }
}

TEST_F(ImportTest, OpenTellsWhyAnOldStackCannotBeImported) {
  // Format 9 is registered with no template, which is the case the second row of the table needs.
  auto* bare = makeFormat(9, "A4 Etiketten", "Ohne Vorlage");
  app->m_pFormate.push_back(bare);
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"unknown paper format", etsFile("T", 42, {}),
       "Das Papierformat des Stapels wurde nicht gefunden!\nBitte importieren Sie die entsprechende Tavik.ini!"},
      {"format without template", etsFile("T", 9, {}),
       "Keine Vorlage für das Papierformat\n\nOhne Vorlage definiert!\n\nBitte weisen Sie eines zu!"},
      {"empty file", "", "ist leer."},
  };
  // Each failure must produce exactly one message. Only its end is compared, and it must leave the
  // filter holding no labels.
  for (const auto& c : cases) {
    messages.clear();
    EXPECT_FALSE(filter->Open(writeEts(c.text))) << c.what;
    ASSERT_EQ(messages.texts().size(), 1) << c.what;
    EXPECT_TRUE(messages.texts()[0].endsWith(QString::fromUtf8(c.message))) << messages.texts()[0].toStdString();
    EXPECT_TRUE(filter->m_Stapel.labels.empty());
  }
  messages.clear();
  // A path that does not exist is refused before any parsing, and the message carries the system's
  // reason after "Grund: ".
  EXPECT_FALSE(filter->Open(tmp.filePath(QStringLiteral("fehlt.ets"))));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Datei konnte nicht geöffnet werden,\nGrund: ")));
}

// A three-label stack bound to format 7, "Standard", current label 1 is written straight to disk.
// OpenStackAt then goes to a given label and writes that number back into the file.
TEST_F(ImportTest, GeheZuOntoAnotherFileStoresTheLabelThereOrSaysWhyNot) {
  CStackContent stack;
  for (const char* text : {"Kiwi", "Mango", "Zwetschgen"}) {
    auto* label = new CEtikette;
    label->m_Texte.push_back(makeTextField(text, {50, 50, 950, 300}));
    stack.labels.push_back(label);
  }
  stack.binding = {7, "Standard", 1};
  const QString path = tmp.filePath(QStringLiteral("drei.et2"));
  const QByteArray before = StackBytes(stack);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before);
  }
  {
    // The limit lasts only for this block. One byte below the file's size, rewriting the stack
    // cannot succeed. Even so, OpenStackAt returns true and shows label 3, while the file keeps
    // its old bytes.
    const FileSizeLimit full(before.size() - 1);
    ASSERT_TRUE(doc->OpenStackAt(path, 3));
  }
  // The reason follows the path: here the system's words for the size limit.
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Fehler beim Speichern des Dokuments.\n") + path +
                                          QStringLiteral("\nFile too large")});
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(doc->CurrentNumber(), 3);  // opened there all the same
  EXPECT_EQ(doc->PathName(), path);

  // Without a limit, the new current number 2 is stored, and the file still holds all three
  // labels.
  ASSERT_TRUE(doc->OpenStackAt(path, 2));
  EXPECT_EQ(doc->CurrentNumber(), 2);
  CStackContent stored;
  ASSERT_TRUE(ReadStackFileAt(path, stored));
  EXPECT_EQ(stored.binding.current, 2);
  EXPECT_EQ(stored.labels.size(), 3u);
}

}  // namespace
