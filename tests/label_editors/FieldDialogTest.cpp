// "Eigenschaften Textfeld", "Eigenschaften Preisfeld" and "Eigenschaften
// Symbolfeld": defaults, the font size that follows the field height unless
// it is fixed, and the integer check.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "AccessibleNames.h"
#include "FeldDlg.h"
#include "RecordingMessages.h"
#include "SymbolFeldDlg.h"
#include "WidgetTest.h"

using namespace label;

namespace {

// The text dialog picks "Arial" from this list by default.
const QStringList kFonts = {QStringLiteral("Times New Roman"), QStringLiteral("Arial"),
                            QStringLiteral("Standard Symbols PS Symbol")};

// setText alone does not emit textEdited, so the signal is emitted by hand to run the dialog's
// handlers as typing would.
void typeInto(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->textEdited(text);
}

TEST(FieldDialogTest, NewTextAndPriceFieldDefaults) {
  InstallAccessibleNames();
  CTextNeuDlg text(kFonts);
  text.show();
  EXPECT_EQ(text.windowTitle(), QStringLiteral("Eigenschaften Textfeld"));
  EXPECT_TRUE(text.suchfeldCheck()->isChecked());
  EXPECT_EQ(text.ausrichtungList()->currentText(), QStringLiteral("Links"));
  EXPECT_EQ(text.schriftList()->currentText(), QStringLiteral("Arial"));
  EXPECT_FALSE(text.groesseEdit()->isEnabled());
  EXPECT_TRUE(text.textEdit()->isEnabled());
  // Sixteen entries cover every combination of the four styles; the last entry has all four.
  EXPECT_EQ(text.stilList()->count(), 16);
  EXPECT_EQ(text.stilList()->itemText(15), QStringLiteral("Fett Kursiv Unterstrichen Durchgestrichen"));
  EXPECT_EQ(widgettest::spokenName(text.hoeheEdit()), QStringLiteral("Feldhöhe"));
  // The lists by their captions, the font's edit too.
  EXPECT_EQ(widgettest::spokenName(text.stilList()), QStringLiteral("Schriftstil"));
  EXPECT_EQ(widgettest::spokenName(text.ausrichtungList()), QStringLiteral("Ausrichtung"));
  EXPECT_EQ(widgettest::spokenName(text.schriftList()->lineEdit()), QStringLiteral("Schriftart"));
  // The dialog is saved as an image in the temp folder, and the test fails if that does not work.
  ASSERT_TRUE(widgettest::grabToPng(&text, QDir::temp().filePath(QStringLiteral("TextNeuDlg.png"))));

  CPreisNeuDlg preis(kFonts);
  preis.show();
  EXPECT_EQ(preis.windowTitle(), QStringLiteral("Eigenschaften Preisfeld"));
  EXPECT_FALSE(preis.suchfeldCheck()->isChecked());
  EXPECT_EQ(preis.ausrichtungList()->currentText(), QStringLiteral("Zentriert"));
  EXPECT_FALSE(preis.textEdit()->isEnabled());
}

// While the size is not fixed it follows the height divided by 1.3 and cut down to an integer. A
// height of 130 gives 100, 200 gives 153 and 260 gives 200. A fixed size keeps 80 however the
// height changes, and unfixing recomputes it from the current height.
TEST(FieldDialogTest, FontSizeFollowsTheHeightUnlessFixed) {
  RecordingMessages messages;
  CTextNeuDlg d(kFonts);
  d.show();
  typeInto(d.hoeheEdit(), QStringLiteral("130"));
  EXPECT_EQ(d.groesseEdit()->text(), QStringLiteral("100"));
  d.festCheck()->click();
  EXPECT_TRUE(d.groesseEdit()->isEnabled());
  typeInto(d.groesseEdit(), QStringLiteral("80"));
  typeInto(d.hoeheEdit(), QStringLiteral("200"));
  EXPECT_EQ(d.groesseEdit()->text(), QStringLiteral("80"));
  d.festCheck()->click();
  EXPECT_FALSE(d.groesseEdit()->isEnabled());
  EXPECT_EQ(d.groesseEdit()->text(), QStringLiteral("153"));
  EXPECT_TRUE(messages.texts().isEmpty());

  // An emptied field is refused while typing and at OK.
  typeInto(d.hoeheEdit(), QString());
  // An emptied height is reported while typing, and accept keeps the dialog open.
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Geben Sie bitte eine ganze Zahl ein.")});
  d.accept();
  EXPECT_TRUE(d.isVisible());
  typeInto(d.hoeheEdit(), QStringLiteral("260"));
  typeInto(d.linksEdit(), QStringLiteral("250"));
  d.schriftList()->setCurrentText(QStringLiteral("Standard Symbols PS Symbol"));
  d.stilList()->setCurrentIndex(5);
  d.accept();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.m_nHoehe, 260);
  EXPECT_EQ(d.m_nLinks, 250);
  // 200 was never typed; it follows from the height of 260.
  EXPECT_EQ(d.m_nSchriftgroesse, 200);
  EXPECT_FALSE(d.m_bFest);
  EXPECT_EQ(d.m_nStil, 5);
  EXPECT_EQ(d.m_strSchrift, QStringLiteral("Standard Symbols PS Symbol"));
}

// The symbol list is sorted, so Apfel comes first although it was given second. The current item
// comes from m_strSymbol. An empty width is refused at accept with the integer message.
TEST(FieldDialogTest, SymbolFieldDialog) {
  RecordingMessages messages;
  CSymbolFeldDlg d({QStringLiteral("Birne"), QStringLiteral("Apfel")});
  d.m_strSymbol = QStringLiteral("Birne");
  d.m_nHoehe = 300;
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften Symbolfeld"));
  EXPECT_EQ(d.symbolList()->itemText(0), QStringLiteral("Apfel"));
  EXPECT_EQ(d.symbolList()->currentText(), QStringLiteral("Birne"));
  EXPECT_TRUE(d.autoCheck()->isChecked());
  EXPECT_FALSE(d.suchfeldCheck()->isChecked());
  EXPECT_EQ(d.hoeheEdit()->text(), QStringLiteral("300"));
  d.breiteEdit()->clear();
  d.accept();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Geben Sie bitte eine ganze Zahl ein.")});
  d.breiteEdit()->setText(QStringLiteral("120"));
  d.autoCheck()->setChecked(false);
  d.accept();
  EXPECT_EQ(d.m_nBreite, 120);
  EXPECT_FALSE(d.m_bAuto);
}

}  // namespace
