// Undo and redo of the stack document: every change of the labels is a step
// that goes back to exactly what was there and forward again; the modified
// mark follows the steps across saving.

#include <QBuffer>
#include <functional>

#include "DocFixture.h"

using namespace label;

namespace {

// Every test starts on three labels "A", "B" and "C" with "B" current and no undo steps.
class UndoTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    fill();
  }

  // A new document on the same model.
  void renew() {
    // The clipboard g_Ablage belongs to the app, not to the document, so it is emptied too;
    // otherwise labels cut or copied in one case would still be in state() for the next.
    doc.reset();
    app->g_Ablage.clear();
    doc = std::make_unique<CTavikSorviaDoc>(*app);
    fill();
  }

  void fill() {
    doc->OnNewDocument();
    // Three labels, "A", "B" and "C"; "B" is current.
    for (const char* name : {"A", "B", "C"}) {
      // "A" needs no AddLabel because OnNewDocument already leaves one label; "B" and "C" are
      // added and each gets its name in field 0.
      if (*name != 'A') doc->AddLabel(doc->NoPosition());
      doc->CommitFieldText(*field(0), name);
    }
    // After the loop "C" is current; one step back makes "B" current.
    doc->GoToPrevious();
    // The set-up edits are dropped as steps, so each test's first Undo takes back its own change.
    doc->UndoStack().clear();
  }

  // Always reads the current label, so after a move to another label the same index gives that
  // label's field.
  CTavikObj* field(size_t i) { return doc->CurrentLabel()->m_Texte[i]; }

  // Every label as the stack file holds it, in order, with the clipboard's labels.
  QByteArray state() {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    // The labels are written into memory in the stack file's format, so two states compare as byte
    // arrays.
    CArchive ar(&device, CArchive::store, 4096);
    const auto write = [&ar](CEtikette& l) {
      ar << l.m_nAnzahl << l.m_nStatus;
      SerializeList<CTavikObj>(ar, l.m_Texte);
      SerializeList<COLEObj>(ar, l.m_Symbole);
    };
    for (CEtikette* l : doc->Labels()) write(*l);
    // The -1 separates the document's labels from the clipboard's, so a label moved from one list
    // to the other changes the bytes even when the labels themselves are the same.
    ar << int32_t(-1);
    for (auto& l : app->g_Ablage) write(*l);
    // Closed before the bytes are returned so the archive has written all it buffered.
    ar.Close();
    return bytes;
  }
};

TEST_F(UndoTest, EachChangeIsAStepThatGoesBackAndForthExactly) {
  struct Case {
    const char* step;
    std::function<void(CTavikSorviaDoc&)> change;
    // Most cases need nothing prepared, so this defaults to doing nothing.
    std::function<void(CTavikSorviaDoc&)> prepare = [](CTavikSorviaDoc&) {};
  };
  const Case cases[] = {
      {"Text ändern", [](CTavikSorviaDoc& d) { d.CommitFieldText(*d.CurrentLabel()->m_Texte[0], "Birnen"); }},
      {"Text ändern", [](CTavikSorviaDoc& d) { d.CommitFieldText(*d.CurrentLabel()->m_Texte[1], "3,5"); }},
      {"Text ändern", [](CTavikSorviaDoc& d) { d.CommitFieldText(*d.CurrentLabel()->m_Texte[0], ""); }},
      {"Ausrichtung ändern", [](CTavikSorviaDoc& d) { d.SetFieldAlign(*d.CurrentLabel()->m_Texte[0], ALIGN_RIGHT); }},
      {"Schriftstil ändern",
       [](CTavikSorviaDoc& d) {
         CHARFORMAT cf;
         cf.dwEffects = CHARFORMAT::CFE_BOLD;
         d.SetFieldCharFormat(*d.CurrentLabel()->m_Texte[0], cf, CHARFORMAT::kEffectsMask);
       }},
      {"Farbe ändern", [](CTavikSorviaDoc& d) { d.SetFieldColor(*d.CurrentLabel()->m_Texte[0], 0x0000FF); }},
      {"Feldgröße ändern", [](CTavikSorviaDoc& d) { d.SetFieldHeight(*d.CurrentLabel()->m_Texte[0], 123); }},
      {"Schriftgröße ändern", [](CTavikSorviaDoc& d) { d.SetFontSize(*d.CurrentLabel()->m_Texte[0], 77); }},
      {"Feld verschieben", [](CTavikSorviaDoc& d) { d.DragField(*d.CurrentLabel()->m_Texte[0], CRect{1, 2, 300, 400}); }},
      {"Anzahl ändern", [](CTavikSorviaDoc& d) { d.SetAnzahl(12, true); }},
      {"Symbol wählen",
       [](CTavikSorviaDoc& d) { d.ChangeSymbol(*d.CurrentLabel()->m_Symbole[0], "kein Symbol"); }},
      {"Symbolgröße ändern",
       [](CTavikSorviaDoc& d) { d.SetSymbolHeight(*d.CurrentLabel()->m_Symbole[0], 222); }},
      {"Neue Etikette", [](CTavikSorviaDoc& d) { d.AddLabel(d.CurrentPosition()); }},
      {"Etikette entfernen", [](CTavikSorviaDoc& d) { d.RemoveLabel(d.CurrentPosition()); }},
      {"Etikette ausschneiden", [](CTavikSorviaDoc& d) { d.CutLabel(); }},
      {"Etikette einfügen", [](CTavikSorviaDoc& d) { d.PasteFromAblage(); },
       [](CTavikSorviaDoc& d) {
         // Copies "B", then "A", so the paste has two labels in the clipboard; the next case
         // starts after renew with the clipboard emptied.
         d.CopyToAblage();
         d.GoToFirst();
         d.CopyToAblage();
       }},
      {"Etikette einfügen", [](CTavikSorviaDoc& d) { d.PasteFromAblage(); }},
      {"Etikette kopieren", [](CTavikSorviaDoc& d) { d.CopyToAblage(); }},
  };
  for (const Case& c : cases) {
    renew();
    c.prepare(*doc);
    // Prepared steps are dropped, so after one Undo canUndo must be false, which proves the change
    // was exactly one step.
    doc->UndoStack().clear();
    const QByteArray before = state();
    c.change(*doc);
    const QByteArray after = state();
    ASSERT_NE(after, before) << c.step;
    EXPECT_EQ(doc->UndoStack().undoText(), QString::fromUtf8(c.step));
    doc->Undo();
    EXPECT_EQ(state(), before) << c.step;
    EXPECT_FALSE(doc->UndoStack().canUndo()) << c.step;
    doc->Redo();
    EXPECT_EQ(state(), after) << c.step;
    // The second Undo checks that Redo left the step undoable again with the same result.
    doc->Undo();
    EXPECT_EQ(state(), before) << c.step;
  }
}

TEST_F(UndoTest, CuttingTheOnlyLabelAndUndoingBringsItBack) {
  doc->OnNewDocument();
  doc->CommitFieldText(*field(0), "Einzig");
  CEtikette* only = doc->CurrentLabel();
  doc->CutLabel();
  // Cutting the only label leaves a new label showing "Artikel".
  ASSERT_EQ(firstTexts(), std::vector<std::string>{"Artikel"});
  doc->Undo();
  EXPECT_EQ(firstTexts(), std::vector<std::string>{"Einzig"});
  // Undoing the cut brings back the very same label object, not a copy, and takes it out of the
  // clipboard.
  EXPECT_EQ(doc->CurrentLabel(), only);
  EXPECT_TRUE(app->g_Ablage.empty());
  // The second Undo takes back the text; OnNewDocument left no earlier steps.
  doc->Undo();
  EXPECT_EQ(firstTexts(), std::vector<std::string>{"Artikel"});
  EXPECT_FALSE(doc->UndoStack().canUndo());
}

TEST_F(UndoTest, StepsGoBackInOrderAndShowTheLabelTheyChange) {
  doc->CommitFieldText(*field(0), "B2");
  doc->CutLabel();  // "C" becomes current
  doc->SetFieldAlign(*field(0), ALIGN_CENTER);
  doc->GoToFirst();
  // The step undone is the alignment change on "C", now at position 2; Undo shows that label even
  // though "A" was current.
  doc->Undo();
  EXPECT_EQ(doc->CurrentNumber(), 2);
  EXPECT_EQ(field(0)->m_strText, "C");
  EXPECT_EQ(field(0)->m_nAlign, ALIGN_LEFT);
  // Undoing the cut puts "B2" back at position 2 and makes it current again.
  doc->Undo();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"A", "B2", "C"}));
  EXPECT_EQ(doc->CurrentNumber(), 2);
  doc->Undo();
  EXPECT_EQ(firstTexts(), (std::vector<std::string>{"A", "B", "C"}));
  // A new change drops the steps undone.
  doc->SetAnzahl(3, true);
  EXPECT_FALSE(doc->UndoStack().canRedo());
}

TEST_F(UndoTest, WhatIsBeingTypedIsCommittedAndTakenBackFirst) {
  // Text typed but not yet committed counts as a step: Undo commits it first, then takes it back
  // to "B", and Redo brings the typed text back.
  Typing typing(*doc);
  typing.field = field(0);
  typing.text = "getippt";
  doc->Undo();
  EXPECT_EQ(field(0)->m_strText, "B");
  doc->Redo();
  EXPECT_EQ(field(0)->m_strText, "getippt");
}

TEST_F(UndoTest, TheModifiedMarkFollowsTheStepsAcrossSaving) {
  const QString path = tmp.filePath(QStringLiteral("s.et2"));
  doc->CommitFieldText(*field(0), "eins");
  ASSERT_TRUE(doc->OnSaveDocument(path));
  EXPECT_FALSE(doc->IsModified());
  // Saving marks the document unmodified but leaves the undo steps.
  EXPECT_TRUE(doc->UndoStack().canUndo());  // saving keeps the steps
  doc->Undo();
  // Undoing past the saved state makes the document modified; redoing back to it clears the mark
  // again.
  EXPECT_TRUE(doc->IsModified());
  doc->Redo();
  EXPECT_FALSE(doc->IsModified());
  doc->CommitFieldText(*field(0), "zwei");
  EXPECT_TRUE(doc->IsModified());
  doc->Undo();
  // Undoing "zwei" returns to exactly the saved state, so the mark is clear again.
  EXPECT_FALSE(doc->IsModified());
  // Opening or a new stack starts without steps.
  ASSERT_TRUE(doc->OnOpenDocument(path));
  EXPECT_FALSE(doc->UndoStack().canUndo());
  doc->CommitFieldText(*field(0), "drei");
  doc->OnNewDocument();
  EXPECT_FALSE(doc->UndoStack().canUndo());
}

TEST_F(UndoTest, ConsecutiveSizeChangesOfOneFieldAreOneStep) {
  const CRect rect = field(0)->m_rect;
  const int32_t size = field(0)->m_nSchriftgroesse;
  // Taken as a baseline because the fixture's steps were cleared but the count is compared, not
  // assumed zero.
  const int steps = doc->UndoStack().count();
  // Arrow steps on the height and the width of one field, then on its font size.
  for (int32_t h : {200, 210, 220}) doc->SetFieldHeight(*field(0), h);
  doc->SetFieldWidth(*field(0), 500);
  for (int32_t s : {40, 45}) doc->SetFontSize(*field(0), s);
  // Three height changes and one width change of the same field merge into one step, and the two
  // font sizes into a second one.
  EXPECT_EQ(doc->UndoStack().count(), steps + 2);
  doc->Undo();
  EXPECT_EQ(field(0)->m_nSchriftgroesse, size);
  // After undoing the font step the height is still 220, so the width and height changes form a
  // step of their own.
  EXPECT_EQ(field(0)->m_rect.Height(), 220);
  doc->Undo();
  EXPECT_EQ(field(0)->m_rect, rect);
  // The count stays the same after two Undos; undone steps are still counted until a new change
  // drops them.
  EXPECT_EQ(doc->UndoStack().count(), steps + 2);
  doc->Redo();
  EXPECT_EQ(field(0)->m_rect.Height(), 220);
  EXPECT_EQ(field(0)->m_rect.Width(), 500);

  // Another field, another label, or a save in between: a step of its own.
  const QString path = tmp.filePath(QStringLiteral("s.et2"));
  // Each case starts on a new document and gets the count it starts from.
  const auto fresh = [&] {
    renew();
    return doc->UndoStack().count();
  };
  struct Case {
    const char* between;
    std::function<void()> second;
  };
  const Case cases[] = {
      {"other field", [&] { doc->SetFieldHeight(*field(1), 90); }},
      {"other label",
       [&] {
         doc->GoToFirst();
         doc->SetFieldHeight(*field(0), 90);
       }},
      {"save",
       [&] {
         ASSERT_TRUE(doc->OnSaveDocument(path));
         doc->SetFieldHeight(*field(0), 90);
       }},
  };
  for (const Case& c : cases) {
    const int start = fresh();
    doc->SetFieldHeight(*field(0), 80);
    c.second();
    // Each case expects two steps, so merging only happens for the same field on the same label
    // with no save in between.
    EXPECT_EQ(doc->UndoStack().count(), start + 2) << c.between;
  }
  // A count typed twice over is one step too.
  const int start = fresh();
  doc->SetAnzahl(4, true);
  doc->SetAnzahl(5, true);
  EXPECT_EQ(doc->UndoStack().count(), start + 1);
  doc->Undo();
  // Both typed counts undo together back to 1, the count the fixture's labels start with.
  EXPECT_EQ(doc->CurrentLabel()->m_nAnzahl, 1);
}

TEST_F(UndoTest, AenderungenUebernehmenIsAStep) {
  doc->SetUebernehmen(true);
  ASSERT_TRUE(app->g_bUebernehmen);
  const CEtikette* muster = app->g_pMuster.get();
  ASSERT_NE(muster, nullptr);
  EXPECT_EQ(doc->UndoStack().undoText(), QStringLiteral("Änderungen übernehmen"));
  doc->Undo();
  EXPECT_FALSE(app->g_bUebernehmen);
  // Undo drops the template g_pMuster, and Redo brings back the same object rather than a new one.
  EXPECT_EQ(app->g_pMuster, nullptr);
  doc->Redo();
  EXPECT_TRUE(app->g_bUebernehmen);
  EXPECT_EQ(app->g_pMuster.get(), muster);
  // Switching off is a step; a changed template switching it off is none.
  doc->SetUebernehmen(false);
  doc->Undo();
  EXPECT_TRUE(app->g_bUebernehmen);
  const int steps = doc->UndoStack().count();
  // StopUebernehmen switches the flag off without adding a step, unlike SetUebernehmen(false).
  doc->StopUebernehmen();
  EXPECT_FALSE(app->g_bUebernehmen);
  EXPECT_EQ(doc->UndoStack().count(), steps);
}

TEST_F(UndoTest, AHundredStepsGoBack) {
  // After a hundred commits and a hundred Undos the text is back to "B", so none of the hundred
  // steps is lost.
  for (int i = 0; i < 100; ++i) doc->CommitFieldText(*field(0), std::to_string(i));
  for (int i = 0; i < 100; ++i) doc->Undo();
  EXPECT_EQ(field(0)->m_strText, "B");
  EXPECT_FALSE(doc->UndoStack().canUndo());
}

}  // namespace
