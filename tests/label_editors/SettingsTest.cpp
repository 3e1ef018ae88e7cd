// "Einstellungen bearbeiten" with its folders, Euro factor and switches, the
// symbol table through "Symboleigenschaften bearbeiten", "Pfad eingeben", and
// "Tavik.ini importieren" with "Name vergeben".

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

#include "EditorFixture.h"
#include "Einstellungen.h"
#include "NameEingabe.h"
#include "PathDialog.h"
#include "PropertyBars.h"
#include "SymbolActivieren.h"
#include "TavikSorviaView.h"

using namespace label;
using messages::Answer;

namespace {

// Each test opens on machine settings holding the save path "x" and the Euro factor 1.95583, so a
// value read back after OK shows that the dialog wrote it.
class SettingsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    writeMachineSettings({{"Path/SavePath", "x"}, {"Settings/EuroFactor", "1.95583"}});
  }

  QString machineValue(const char* key) {
    // Reads the system-wide settings of organisation "DORX", application "Tavik Sorvia"; a key
    // that is not there comes back as an empty string.
    QSettings s(QSettings::SystemScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
    return s.value(QLatin1String(key)).toString();
  }

  // Runs "Einstellungen" with `work` on the dialog.
  void settings(std::function<void(CEinstellungen*)> work) {
    runCommand<CEinstellungen>(ID_EINSTELLUNGEN, work);
  }

  // Answers the next "Pfad eingeben" with a text.
  static void answerPath(const QString& text) {
    // The handler is queued for the next modal dialog, so it must be set before the click that
    // opens "Pfad eingeben".
    widgettest::onNextModal([text](QDialog* d) {
      auto* dialog = qobject_cast<CPathDialog*>(d);
      // A failed ASSERT here leaves only the lambda, not the test.
      ASSERT_NE(dialog, nullptr);
      dialog->pfadEdit()->setText(text);
      dialog->accept();
    });
  }

  // Works the next "Symboleigenschaften bearbeiten".
  static void answerSymbol(std::function<void(CSymbolActivieren*)> work) {
    widgettest::onNextModal([work](QDialog* d) {
      auto* dialog = qobject_cast<CSymbolActivieren*>(d);
      ASSERT_NE(dialog, nullptr);
      work(dialog);
      // Closes the dialog when `work` left it open, for example after a refused OK, so the waiting
      // click can return.
      if (dialog->isVisible()) dialog->reject();
    });
  }

  // One "name=file" entry per top-level row in list order, e.g. "Apfel=apfel.bmp".
  QStringList rows(const QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      texts << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
    return texts;
  }

  QString writeIni(const char* text) {
    const QString path = tmp.filePath(QStringLiteral("Tavik.ini"));
    // `file` is closed when it goes out of scope at the return, so the caller finds the whole text
    // written.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
};

// A separator is added unless one ends the text already. Trailing blanks go first: "/srv/a b  "
// becomes "/srv/a b/". A backslash counts as a separator, and empty text becomes "/".
TEST(FolderTextTest, FoldersEndInTheirSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"/srv/etiketten", "/srv/etiketten/"},
      {"/srv/etiketten/", "/srv/etiketten/"},
      {"", "/"},
      {"/srv/a b  ", "/srv/a b/"},
      {"stapel\\", "stapel\\"},
  };
  // `<< typed` names the input of a failing case.
  for (const auto& [typed, stored] : cases) EXPECT_EQ(FolderText(QString::fromUtf8(typed)), stored) << typed;
}

TEST_F(SettingsTest, FoldersChangeAtOnceAndOnlyToFoldersThatCanBeUsed) {
  // Only "stapel" is created, so "fehlt" is a folder that does not exist.
  QDir(tmp.path()).mkdir(QStringLiteral("stapel"));
  const std::string before = app->m_strSavePath;
  settings([&](CEinstellungen* d) {
    answerPath(tmp.filePath(QStringLiteral("fehlt")));
    d->button(QStringLiteral("Suchpfad für Stapel"))->click();
    // The missing folder is refused and the path stays what it was.
    EXPECT_EQ(app->m_strSavePath, before);
    answerPath(tmp.filePath(QStringLiteral("stapel")));
    d->button(QStringLiteral("Suchpfad für Stapel"))->click();
    // Cancel does not undo the folder that was already taken.
    d->reject();  // Cancel keeps the folder changed
  });
  // The stored folder ends in '/', as FolderText makes it.
  const std::string stapel = fromQString(tmp.filePath(QStringLiteral("stapel"))) + '/';
  // Exactly one message. It names the missing folder with its trailing '/', so the check runs on
  // the text after FolderText.
  EXPECT_EQ(messages.texts(),
            QStringList{QStringLiteral("Suchpfad ") + tmp.filePath(QStringLiteral("fehlt/")) +
                        QStringLiteral(" ist nicht vorhanden!")});
  EXPECT_EQ(app->m_strSavePath, stapel);
  // OK saves it with the store.
  settings([&](CEinstellungen* d) { d->accept(); });
  // The machine setting changes only with OK, and it then holds the folder taken before.
  EXPECT_EQ(machineValue("Path/SavePath"), toQString(stapel));
}

TEST_F(SettingsTest, PathDialogTakesAtMost300Characters) {
  CPathDialog d;
  d.show();
  // 301 characters are one too many: the dialog refuses OK and stays open.
  d.pfadEdit()->setText(QString(301, QLatin1Char('a')));
  d.accept();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Geben Sie bitte nicht mehr als 300 Zeichen ein.")});
  d.pfadEdit()->setText(QString(300, QLatin1Char('a')));
  d.accept();
  // 300 characters are accepted and kept in m_strPfad.
  EXPECT_EQ(d.m_strPfad.size(), 300);
}

TEST_F(SettingsTest, EuroFactorAndSwitchesTakeEffectAtOk) {
  settings([&](CEinstellungen* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Einstellungen bearbeiten"));
    EXPECT_EQ(d->euroEdit()->text(), QStringLiteral("1.95583"));
    EXPECT_EQ(d->euroEdit()->accessibleName(), QStringLiteral("Ein Euro ="));
    // "zwei" is no number, and "1,955,83" has two commas; each refusal keeps the dialog open and
    // adds one message.
    for (const char* refused : {"zwei", "1,955,83"}) {
      d->euroEdit()->setText(QString::fromUtf8(refused));
      d->accept();
      EXPECT_TRUE(d->isVisible()) << refused;
    }
    // The German decimal comma as well as the point.
    d->euroEdit()->setText(QStringLiteral("2,5"));
    d->autoSaveCheck()->setChecked(true);
    d->colorCheck()->setChecked(true);
    // The screenshot goes to the system temp folder; a failed grab stops the test.
    ASSERT_TRUE(widgettest::grabToPng(d, QDir::temp().filePath(QStringLiteral("Einstellungen.png"))));
    d->accept();
  });
  EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("Geben Sie bitte eine Zahl ein.")));
  // "2,5" is read as 2.5, which a float holds exactly, so the equality check is exact.
  EXPECT_EQ(app->m_fEuroFactor, 2.5f);
  EXPECT_TRUE(app->m_bAutoSave);
  EXPECT_TRUE(app->m_bColorBkGd);
  // The factor is stored with a point, "2.5", whatever was typed.
  EXPECT_EQ(machineValue("Settings/EuroFactor"), QStringLiteral("2.5"));
  // The switch is stored as the text "TRUE".
  EXPECT_EQ(machineValue("Settings/AutoSave"), QStringLiteral("TRUE"));

  // Cancel keeps the values.
  settings([&](CEinstellungen* d) {
    d->colorCheck()->setChecked(false);
    d->reject();
  });
  // The unticked box is dropped on Cancel, so the colour switch stays on.
  EXPECT_TRUE(app->m_bColorBkGd);
}

TEST_F(SettingsTest, SymbolsAreAddedRenamedAndDeletedAtOnce) {
  // A picture from another folder, named with two points.
  QDir(tmp.path()).mkdir(QStringLiteral("anderswo"));
  const QString apfelRot = tmp.filePath(QStringLiteral("anderswo/Apfel.Rot.bmp"));
  // A real 4x4 BMP whose name holds two points.
  QImage(4, 4, QImage::Format_RGB32).save(apfelRot, "BMP");
  const QString keinBild = tmp.filePath(QStringLiteral("anderswo/text.bmp"));
  QFile text(keinBild);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // A file named .bmp whose bytes are not a picture.
  text.write("kein Bild");
  text.close();

  settings([&](CEinstellungen* d) {
    // The fixture gives two symbols, listed by name.
    EXPECT_EQ(rows(d->symbolList()), (QStringList{"Apfel=apfel.bmp", "Fehlt=fehlt.bmp"}));
    // Empty name: nothing is added.
    answerSymbol([](CSymbolActivieren* s) {
      s->pfadEdit()->setText(QStringLiteral("apfel.bmp"));
      // OK with a file but no name: the list still has two rows.
      s->accept();
    });
    d->button(QStringLiteral("Hinzufügen"))->click();
    EXPECT_EQ(d->symbolList()->topLevelItemCount(), 2);

    // "Durchsuchen...": a file that is no picture is refused, a picture copied.
    answerSymbol([&](CSymbolActivieren* s) {
      // chooseFile stands in for the file dialog and returns the given path.
      s->chooseFile = [&](QWidget*, const QString&) { return keinBild; };
      s->durchsuchenButton()->click();
      // The file that is no picture leaves the path empty and adds the message "Die Datei ist kein
      // Bild!".
      EXPECT_TRUE(s->pfadEdit()->text().isEmpty());
      s->chooseFile = [&](QWidget*, const QString&) { return apfelRot; };
      s->durchsuchenButton()->click();
      // The name is the file name up to its first point, "Apfel", and the path field holds the
      // bare file name.
      EXPECT_EQ(s->nameEdit()->text(), QStringLiteral("Apfel"));
      EXPECT_EQ(s->pfadEdit()->text(), QStringLiteral("Apfel.Rot.bmp"));
      s->nameEdit()->setText(QStringLiteral("Rotapfel"));
      s->accept();
    });
    d->button(QStringLiteral("Hinzufügen"))->click();
    // The picture was copied into the symbol folder under its own name.
    EXPECT_TRUE(QFile::exists(toQString(app->m_strSymbolPath) + QStringLiteral("Apfel.Rot.bmp")));

    // Renaming by double-click (Enter) leaves nothing under the old name.
    d->symbolList()->setCurrentItem(d->symbolList()->findItems(QStringLiteral("Apfel"), Qt::MatchExactly)[0]);
    answerSymbol([](CSymbolActivieren* s) {
      EXPECT_EQ(s->nameEdit()->text(), QStringLiteral("Apfel"));
      s->nameEdit()->setText(QStringLiteral("Gruener Apfel"));
      s->accept();
    });
    // The signal is emitted as a double-click or Enter would emit it.
    emit d->symbolList()->itemActivated(d->symbolList()->currentItem(), 0);

    // Deleting, then Cancel: the symbol stays deleted.
    d->symbolList()->setCurrentItem(d->symbolList()->findItems(QStringLiteral("Fehlt"), Qt::MatchExactly)[0]);
    // The next question is answered Yes.
    messages.script({Answer::Yes});
    d->button(QStringLiteral("Löschen"))->click();
    // Sorted by name, the renamed symbol keeps its file "apfel.bmp", and "Fehlt" is gone.
    EXPECT_EQ(rows(d->symbolList()), (QStringList{"Gruener Apfel=apfel.bmp", "Rotapfel=Apfel.Rot.bmp"}));
    d->reject();
  });
  EXPECT_EQ(messages.texts(),
            (QStringList{QStringLiteral("Die Datei ist kein Bild!"),
                         QStringLiteral("Sind Sie sicher, daß Sie das Symbol löschen wollen?")}));
  const CMapStringToString expected = {{"Gruener Apfel", "apfel.bmp"}, {"Rotapfel", "Apfel.Rot.bmp"}};
  // The table in memory already has all three changes, although the dialog was cancelled.
  EXPECT_EQ(app->m_mapSymbole, expected);
  // OK saves the table; the symbol bar lists it.
  settings([&](CEinstellungen* d) { d->accept(); });
  StoreModel store;
  readStore(store);
  EXPECT_EQ(store.symbols, expected);
  // Two symbols in the table give two entries in the symbol bar.
  EXPECT_EQ(frame()->symbolBar()->symbolList()->count(), 2);
}

TEST_F(SettingsTest, ImportAsksForANameThatIsTaken) {
  // The format "Zweckform 3474" is already defined, so the import must ask for another name; the
  // two symbols are imported as well.
  const QString ini = writeIni(
      "[format]\nA4 Etiketten=\n1=Zweckform 3474,A4,8,500,300,2,4,500,300,0,0\n"
      "[vorlage1]\nlayoutSchild=Schild\n"
      "[layoutSchild]\nArtikel=300,0,Arial,0,1,l,50,500,950,400,0,1\n"
      "[symbol]\nApfel=apfel.bmp\nBirne=birne.bmp\n");
  settings([&](CEinstellungen* d) {
    // chooseIniFile stands in for the file dialog.
    d->chooseIniFile = [&](QWidget*) { return ini; };
    widgettest::onNextModal([](QDialog* n) {
      auto* dialog = qobject_cast<CNameNeu*>(n);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Name vergeben"));
      EXPECT_EQ(dialog->Meldung(),
                QStringLiteral("Dieses Papierformat ist bereits definiert,\ngeben Sie einen neuen "
                               "Namen ein, \noder brechen Sie den Vorgang ab."));
      // The name field is filled in with the name that is taken.
      EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("Zweckform 3474"));
      dialog->nameEdit()->setText(QStringLiteral("Zweckform klein"));
      dialog->accept();
    });
    d->button(QStringLiteral("Tavik.ini importieren"))->click();
    // The imported symbols join the ones there, and "Fehlt" stays.
    EXPECT_EQ(rows(d->symbolList()), (QStringList{"Apfel=apfel.bmp", "Birne=birne.bmp", "Fehlt=fehlt.bmp"}));
    d->reject();
  });
  StoreModel store;
  readStore(store);
  // The store holds the import although the dialog was cancelled.
  ASSERT_EQ(store.formats.size(), 2u);
  EXPECT_EQ(store.formats[1]->m_strName, "Zweckform klein");
  // The ID comes from the key "1=" in the ini's [format] section.
  EXPECT_EQ(store.formats[1]->m_nID, 1);
  ASSERT_EQ(store.formats[1]->m_Vorlagen.size(), 1u);
  // The template comes from [vorlage1], which names layoutSchild.
  EXPECT_EQ(store.formats[1]->m_Vorlagen[0]->m_pLayout->m_strName, "layoutSchild");
  EXPECT_EQ(store.symbols.at("Birne"), "birne.bmp");
}

TEST_F(SettingsTest, RestoringTheStandardStartsANewStackOnIt) {
  app->SaveConfiguration();
  // The store just saved becomes the standard.
  ASSERT_TRUE(QFile::copy(app->StorePath(), app->StandardPath()));
  // "Neu" is in memory only, not in the standard.
  app->m_mapSymbole["Neu"] = "neu.bmp";
  CPapierFormat* before = doc()->PapierFormat();
  settings([&](CEinstellungen* d) {
    EXPECT_EQ(d->symbolList()->topLevelItemCount(), 3);
    // A change in memory only; restoring the standard brings "apfel.bmp" back.
    app->m_mapSymbole["Apfel"] = "anders.bmp";
    d->button(QStringLiteral("Standard wiederherstellen"))->click();
    // The standard's symbols come back; one only in memory stays.
    EXPECT_EQ(rows(d->symbolList()), (QStringList{"Apfel=apfel.bmp", "Fehlt=fehlt.bmp", "Neu=neu.bmp"}));
    d->reject();
  });
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
  ASSERT_EQ(app->m_pFormate.size(), 1u);
  // The format object differs, so the store was read again.
  EXPECT_NE(app->m_pFormate.front(), before) << "the model was loaded anew";
  EXPECT_EQ(doc()->PapierFormat(), app->m_pFormate.front());
  // The stack is started anew on the new format, with one label.
  EXPECT_EQ(doc()->Labels().size(), 1u);
}

class FirstImportTest : public SettingsTest {
 protected:
  // Calls AppFixture::SetUp in place of the editor fixture. The window starts with no stack file
  // and an empty symbol table, and it saves into tmp.
  void SetUp() override {
    AppFixture::SetUp();
    app->m_mapSymbole.clear();
    app->m_strSavePath = fromQString(tmp.path()) + '/';
    startWindow(QString());
    // No Euro factor is written to the machine settings.
    writeMachineSettings({{"Path/SavePath", "x"}});
  }
};

TEST_F(FirstImportTest, AStackWithoutFormatGetsTheFirstImportedOne) {
  ASSERT_EQ(doc()->PapierFormat(), nullptr);
  // The only format is "Rolle" with ID 4; its template and layout follow.
  const QString ini = writeIni(
      "[format]\nRollen=\n4=Rolle,A4,1,500,300,1,1,500,300,0,0\n"
      "[vorlage4]\nlayoutRolle=Rolle\n"
      "[layoutRolle]\nArtikel=300,0,Arial,0,1,l,50,500,950,400,0,1\n");
  settings([&](CEinstellungen* d) {
    d->chooseIniFile = [&](QWidget*) { return ini; };
    d->button(QStringLiteral("Tavik.ini importieren"))->click();
    d->reject();
  });
  ASSERT_NE(doc()->PapierFormat(), nullptr);
  EXPECT_EQ(doc()->PapierFormat()->m_strName, "Rolle");
  ASSERT_NE(doc()->Layout(), nullptr);
  EXPECT_EQ(doc()->Layout()->m_strName, "layoutRolle");
  // The stack gets one label on the imported format.
  ASSERT_EQ(doc()->Labels().size(), 1u);
  StoreModel store;
  readStore(store);
  // Nothing else is in the store, so the count is one.
  EXPECT_EQ(store.formats.size(), 1u);
}

}  // namespace
