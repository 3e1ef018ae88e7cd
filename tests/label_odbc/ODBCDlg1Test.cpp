// "ODBC-Einstellung" with its data-source chooser, and the window's
// "Mit Datenbank Verbinden", on the real SQLite ODBC driver.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "DatenquelleAuswahl.h"
#include "ODBCDlg1.h"
#include "PropertyBars.h"
#include "TestDataSources.h"
#include "ViewFixture.h"
#include "WidgetTest.h"

using namespace label;

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

QStringList items(const QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  return texts;
}

class OdbcDialogTest : public ::testing::Test, public TestDataSources {
 protected:
  // The lists are heard by their captions, as in the program; installed
  // before the dialog (a member) is made.
  static void SetUpTestSuite() { InstallAccessibleNames(); }

  void SetUp() override {
    Create();
    sql("CREATE TABLE artikel (name TEXT, preis TEXT); CREATE TABLE lager (menge INTEGER);");
    dialog.show();
  }

  // "Auswählen", with `choose` working the chooser.
  void chooseSource(std::function<void(CDatenquelleAuswahl*)> choose) {
    widgettest::onNextModal([choose](QDialog* d) {
      auto* chooser = qobject_cast<CDatenquelleAuswahl*>(d);
      ASSERT_NE(chooser, nullptr);
      choose(chooser);
    });
    dialog.quelleButton()->click();
  }
  void chooseConnection(const QString& connect) {
    chooseSource([connect](CDatenquelleAuswahl* chooser) {
      chooser->connectEdit()->setText(connect);
      widgettest::clickButton(chooser, QStringLiteral("OK"));
    });
  }

  QTemporaryDir tmp;
  RecordingMessages messages;
  CODBCDlg1 dialog;
};

TEST_F(OdbcDialogTest, ChoosesADataSourceATableAndAColumn) {
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ODBC-Einstellung"));
  EXPECT_EQ(dialog.quelleButton()->text(), QStringLiteral("Auswählen"));

  chooseSource([](CDatenquelleAuswahl* chooser) {
    QTreeWidget* list = chooser->sourceList();
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      rows << item->text(0) + '|' + item->text(1) + '|' + item->text(2);
    }
    EXPECT_EQ(rows, (QStringList{"TavikTest|SQLite3|Benutzer", "MitPasswort|SQLite3|Benutzer",
                                 "TavikPg|PostgreSQL Unicode|Benutzer", "TavikSystem|SQLite3|System"}));
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(chooser->connectEdit()->text(), QStringLiteral("DSN=TavikTest;"));
    widgettest::clickButton(chooser, QStringLiteral("OK"));
  });
  // The data source's name, not the whole connection string.
  EXPECT_EQ(dialog.quelleButton()->text(), QStringLiteral("TavikTest"));
  EXPECT_EQ(items(dialog.tabelleList()), (QStringList{"artikel", "lager"}));
  EXPECT_EQ(items(dialog.spalteList()), (QStringList{"name", "preis"}));
  dialog.tabelleList()->setCurrentIndex(1);
  EXPECT_EQ(items(dialog.spalteList()), QStringList{"menge"});
  // Screen readers hear each list by its caption, the entry chosen as its value.
  EXPECT_EQ(widgettest::spokenName(dialog.tabelleList()), QStringLiteral("Tabelle"));
  EXPECT_EQ(widgettest::spokenValue(dialog.tabelleList()), QStringLiteral("lager"));
  EXPECT_EQ(widgettest::spokenName(dialog.spalteList()), QStringLiteral("Spalte"));

  ASSERT_TRUE(widgettest::clickButton(&dialog, QStringLiteral("OK")));
  EXPECT_EQ(dialog.m_strDBLink.rfind("ODBC;DSN=TavikTest;Database=" + database("artikel.db").toStdString(), 0), 0u)
      << dialog.m_strDBLink;
  EXPECT_EQ(dialog.m_strDBLink.substr(dialog.m_strDBLink.find('\n')), "\n[lager]\n[menge]");
  EXPECT_EQ(dialog.m_strDBLink.find("PWD"), std::string::npos);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(OdbcDialogTest, OtherSourcesAndFailures) {
  // A whole connection string without a data source name shows its database.
  chooseConnection("Driver=SQLite3;Database=" + database("artikel.db"));
  EXPECT_EQ(dialog.quelleButton()->text(), database("artikel.db"));
  EXPECT_EQ(items(dialog.tabelleList()), (QStringList{"artikel", "lager"}));

  // A CSV file is one table named after the file.
  writeFile(tmp.filePath("export.csv"), QStringLiteral("Artikel;Preis\nKäse;4,99\n"));
  chooseConnection("CSV=" + tmp.filePath("export.csv"));
  EXPECT_EQ(dialog.quelleButton()->text(), QStringLiteral("export.csv"));
  EXPECT_EQ(items(dialog.tabelleList()), QStringList{"export"});
  EXPECT_EQ(items(dialog.spalteList()), (QStringList{"Artikel", "Preis"}));

  // A data source that is gone: the driver manager's words, and nothing chosen.
  chooseConnection(QStringLiteral("DSN=Verschwunden;"));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("Data source name not found"))) << messages.texts()[0].toStdString();
  EXPECT_EQ(dialog.quelleButton()->text(), QStringLiteral("Auswählen"));
  EXPECT_EQ(dialog.tabelleList()->count(), 0);

  // Cancelling the chooser leaves no source; OK then gives no binding.
  chooseSource([](CDatenquelleAuswahl* chooser) { widgettest::clickButton(chooser, QStringLiteral("Abbrechen")); });
  EXPECT_EQ(dialog.quelleButton()->text(), QStringLiteral("Auswählen"));
  dialog.m_strDBLink = "ODBC;DSN=Alt;\n[a]\n[b]";
  ASSERT_TRUE(widgettest::clickButton(&dialog, QStringLiteral("OK")));
  EXPECT_EQ(dialog.m_strDBLink, "");
}

TEST_F(OdbcDialogTest, CancelLeavesTheBindingToTheCaller) {
  dialog.hide();
  dialog.m_strDBLink = "ODBC;DSN=Alt;\n[a]\n[b]";
  widgettest::onNextModal([](QDialog* d) { widgettest::clickButton(d, QStringLiteral("Abbrechen")); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.m_strDBLink, "ODBC;DSN=Alt;\n[a]\n[b]");
}

// The window: the database button of both property bars fills the stack;
// only the label shown gets edit controls.
class WindowFillTest : public ViewFixture, public TestDataSources {
 protected:
  void SetUp() override {
    buildRegalModel();
    Create();
    sql("CREATE TABLE artikel (name TEXT, preis TEXT, symbol TEXT);"
        "INSERT INTO artikel VALUES ('Butter', '1,99', 'Apfel'), ('Quark', '0,79', ''), ('Milch', '1,09', 'Apfel');");
    // Layout order: Artikel, Apfel (symbol), Preis, Euro.
    const std::string connect = "ODBC;DSN=TavikTest;\n[artikel]\n";
    app->m_pLayouts[0]->m_Objekte[0]->m_strDBLink = connect + "[name]";
    app->m_pLayouts[0]->m_Objekte[1]->m_strDBLink = connect + "[symbol]";
    app->m_pLayouts[0]->m_Objekte[2]->m_strDBLink = connect + "[preis]";
  }
};

TEST_F(WindowFillTest, TheDatabaseButtonBuildsTheStack) {
  app->m_bODBC = 1;
  startWindow(QString());
  QPushButton* button = frame()->symbolBar()->datenbankButton();
  EXPECT_TRUE(button->isVisibleTo(frame()->symbolBar()));
  EXPECT_TRUE(button->isEnabled());
  button = frame()->textBar()->datenbankButton();
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  button->click();
  QApplication::processEvents();

  ASSERT_EQ(doc()->Labels().size(), 3u);
  EXPECT_EQ(doc()->CurrentNumber(), 1);
  EXPECT_EQ(frame()->paneText(32002), QStringLiteral(" 1 / 3 "));
  EXPECT_EQ(edit(0)->toPlainText(), QStringLiteral("Butter"));
  EXPECT_EQ(edit(1)->toPlainText(), QStringLiteral("1,99"));
  EXPECT_EQ(view()->findChildren<CEditCtrlItem*>().size(), current()->m_Texte.size());
  doc()->GoToLast();
  EXPECT_EQ(edit(0)->toPlainText(), QStringLiteral("Milch"));
  EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Unbenannt[*] - Tavik Sorvia"));

  // A failing fill leaves the stack shown as it was.
  app->m_pLayouts[0]->m_Objekte[0]->m_strDBLink = "ODBC;DSN=TavikTest;\n[artikel]\n[nahme]";
  messages.script({messages::Answer::No});
  button->click();
  EXPECT_EQ(doc()->Labels().size(), 3u);
  EXPECT_EQ(edit(0)->toPlainText(), QStringLiteral("Milch"));
  EXPECT_EQ(messages.texts().first(), QStringLiteral("Die Spalte [nahme] gibt es in der Tabelle [artikel] nicht."));
}

TEST_F(WindowFillTest, WithoutTheSettingTheButtonIsHiddenAndDisabled) {
  startWindow(QString());
  for (CPropertyBar* bar : {static_cast<CPropertyBar*>(frame()->textBar()), static_cast<CPropertyBar*>(frame()->symbolBar())}) {
    EXPECT_FALSE(bar->datenbankButton()->isVisibleTo(bar));
    EXPECT_FALSE(bar->datenbankButton()->isEnabled());
  }
}

}  // namespace
