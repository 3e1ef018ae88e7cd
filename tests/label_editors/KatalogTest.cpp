// "Papierformat" / "Aus Katalog...": finding a sheet of the test catalogue by
// its number, adding it as a format with an empty template, and the entry
// without a catalogue.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "BogenVorschau.h"
#include "EditorFixture.h"
#include "KatalogAuswahl.h"

using namespace label;

namespace {

// The data folders hold the test catalogue, or nothing at all.
class KatalogFixture : public EditorFixture {
 protected:
  // installed chooses whether the data folders hold the test catalogue or nothing.
  explicit KatalogFixture(bool installed) : m_installed(installed) {}
  // The variables are set before EditorFixture::SetUp, so the application created there looks only
  // in these folders. The data home always points at the empty temporary folder, so no catalogue
  // outside the test is found.
  void SetUp() override {
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_empty.path()));
    qputenv("XDG_DATA_DIRS",
            m_installed ? QByteArray(TEST_FIXTURES_DIR "/label/katalog") : QFile::encodeName(m_empty.path()));
    EditorFixture::SetUp();
  }
  // The base teardown runs first, while the variables still point at the test folders. Unsetting
  // them afterwards keeps them from reaching later tests.
  void TearDown() override {
    EditorFixture::TearDown();
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
  }

 private:
  bool m_installed;
  // Deleted together with its folder when the fixture is destroyed.
  QTemporaryDir m_empty;
};

class KatalogTest : public KatalogFixture {
 protected:
  KatalogTest() : KatalogFixture(true) {}
};

class OhneKatalogTest : public KatalogFixture {
 protected:
  OhneKatalogTest() : KatalogFixture(false) {}
};

// Lists the tree in the iterator's order, parents before their children. Every item with a parent
// is indented by two spaces, whatever its depth.
QStringList shown(QTreeWidget* tree) {
  QStringList out;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    out << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
  return out;
}

}  // namespace

TEST_F(KatalogTest, ASheetFoundByItsNumberBecomesAFormatOfItsMakerAndIsSaved) {
  const size_t before = app->m_pFormate.size();
  runCommand<CKatalogAuswahl>(ID_FORMAT_AUS_KATALOG, [&](CKatalogAuswahl* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Papierformat aus Katalog"));
    EXPECT_EQ(d->suchenEdit()->accessibleName(), QStringLiteral("Suchen"));
    // By maker and part number.
    EXPECT_EQ(shown(d->tree()),
              (QStringList{QStringLiteral("Beispiel"), QStringLiteral("  10"), QStringLiteral("Muster"),
                           QStringLiteral("  Rolle"), QStringLiteral("  Z-1"), QStringLiteral("  Z-2")}));
    // Nothing is chosen yet, so OK is off and the preview is empty.
    EXPECT_FALSE(d->okButton()->isEnabled());
    EXPECT_FALSE(d->vorschau()->HasBogen());
    // Search words match regardless of case, so this lower-case text narrows the tree to Muster
    // and Z-1.
    QTest::keyClicks(d->suchenEdit(), QStringLiteral("muster z-1"));
    // The one sheet found is chosen and previewed.
    EXPECT_EQ(shown(d->tree()), (QStringList{QStringLiteral("Muster"), QStringLiteral("  Z-1")}));
    ASSERT_NE(d->Bogen(), nullptr);
    EXPECT_TRUE(d->vorschau()->HasBogen());
    EXPECT_TRUE(d->okButton()->isEnabled());
    widgettest::clickButton(d, QStringLiteral("OK"));
  });
  ASSERT_EQ(app->m_pFormate.size(), before + 1);
  const CPapierFormat* added = app->m_pFormate.back();
  EXPECT_EQ(added->m_strGruppe, "Muster");
  // The format's name carries the sheet's label size.
  EXPECT_EQ(added->m_strName, "Z-1 (70 x 37,1 mm)");
  EXPECT_EQ(added->m_nLabelsX, 3);
  EXPECT_EQ(added->m_nLabelsY, 8);
  ASSERT_EQ(added->m_Vorlagen.size(), 1u);
  // The format gets one template whose layout has no fields.
  EXPECT_TRUE(added->m_Vorlagen[0]->m_pLayout->m_Objekte.empty());

  // The store on disk holds it.
  StoreModel store;
  readStore(store);
  ASSERT_EQ(store.formats.size(), before + 1);
  EXPECT_EQ(store.formats.back()->m_strName, "Z-1 (70 x 37,1 mm)");

  // The same sheet again is not added twice.
  runCommand<CKatalogAuswahl>(ID_FORMAT_AUS_KATALOG, [&](CKatalogAuswahl* d) {
    QTest::keyClicks(d->suchenEdit(), QStringLiteral("Z-1"));
    widgettest::clickButton(d, QStringLiteral("OK"));
  });
  // A second add of the same sheet in the same group is refused with a message naming both.
  EXPECT_EQ(app->m_pFormate.size(), before + 1);
  EXPECT_EQ(
      messages.texts(),
      QStringList{QStringLiteral("Das Papierformat Z-1 (70 x 37,1 mm) gibt es in der Gruppe Muster schon.")});
}

TEST_F(KatalogTest, CancelAddsNothing) {
  const size_t before = app->m_pFormate.size();
  runCommand<CKatalogAuswahl>(ID_FORMAT_AUS_KATALOG, [&](CKatalogAuswahl* d) {
    QTest::keyClicks(d->suchenEdit(), QStringLiteral("Rolle"));
    widgettest::clickButton(d, QStringLiteral("Abbrechen"));
  });
  EXPECT_EQ(app->m_pFormate.size(), before);
  // Cancel writes nothing, so no store file exists afterwards.
  EXPECT_FALSE(QFile::exists(app->StorePath()));
}

TEST_F(OhneKatalogTest, WithoutTheCatalogueTheEntryIsDisabled) {
  // With empty data folders, the menu entry exists but stays disabled.
  QAction* entry = frame()->action(ID_FORMAT_AUS_KATALOG);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("Aus Katalog..."));
  EXPECT_FALSE(entry->isEnabled());
}
