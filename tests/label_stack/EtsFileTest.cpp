// Old stacks (".ets"): the header, the end of the label lines, the fields
// rebuilt from their 29 items, and files that are no old stacks.

#include <gtest/gtest.h>

#include "EtsFile.h"
#include "EtsText.h"
#include "Etikette.h"

using namespace label;

namespace {

// Parses the whole file text into content; an error kind of none means success.
CEtsError read(const std::string& text, CEtsContent& content) { return ReadEtsFile(text, content); }

// The fields of the only label of a file holding `fields`.
const std::vector<CTavikObj*>& fieldsOf(CEtsContent& content, const std::vector<EtsField>& fields, int wx = 700,
                                         int wy = 400) {
  // Builds a file titled "Stapel" for format 7 with one label line, count 1 and label size wx ×
  // wy.
  const CEtsError error = read(etsFile("Stapel", 7, {etsLabel(fields, 1, wx, wy)}), content);
  EXPECT_EQ(error.kind, CEtsError::none);
  // When the label count is not 1, the static empty vector gives the caller a valid reference to
  // an empty list. The failure has then already been reported by the EXPECT above.
  static const std::vector<CTavikObj*> none;
  return content.labels.size() == 1 ? content.labels.front()->m_Texte : none;
}

TEST(EtsFile, ReadsTheHeaderAndOneLabelPerLine) {
  CEtsContent content;
  const std::string text = etsFile("Regal Obst  \t", 12,
                                   {etsLabel({EtsField::text("Äpfel", "Artikel")}, 3),
                                    etsLabel({EtsField::text("Birnen", "Artikel"), EtsField::symbol("Apfel")})});
  ASSERT_EQ(read(text, content).kind, CEtsError::none);
  // Trailing spaces and the tab are trimmed from the title line.
  EXPECT_EQ(content.title, "Regal Obst");
  EXPECT_EQ(content.formatId, 12);
  ASSERT_EQ(content.labels.size(), 2u);
  EXPECT_EQ(content.labels.front()->m_nAnzahl, 3);
  EXPECT_EQ(content.labels.back()->m_Texte.size(), 2u);
  // The old file's symbol item becomes a field in m_Texte (kind FIELD_SYMBOL, as tested below).
  // That is why m_Symbole stays empty and fieldNames holds the symbol's empty default text.
  EXPECT_TRUE(content.labels.back()->m_Symbole.empty());
  // Every default text once, in order of first appearance, the symbol's empty one included.
  EXPECT_EQ(content.fieldNames, (std::vector<std::string>{"Artikel", ""}));
}

TEST(EtsFile, LabelLinesEndAtTheFirstShortOrEmptyLine) {
  const std::string label = etsLabel({EtsField::text("A", "Artikel")});
  // The fourth line starts the label lines. "1234567890123" plus its carriage return is 14
  // characters, so reading stops at once and no label is read. "1\t1\t0\t0\t0\t7\t40" plus its
  // carriage return is 15 characters, so it counts as a label line: count 1, 0 fields, size 7 ×
  // 40. It is read together with the label after it, giving 2.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    size_t labels;
  } cases[] = {
      {"a fourth line of 14 characters with its carriage return", {"1234567890123", label}, 0},
      {"a line of 15 characters is a label line", {"1\t1\t0\t0\t0\t7\t40", label}, 2},
      {"an empty line", {label, "", label}, 1},
      {"the end of the file", {label, label}, 2},
  };
  for (const auto& c : cases) {
    CEtsContent content;
    EXPECT_EQ(read(etsFile("T", 7, c.lines), content).kind, CEtsError::none) << c.what;
    EXPECT_EQ(content.labels.size(), c.labels) << c.what;
  }
}

// Item 15 chooses the alignment, and the cases cover 0 left, 1 right and 7 centred. Item 8, the
// font name, is trimmed.
TEST(EtsFile, RebuildsTheFieldsFromTheirItems) {
  CEtsContent content;
  const auto& f = fieldsOf(content, {EtsField::search("\xC4pfel", "Artikel")
                                         .set(4, "700")
                                         .set(5, "1")
                                         .set(8, "  Times New Roman ")
                                         .set(10, "350")
                                         .set(11, "200")
                                         .set(12, "700")
                                         .set(13, "400")
                                         .set(15, "0")
                                         .set(16, "630")
                                         .set(17, "70")
                                         .set(22, "100")
                                         .set(23, "1"),
                                     EtsField::text("9,99", "PreisEuro").set(15, "1"),
                                     EtsField::text("19,50", "PreisDM").set(15, "7").set(9, "\xB7"),
                                     EtsField::text("", "Preis").set(28, " ").set(9, "Birne"),
                                     EtsField::text("x", "Symbol").set(23, "-1").set(9, " Birne ")});
  ASSERT_EQ(f.size(), 5u);
  // With Wx = 700 and Wy = 400: x 350 is 500, y 200 is 500; a left-aligned
  // text spans items 17 and 16.
  EXPECT_EQ(f[0]->m_rect, (CRect{100, 500, 900, 1000}));
  EXPECT_EQ(f[0]->m_strText, "\xC4pfel");
  EXPECT_EQ(f[0]->m_strStandardText, "Artikel");
  EXPECT_TRUE(f[0]->m_bSuchfeld);
  EXPECT_EQ(f[0]->m_nKind, FIELD_TEXT);
  EXPECT_EQ(f[0]->m_nAlign, ALIGN_LEFT);
  EXPECT_EQ(f[0]->m_cf.FaceName(), "Times New Roman");
  EXPECT_EQ(f[0]->m_cf.yHeight, 250);
  EXPECT_EQ(f[0]->m_cf.dwMask, 0xA8000007u);
  EXPECT_EQ(f[0]->m_cf.dwEffects, unsigned(CHARFORMAT::CFE_BOLD | CHARFORMAT::CFE_ITALIC));
  EXPECT_EQ(f[0]->m_cf.bCharSet, CHARFORMAT::DEFAULT_CHARSET);
  EXPECT_EQ(f[0]->m_crColor, 0x0000FFu);
  EXPECT_TRUE(f[0]->m_bAuto);
  // For an automatic field the font size is derived from the rebuilt rectangle rather than read
  // from an item.
  EXPECT_EQ(f[0]->m_nSchriftgroesse, AutoFontSize(f[0]->m_rect));

  EXPECT_EQ(f[1]->m_nKind, FIELD_PRICE_EURO);
  EXPECT_EQ(f[1]->m_nAlign, ALIGN_RIGHT);
  EXPECT_FALSE(f[1]->m_bSuchfeld);
  EXPECT_EQ(f[2]->m_nKind, FIELD_PRICE_DM);
  EXPECT_EQ(f[2]->m_nAlign, ALIGN_CENTER);
  // A centred text keeps the box of items 10 to 13.
  EXPECT_EQ(f[2]->m_rect, (CRect{71, 250, 928, 750}));
  EXPECT_EQ(f[2]->m_cf.bCharSet, CHARFORMAT::SYMBOL_CHARSET);
  // An empty text item makes a symbol field named by item 9, whatever the colour says.
  EXPECT_EQ(f[3]->m_nKind, FIELD_SYMBOL);
  EXPECT_EQ(f[3]->m_strText, "Birne");
  EXPECT_EQ(f[3]->m_strStandardText, "");
  // Colour -1 is a symbol field too.
  EXPECT_EQ(f[4]->m_nKind, FIELD_SYMBOL);
  // Item 9 " Birne " is trimmed before it names the symbol.
  EXPECT_EQ(f[4]->m_strText, "Birne");
}

TEST(EtsFile, SkipsLinesWithoutLabelSizeAndReadsMissingItemsAsEmpty) {
  CEtsContent content;
  const std::string full = etsLabel({EtsField::text("Voll", "Artikel")});
  // The line ends inside its only field, after item 10 of 29.
  const std::string cut = etsLabel({EtsField::text("Kurz", "Artikel")}).substr(0, full.find("\t650\t300"));
  // The lines of width 0 and height 0 are skipped, and the file still reads without error.
  ASSERT_EQ(read(etsFile("T", 7,
                         {etsLabel({EtsField::text("Breite 0", "Artikel")}, 1, 0, 400),
                          etsLabel({EtsField::text("Höhe 0", "Artikel")}, 1, 700, 0), cut, full}),
                 content)
                .kind,
            CEtsError::none);
  // Only the cut line and the full line are left.
  ASSERT_EQ(content.labels.size(), 2u);
  const CTavikObj* f = content.labels.front()->m_Texte.at(0);
  // The cut line lacks all items after item 10, so its text item is empty and the field is read as
  // a symbol field.
  EXPECT_EQ(f->m_nKind, FIELD_SYMBOL);  // no text item
  // A left-aligned text without items 16 and 17 spans nothing.
  EXPECT_EQ(f->m_rect, (CRect{0, 250, 0, 0}));
  EXPECT_EQ(content.labels.back()->m_Texte.at(0)->m_strText, "Voll");
}

// The NUL bytes are dropped wherever they sit: one inside the title, three inside the label line
// before its last five bytes. Bytes above 0x7F pass through unchanged, with no recoding.
TEST(EtsFile, SkipsNulBytesAndKeepsBytesAboveAscii) {
  CEtsContent content;
  std::string text = etsFile("Gr\xFC\xDF\x65", 7, {etsLabel({EtsField::text("\x80 1,99", "Preis")})});
  text.insert(2, 1, '\0');
  text.insert(text.size() - 5, std::string(3, '\0'));
  ASSERT_EQ(read(text, content).kind, CEtsError::none);
  EXPECT_EQ(content.title, "Gr\xFC\xDF\x65");
  ASSERT_EQ(content.labels.size(), 1u);
  EXPECT_EQ(content.labels.front()->m_Texte.at(0)->m_strText, "\x80 1,99");
}

TEST(EtsFile, RefusesFilesThatAreNoOldStacks) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += i % 97 == 0 ? '\n' : char(0x80 + (i * 37) % 128);
  // The field count is checked against the fields actually on the line. Both 2000000000 and -3 are
  // refused with fieldCount, while the line holds only one field. A line longer than 65536
  // characters is refused as a whole. A file whose every label line has size 0 × 0 yields noLabel.
  const struct {
    const char* what;
    std::string text;
    CEtsError::Kind kind;
    const char* message;
  } cases[] = {
      {"no bytes", "", CEtsError::empty, "Die Datei\nx.ets\nist leer."},
      {"binary junk", junk, CEtsError::noFormat, "Zeile 2 nennt kein Papierformat."},
      {"one line only", "Titel", CEtsError::noFormat, "Zeile 2 nennt kein Papierformat."},
      {"a line of a megabyte", etsFile("T", 7, {std::string(1 << 20, 'x')}), CEtsError::lineTooLong,
       "Zeile 4 ist länger als 65536 Zeichen."},
      {"a field count of 2 billion", etsFile("T", 7, {"1\t1\t2000000000\t0\t0\t700\t400\t0\t0\tx"}),
       CEtsError::fieldCount, "Zeile 4 nennt 2000000000 Felder, enthält aber nur 1."},
      {"a negative field count", etsFile("T", 7, {"1\t1\t-3\t0\t0\t700\t400\t0\t0\tx"}), CEtsError::fieldCount,
       "Zeile 4 nennt -3 Felder"},
      {"labels all without size", etsFile("T", 7, {etsLabel({EtsField()}, 1, 0, 0)}), CEtsError::noLabel,
       "keine ihrer Etikettenzeilen"},
  };
  for (const auto& c : cases) {
    CEtsContent content;
    const CEtsError error = read(c.text, content);
    EXPECT_EQ(error.kind, c.kind) << c.what;
    // EtsErrorText builds the German message from the kind and the file name. Only the given part
    // must appear, since the check uses contains.
    EXPECT_TRUE(EtsErrorText(error, QStringLiteral("x.ets")).contains(QString::fromUtf8(c.message)))
        << c.what << ": " << EtsErrorText(error, QStringLiteral("x.ets")).toStdString();
  }
}

}  // namespace
