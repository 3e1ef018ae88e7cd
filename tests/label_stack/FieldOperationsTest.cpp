// The document's field operations and what it tells about them, without a
// window: a field's text as the user leaves it (price and Euro rules, default
// text), its style, font, alignment, colour and size, and the labels coming
// and going.

#include "DocFixture.h"

using namespace label;

namespace {

class FieldOperationsTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    // The layout gets a Euro field: Artikel, PreisDM, Euro (text fields 1 to 3).
    CTavikObj* euro = makeTextField("Euro", {300, 900, 950, 990}, FIELD_PRICE_EURO);
    euro->m_crColor = 0x00FF00;
    app->m_pLayouts[0]->m_Objekte.push_back(euro);
    app->m_pLayouts[0]->m_Objekte[2]->m_crColor = 0x0000FF;
    app->m_fEuroFactor = 1.95583f;
    doc->OnNewDocument();
  }

  CEtikette& label() { return *doc->CurrentLabel(); }
  CTavikObj& text(int i) { return *label().m_Texte.at(size_t(i)); }
};

// Leaving a field: what it holds afterwards, what its Euro field holds, and
// what the document told.
TEST_F(FieldOperationsTest, CommittingATextAppliesThePriceAndEuroRules) {
  const struct {
    int field;
    float factor;
    const char* typed;
    const char* text;  // the field's text afterwards
    const char* euro;  // the Euro field's text afterwards
    QStringList events;
  } cases[] = {
      {1, 1.95583f, "1.234,5 DM", "1.234,50 DM", "\x80 631,19",
       {"label 1", "modified 1", "field 1.2 Text|Format", "field 1.3 Text|Format"}},
      {1, 1.95583f, "5,-", "5,00 DM", "\x80 2,56", {"label 1", "modified 1", "field 1.2 Text|Format", "field 1.3 Text|Format"}},
      {1, 1.95583f, "0", "DM ", "\x80 ", {"label 1", "modified 1", "field 1.2 Text|Format", "field 1.3 Text|Format"}},
      // A text that is no price stays as typed and leaves the Euro field alone.
      {1, 1.95583f, "ab Montag", "ab Montag", "Euro", {"label 1", "modified 1", "field 1.2 Text|Format"}},
      // Without a factor the Euro field is emptied.
      {1, 0.0f, "10", "10,00 DM", "", {"label 1", "modified 1", "field 1.2 Text|Format", "field 1.3 Text|Format"}},
      // A Euro field typed with a negative factor stays empty.
      {2, -1.0f, "3,50", "", "", {"label 1", "modified 1", "field 1.3 Text|Format"}},
      {0, 1.95583f, "Birnen\r\naus Baden", "Birnen\r\naus Baden", "Euro", {"label 1", "modified 1", "field 1.1 Text|Format"}},
      // An empty text, or the default text, is no change of a fresh label.
      {0, 1.95583f, "", "Artikel", "Euro", {}},
      {0, 1.95583f, "Artikel", "Artikel", "Euro", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    doc->OnNewDocument();
    doc->SetModifiedFlag(false);
    app->m_fEuroFactor = c.factor;
    SignalLog log(*doc);
    doc->CommitFieldText(text(c.field), c.typed);
    EXPECT_EQ(text(c.field).m_strText, c.text);
    EXPECT_EQ(text(2).m_strText, c.euro);
    EXPECT_EQ(log.events, c.events);
    EXPECT_EQ(label().m_bChanged, c.events.isEmpty() ? 0 : 1);
  }
}

// A text of the user's takes the field's colour; emptied, the field shows its
// default text in grey again. Committing the same text again changes nothing.
TEST_F(FieldOperationsTest, TheDefaultTextIsGreyAndAnOwnTextTakesTheFieldsColour) {
  doc->CommitFieldText(text(1), "2,50");
  EXPECT_EQ(text(1).m_cf.crTextColor, 0x0000FFu);
  EXPECT_EQ(text(2).m_cf.crTextColor, 0x00FF00u);
  SignalLog log(*doc);
  doc->CommitFieldText(text(1), "2,50 DM");
  EXPECT_TRUE(log.events.isEmpty());
  doc->CommitFieldText(text(1), "");
  EXPECT_EQ(text(1).m_strText, "PreisDM");
  EXPECT_EQ(text(1).m_cf.crTextColor, kGreyText);
  EXPECT_EQ(log.events, QStringList{"field 1.2 Text|Format"});
}

// Every change of a field tells which field and what of it changed; a style
// marks the stack modified, a font, a size or a colour only the label (as
// the program always had it).
TEST_F(FieldOperationsTest, EachFieldOperationTellsWhatChanged) {
  CHARFORMAT style;
  style.dwEffects = CHARFORMAT::CFE_ITALIC;
  CHARFORMAT font;
  font.SetFaceName("Courier New");
  font.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  const struct {
    const char* name;
    std::function<void()> change;
    QStringList events;
  } cases[] = {
      {"align", [&] { EXPECT_TRUE(doc->SetFieldAlign(text(0), ALIGN_RIGHT)); },
       {"label 1", "modified 1", "field 1.1 Align"}},
      {"style", [&] { EXPECT_TRUE(doc->SetFieldCharFormat(text(0), style, CHARFORMAT::kEffectsMask)); },
       {"label 1", "modified 1", "field 1.1 Format"}},
      {"font", [&] { EXPECT_TRUE(doc->SetFieldCharFormat(text(0), font, CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET)); },
       {"label 1", "field 1.1 Format"}},
      {"colour", [&] { doc->SetFieldColor(text(0), 0x123456); }, {"field 1.1 Format|Color"}},
      {"font size", [&] { doc->SetFontSize(text(0), 321); }, {"label 1", "field 1.1 FontSize"}},
      {"height", [&] { doc->SetFieldHeight(text(0), 111); }, {"label 1", "field 1.1 Geometry"}},
      {"width", [&] { doc->SetFieldWidth(text(0), 222); }, {"label 1", "field 1.1 Geometry"}},
      {"drag", [&] { doc->DragField(text(0), {10, 20, 30, 40}); }, {"modified 1", "field 1.1 Geometry|FontSize"}},
      {"auto", [&] { doc->SetFieldAuto(text(0), false); }, {"field 1.1 Auto"}},
      {"symbol height", [&] { doc->SetSymbolHeight(*label().m_Symbole[0], 300); }, {"label 1", "symbol 1.1 Geometry"}},
      {"symbol", [&] { EXPECT_TRUE(doc->ChangeSymbol(*label().m_Symbole[0], kKeinSymbol)); },
       {"label 1", "symbol 1.1 Geometry|Symbol"}},
      {"copies", [&] { doc->SetAnzahl(7, true); }, {"label 1", "label 1", "modified 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc->OnNewDocument();
    SignalLog log(*doc);
    c.change();
    EXPECT_EQ(log.events, c.events);
  }
  // What the operations left on the last label's fields.
  doc->OnNewDocument();
  ASSERT_TRUE(doc->SetFieldAlign(text(0), ALIGN_CENTER));
  ASSERT_TRUE(doc->SetFieldCharFormat(text(0), style, CHARFORMAT::kEffectsMask));
  ASSERT_TRUE(doc->SetFieldCharFormat(text(0), font, CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET));
  doc->SetFieldColor(text(0), 0x123456);
  EXPECT_EQ(text(0).m_nAlign, ALIGN_CENTER);
  EXPECT_EQ(text(0).m_cf.dwEffects, CHARFORMAT::CFE_ITALIC);
  EXPECT_EQ(text(0).m_cf.FaceName(), "Courier New");
  EXPECT_EQ(text(0).m_crColor, 0x123456u);
  EXPECT_EQ(text(0).m_cf.crTextColor, 0x123456u);
}

TEST_F(FieldOperationsTest, ValuesTheFieldCannotTakeAreRefusedAndChangeNothing) {
  SignalLog log(*doc);
  EXPECT_FALSE(doc->SetFieldAlign(text(0), 3));
  EXPECT_FALSE(doc->SetFieldCharFormat(text(0), CHARFORMAT{}, CHARFORMAT::CFM_FACE));
  EXPECT_EQ(text(0).m_nAlign, ALIGN_LEFT);
  EXPECT_EQ(text(0).m_cf.FaceName(), "Arial");
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_FALSE(doc->IsModified());
}

// Labels come and go with their numbers; the current label changes while
// both labels still exist, so a window can let go of the one it shows.
TEST_F(FieldOperationsTest, LabelsInsertedAndRemovedAreToldWithTheirNumbers) {
  SignalLog log(*doc);
  doc->AddLabel(doc->NoPosition());
  EXPECT_EQ(log.events, (QStringList{"inserted 2+1", "current 1>2"}));
  log.events.clear();
  doc->CutLabel();  // the last label: the one before becomes current
  EXPECT_EQ(log.events, (QStringList{"current 2>1", "removed 2+1", "modified 1"}));
  log.events.clear();
  doc->PasteFromAblage();
  EXPECT_EQ(log.events, (QStringList{"inserted 2+1", "current 1>2"}));
  log.events.clear();
  doc->OnNewDocument();
  EXPECT_EQ(log.events, (QStringList{"current 2>0", "modified 0", "replaced"}));
}

// What the user is typing is asked for before the label is left, copied or saved.
TEST_F(FieldOperationsTest, WhatIsBeingTypedIsCommittedBeforeTheLabelIsLeft) {
  Typing typing(*doc);
  typing.field = &text(0);
  typing.text = "Kiwi";
  doc->GoToNext();
  ASSERT_EQ(doc->Labels().size(), 2u);
  EXPECT_EQ(doc->Labels().front()->m_Texte[0]->m_strText, "Kiwi");
  typing.field = &text(0);
  typing.text = "Mango";
  doc->CopyToAblage();
  ASSERT_EQ(app->g_Ablage.size(), 1u);
  EXPECT_EQ(app->g_Ablage.front()->m_Texte[0]->m_strText, "Mango");
}

}  // namespace
