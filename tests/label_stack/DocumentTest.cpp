// The stack document: new stacks, labels built from the layout or taken
// over from the current label, copies, the save question.

#include "DocFixture.h"

using namespace label;

namespace {

using DocumentTest = DocFixture;

TEST_F(DocumentTest, NewStackHasOneLabelBuiltFromTheLayout) {
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_EQ(app->m_pAktFormat, app->m_pFormate[0]);
  EXPECT_EQ(app->m_pAktLayout, app->m_pLayouts[0]);
  ASSERT_EQ(doc->m_Etiketten.size(), 1u);
  EXPECT_EQ(doc->m_nAktuell, 1);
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
  EXPECT_TRUE(doc->m_Etiketten.empty());
  EXPECT_EQ(doc->CurrentLabel(), nullptr);
  EXPECT_EQ(doc->m_nAktuell, 0);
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
  doc->AddLabel(doc->m_Etiketten.begin());
  doc->CurrentLabel()->m_Texte[0]->m_strText = "zwei";
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"eins", "zwei", "drei"}));
  EXPECT_EQ(doc->m_nAktuell, 2);
  doc->GoToFirst();
  doc->RemoveLabel(std::next(doc->m_Etiketten.begin()));
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"eins", "drei"}));
  EXPECT_EQ(doc->m_nAktuell, 1);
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
  doc->AddLabel(doc->m_posAktuell);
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
  ASSERT_EQ(doc->m_Etiketten.size(), 1u);
  EXPECT_EQ(doc->CurrentLabel()->m_Texte[0]->m_strText, "Artikel");
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Änderungen übernehmen\nist aktiviert.\n\nAktiviert lassen?")});
}

// Closing a stack shown in a view keeps a snapshot of its current label; the
// first label of the next stack takes it over.
TEST_F(DocumentTest, SnapshotCarriesTheLookIntoTheNextStack) {
  FakeView view;
  doc->SetView(&view);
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

// The view's edit controls report text, format and alignment back.
TEST_F(DocumentTest, CommitEditsCopiesBackAndDestroysControls) {
  FakeView view;
  doc->SetView(&view);
  doc->OnNewDocument();
  const CEtikette* l = doc->CurrentLabel();
  EXPECT_GE(view.layouts, 1);
  for (const CTavikObj* t : l->m_Texte) {
    EXPECT_EQ(t->m_pEdit, nullptr);
    EXPECT_EQ(t->m_nAlign, ALIGN_CENTER);
    EXPECT_EQ(t->m_cf.dwEffects, CHARFORMAT::CFE_BOLD | CHARFORMAT::CFE_ITALIC);
  }
  EXPECT_EQ(l->m_Texte[0]->m_strText, "Artikel*");
  EXPECT_FALSE(l->IsBlank());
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

  FakeView view;
  view.savePath = tmp.filePath(QStringLiteral("neu.et2"));
  doc->SetView(&view);
  messages.script({messages::Answer::Yes});
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(QFile::exists(view.savePath));
  EXPECT_EQ(doc->Title(), QStringLiteral("neu.et2"));
  EXPECT_FALSE(doc->IsModified());
}

}  // namespace
