// "Alte Stapel importieren" and "Etikette Suchen" through the real main
// window: the dialogs, their modes and scopes, and what they do to the stack.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include "Commands.h"
#include "EtsText.h"
#include "ImportDialog.h"
#include "StackFile.h"
#include "SuchenDialog.h"
#include "ViewFixture.h"
#include "WidgetTest.h"

using namespace label;

namespace {

// Builds on ViewFixture, which supplies the frame, view, document, app, temporary folder and
// message recorder used here. The helpers write stack files into that folder and read the search
// dialog's list.
class ImportSuchenTest : public ViewFixture {
 protected:
  // Writes raw bytes into the temporary folder and returns the full path. An open failure is only
  // recorded, and the path is still returned.
  QString writeFile(const QString& name, const std::string& bytes) {
    QFile file(tmp.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    return file.fileName();
  }

  // An old stack on format 7: an article (search field), a variety, a DM
  // price and the symbol "Apfel" on every label.
  QString writeEts() {
    // All three labels carry the same four fields; only the article text differs.
    std::vector<std::string> labels;
    for (const char* art : {"\xC4pfel", "Birnen", "Kiwi"})
      labels.push_back(etsLabel({EtsField::search(art, "Artikel"), EtsField::text("Boskop", "Sorte"),
                                 EtsField::text("1,99", "PreisDM"), EtsField::symbol("Apfel")}));
    // The stack name "Obst" becomes the document title after the import, as OneToOneImport checks.
    return writeFile(QStringLiteral("alt.ets"), etsFile("Obst", 7, labels));
  }

  // A stack file of the save folder whose labels have one search field each.
  QString writeStack(const QString& name, std::initializer_list<const char*> texts) {
    CStackContent stack;
    for (const char* text : texts) {
      auto* label = new CEtikette;
      CTavikObj* field = makeTextField(text, {50, 50, 550, 250});
      // Only labels whose field is marked as a search field appear in the search dialog, listed by
      // that field's text.
      field->m_bSuchfeld = 1;
      label->m_Texte.push_back(field);
      stack.labels.push_back(label);
    }
    // The binding holds format 7, template "Standard" and current label 1. ReadStackFileAt later
    // returns the third member as binding.current.
    stack.binding = {7, "Standard", 1};
    return writeFile(name, StackBytes(stack).toStdString());
  }

  // The current stack: A, B, C with search fields, then a blank label.
  void fillCurrentStack() {
    // Each pass types into field 0, marks it as a search field and moves on. After C, the next
    // command leaves a fresh label with its default text at the end, giving four labels in all.
    for (const char* text : {"A", "B", "C"}) {
      type(0, QString::fromLatin1(text));
      field(0)->m_bSuchfeld = 1;
      command(ID_ETIKETTE_WEITER);
    }
  }

  // Reads only the visible top-level rows, because the filter hides rows rather than removing
  // them. Column 1 names where each row comes from.
  static QStringList rows(CSuchenDialog* dialog, int column = 0) {
    QStringList texts;
    QTreeWidget* list = dialog->liste();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (!list->topLevelItem(i)->isHidden()) texts << list->topLevelItem(i)->text(column);
    return texts;
  }

  // A failing ASSERT inside a void helper returns from the helper only, and the streamed text
  // names the missing row.
  static void selectRow(CSuchenDialog* dialog, const QString& text) {
    QTreeWidget* list = dialog->liste();
    const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly, 0);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.front());
  }

  // Replaces the file question with a stub that returns the given path; an empty path stands for
  // no file chosen. It also checks that the folder offered is the temporary folder with a trailing
  // slash.
  void answerOldFile(const QString& path) {
    view()->importAsk.oldFile = [path, this](QWidget*, const QString& folder) {
      EXPECT_EQ(folder, tmp.path() + QLatin1Char('/'));
      return path;
    };
  }

  // Pictures are saved relative to the current working directory.
  static QString picture(const char* name) { return QDir::current().filePath(QLatin1String(name)); }
};

// Typing first makes the document modified, so the import asks about saving; the scripted No
// discards the typing.
TEST_F(ImportSuchenTest, OneToOneImportAsksAboutChangesAndShowsTheOldLabels) {
  type(0, QStringLiteral("Offen"));
  answerOldFile(writeEts());
  messages.script({messages::Answer::No});
  // The handler runs when the next modal dialog opens, while command() below is still blocked in
  // it. It must therefore be registered before the command.
  widgettest::onNextModal([](QDialog* d) {
    auto* dialog = qobject_cast<CImportDialog*>(d);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Importfilter"));
    EXPECT_TRUE(dialog->einsZuEinsButton()->isChecked());
    // Box i offers the old fields and shows the i-th; all are disabled in the 1:1 mode.
    QComboBox* alt = dialog->altBox(0);
    EXPECT_FALSE(alt->isEnabled());
    // There is one entry per old field in label order. The fourth, the symbol, has no name, so box
    // 3 shows that empty entry, and box 4, past the old fields, shows none (-1).
    ASSERT_EQ(alt->count(), 4);
    EXPECT_EQ(alt->itemText(3), QString());
    EXPECT_EQ(dialog->altBox(1)->currentText(), QStringLiteral("Sorte"));
    EXPECT_EQ(dialog->altBox(3)->currentIndex(), 3);
    EXPECT_EQ(dialog->altBox(4)->currentIndex(), -1);
    // New fields are offered only in the filtered mode; there the same box has four entries.
    EXPECT_EQ(dialog->neuBox(0)->count(), 0);
    // There are sixteen rows, and their accessible names count from 1.
    EXPECT_EQ(dialog->neuBox(15)->accessibleName(), QStringLiteral("Neues Feld, Zeile 16"));
    widgettest::grabToPng(dialog, picture("importfilter.png"));
    widgettest::clickButton(dialog, QStringLiteral("OK"));
  });
  command(ID_IMPORT);

  EXPECT_EQ(messages.texts().first(), QStringLiteral("Änderungen in Unbenannt speichern?"));
  ASSERT_EQ(doc()->Labels().size(), 3u);
  EXPECT_EQ(doc()->CurrentNumber(), 1);
  EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Obst[*] - Tavik Sorvia"));
  EXPECT_TRUE(frame()->isWindowModified());
  // Three texts from four old fields, because the symbol goes into m_Symbole instead.
  ASSERT_EQ(current()->m_Texte.size(), 3u);
  ASSERT_TRUE(edit(0));
  EXPECT_TRUE(edit(0)->isVisible());
  EXPECT_EQ(edit(0)->Text(), "\xC4pfel");
  EXPECT_EQ(current()->m_Symbole.size(), 1u);
  EXPECT_TRUE(widgettest::grabToPng(frame(), picture("import-1zu1.png")));
}

TEST_F(ImportSuchenTest, FilterModeChoosesATemplateAndMapsTwoRowsOntoOneField) {
  const QString path = writeEts();
  answerOldFile(path);
  CLayout* regal = app->m_pLayouts[0];
  int asked = 0;
  // The stub counts its calls and checks that it gets the stack's format and the current layout as
  // preselection.
  view()->importAsk.vorlage = [&](QWidget*, CPapierFormat& format, CLayout* preselected) {
    ++asked;
    EXPECT_EQ(&format, app->m_pFormate[0]);
    EXPECT_EQ(preselected, regal);
    return regal;
  };
  widgettest::onNextModal([](QDialog* d) {
    auto* dialog = qobject_cast<CImportDialog*>(d);
    ASSERT_TRUE(dialog);
    dialog->gefiltertButton()->click();
    QComboBox* neu = dialog->neuBox(0);
    EXPECT_TRUE(neu->isEnabled());
    EXPECT_TRUE(dialog->altBox(0)->isEnabled());
    ASSERT_EQ(neu->count(), 4);
    EXPECT_EQ(neu->itemText(1), QStringLiteral("Symbol1"));
    EXPECT_EQ(dialog->neuBox(2)->currentText(), QStringLiteral("Preis"));
    // Article and variety onto the article; the price rows stay unmapped.
    dialog->neuBox(1)->setCurrentIndex(0);
    // Index -1 clears a row's mapping, so the price and symbol rows are dropped.
    for (int row = 2; row < 16; ++row) dialog->neuBox(row)->setCurrentIndex(-1);
    widgettest::grabToPng(dialog, picture("importfilter-gefiltert.png"));
    widgettest::clickButton(dialog, QStringLiteral("OK"));
  });
  command(ID_IMPORT);

  EXPECT_EQ(asked, 1);
  ASSERT_EQ(doc()->Labels().size(), 3u);
  EXPECT_EQ(articles(), QStringList({QStringLiteral("Äpfel\r\nBoskop"), QStringLiteral("Birnen\r\nBoskop"),
                                     QStringLiteral("Kiwi\r\nBoskop")}));
  EXPECT_EQ(doc()->Layout(), regal);
  ASSERT_TRUE(edit(0));
}

// askVorlage lists the format's templates with the given layout's entry preselected. OK returns
// the chosen layout, and Abbrechen returns nullptr.
TEST_F(ImportSuchenTest, ATemplateIsChosenFromTheFormatsList) {
  CPapierFormat& format = *app->m_pFormate[0];
  CLayout* other = makeLayout("Angebot");
  app->m_pLayouts.push_back(other);
  format.m_Vorlagen.push_back(makeTemplate("Angebot", other));
  widgettest::onNextModal([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Vorlage auswählen"));
    auto* list = d->findChild<QListWidget*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Standard"));
    list->setCurrentRow(1);
    widgettest::clickButton(d, QStringLiteral("OK"));
  });
  EXPECT_EQ(CImportAsk::askVorlage(frame(), format, app->m_pLayouts[0]), other);
  widgettest::onNextModal([](QDialog* d) { widgettest::clickButton(d, QStringLiteral("Abbrechen")); });
  EXPECT_EQ(CImportAsk::askVorlage(frame(), format, app->m_pLayouts[0]), nullptr);
}

TEST_F(ImportSuchenTest, AnImportThatCannotStartLeavesTheStack) {
  type(0, QStringLiteral("Offen"));
  // The save question comes first, each time.
  messages.script({messages::Answer::No, messages::Answer::No});
  answerOldFile(QString());
  // With no file chosen the import stops without a message of its own.
  command(ID_IMPORT);  // no file chosen
  // Format 99 is not among the known formats, which leads to the message checked below.
  answerOldFile(writeFile(QStringLiteral("fremd.ets"), etsFile("Fremd", 99, {})));
  command(ID_IMPORT);
  EXPECT_EQ(messages.texts().last(),
            QStringLiteral("Das Papierformat des Stapels wurde nicht gefunden!\nBitte importieren Sie die entsprechende Tavik.ini!"));
  EXPECT_EQ(articles(), QStringList{QStringLiteral("Offen")});
}

// Worked example for the order: the current stack A, B, C lists A, C, B, and the file with Kiwi,
// Mango, Zwetschgen lists Kiwi, Zwetschgen, Mango. The whole scope gives 3 + 3 + 2 = 8 rows.
TEST_F(ImportSuchenTest, ScopesListTheLabelsWithASearchFieldFirstThenTheRestReversed) {
  fillCurrentStack();
  writeStack(QStringLiteral("b-drei.et2"), {"Kiwi", "Mango", "Zwetschgen"});
  writeStack(QStringLiteral("A-zwei.et2"), {"Quitten", "Zwiebeln"});
  writeFile(QStringLiteral("c-kaputt.et2"), "kein Stapel");
  writeFile(QStringLiteral("d-leer.et2"), "");
  widgettest::onNextModal([](QDialog* d) {
    auto* dialog = qobject_cast<CSuchenDialog*>(d);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Etikette Suchen"));
    EXPECT_TRUE(dialog->aktuellButton()->isChecked());
    EXPECT_FALSE(dialog->dateiBox()->isEnabled());
    EXPECT_EQ(rows(dialog), QStringList({"A", "C", "B"}));
    EXPECT_EQ(rows(dialog, 1), QStringList(3, QStringLiteral("Aktueller Stapel")));

    // Only the stacks that can be read are offered, by name.
    dialog->auswaehlenButton()->click();
    EXPECT_TRUE(dialog->dateiBox()->isEnabled());
    EXPECT_TRUE(rows(dialog).isEmpty());
    // Two of the four files are offered; the broken one and the empty one are left out.
    ASSERT_EQ(dialog->dateiBox()->count(), 2);
    EXPECT_EQ(dialog->dateiBox()->itemText(0), QStringLiteral("A-zwei.et2"));
    dialog->dateiBox()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted here to load the chosen
    // file's rows.
    emit dialog->dateiBox()->activated(1);
    EXPECT_EQ(rows(dialog), QStringList({"Kiwi", "Zwetschgen", "Mango"}));

    dialog->alleButton()->click();
    EXPECT_FALSE(dialog->dateiBox()->isEnabled());
    EXPECT_EQ(rows(dialog).size(), 8);
    // The filter keeps the rows whose text contains what is typed, letter case aside.
    dialog->filterEdit()->setText(QStringLiteral("zW"));
    EXPECT_EQ(rows(dialog), QStringList({"Zwetschgen", "Zwiebeln"}));
    widgettest::grabToPng(dialog, picture("etikette-suchen.png"));
    dialog->filterEdit()->clear();
    EXPECT_EQ(rows(dialog).size(), 8);
    widgettest::clickButton(dialog, QStringLiteral("Abbrechen"));
  });
  command(ID_SUCHEN);
}

TEST_F(ImportSuchenTest, KopierenTwicePutsTwoCopiesIntoTheClipboard) {
  fillCurrentStack();
  writeStack(QStringLiteral("b-drei.et2"), {"Kiwi", "Mango", "Zwetschgen"});
  widgettest::onNextModal([](QDialog* d) {
    auto* dialog = qobject_cast<CSuchenDialog*>(d);
    dialog->alleButton()->click();
    selectRow(dialog, QStringLiteral("Mango"));
    widgettest::clickButton(dialog, QStringLiteral("Kopieren"));
    widgettest::clickButton(dialog, QStringLiteral("Kopieren"));
    // Kopieren keeps the dialog open, and each click adds one copy to g_Ablage.
    EXPECT_TRUE(dialog->isVisible());
    widgettest::clickButton(dialog, QStringLiteral("OK"));
  });
  command(ID_SUCHEN);
  ASSERT_EQ(app->g_Ablage.size(), 2u);
  command(ID_ETIKETTE_ERSTE);
  command(ID_ETIKETTE_EINFUEGEN);
  // Pasting at the first label inserts both copies right after it.
  EXPECT_EQ(articles(), QStringList({"A", "Mango", "Mango", "B", "C", "Artikel"}));
}

TEST_F(ImportSuchenTest, GeheZuInTheOpenStackShowsTheLabel) {
  fillCurrentStack();
  widgettest::onNextModal([](QDialog* d) {
    auto* dialog = qobject_cast<CSuchenDialog*>(d);
    // Without a row nothing happens.
    widgettest::clickButton(dialog, QStringLiteral("Gehe zu"));
    EXPECT_TRUE(dialog->isVisible());
    selectRow(dialog, QStringLiteral("B"));
    widgettest::clickButton(dialog, QStringLiteral("Gehe zu"));
  });
  command(ID_SUCHEN);
  EXPECT_EQ(doc()->CurrentNumber(), 2);
  EXPECT_EQ(edit(0)->Text(), "B");
  // CurrentNumber counts from 1, as the index pane does: label 2 of 4.
  EXPECT_EQ(frame()->paneText(ID_INDICATOR_INDEX), QStringLiteral(" 2 / 4 "));
}

TEST_F(ImportSuchenTest, GeheZuOntoAnotherFileOpensItThereAfterTheSaveQuestion) {
  fillCurrentStack();
  const QString other = writeStack(QStringLiteral("b-drei.et2"), {"Kiwi", "Mango", "Zwetschgen"});
  // Cancel leaves everything as it was and the dialog open.
  messages.script({messages::Answer::Cancel, messages::Answer::No});
  widgettest::onNextModal([](QDialog* d) {
    auto* dialog = qobject_cast<CSuchenDialog*>(d);
    dialog->alleButton()->click();
    selectRow(dialog, QStringLiteral("Zwetschgen"));
    widgettest::clickButton(dialog, QStringLiteral("Gehe zu"));
    EXPECT_TRUE(dialog->isVisible());
    widgettest::clickButton(dialog, QStringLiteral("Gehe zu"));
  });
  command(ID_SUCHEN);

  EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("Änderungen in Unbenannt speichern?")));
  EXPECT_EQ(doc()->PathName(), other);
  EXPECT_EQ(frame()->windowTitle(), QStringLiteral("b-drei.et2[*] - Tavik Sorvia"));
  EXPECT_FALSE(frame()->isWindowModified());
  // Zwetschgen is the file's third label, so the opened stack stands at 3, and the file's stored
  // binding shows 3 as well.
  EXPECT_EQ(doc()->CurrentNumber(), 3);
  EXPECT_EQ(edit(0)->Text(), "Zwetschgen");
  // The file itself keeps the label as its current one.
  CStackContent stored;
  ASSERT_TRUE(ReadStackFileAt(other, stored));
  EXPECT_EQ(stored.binding.current, 3);
  EXPECT_EQ(stored.labels.size(), 3u);
}

}  // namespace
