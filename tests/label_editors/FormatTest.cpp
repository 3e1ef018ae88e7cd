// The paper-format dialogs: editing a format's geometry with its preview,
// new formats in their groups, choosing and deleting formats, showing one,
// and the template assignment of a format.

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "BogenVorschau.h"
#include "EditorFixture.h"
#include "FormatAnzeigen.h"
#include "FormatAuswahl.h"
#include "FormatBearbeiten.h"
#include "FormatNeu.h"
#include "Groesse.h"
#include "LayoutHinzu.h"
#include "NameEingabe.h"
#include "SpecialWindow.h"

using namespace label;
using messages::Answer;

// googletest finds this overload by argument-dependent lookup. A failing comparison of two QString
// values then prints both as quoted UTF-8 text instead of as raw objects.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Adds nothing to EditorFixture. The tests below use it only to run under their own suite name,
// with the application, document and scripted messages that EditorFixture sets up.
class FormatTest : public EditorFixture {};

// Each value is divided by 100 and written with four significant digits, a trailing point for
// whole numbers and a three-digit exponent. So 1050 gives 10.5, and 123456 gives 1234.56, rounded
// to 1235. The value 99999 rounds up to 1000., and 1000000 gives 10000, which needs five digits
// and so comes out as 1.e+004.
TEST(GroessenTextTest, WidthAndHeightInCentimetresAsGcvtWritesThem) {
  const struct {
    int first, second;
    const char* text;
  } cases[] = {
      {1050, 700, "10.5 cm x 7. cm"},         {700, 370, "7. cm x 3.7 cm"},         {0, 5, "0. cm x 0.05 cm"},
      {123456, 99999, "1235. cm x 1000. cm"}, {1000000, 1, "1.e+004 cm x 0.01 cm"},
  };
  // The case text is streamed into the failure, so a broken row names itself.
  for (const auto& c : cases) EXPECT_EQ(GroessenText(c.first, c.second), QString::fromUtf8(c.text)) << c.text;
}

// The editor shows pitches as gaps and stores them back as size plus gap, so the pitch itself
// never appears in a field.
TEST_F(FormatTest, EditorShowsGapsAndStoresPitchesAfterYes) {
  format()->m_nLabelsX = 3;
  format()->m_sizeEtikette = {700, 400};
  format()->m_nPitchX = 750;
  format()->m_nPitchY = 420;
  // Answers the save question that OK asks.
  messages.script({Answer::Yes});
  runCommand<CFormatBearbeiten>(ID_FORMAT_BEARBEITEN, [&](CFormatBearbeiten* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Papierformat bearbeiten"));
    // Gaps are pitch minus size: 750 − 700 = 50 across and 420 − 400 = 20 down.
    EXPECT_EQ(d->abstandXEdit()->text(), QStringLiteral("50"));
    EXPECT_EQ(d->abstandYEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(d->aktuellesFormat(), QStringLiteral("Zweckform 3474"));
    typeInto(d->randLinksEdit(), QStringLiteral("40"));
    typeInto(d->hoeheEdit(), QStringLiteral("350"));
    typeInto(d->abstandYEdit(), QStringLiteral("0"));
    // Typing updates the derived texts at once, before OK is pressed.
    typeInto(d->anzahlYEdit(), QStringLiteral("8"));
    // 3 across times the 8 just typed gives 24, and a label of 700 by 350 reads 7. cm x 3.5 cm.
    EXPECT_EQ(d->anzahlText(), QStringLiteral("24"));
    EXPECT_EQ(d->groesseText(), QStringLiteral("7. cm x 3.5 cm"));
    widgettest::clickButton(d, QStringLiteral("OK"));
  });
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Sollen die Änderungen gespeichert werden?")});
  StoreModel store;
  readStore(store);
  ASSERT_EQ(store.formats.size(), 1u);
  const CPapierFormat* f = store.formats.front();
  EXPECT_EQ(f->m_nPitchX, 750);
  // The pitch across stays 700 + 50. The pitch down is rebuilt from the new height 350 and the gap
  // 0.
  EXPECT_EQ(f->m_nPitchY, 350);
  EXPECT_EQ(f->m_sizeEtikette, (CSize{700, 350}));
  EXPECT_EQ(f->m_nRandLinks, 40);
  EXPECT_EQ(f->m_nLabelsY, 8);
  EXPECT_FALSE(app->g_bUebernehmen);
  // The window shows the stack on the changed label size.
  EXPECT_EQ(doc()->LabelSize(), (CSize{700, 350}));
}

TEST_F(FormatTest, EditorAnswersNoAndCancel) {
  // No closes without writing, but the store is saved all the same; Cancel stays.
  messages.script({Answer::Cancel, Answer::No});
  runCommand<CFormatBearbeiten>(ID_FORMAT_BEARBEITEN, [&](CFormatBearbeiten* d) {
    typeInto(d->breiteEdit(), QStringLiteral("123"));
    // The first OK asks the save question and meets the scripted Cancel, so the dialog stays open
    // with the typed width.
    d->accept();
    EXPECT_TRUE(d->isVisible());
    // The second OK meets No and closes the dialog.
    d->accept();
    // If the dialog is still open, the joined messages are printed to show which questions were
    // asked.
    EXPECT_FALSE(d->isVisible()) << messages.texts().join("|").toStdString();
  });
  // The typed 123 never reaches the format; 600 is the width the format from EditorFixture starts
  // with.
  EXPECT_EQ(format()->m_sizeEtikette.cx, 600);
  StoreModel store;
  readStore(store);
  // The store read back from disk also holds 600.
  EXPECT_EQ(store.formats.front()->m_sizeEtikette.cx, 600);
}

// Each row types one value into one field. A message means the value is refused while typing;
// nullptr means it is taken without a word. So zero widths, gaps and margins pass, while counts
// must lie between 1 and 1000000.
TEST_F(FormatTest, EditorRefusesValuesOutOfRangeWhileTyping) {
  const struct {
    const char* field;
    const char* typed;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"anzahlX", "0", "Geben Sie bitte eine ganze Zahl zwischen 1 und 1000000 ein."},
      {"anzahlY", "1000001", "Geben Sie bitte eine ganze Zahl zwischen 1 und 1000000 ein."},
      {"breite", "", "Geben Sie bitte eine ganze Zahl ein."},
      {"breite", "0", nullptr},
      {"abstandX", "0", nullptr},
      {"randOben", "0", nullptr},
      {"hoehe", "1000000", nullptr},
  };
  // Built directly rather than through the menu, so the dialog lives through the whole loop and
  // can be refilled for every row.
  CFormatBearbeiten d(*app);
  d.SetFormat(format());
  d.show();
  const std::map<std::string, QLineEdit*> edits = {
      {"anzahlX", d.anzahlXEdit()},   {"anzahlY", d.anzahlYEdit()},   {"breite", d.breiteEdit()},
      {"abstandX", d.abstandXEdit()}, {"randOben", d.randObenEdit()}, {"hoehe", d.hoeheEdit()}};
  for (const auto& c : cases) {
    // Refilling from the format before each row undoes the previous row, so every case starts from
    // the same values.
    d.SetFormat(format());
    messages.clear();
    // The sheet before typing, kept to prove that a refused value leaves it alone.
    const CBogen before = d.Bogen();
    typeInto(edits.at(c.field), QString::fromUtf8(c.typed));
    if (c.message) {
      EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.field << " " << c.typed;
      EXPECT_EQ(d.Bogen(), before) << "the member keeps its last valid value";
    } else {
      EXPECT_TRUE(messages.texts().isEmpty()) << c.field << " " << c.typed;
    }
  }
  // A field left empty keeps OK from writing anything.
  typeInto(d.breiteEdit(), QString());
  // Drops the message from typing, so only the one that OK produces is compared.
  messages.clear();
  d.accept();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Geben Sie bitte eine ganze Zahl ein.")});
  EXPECT_EQ(format()->m_sizeEtikette.cx, 600);
}

// The new format is created through the new-format dialog, refused while it has no template, and
// saved once a template is assigned.
TEST_F(FormatTest, NewFormatNeedsTemplatesAndLandsInItsGroup) {
  app->m_pFormate.push_back(makeFormat(1, "Endlos", "Rolle"));
  app->m_pFormate.push_back(makeFormat(3, "A4 Etiketten", "Zweckform 3475"));
  // IDs 7, 1, 3: the new one gets 0. The group "A4 Etiketten" is the last run.
  messages.script({Answer::Yes});
  runCommand<CFormatBearbeiten>(ID_FORMAT_BEARBEITEN, [&](CFormatBearbeiten* d) {
    // The handler is registered before the click that opens the dialog, and it runs inside that
    // click.
    widgettest::onNextModal([](QDialog* neu) {
      auto* dialog = qobject_cast<CFormatNeu*>(neu);
      ASSERT_NE(dialog, nullptr);
      // The groups run A4 Etiketten, Endlos, A4 Etiketten in list order, so there are three
      // entries for two distinct groups.
      EXPECT_EQ(dialog->gruppenList()->count(), 3) << "one entry per run of a group";
      // Typing a prefix selects the first group in the list that starts with it.
      typeInto(dialog->gruppeEdit(), QStringLiteral("En"));
      EXPECT_EQ(dialog->gruppenList()->currentItem()->text(), QStringLiteral("Endlos"));
      // setText sets the group for the new format without going through the prefix selection.
      dialog->gruppeEdit()->setText(QStringLiteral("A4 Etiketten"));
      dialog->nameEdit()->setText(QStringLiteral("Neu"));
      dialog->accept();
    });
    d->neuButton()->click();
    EXPECT_EQ(d->aktuellesFormat(), QStringLiteral("Neu"));
    // A new format starts with one label across, a width of 10 and no gap.
    EXPECT_EQ(d->anzahlXEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(d->breiteEdit()->text(), QStringLiteral("10"));
    EXPECT_EQ(d->abstandXEdit()->text(), QStringLiteral("0"));
    // No template yet: OK is refused.
    d->accept();
    EXPECT_TRUE(d->isVisible());
    // Assign the layout "Regal" under the name "Regal klein".
    widgettest::onNextModal([](QDialog* hinzu) {
      auto* dialog = qobject_cast<CLayoutHinzu*>(hinzu);
      ASSERT_NE(dialog, nullptr);
      // Only layouts the format has no template for are offered. The new format has none yet, so
      // the single layout appears.
      ASSERT_EQ(dialog->globalList()->count(), 1);
      dialog->globalList()->setCurrentRow(0);
      // The name dialog opens inside the click on zuordnen, so its handler is set from within the
      // outer one.
      widgettest::onNextModal([](QDialog* name) {
        auto* dialog = qobject_cast<CLayoutNameDlg*>(name);
        ASSERT_NE(dialog, nullptr);
        // The proposed local name is the layout's own name.
        EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("Regal"));
        dialog->nameEdit()->setText(QStringLiteral("Regal klein"));
        dialog->accept();
      });
      dialog->zuordnenButton()->click();
      // Assigning moves the layout from the offered list to the assigned list.
      EXPECT_EQ(dialog->zugeordnetList()->count(), 1);
      EXPECT_EQ(dialog->globalList()->count(), 0);
      dialog->reject();  // Cancel keeps the assignment
    });
    d->vorlagenButton()->click();
    // With a gap of 0, the width typed here also sets the pitch across to 500.
    typeInto(d->breiteEdit(), QStringLiteral("500"));
    d->accept();
  });
  // The refusal comes first, then the save question of the final OK; the template dialogs add no
  // message.
  EXPECT_EQ(messages.texts(),
            (QStringList{
                QStringLiteral(
                    "Sie müssen mindestens eine Vorlage zuordnen.\nDazu müssen sie auf Vorlagen... klicken"),
                QStringLiteral("Sollen die Änderungen gespeichert werden?")}));
  StoreModel store;
  readStore(store);
  ASSERT_EQ(store.formats.size(), 4u);
  std::vector<std::string> names;
  for (const CPapierFormat* f : store.formats) names.push_back(f->m_strName);
  // The new format sits right after the last format of its group, which here is the end of the
  // list.
  EXPECT_EQ(names, (std::vector<std::string>{"Zweckform 3474", "Rolle", "Zweckform 3475", "Neu"}));
  const CPapierFormat* neu = store.formats.back();
  // IDs 7, 1 and 3 are taken, and 0 is the lowest free one.
  EXPECT_EQ(neu->m_nID, 0);
  EXPECT_EQ(neu->m_sizeEtikette.cx, 500);
  EXPECT_EQ(neu->m_nPitchX, 500);
  ASSERT_EQ(neu->m_Vorlagen.size(), 1u);
  // The template keeps the local name typed, while its layout is still Regal.
  EXPECT_EQ(neu->m_Vorlagen.front()->m_strName, "Regal klein");
  EXPECT_EQ(neu->m_Vorlagen.front()->m_pLayout->m_strName, "Regal");
}

TEST_F(FormatTest, NewFormatNumbersAndGroups) {
  // Each row gives the existing formats as ID and group, the group typed, the answer to the
  // new-group question, the expected ID and the index of the new format. The ID is the lowest one
  // not taken, so with 0, 1 and 3 it is 2. The index is just after the last format of the same
  // group, so A lands at 2, before B; a group not yet present goes to the end.
  const struct {
    std::vector<std::pair<int, const char*>> existing;  // id, group
    const char* group;
    Answer question;  // for a new group
    int id;           // -1: nothing created
    int position;
  } cases[] = {
      {{}, "A", Answer::Ok, 0, 0},
      {{{0, "A"}, {1, "A"}, {3, "B"}}, "A", Answer::Ok, 2, 2},
      {{{0, "A"}, {1, "B"}, {2, "B"}}, "B", Answer::Ok, 3, 3},
      {{{0, "A"}, {1, "B"}}, "C", Answer::Ok, 2, 2},
      {{{0, "A"}, {1, "B"}}, "a", Answer::Cancel, -1, 0},
  };
  for (const auto& c : cases) {
    // A fresh model for each row, so one row's insertion does not leak into the next.
    CStoreContent model;
    for (const auto& [id, group] : c.existing) model.formats.push_back(makeFormat(id, group, "F"));
    // The dialog inserts the new format into the vector it is given.
    CFormatNeu d(model.formats);
    d.gruppeEdit()->setText(QString::fromUtf8(c.group));
    d.nameEdit()->setText(QStringLiteral("Neu"));
    messages.clear();
    // Group names compare exactly, so a counts as new even beside A. Only a new group is
    // questioned, so an answer is scripted only then.
    const bool newGroup = std::none_of(c.existing.begin(), c.existing.end(),
                                       [&](const auto& e) { return std::string(e.second) == c.group; });
    if (newGroup) messages.script({c.question});
    d.accept();
    // Cancel to the question leaves the list as it was, and the question names the group exactly
    // as typed.
    if (c.id < 0) {
      EXPECT_EQ(model.formats.size(), c.existing.size());
      EXPECT_EQ(
          messages.texts(),
          QStringList{QStringLiteral("Die Gruppe: a ist nicht vorhanden,\nsoll sie neu erstellt werden?")});
      continue;
    }
    ASSERT_EQ(model.formats.size(), c.existing.size() + 1) << c.group;
    // The dialog's pointer is the same object that was inserted at the expected index.
    EXPECT_EQ(d.m_pFormat, model.formats[c.position]) << c.group;
    EXPECT_EQ(d.m_pFormat->m_nID, c.id);
    EXPECT_EQ(d.m_pFormat->m_strGruppe, c.group);
  }
}

// Both OKs are refused. The group is checked before the name, so the first OK reports the missing
// group and the second, with a group now set, the missing name.
TEST_F(FormatTest, NewFormatNeedsGroupAndName) {
  CFormatNeu d(app->m_pFormate);
  d.accept();
  d.gruppeEdit()->setText(QStringLiteral("A4 Etiketten"));
  d.accept();
  EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Sie müssen eine Gruppe angeben"),
                                           QStringLiteral("Sie müssen einen Namen angeben")}));
  // Only the format from EditorFixture is left.
  EXPECT_EQ(app->m_pFormate.size(), 1u);
}

TEST_F(FormatTest, ChoosingAnotherFormatStartsANewStackOnItsFirstTemplate) {
  CLayout* other = makeLayout("Andere");
  app->m_pLayouts.push_back(other);
  CPapierFormat* rolle = makeFormat(1, "Endlos", "Rolle");
  rolle->m_Vorlagen.push_back(makeTemplate("Erste", other));
  app->m_pFormate.push_back(rolle);
  CPapierFormat* before = doc()->PapierFormat();

  // The current format again: the stack stays.
  runCommand<CFormatAuswahl>(ID_FORMAT_AUSWAEHLEN, [&](CFormatAuswahl* d) {
    // Two top-level groups: the one of the current format and Endlos.
    EXPECT_EQ(d->tree()->topLevelItemCount(), 2);
    // Choosing the format already in use keeps the document's format and its stack.
    d->tree()->setCurrentItem(d->ItemOf(before));
    d->accept();
  });
  EXPECT_EQ(doc()->PapierFormat(), before);

  runCommand<CFormatAuswahl>(ID_FORMAT_AUSWAEHLEN, [&](CFormatAuswahl* d) {
    d->tree()->setCurrentItem(d->tree()->topLevelItem(1));  // a group selects nothing
    EXPECT_TRUE(d->neuText().isEmpty());
    // Choosing a format shows its name and puts its sheet into the preview.
    d->tree()->setCurrentItem(d->ItemOf(rolle));
    EXPECT_EQ(d->neuText(), QStringLiteral("Rolle"));
    EXPECT_TRUE(d->vorschau()->HasBogen());
    d->accept();
  });
  EXPECT_EQ(doc()->PapierFormat(), rolle);
  // The document switches to the layout of the chosen format's first template and starts a stack
  // of one label.
  EXPECT_EQ(doc()->Layout(), other);
  // The chosen format also becomes the application's current format.
  EXPECT_EQ(app->m_pAktFormat, rolle);
  EXPECT_EQ(doc()->Labels().size(), 1u);
}

TEST_F(FormatTest, DeletingAFormatSavesAtOnceEvenWhenCancelled) {
  CPapierFormat* rolle = makeFormat(1, "Endlos", "Rolle");
  app->m_pFormate.push_back(rolle);
  // The first delete is answered No, the second Yes.
  messages.script({Answer::No, Answer::Yes});
  runCommand<CFormatAuswahl>(ID_FORMAT_AUSWAEHLEN, [&](CFormatAuswahl* d) {
    d->tree()->setCurrentItem(d->ItemOf(rolle));
    d->loeschenButton()->click();  // No
    EXPECT_NE(d->ItemOf(rolle), nullptr);
    d->loeschenButton()->click();  // Yes
    EXPECT_EQ(d->ItemOf(rolle), nullptr);
    // With Rolle gone, its group Endlos disappears too, leaving one top-level entry.
    EXPECT_EQ(d->tree()->topLevelItemCount(), 1);
    // Cancel closes the dialog after the delete and does not bring the format back.
    d->reject();
  });
  EXPECT_EQ(messages.texts(),
            QStringList(2, QStringLiteral("Wollen Sie das Papierformat wirklich löschen?")));
  // The store read back lacks Rolle, so the delete was written before the dialog closed.
  StoreModel store;
  readStore(store);
  ASSERT_EQ(store.formats.size(), 1u);
  EXPECT_EQ(store.formats.front()->m_strName, "Zweckform 3474");
}

TEST_F(FormatTest, DeletingTheCurrentFormatLeavesTheStackOnIt) {
  CPapierFormat* current = doc()->PapierFormat();
  messages.script({Answer::Yes});
  runCommand<CFormatAuswahl>(ID_FORMAT_AUSWAEHLEN, [&](CFormatAuswahl* d) {
    d->tree()->setCurrentItem(d->ItemOf(current));
    d->loeschenButton()->click();
    d->accept();
  });
  // The application's list is empty after the delete, yet the document still points at the format
  // and keeps its one label.
  EXPECT_TRUE(app->m_pFormate.empty());
  EXPECT_EQ(doc()->PapierFormat(), current);
  EXPECT_EQ(doc()->Labels().size(), 1u);
}

TEST_F(FormatTest, ShowingTheFormat) {
  runCommand<CFormatAnzeigen>(ID_FORMAT_ANZEIGEN, [&](CFormatAnzeigen* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Papierformat Anzeigen"));
    EXPECT_EQ(d->aktuellesFormat(), QStringLiteral("Zweckform 3474"));
    // 600 by 400, divided by 100 as in GroessenText.
    EXPECT_EQ(d->groesseText(), QStringLiteral("6. cm x 4. cm"));
    EXPECT_EQ(d->anzahlText(), QStringLiteral("24"));
    // A screen reader hears each value with its caption.
    EXPECT_EQ(widgettest::labelsOf(d, QStringLiteral("6. cm x 4. cm")), QStringList{QStringLiteral("Etikettengröße :")});
    EXPECT_EQ(widgettest::labelsOf(d, QStringLiteral("24")),
              QStringList{QStringLiteral("Anzahl Etiketten pro Bogen :")});
    d->accept();
  });
}

TEST_F(FormatTest, PreviewDrawsTheSheetCentredWithItsLines) {
  // Two columns of 400 with a gap of 100 and a margin of 100: the sheet is
  // 1100 x 1100, the preview twice as wide as high, so the sheet is centred
  // horizontally with grey on both sides.
  CBogenVorschau preview;
  // Without a frame, drawing starts at the widget's corner, so the pixel positions below need no
  // frame offset.
  preview.setFrameStyle(QFrame::NoFrame);
  // The widget is 201 pixels high and the sheet 1100 square, so the sheet is about 200 pixels wide
  // and leaves about 100 pixels of grey on each side of the 402.
  preview.resize(402, 201);
  preview.SetBogen(CBogen{2, 2, 400, 400, 500, 500, 100, 100});
  const QImage image = preview.grab().toImage();
  const QColor grey(136, 136, 136), blue(0, 0, 255);
  // x 10 lies left of the sheet's start at 100, and x 390 lies right of its end near 301.
  EXPECT_EQ(image.pixelColor(10, 100), grey);
  EXPECT_EQ(image.pixelColor(390, 100), grey);
  // Scale 200 / 1100 px per 0.1 mm; the sheet starts at x = (402 - 201) / 2.
  const auto x = [](int v) { return 100 + int(std::lround(v * 200.0 / 1100)); };
  const auto y = [](int v) { return int(std::lround(v * 200.0 / 1100)); };
  // x(300) = 100 + 55 = 155 and y(300) = 55, inside the first label, which spans 100 to 500 in
  // sheet units.
  EXPECT_EQ(image.pixelColor(x(300), y(300)), Qt::white) << "inside the first label";
  // x(100) = 118 is the left margin line, x(500) = 191 is the label's right edge, and x(550) = 200
  // falls in the gap from 500 to 600.
  EXPECT_EQ(image.pixelColor(x(100), y(300)), blue) << "the left margin line";
  EXPECT_EQ(image.pixelColor(x(300), y(100)), blue) << "the top margin line";
  EXPECT_EQ(image.pixelColor(x(500), y(300)), blue) << "the right edge of the first label";
  EXPECT_EQ(image.pixelColor(x(550), y(300)), Qt::white) << "the gap";
}

// Each value field is named after its caption, with the direction in parentheses where a caption
// repeats.
TEST_F(FormatTest, ControlsAreNamedAfterTheirCaptionsAndRows) {
  CFormatBearbeiten d(*app);
  d.SetFormat(format());
  EXPECT_EQ(d.anzahlXEdit()->accessibleName(), QStringLiteral("Anzahl (Breite)"));
  EXPECT_EQ(d.anzahlYEdit()->accessibleName(), QStringLiteral("Anzahl (Höhe)"));
  EXPECT_EQ(d.abstandYEdit()->accessibleName(), QStringLiteral("Abstand (Höhe)"));
  EXPECT_EQ(d.breiteEdit()->accessibleName(), QStringLiteral("Größe (Breite)"));
  EXPECT_EQ(d.randLinksEdit()->accessibleName(), QStringLiteral("Rand Links"));
  EXPECT_EQ(d.randObenEdit()->accessibleName(), QStringLiteral("Rand Oben"));
  // Writes a screenshot to the temporary folder; the assertion fails only if the PNG cannot be
  // written.
  ASSERT_TRUE(widgettest::grabToPng(&d, QDir::temp().filePath(QStringLiteral("FormatBearbeiten.png"))));
}

TEST_F(FormatTest, TemplateAssignment) {
  // Layouts: Regal (template "Standard") and two more; the second is also
  // used by another format.
  CLayout* a = makeLayout("Aktion");
  CLayout* b = makeLayout("Bio");
  app->m_pLayouts.push_back(a);
  app->m_pLayouts.push_back(b);
  CPapierFormat* rolle = makeFormat(1, "Endlos", "Rolle");
  // Rolle uses Aktion twice and Bio once.
  rolle->m_Vorlagen = {makeTemplate("Aktion 1", a), makeTemplate("Aktion 2", a), makeTemplate("Bio", b)};
  app->m_pFormate.push_back(rolle);
  // The format from EditorFixture now has two templates: Standard on Regal and Bio hier on Bio.
  format()->m_Vorlagen.push_back(makeTemplate("Bio hier", b));

  // Built directly on the current format, with no menu command around it.
  CLayoutHinzu d(*app, format());
  ASSERT_TRUE(widgettest::grabToPng(&d, QDir::temp().filePath(QStringLiteral("LayoutHinzu.png"))));
  // The offered list holds only layouts the format has no template for. Regal and Bio are in use,
  // so Aktion alone remains.
  ASSERT_EQ(d.globalList()->count(), 1);
  EXPECT_EQ(d.globalList()->item(0)->text(), QStringLiteral("Aktion"));
  EXPECT_EQ(d.zugeordnetList()->count(), 2);
  // The preview shows the layout of the first assigned template.
  EXPECT_EQ(d.VorschauLayout()->m_strName, "Regal");

  // Unassigning the template in the preview shows the first remaining one.
  d.zugeordnetList()->setCurrentItem(
      d.zugeordnetList()->findItems(QStringLiteral("Standard"), Qt::MatchExactly)[0]);
  d.entfernenButton()->click();
  EXPECT_EQ(d.VorschauLayout(), b);
  EXPECT_EQ(format()->m_Vorlagen.size(), 1u);
  // Regal is offered again once its template is gone.
  EXPECT_EQ(d.globalList()->count(), 2);

  // Deleting "Aktion" everywhere takes both templates of "Rolle" and saves at once.
  d.globalList()->setCurrentItem(d.globalList()->findItems(QStringLiteral("Aktion"), Qt::MatchExactly)[0]);
  messages.script({Answer::Yes});
  // Deleting from the offered list asks once and takes the layout out of every format.
  d.loeschenButton()->click();
  EXPECT_EQ(messages.texts(),
            QStringList{QStringLiteral("Wollen Sie dieses wirklich aus allen(!) Papierformaten löschen?")});
  EXPECT_EQ(d.globalList()->count(), 1);
  // After the delete, the selection moves to the remaining row 0.
  EXPECT_EQ(d.globalList()->currentRow(), 0);

  // An empty local name assigns nothing.
  widgettest::onNextModal([](QDialog* name) {
    // Clearing the proposed name turns the assignment into a no-op.
    qobject_cast<CNameEingabe*>(name)->nameEdit()->clear();
    name->accept();
  });
  d.zuordnenButton()->click();
  EXPECT_EQ(d.zugeordnetList()->count(), 1);
  EXPECT_EQ(format()->m_Vorlagen.size(), 1u);
  // No OK was pressed, yet the store read back already lacks Aktion and both of Rolle's templates
  // on it.
  StoreModel store;
  readStore(store);
  ASSERT_EQ(store.layouts.size(), 2u);
  EXPECT_EQ(store.layouts[0]->m_strName, "Regal");
  EXPECT_EQ(store.layouts[1]->m_strName, "Bio");
  // formats[1] is Rolle, left with only its template on Bio.
  ASSERT_EQ(store.formats[1]->m_Vorlagen.size(), 1u);
  EXPECT_EQ(store.formats[1]->m_Vorlagen[0]->m_strName, "Bio");
}

}  // namespace
