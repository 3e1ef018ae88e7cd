// The stack document: new stacks, labels built from the layout or taken
// over from the current label, copies, the save question.

#include <QDir>

#include "DocFixture.h"
#include "FileSizeLimit.h"

using namespace label;

namespace {

using DocumentTest = DocFixture;

TEST_F(DocumentTest, NewStackHasOneLabelBuiltFromTheLayout) {
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_EQ(app->m_pAktFormat, app->m_pFormate[0]);
  EXPECT_EQ(app->m_pAktLayout, app->m_pLayouts[0]);
  ASSERT_EQ(doc->Labels().size(), 1u);
  EXPECT_EQ(doc->CurrentNumber(), 1);
  const CEtikette* l = doc->CurrentLabel();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->m_nAnzahl, 1);
  ASSERT_EQ(l->m_Texte.size(), 2u);
  ASSERT_EQ(l->m_Symbole.size(), 1u);
  for (const CTavikObj* t : l->m_Texte) {
    EXPECT_EQ(t->m_strText, t->m_strStandardText);
    EXPECT_EQ(t->m_cf.crTextColor, 0x888888u);
    EXPECT_TRUE(t->m_cf.dwMask & CHARFORMAT::CFM_COLOR);
    EXPECT_EQ(t->m_strDBLink, "");
  }
  EXPECT_EQ(l->m_Texte[1]->m_nKind, FIELD_PRICE_DM);
  EXPECT_EQ(l->m_Texte[0]->m_nSchriftgroesse, 230);  // (400 - 100) x 0.7692308
  EXPECT_EQ(l->m_Symbole[0]->m_strSymbol, "Apfel");
  EXPECT_NE(l->m_Symbole[0]->m_pItem, nullptr);
  EXPECT_EQ(cacheCount("Apfel"), 1);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(DocumentTest, NewStackWithoutFormatsStaysEmpty) {
  DeleteFormats(app->m_pFormate);
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_TRUE(doc->Labels().empty());
  EXPECT_EQ(doc->CurrentLabel(), nullptr);
  EXPECT_EQ(doc->CurrentNumber(), 0);
}

TEST_F(DocumentTest, AutomaticSymbolWidthFollowsThePicture) {
  CTavikObj* symbol = app->m_pLayouts[0]->m_Objekte[1];
  symbol->m_bAuto = 1;
  app->m_pFormate[0]->m_sizeEtikette = {700, 350};
  doc->OnNewDocument();
  // 400 high x (40 / 20 pixels) x (350 / 700) = 400.
  EXPECT_EQ(doc->CurrentLabel()->m_Symbole[0]->m_rect, (CRect{10, 500, 410, 900}));
}

TEST_F(DocumentTest, MissingSymbolsFallBackOrAreDropped) {
  app->m_pLayouts[0]->m_Objekte[1]->m_strText = "Birne";
  doc->OnNewDocument();
  EXPECT_EQ(doc->CurrentLabel()->m_Symbole[0]->m_strSymbol, "kein Symbol");
  EXPECT_EQ(messages.texts().last(), QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));

  messages.clear();
  app->m_strSymbolPath = "/nirgends/";
  app->m_mapSymbolCache.clear();
  doc->AddLabel(doc->NoPosition());
  EXPECT_TRUE(doc->CurrentLabel()->m_Symbole.empty());
  EXPECT_EQ(messages.texts(), (QStringList{
                                  QStringLiteral("Das Symbol\nBirne\nist nicht definiert,\nfügen Sie es in Einstellungen->Symbole hinzu"),
                                  QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."),
                                  QStringLiteral("Standart-Datei nicht gefunden!\n/nirgends/leer.bmp"),
                                  QStringLiteral("Das Symbol wird entfernt.")}));
}

TEST_F(DocumentTest, AddLabelInsertsAfterThePositionAndMakesItCurrent) {
  doc->OnNewDocument();
  doc->CurrentLabel()->m_Texte[0]->m_strText = "eins";
  doc->AddLabel(doc->NoPosition());
  doc->CurrentLabel()->m_Texte[0]->m_strText = "drei";
  doc->AddLabel(doc->LabelAt(1));
  doc->CurrentLabel()->m_Texte[0]->m_strText = "zwei";
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"eins", "zwei", "drei"}));
  EXPECT_EQ(doc->CurrentNumber(), 2);
  doc->GoToFirst();
  doc->RemoveLabel(doc->LabelAt(2));
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"eins", "drei"}));
  EXPECT_EQ(doc->CurrentNumber(), 1);
  // The removed label waits in its undo step with its picture until the steps go.
  EXPECT_EQ(cacheCount("Apfel"), 3);
  doc->UndoStack().clear();
  EXPECT_EQ(cacheCount("Apfel"), 2);
}

// With "Änderungen übernehmen" a new label takes the current label's look
// and symbols, but none of its texts.
TEST_F(DocumentTest, UebernehmenCopiesLookButNotTexts) {
  doc->OnNewDocument();
  CEtikette* first = doc->CurrentLabel();
  first->m_Texte[0]->m_strText = "Bananen";
  first->m_Texte[0]->m_cf.SetFaceName("Courier New");
  first->m_Texte[0]->m_rect = {0, 0, 500, 500};
  first->m_Symbole[0]->SetSymbol(kKeinSymbol, doc.get());
  first->m_nAnzahl = 5;
  app->g_bUebernehmen = true;
  doc->AddLabel(doc->CurrentPosition());
  const CEtikette* second = doc->CurrentLabel();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->m_Texte[0]->m_strText, "");
  EXPECT_EQ(second->m_Texte[0]->m_strStandardText, "Artikel");
  EXPECT_EQ(second->m_Texte[0]->m_cf.FaceName(), "Courier New");
  EXPECT_EQ(second->m_Texte[0]->m_rect, (CRect{0, 0, 500, 500}));
  EXPECT_EQ(second->m_Symbole[0]->m_strSymbol, "kein Symbol");
  EXPECT_EQ(second->m_Symbole[0]->m_pItem, first->m_Symbole[0]->m_pItem);
  EXPECT_EQ(cacheCount(kKeinSymbol), 2);
  EXPECT_EQ(second->m_nAnzahl, 1);
  EXPECT_TRUE(app->g_bUebernehmen);
}

TEST_F(DocumentTest, UebernehmenWithoutAnythingToCopyTurnsOff) {
  app->g_bUebernehmen = true;
  messages.script({messages::Answer::Yes});
  doc->OnNewDocument();
  EXPECT_FALSE(app->g_bUebernehmen);
  ASSERT_EQ(doc->Labels().size(), 1u);
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_strText, "Artikel");
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Änderungen übernehmen\nist aktiviert.\n\nAktiviert lassen?")});
}

// Closing a stack keeps a snapshot of its current label; the first label of
// the next stack takes it over.
TEST_F(DocumentTest, SnapshotCarriesTheLookIntoTheNextStack) {
  doc->OnNewDocument();
  doc->CurrentLabel()->m_Texte[0]->m_cf.SetFaceName("Times New Roman");
  app->g_bUebernehmen = true;
  messages.script({messages::Answer::Yes});
  doc->OnNewDocument();
  ASSERT_NE(app->g_pMuster, nullptr);
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_cf.FaceName(), "Times New Roman");

  messages.script({messages::Answer::No});
  doc->OnNewDocument();
  EXPECT_FALSE(app->g_bUebernehmen);
  EXPECT_EQ(app->g_pMuster, nullptr);
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_cf.FaceName(), "Arial");
}

TEST_F(DocumentTest, IsBlankComparesTextsWithDefaults) {
  CEtikette empty;
  EXPECT_TRUE(empty.IsBlank());
  doc->OnNewDocument();
  EXPECT_TRUE(doc->CurrentLabel()->IsBlank());
  doc->CurrentLabel()->m_Texte[1]->m_strText = "1,99";
  EXPECT_FALSE(doc->CurrentLabel()->IsBlank());
}

TEST_F(DocumentTest, CopyLabelSharesPicturesAndCarriesTheMark) {
  doc->OnNewDocument();
  CEtikette* src = doc->CurrentLabel();
  src->m_Texte[0]->m_strText = "Kopie";
  src->m_nStatus = 4;
  src->m_bChanged = 1;
  CEtikette dst;
  ASSERT_TRUE(doc->CopyLabel(*src, dst));
  EXPECT_EQ(cacheCount("Apfel"), 2);
  EXPECT_EQ(dst.m_Symbole[0]->m_pItem, src->m_Symbole[0]->m_pItem);
  EXPECT_EQ(dst.m_Texte[0]->m_strText, "Kopie");
  EXPECT_EQ(dst.m_nStatus, 4);
  EXPECT_EQ(dst.m_bChanged, 1);
}

// Typing into the only label of a new stack, without leaving the field, is a
// change worth the question.
TEST_F(DocumentTest, TheFieldBeingEditedCountsAsAChange) {
  Typing typing(*doc);
  doc->OnNewDocument();
  typing.field = doc->CurrentLabel()->m_Texte[0];
  typing.text = "Birnen";
  messages.script({messages::Answer::Cancel});
  EXPECT_FALSE(doc->SaveModified());
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Änderungen in Unbenannt speichern?")});
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->CurrentLabel()->m_bChanged, 1);
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_strText, "Birnen");
}

TEST_F(DocumentTest, SaveQuestion) {
  doc->OnNewDocument();
  doc->SetModifiedFlag();
  // An untitled stack of one label closes without asking.
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(messages.texts().isEmpty());

  doc->AddLabel(doc->NoPosition());
  messages.script({messages::Answer::Cancel, messages::Answer::No, messages::Answer::Yes});
  EXPECT_FALSE(doc->SaveModified());
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_FALSE(doc->SaveModified());  // Yes, but no view to ask for a name
  EXPECT_EQ(messages.texts()[0], QStringLiteral("Änderungen in Unbenannt speichern?"));

  const QString savePath = tmp.filePath(QStringLiteral("neu.et2"));
  doc->promptSavePath = [&savePath](const QString& title) {
    EXPECT_EQ(title, QStringLiteral("Unbenannt"));
    return savePath;
  };
  messages.script({messages::Answer::Yes});
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(QFile::exists(savePath));
  EXPECT_EQ(doc->Title(), QStringLiteral("neu.et2"));
  EXPECT_FALSE(doc->IsModified());
}

}  // namespace

// ---- operations that the window and the tools share

namespace {

// A stack of labels whose article texts are the given names, the last one current.
void fillStack(CTavikSorviaDoc& d, std::initializer_list<const char*> names) {
  d.OnNewDocument();
  bool first = true;
  for (const char* name : names) {
    if (!first) d.AddLabel(d.NoPosition());
    first = false;
    d.CurrentLabel()->m_Texte[0]->m_strText = name;
  }
}

int numberOfCurrent(CTavikSorviaDoc& d) {
  const CEtikettenListe::const_iterator current = d.CurrentPosition();
  return int(std::distance(d.Labels().begin(), current)) + 1;
}

using StackOperationsTest = DocFixture;

TEST_F(StackOperationsTest, NavigationKeepsTheNumberOfTheCurrentLabel) {
  fillStack(*doc, {"A", "B", "C"});
  SignalLog log(*doc);
  struct Step {
    void (CTavikSorviaDoc::*go)();
    int number;
  };
  const Step steps[] = {{&CTavikSorviaDoc::GoToFirst, 1},    {&CTavikSorviaDoc::GoToPrevious, 1},
                        {&CTavikSorviaDoc::GoToNext, 2},     {&CTavikSorviaDoc::GoToLast, 3},
                        {&CTavikSorviaDoc::GoToPrevious, 2}, {&CTavikSorviaDoc::GoToLast, 3}};
  int before = 3;
  for (const Step& s : steps) {
    log.events.clear();
    (doc.get()->*s.go)();
    EXPECT_EQ(doc->CurrentNumber(), s.number);
    EXPECT_EQ(numberOfCurrent(*doc), s.number);
    // Also staying on the first label lets go of what was selected on it.
    EXPECT_EQ(log.events, QStringList{QStringLiteral("current %1>%2").arg(before).arg(s.number)});
    before = s.number;
  }
  // After the last label a new one, but never a second blank one.
  doc->GoToNext();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"A", "B", "C", "Artikel"}));
  EXPECT_EQ(doc->CurrentNumber(), 4);
  doc->GoToNext();
  EXPECT_EQ(doc->Labels().size(), 4u);
}

// Inserting and removing anywhere keeps CurrentNumber() the place of the current label.
TEST_F(StackOperationsTest, NumberOfTheCurrentLabelAfterInsertingAndRemoving) {
  fillStack(*doc, {"A", "B", "C", "D", "E"});
  const auto at = [&](int n) { return doc->LabelAt(n); };
  doc->GoTo(at(3));
  doc->AddLabel(at(1));  // after A: the new label is number 2
  EXPECT_EQ(doc->CurrentNumber(), 2);
  doc->GoTo(at(4));  // C
  doc->RemoveLabel(at(2));  // before the current label
  EXPECT_EQ(doc->CurrentNumber(), 3);
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_strText, "C");
  doc->RemoveLabel(at(5));  // after it
  EXPECT_EQ(doc->CurrentNumber(), 3);
  doc->RemoveLabel(at(3));  // the current label: the next takes its place
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_strText, "D");
  EXPECT_EQ(doc->CurrentNumber(), 3);
  doc->RemoveLabel(at(3));  // the last: the one before
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_strText, "B");
  EXPECT_EQ(doc->CurrentNumber(), 2);
  EXPECT_EQ(numberOfCurrent(*doc), 2);
}

TEST_F(StackOperationsTest, CutMovesToTheNextLabelOrToThePreviousAtTheEnd) {
  fillStack(*doc, {"A", "B", "C"});
  doc->CutLabel();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(doc->CurrentNumber(), 2);
  doc->GoToFirst();
  doc->CutLabel();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(doc->CurrentNumber(), 1);
  EXPECT_TRUE(doc->IsModified());
  // The only label: a new one takes its place.
  doc->CutLabel();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"Artikel"}));
  EXPECT_EQ(doc->CurrentNumber(), 1);
  // Every label cut waits in the clipboard, in the order cut; paste brings them back.
  ASSERT_EQ(app->g_Ablage.size(), 3u);
  doc->PasteFromAblage();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"Artikel", "C", "A", "B"}));
  EXPECT_EQ(cacheCount("Apfel"), 4);
}

TEST_F(StackOperationsTest, PasteOfThreeLabelsAfterLabelTwoOfFive) {
  fillStack(*doc, {"1", "2", "3", "4", "5"});
  // Copies of labels 5, 4 and 1, in that order.
  doc->CopyToAblage();
  doc->GoToPrevious();
  doc->CopyToAblage();
  doc->GoToFirst();
  doc->CopyToAblage();
  ASSERT_EQ(app->g_Ablage.size(), 3u);
  doc->GoToNext();
  doc->PasteFromAblage();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"1", "2", "5", "4", "1", "3", "4", "5"}));
  EXPECT_TRUE(app->g_Ablage.empty());
  EXPECT_EQ(doc->CurrentNumber(), 5);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(cacheCount("Apfel"), 8);
  // With an empty clipboard, insert adds a new label after the current one.
  doc->GoToFirst();
  doc->PasteFromAblage();
  EXPECT_EQ(firstTexts()[1], "Artikel");
  EXPECT_EQ(doc->CurrentNumber(), 2);
}

TEST_F(StackOperationsTest, UebernehmenTakesASnapshotOfTheCurrentLabel) {
  fillStack(*doc, {"Birnen"});
  doc->CurrentLabel()->m_Texte[0]->m_nAlign = ALIGN_RIGHT;
  doc->SetUebernehmen(true);
  EXPECT_TRUE(app->g_bUebernehmen);
  ASSERT_TRUE(app->g_pMuster);
  EXPECT_EQ(app->g_pMuster->m_Texte[0]->m_strText, "Birnen");
  doc->GoToNext();
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_nAlign, ALIGN_RIGHT);
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_strText, "");
  doc->SetUebernehmen(false);
  EXPECT_FALSE(app->g_bUebernehmen);
  EXPECT_EQ(app->g_pMuster, nullptr);
}

TEST_F(StackOperationsTest, PropertyChangesMarkTheLabel) {
  fillStack(*doc, {"A"});
  CEtikette* label = doc->CurrentLabel();
  doc->SetAnzahl(4, false);
  EXPECT_EQ(label->m_nAnzahl, 4);
  EXPECT_EQ(label->m_bChanged, 0);  // the count alone does not mark the label
  doc->SetAnzahl(5, true);
  EXPECT_EQ(label->m_bChanged, 1);
  EXPECT_TRUE(doc->IsModified());

  CTavikObj& text = *label->m_Texte[0];
  text.m_bAuto = 1;
  text.m_nSchriftgroesse = 200;
  doc->DragField(text, {50, 100, 950, 700});  // twice as high: the font follows
  EXPECT_EQ(text.m_nSchriftgroesse, 400);

  // An automatic symbol keeps its picture's proportions (40 x 20 pixels on a 700 x 370 label).
  COLEObj& symbol = *label->m_Symbole[0];
  doc->SetSymbolAuto(symbol, true);
  doc->SetSymbolHeight(symbol, 370);
  EXPECT_EQ(symbol.m_rect.Width(), 391);  // 370 x 2 x 370 / 700, truncated
  doc->SetSymbolWidth(symbol, 999);      // the width stays, the height follows it
  EXPECT_EQ(symbol.m_rect.Width(), 391);
  EXPECT_EQ(symbol.m_rect.Height(), 369);  // 391 / 2 x 700 / 370
}

TEST_F(StackOperationsTest, ChangingASymbolReplacesTheFieldOrRemovesIt) {
  fillStack(*doc, {"A"});
  SignalLog log(*doc);
  COLEObj* symbol = doc->CurrentLabel()->m_Symbole[0];
  EXPECT_TRUE(doc->ChangeSymbol(*symbol, "Birne"));
  EXPECT_EQ(symbol->m_strSymbol, "kein Symbol");
  EXPECT_EQ(doc->CurrentLabel()->m_Symbole[0], symbol);
  // Only the undo step still shows the old picture.
  EXPECT_EQ(cacheCount("Apfel"), 1);
  doc->UndoStack().clear();
  EXPECT_EQ(cacheCount("Apfel"), 0);
  EXPECT_EQ(messages.texts().last(), QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
  EXPECT_EQ(log.only("symbol"), QStringList{"symbol 1.1 Geometry|Symbol"});

  app->m_strSymbolPath = "/nirgends/";
  app->m_mapSymbolCache.clear();
  EXPECT_FALSE(doc->ChangeSymbol(*symbol, "Birne"));
  EXPECT_TRUE(doc->CurrentLabel()->m_Symbole.empty());
  EXPECT_EQ(messages.texts().last(), QStringLiteral("Das Symbol wird entfernt."));
  // Told while the field is still on the label.
  EXPECT_EQ(log.only("symbol").last(), QStringLiteral("symbol 1.1 Removed"));
}

// "Lokal ändern" onto a file that another symbol shows asks first; the
// symbol's own file is never emptied by copying it onto itself.
TEST_F(StackOperationsTest, LocalSymbolDoesNotReplaceAnotherSymbolsPictureUnasked) {
  QDir(tmp.path()).mkdir(QStringLiteral("symbols"));
  for (const char* name : {"apfel.bmp", "leer.bmp"})
    QFile::copy(QStringLiteral(TEST_FIXTURES_DIR "/label/symbols/") + QLatin1String(name),
                tmp.filePath(QStringLiteral("symbols/")) + QLatin1String(name));
  app->m_strSymbolPath = fromQString(tmp.filePath(QStringLiteral("symbols"))) + '/';
  const QByteArray leer = readFile(tmp.filePath(QStringLiteral("symbols/leer.bmp")));
  const QByteArray apfel = readFile(tmp.filePath(QStringLiteral("symbols/apfel.bmp")));
  fillStack(*doc, {"A"});
  COLEObj& symbol = *doc->CurrentLabel()->m_Symbole[0];

  messages.script({messages::Answer::No});
  EXPECT_FALSE(doc->MakeSymbolLocal(symbol, "Apfel leer", "leer.bmp"));
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Die Datei leer.bmp zeigt schon das Symbol kein Symbol.\n"
                                                         "Soll sie ersetzt werden?")});
  EXPECT_EQ(readFile(tmp.filePath(QStringLiteral("symbols/leer.bmp"))), leer);
  EXPECT_FALSE(app->m_mapSymbole.contains("Apfel leer"));
  EXPECT_EQ(symbol.m_strSymbol, "Apfel");

  messages.script({messages::Answer::Yes});
  EXPECT_TRUE(doc->MakeSymbolLocal(symbol, "Apfel 2", "apfel.bmp"));
  EXPECT_EQ(readFile(tmp.filePath(QStringLiteral("symbols/apfel.bmp"))), apfel);
  EXPECT_EQ(symbol.m_strSymbol, "Apfel 2");
}

TEST_F(StackOperationsTest, AutomaticSaveWritesAutoSaveEt2WhenTheSettingIsOn) {
  app->m_strSavePath = fromQString(tmp.path()) + '/';
  const QString path = tmp.filePath(QStringLiteral("AutoSave.et2"));
  fillStack(*doc, {"Birnen"});
  doc->AutoSave();
  EXPECT_FALSE(QFile::exists(path));  // the setting is off
  app->m_bAutoSave = 1;
  doc->AutoSave();
  CStackContent saved;
  ReadStackBytes(readFile(path), saved);
  ASSERT_EQ(saved.labels.size(), 1u);
  EXPECT_EQ(saved.labels.front()->m_Texte[0]->m_strText, "Birnen");
  const QByteArray before = readFile(path);
  // The document's own file and marks are untouched.
  EXPECT_TRUE(doc->PathName().isEmpty());
  EXPECT_TRUE(messages.texts().isEmpty());

  app->m_strSavePath = fromQString(tmp.filePath(QStringLiteral("fehlt"))) + '/';
  doc->AutoSave();
  EXPECT_EQ(messages.texts(), QStringList({"Datei konnte nicht geschrieben werden,\n Sie ist nicht vorhanden." +
                                           tmp.filePath(QStringLiteral("fehlt/AutoSave.et2"))}));

  // A folder that is there but takes no file says why, not that it is missing.
  messages.clear();
  app->m_strSavePath = fromQString(tmp.path()) + '/';
  {
    const FileSizeLimit full(16);
    doc->AutoSave();
  }
  EXPECT_EQ(messages.texts(), QStringList({"Datei konnte nicht geschrieben werden,\n" + path + "\nFile too large"}));
  EXPECT_EQ(readFile(path), before);
}

}  // namespace
