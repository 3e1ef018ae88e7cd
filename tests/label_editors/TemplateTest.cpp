// Choosing and showing the template of the open stack.

#include <QListWidget>

#include "EditorFixture.h"
#include "LayoutAnzeigen.h"
#include "LayoutAuswahl.h"
#include "SpecialWindow.h"

using namespace label;

namespace {

// Adds the layout "Aktion" with a single text field and the template "Angebot" that uses it,
// beside the fixture's "Standard".
class TemplateTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    aktion = makeLayout("Aktion");
    aktion->m_Objekte = {makeTextField("Aktion", {0, 0, 500, 500})};
    app->m_pLayouts.push_back(aktion);
    format()->m_Vorlagen.push_back(makeTemplate("Angebot", aktion));
  }
  CLayout* aktion = nullptr;
};

TEST_F(TemplateTest, ShowingTheTemplateGivesTheHeightFirst) {
  format()->m_sizeEtikette = {700, 350};
  runCommand<CLayoutAnzeigen>(ID_VORLAGE_ANZEIGEN, [](CLayoutAnzeigen* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Vorlage anzeigen"));
    EXPECT_EQ(d->aktuelleVorlage(), QStringLiteral("Standard"));
    // 700 x 350 is shown height first: 350 as "3.5 cm", and 700 as "7. cm" with its trailing
    // point.
    EXPECT_EQ(d->groesseText(), QStringLiteral("3.5 cm x 7. cm"));
    EXPECT_EQ(widgettest::labelsOf(d, QStringLiteral("Standard")), QStringList{QStringLiteral("Aktuelle Vorlage:")});
    // The preview holds the layout's fields: three text fields and the symbol.
    EXPECT_EQ(d->vorschau()->Etikette().m_Texte.size(), 3u);
    EXPECT_EQ(d->vorschau()->Etikette().m_Symbole.size(), 1u);
    d->accept();
  });
}

TEST_F(TemplateTest, ChoosingATemplate) {
  CLayout* regal = doc()->Layout();
  // The flag is set so the last command can be seen to clear it.
  app->g_bUebernehmen = true;
  // The current one again: nothing changes.
  runCommand<CLayoutAuswahl>(ID_VORLAGE_AUSWAEHLEN, [&](CLayoutAuswahl* d) {
    EXPECT_EQ(d->vorlagenList()->count(), 2);
    // The list is sorted, so row 1 is "Standard", the template in use.
    d->vorlagenList()->setCurrentRow(1);  // sorted: "Angebot", "Standard"
    EXPECT_EQ(d->neuText(), QStringLiteral("Standard"));
    d->accept();
  });
  EXPECT_EQ(doc()->Layout(), regal);

  runCommand<CLayoutAuswahl>(ID_VORLAGE_AUSWAEHLEN, [&](CLayoutAuswahl* d) {
    d->vorlagenList()->setCurrentRow(0);
    // Choosing a row sets m_pLayout at once, and the preview shows that layout's one text field.
    EXPECT_EQ(d->m_pLayout, aktion);
    EXPECT_EQ(d->vorschau()->Etikette().m_Texte.size(), 1u);
    d->reject();
  });
  // Cancel keeps the layout, though another row was chosen.
  EXPECT_EQ(doc()->Layout(), regal);

  runCommand<CLayoutAuswahl>(ID_VORLAGE_AUSWAEHLEN, [&](CLayoutAuswahl* d) {
    d->vorlagenList()->setCurrentRow(0);
    d->accept();
  });
  EXPECT_EQ(doc()->Layout(), aktion);
  EXPECT_EQ(app->m_pAktLayout, aktion);
  // Taking a new template clears g_bUebernehmen.
  EXPECT_FALSE(app->g_bUebernehmen);
}

}  // namespace
