// The INI import: the field builder, the four reading passes and the merge
// with its "Name vergeben" questions.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <deque>
#include <set>

#include "ConfigStore.h"
#include "Cp1252.h"
#include "IniImport.h"
#include "ModelTestUtil.h"
#include "RecordingMessages.h"
#include "TavikSorvia.h"
#include "Text.h"

using namespace label;

namespace {

// Answers the "Name vergeben" questions from a script and keeps them.
class ScriptedNames : public CNameVergeben {
 public:
  // One AskName call, kept for the test to inspect.
  struct Question {
    NameConflict kind;
    QString text;
    std::string proposed;
  };
  // Answers are handed out in order. A std::nullopt answer cancels the question, which the merge
  // tests show dropping the item.
  explicit ScriptedNames(std::initializer_list<std::optional<std::string>> answers = {}) : m_answers(answers) {}
  // Leftover answers fail the test, so each script must match the questions asked exactly.
  ~ScriptedNames() override { EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answers not used"; }

  // The last argument, the merge's check of a proposed name, is never called, so scripted answers
  // are used as given.
  std::optional<std::string> AskName(NameConflict kind, const QString& text, const std::string& proposed,
                                     const std::function<bool(const std::string&)>&) override {
    m_questions.push_back({kind, text, proposed});
    if (m_answers.empty()) {
      // An unscripted question fails the test and is answered with a cancel.
      ADD_FAILURE() << "unscripted question for " << proposed;
      return std::nullopt;
    }
    auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
  }

  std::deque<std::optional<std::string>> m_answers;
  std::vector<Question> m_questions;
};

const QString kFormatQuestion = QStringLiteral(
    "Dieses Papierformat ist bereits definiert,\ngeben Sie einen neuen Namen ein, \noder brechen Sie den Vorgang ab.");
const QString kLayoutQuestion = QStringLiteral(
    "Diese Vorlage ist bereits definiert,\ngeben Sie einen neuen Namen ein, \noder brechen Sie den Vorgang ab.");
const QString kSymbolQuestion = QStringLiteral(
    "Dieses Symbol ist bereits definiert,\nweisen Sie einen neuen Namen zu, oder brechen Sie ab.\n"
    "Achten Sie darauf ggf. die neu importierten\nVorlagen anzupassen.");

// The application's side of a merge.
struct Model : CStoreContent {
  // Each import reads a fresh CIniImport and merges it into this model's formats, layouts and
  // symbols in place. Whether Read accepted the text is not looked at.
  void import(std::string_view text, CNameVergeben& names) {
    CIniImport ini;
    ini.Read(text);
    ini.Merge(formats, layouts, symbols, names);
  }
  std::vector<std::string> formatNames() const {
    std::vector<std::string> out;
    // Formats are listed as "group/name" so that group placement and order can be checked.
    for (const CPapierFormat* f : formats) out.push_back(f->m_strGruppe + "/" + f->m_strName);
    return out;
  }
  std::vector<std::string> layoutNames() const {
    std::vector<std::string> out;
    for (const CLayout* l : layouts) out.push_back(l->m_strName);
    return out;
  }
};

// A file that cannot be opened reads as an empty array.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The field BuildIniField is expected to make from one layout line.
struct FieldCase {
  const char* line;
  CRect rect;
  int32_t kind;
  int32_t align;
  int32_t bAuto;
};

}  // namespace

TEST(IniField, BoxKindAlignmentAndAutoFromTheLine) {
  // Items of a line as these cases use them: height, width, font, charset, style, alignment
  // letter, x left, one value that changes no case here, x right, y, colour, and the value read
  // into m_bSuchfeld. The first case is 300 high and ends at y 400, so its box runs from 100 to
  // 400.
  const FieldCase cases[] = {
      // Text fields span xl ... xr and end at y, whatever the alignment or w.
      {"Artikel=300,0,Arial,0,1,l,50,500,950,400,0,1", {50, 100, 950, 400}, FIELD_TEXT, 0, 1},
      {"Artikel=300,7,Arial,0,1,z,50,500,950,400,0,1", {50, 100, 950, 400}, FIELD_TEXT, 1, 1},
      {"Artikel=300,7,Arial,0,1,r,50,500,950,400,0,1", {50, 100, 950, 400}, FIELD_TEXT, 2, 1},
      {"Preis=100,1,Arial,0,0,l,0,0,10,100,0,0", {0, 0, 10, 100}, FIELD_PRICE_DM, 0, 1},
      {"PreisDM=100,1,Arial,0,0,l,0,0,10,100,0,0", {0, 0, 10, 100}, FIELD_PRICE_DM, 0, 1},
      {"PreisEuro=100,1,Arial,0,0,l,0,0,10,100,0,0", {0, 0, 10, 100}, FIELD_PRICE_EURO, 0, 1},
      {"preisdm=100,1,Arial,0,0,l,0,0,10,100,0,0", {0, 0, 10, 100}, FIELD_TEXT, 0, 1},
      // An unknown alignment letter gives a left field.
      {"Text=100,1,Arial,0,0,x,10,20,30,100,0,0", {10, 0, 30, 100}, FIELD_TEXT, 0, 1},
      // Symbols are centred on y and placed by alignment with width w, or
      // with h while the width is automatic (w = 0, box width 0).
      {"S=300,0,Bio,0,0,l,40,150,260,780,-1,0", {40, 630, 40, 930}, FIELD_SYMBOL, 0, 1},
      {"S=300,200,Bio,0,0,z,40,500,960,500,-1,0", {400, 350, 600, 650}, FIELD_SYMBOL, 1, 0},
      {"S=300,0,Bio,0,0,z,40,500,960,500,-1,0", {350, 350, 350, 650}, FIELD_SYMBOL, 1, 1},
      {"S=300,200,Bio,0,0,r,40,500,960,500,-1,0", {760, 350, 960, 650}, FIELD_SYMBOL, 2, 0},
      {"S=300,0,Bio,0,0,r,40,500,960,500,-1,0", {660, 350, 660, 650}, FIELD_SYMBOL, 2, 1},
      {"S=301,201,Bio,0,0,z,40,500,960,500,-1,0", {400, 350, 601, 651}, FIELD_SYMBOL, 1, 0},
      // Missing items read as 0 and empty text.
      {"Kurz=100", {0, -100, 0, 0}, FIELD_TEXT, 0, 1},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Worked example, the centred symbol 301 high and 201 wide between 40 and 960 at y 500: left =
    // 500 − 201/2 = 400, right = 400 + 201 = 601, top = 500 − 301/2 = 350, bottom = 350 + 301 =
    // 651. The halves round down and the full size is added.
    const auto field = BuildIniField(c.line);
    EXPECT_EQ(field->m_rect, c.rect);
    // "preisdm" gives a text field, so the price names match only in the case shown.
    EXPECT_EQ(field->m_nKind, c.kind);
    EXPECT_EQ(field->m_nAlign, c.align);
    EXPECT_EQ(field->m_bAuto, c.bAuto);
  }
}

TEST(IniField, TextFieldCharacterFormat) {
  // Blanks around each item are removed, so the name is "Artikel" and the face is "Arial".
  const auto field = BuildIniField("Artikel = 300 , 0 , Arial , 0 , 1 , l , 50 , 500 , 950 , 400 , 0 , 1 ");
  EXPECT_EQ(field->m_strText, "Artikel");
  EXPECT_EQ(field->m_cf.FaceName(), "Arial");
  EXPECT_EQ(field->m_cf.dwMask, 0xA8000001u);
  EXPECT_EQ(field->m_cf.dwEffects, 1u);
  EXPECT_EQ(field->m_cf.yHeight, 300);
  EXPECT_EQ(field->m_cf.bCharSet, CHARFORMAT::DEFAULT_CHARSET);
  EXPECT_EQ(field->m_nSchriftgroesse, 230);
  EXPECT_EQ(field->m_crColor, 0u);
  EXPECT_EQ(field->m_bSuchfeld, 1);

  struct StyleCase {
    const char* style;
    uint32_t mask, effects;
  };
  // A style from 1 to 7 is used as both the mask bits and the effects. Both 0 and 8 give all three
  // mask bits with no effects.
  for (const StyleCase& c : {StyleCase{"3", 0xA8000003, 3}, StyleCase{"7", 0xA8000007, 7},
                             StyleCase{"0", 0xA8000007, 0}, StyleCase{"8", 0xA8000007, 0}}) {
    SCOPED_TRACE(c.style);
    const auto styled = BuildIniField(std::string("T=100,1,Arial,0,") + c.style + ",l,0,0,10,100,0,0");
    EXPECT_EQ(styled->m_cf.dwMask, c.mask);
    EXPECT_EQ(styled->m_cf.dwEffects, c.effects);
  }

  struct ColourCase {
    const char* number;
    uint32_t colour;
  };
  // Colour numbers 0 to 13 pick from a table. 14 and −2 lie outside it and give 0.
  for (const ColourCase& c : {ColourCase{"1", 0x0000FF}, ColourCase{"5", 0xFF0000}, ColourCase{"13", 0x777777},
                              ColourCase{"14", 0}, ColourCase{"-2", 0}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(BuildIniField(std::string("T=100,1,Arial,0,0,l,0,0,10,100,") + c.number + ",0")->m_crColor, c.colour);
  }

  // A 1 in the charset item selects the symbol charset. The face name is cut to its first 31
  // characters. A last item of 2 gives m_bSuchfeld 0.
  const auto symbolFont = BuildIniField("T=100,1,Wingdings 3 und ein sehr langer Schriftname,1,0,l,0,0,10,100,0,2");
  EXPECT_EQ(symbolFont->m_cf.bCharSet, CHARFORMAT::SYMBOL_CHARSET);
  EXPECT_EQ(symbolFont->m_cf.FaceName(), "Wingdings 3 und ein sehr langer");
  EXPECT_EQ(symbolFont->m_bSuchfeld, 0);
}

TEST(IniField, SymbolFieldTakesTheSymbolName) {
  // For a symbol, the font item becomes the field's text, kept in CP1252 bytes. No size or
  // character format is set.
  const auto field = BuildIniField("Symbol=300,0,Tiefk\xFChl,0,0,l,40,150,260,780,-1,1");
  EXPECT_EQ(field->m_strText, "Tiefk\xFChl");
  EXPECT_EQ(field->m_nSchriftgroesse, 0);
  EXPECT_EQ(field->m_cf.dwMask, 0u);
  EXPECT_EQ(field->m_bSuchfeld, 1);
}

TEST(IniRead, FormatsWithGroupsAndAllTwelveItems) {
  CIniImport ini;
  ini.Read(
      "[format]\n"
      "1=Ohne Gruppe,A4,24,700,360,3,8,710,370,5,45\n"
      "Zweckform A4 =\n"
      "; a comment\n"
      "\n"
      " 12abc = Zwei , x , y , -5 , 2 , 1 , 2 , 3 , 4 , 6 , 7\n"
      "Leer=\n"
      "3\n");
  ASSERT_EQ(ini.Formats().size(), 3u);
  const CPapierFormat* f = ini.Formats()[0];
  EXPECT_EQ(f->m_strGruppe, "");
  EXPECT_EQ(f->m_nID, 1);
  EXPECT_EQ(f->m_strName, "Ohne Gruppe");
  // The second and third items are not checked here. The rest are width 700, height 360, 3 across,
  // 8 down, pitch 710 and 370, margins 5 and 45.
  EXPECT_EQ(f->m_sizeEtikette, (CSize{700, 360}));
  EXPECT_EQ(f->m_nLabelsX, 3);
  EXPECT_EQ(f->m_nLabelsY, 8);
  EXPECT_EQ(f->m_nPitchX, 710);
  EXPECT_EQ(f->m_nPitchY, 370);
  EXPECT_EQ(f->m_nRandLinks, 5);
  EXPECT_EQ(f->m_nRandOben, 45);

  const CPapierFormat* g = ini.Formats()[1];
  EXPECT_EQ(g->m_strGruppe, "Zweckform A4 ");  // the group text is not trimmed
  // The key " 12abc " is trimmed and reads as its leading digits, 12.
  EXPECT_EQ(g->m_nID, 12);
  EXPECT_EQ(g->m_strName, "Zwei");
  EXPECT_EQ(g->m_sizeEtikette, (CSize{0, 2}));  // the width -5 is held at 0
  EXPECT_EQ(g->m_nRandOben, 7);

  // A line without '=' is a format with only its number; it has a label
  // across and down at least.
  const CPapierFormat* h = ini.Formats()[2];
  EXPECT_EQ(h->m_strGruppe, "Leer");
  EXPECT_EQ(h->m_nID, 3);
  EXPECT_EQ(h->m_strName, "");
  EXPECT_EQ(h->m_nLabelsX, 1);
  EXPECT_EQ(ini.Notices(),
            (QStringList{QStringLiteral("Tavik.ini Zeile 6: Breite = \"-5\" liegt nicht zwischen 0 und 1000000; 0 wird verwendet."),
                         QStringLiteral("Tavik.ini Zeile 8: nebeneinander = \"\" liegt nicht zwischen 1 und 1000000; 1 wird verwendet."),
                         QStringLiteral("Tavik.ini Zeile 8: untereinander = \"\" liegt nicht zwischen 1 und 1000000; 1 wird verwendet.")}));
}

TEST(IniRead, SectionsAreFoundInAnyOrderAndEndAtTheNextBracket) {
  // Section names here vary in case and blanks. A symbol line is split at its first '=', so
  // "Pfeil=a=b.bmp" names the file "a=b.bmp", and "Bio " and "Bio" are separate symbols.
  CIniImport ini;
  ini.Read(
      "[layoutB]\r\n"
      "Text=100,1,Arial,0,0,l,0,0,10,100,0,0\r\n"
      "[symbol]\r\n"
      "  Bio = bio.bmp  \r\n"
      "Pfeil=a=b.bmp\r\n"
      "Bio=bio2.bmp\r\n"
      "[Format]\r\n"
      "9=Gross geschrieben,,,1,1,1,1,1,1,1,1\r\n"
      "[vorlage7]\r\n"
      " layoutA = Eins , egal\r\n"
      "layoutB=Zwei\r\n"
      "[vorlage 8 ]  \r\n"
      "layoutA=Drei\r\n"
      "[vorlage9]\r\n"
      "layoutC=Ohne Format\r\n"
      "[format] \r\n"
      "9=Mit Leerzeichen,,,1,1,1,1,1,1,1,1\r\n"
      "[format]\r\n"
      "7=Sieben,,,1,1,1,1,1,1,1,1\r\n"
      "7=Sieben b,,,1,1,1,1,1,1,1,1\r\n"
      "8=Acht,,,1,1,1,1,1,1,1,1\r\n"
      "[ende]\r\n"
      "9=Nach dem Ende,,,1,1,1,1,1,1,1,1\r\n"
      "[layoutA]   \r\n"
      "Eins=100,1,Arial,0,0,l,0,0,10,100,0,0\r\n"
      "Symbol=100,0,Bio,0,0,l,0,0,10,100,-1,0\r\n"
      "[layoutX]\r\n"
      "Verwaist=100,1,Arial,0,0,l,0,0,10,100,0,0");

  // All three formats come from the last [format] section. No line for number 9 makes a format.
  ASSERT_EQ(ini.Formats().size(), 3u);
  const CPapierFormat* seven = ini.Formats()[0];
  const CPapierFormat* sevenB = ini.Formats()[1];
  const CPapierFormat* eight = ini.Formats()[2];
  EXPECT_EQ(eight->m_strName, "Acht");

  // Layouts in order of first mention; a [layout…] section with no template
  // line is dropped; templates of one number are shared by its formats.
  ASSERT_EQ(ini.Layouts().size(), 3u);
  const CLayout* a = ini.Layouts()[0];
  EXPECT_EQ(a->m_strName, "layoutA");
  EXPECT_EQ(ini.Layouts()[1]->m_strName, "layoutB");
  // layoutC is made from its template line although no [layoutC] section exists.
  EXPECT_EQ(ini.Layouts()[2]->m_strName, "layoutC");
  ASSERT_EQ(seven->m_Vorlagen.size(), 2u);
  // Both number-7 formats read [vorlage7], so their template lists hold the same two objects.
  EXPECT_EQ(seven->m_Vorlagen, sevenB->m_Vorlagen);
  EXPECT_EQ(seven->m_Vorlagen[0]->m_strName, "Eins");
  EXPECT_EQ(seven->m_Vorlagen[0]->m_pLayout, a);
  EXPECT_EQ(seven->m_Vorlagen[1]->m_pLayout, ini.Layouts()[1]);
  ASSERT_EQ(eight->m_Vorlagen.size(), 1u);
  // "[vorlage 8 ]", with blanks inside the brackets, still supplies number 8's template.
  EXPECT_EQ(eight->m_Vorlagen[0]->m_strName, "Drei");
  EXPECT_EQ(eight->m_Vorlagen[0]->m_pLayout, a);

  ASSERT_EQ(a->m_Objekte.size(), 2u);
  EXPECT_EQ(a->m_Objekte[0]->m_strText, "Eins");
  // A colour item of −1 makes the line a symbol field.
  EXPECT_EQ(a->m_Objekte[1]->m_nKind, FIELD_SYMBOL);
  EXPECT_EQ(ini.Layouts()[1]->m_Objekte.size(), 1u);

  // Symbol lines are trimmed as a whole, name and file not again.
  EXPECT_EQ(ini.Symbols(), (CMapStringToString{{"Bio ", " bio.bmp"}, {"Bio", "bio2.bmp"}, {"Pfeil", "a=b.bmp"}}));
}

TEST(IniRead, TheDemoConfiguration) {
  // The demo folder comes from the DEMO_DIR macro.
  QFile file(QStringLiteral(DEMO_DIR "/Tavik.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  CIniImport ini;
  ini.Read(std::string_view(text.constData(), static_cast<size_t>(text.size())));

  std::set<std::string> groups;
  for (const CPapierFormat* f : ini.Formats()) {
    SCOPED_TRACE(f->m_strName);
    groups.insert(f->m_strGruppe);
    EXPECT_FALSE(f->m_Vorlagen.empty());
    // Every sheet fits on A4 (2100 x 2970).
    EXPECT_LE(f->m_nRandLinks + (f->m_nLabelsX - 1) * f->m_nPitchX + f->m_sizeEtikette.cx, 2100);
    EXPECT_LE(f->m_nRandOben + (f->m_nLabelsY - 1) * f->m_nPitchY + f->m_sizeEtikette.cy, 2970);
  }
  EXPECT_EQ(groups, (std::set<std::string>{"Zweckform A4", "Avery A4", "Regaletiketten"}));
  for (const CLayout* l : ini.Layouts()) EXPECT_FALSE(l->m_Objekte.empty()) << l->m_strName;
  EXPECT_EQ(ini.Symbols().at("Tiefk\xFChl"), "tiefkuehl.bmp");
  for (const auto& [name, file] : ini.Symbols())
    EXPECT_TRUE(QFile::exists(QStringLiteral(DEMO_DIR "/symbols/") + QString::fromLatin1(file))) << file;
  EXPECT_TRUE(QFile::exists(QStringLiteral(DEMO_DIR "/symbols/leer.bmp")));
}

TEST(IniField, ValuesOutsideTheLabelAreHeldWithANotice) {
  struct Case {
    const char* line;
    CRect rect;
    QStringList notices;
  };
  // Field values are held to the label's 0…1000 range with one notice per item. Through the
  // callback, notices carry no file and line in front, unlike those from Read.
  const Case cases[] = {
      {"T=1200,1,Arial,0,0,l,0,0,10,1000,0,0",
       {0, 0, 10, 1000},
       {QStringLiteral("Höhe = \"1200\" liegt nicht zwischen 0 und 1000; 1000 wird verwendet.")}},
      // A height that is no number, or more than one, reads as its leading digits.
      {"T=hoch,1,Arial,0,0,l,0,0,10,100,0,0",
       {0, 100, 10, 100},
       {QStringLiteral("Höhe = \"hoch\" ist keine ganze Zahl; 0 wird verwendet.")}},
      {"T=3O,1,Arial,0,0,l,0,0,10,100,0,0",
       {0, 97, 10, 100},
       {QStringLiteral("Höhe = \"3O\" ist keine ganze Zahl; 3 wird verwendet.")}},
      {"T=100,1,Arial,0,0,l,-50,0,99999999999,100,0,0",
       {0, 0, 1000, 100},
       {QStringLiteral("x links = \"-50\" liegt nicht zwischen 0 und 1000; 0 wird verwendet."),
        QStringLiteral("x rechts = \"99999999999\" liegt nicht zwischen 0 und 1000; 1000 wird verwendet.")}},
      // The width of a text field only says whether it is 0.
      {"T=100,99999,Arial,0,0,l,0,0,10,100,0,0", {0, 0, 10, 100}, {}},
      {"S=300,5000,Bio,0,0,l,40,150,260,780,-1,0",
       {40, 630, 1040, 930},
       {QStringLiteral("Breite = \"5000\" liegt nicht zwischen 0 und 1000; 1000 wird verwendet.")}},
      {"T=100,1,Arial,0,0,l,0,0,10,100,20,0",
       {0, 0, 10, 100},
       {QStringLiteral("Farbe 20 gibt es nicht (0 bis 13, -1 für ein Symbol); das Feld wird schwarz.")}},
  };
  // "hoch" reads as height 0, so the top is 100 − 0 = 100, and "3O" reads as 3, giving 97. The
  // symbol 5000 wide is held at 1000 and placed left from x 40, so its box reaches 1040.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    QStringList notices;
    const auto field = BuildIniField(c.line, [&](const QString& text) { notices << text; });
    EXPECT_EQ(field->m_rect, c.rect);
    EXPECT_EQ(notices, c.notices);
  }
}

TEST(IniRead, NoticesNameTheLineInFileOrder) {
  CIniImport ini;
  // Notices follow the file's line order. Format values are held to 0…1000000, not a field's
  // 0…1000, and each held item of a line gives its own notice.
  ASSERT_TRUE(ini.Read(
      "[layoutL]\n"
      "T=5000,1,Arial,0,0,l,0,0,10,100,0,0\n"
      "[vorlage1]\n"
      "layoutL=Eins\n"
      "[format]\n"
      "; Breite 99999999999 wird zu 1000000\n"
      "1=Gross,A4,1,99999999999,360,0,8,700,360,-1,0\n"));
  ASSERT_EQ(ini.Formats().size(), 1u);
  const CPapierFormat* f = ini.Formats()[0];
  EXPECT_EQ(f->m_sizeEtikette, (CSize{1000000, 360}));
  EXPECT_EQ(f->m_nLabelsX, 1);
  EXPECT_EQ(f->m_nRandLinks, 0);
  EXPECT_EQ(ini.Notices(),
            (QStringList{
                QStringLiteral("Tavik.ini Zeile 2: Höhe = \"5000\" liegt nicht zwischen 0 und 1000; 1000 wird verwendet."),
                QStringLiteral("Tavik.ini Zeile 7: Breite = \"99999999999\" liegt nicht zwischen 0 und 1000000; 1000000 "
                               "wird verwendet."),
                QStringLiteral("Tavik.ini Zeile 7: nebeneinander = \"0\" liegt nicht zwischen 1 und 1000000; 1 wird verwendet."),
                QStringLiteral("Tavik.ini Zeile 7: Rand links = \"-1\" liegt nicht zwischen 0 und 1000000; 0 wird verwendet."),
            }));
}

TEST(IniRead, ControlCharactersBecomeBlanksInTheLinesThatAreRead) {
  CIniImport ini;
  ASSERT_TRUE(ini.Read(
      "; a comment with a \x01 is left alone\n"
      "[vorlage1]\n"
      "layout\x02" "A=Eins\x7F\n"
      "[layout\x02" "A]\n"
      "Text=100,1,Ari\x1b" "al,0,0,l,0,0,10,100,0,0\n"
      "[symbol]\n"
      "Bio=bio\x01.bmp\n"
      "[andere]\n"
      "x=\x01\n"));
  ASSERT_EQ(ini.Layouts().size(), 1u);
  EXPECT_EQ(ini.Layouts()[0]->m_strName, "layout A");
  ASSERT_EQ(ini.Layouts()[0]->m_Objekte.size(), 1u);
  EXPECT_EQ(ini.Layouts()[0]->m_Objekte[0]->m_cf.FaceName(), "Ari al");
  EXPECT_EQ(ini.Symbols(), (CMapStringToString{{"Bio", "bio .bmp"}}));
  QStringList expected;
  for (int line : {3, 4, 5, 7})
    expected << QStringLiteral("Tavik.ini Zeile %1: Steuerzeichen wurden durch Leerzeichen ersetzt.").arg(line);
  EXPECT_EQ(ini.Notices(), expected);
}

TEST(IniRead, TextWithoutASectionIsRefused) {
  QFile demo(QStringLiteral(DEMO_DIR "/Tavik.ini"));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  // The demo turned into UTF-16 with a byte order mark.
  const QString demoText = QString::fromStdU16String(cp1252::toUtf16(demo.readAll().toStdString()));
  const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                           QByteArray(reinterpret_cast<const char*>(demoText.utf16()), demoText.size() * 2);
  std::string random;
  // A pseudo-random byte sequence, the same on every run, 4000 bytes long.
  for (unsigned n = 1; random.size() < 4000; n = n * 1103515245 + 12345) random += static_cast<char>(n >> 16);
  // Each text here must be refused and leave all three lists empty, including the one with only a
  // "[Format]" section.
  for (const std::string& text : {std::string(), random, utf16.toStdString(), std::string("[Format]\n1=A\n"),
                                   std::string("format\n[\n")}) {
    CIniImport ini;
    EXPECT_FALSE(ini.Read(text));
    EXPECT_TRUE(ini.Formats().empty() && ini.Layouts().empty() && ini.Symbols().empty());
  }
}

TEST(IniRead, Utf8WithOrWithoutByteOrderMarkIsReadAsUtf8) {
  QFile demo(QStringLiteral(DEMO_DIR "/Tavik.ini"));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  const std::string utf8 = cp1252::toUtf8(demo.readAll().toStdString());
  for (const std::string& text : {utf8, "\xEF\xBB\xBF" + utf8}) {
    Model model;
    ScriptedNames names;
    model.import(text, names);
    // With or without the UTF-8 byte order mark, the merged store must equal the demo store byte
    // for byte, once its bindings are removed.
    EXPECT_EQ(StoreBytes(model), withoutBindings(fileBytes(QStringLiteral(DEMO_DIR "/Tavik.cfg"))));
  }

  CIniImport ini;
  ASSERT_TRUE(ini.Read("[symbol]\nEuro \xE2\x82\xAC=euro.bmp\n\xE2\x98\xBA=\xCE\xA9.bmp\n"));
  // Characters the code page lacks become '?' in names and files alike, and the whole text gives
  // one notice with no line number.
  EXPECT_EQ(ini.Symbols(), (CMapStringToString{{"Euro \x80", "euro.bmp"}, {"?", "?.bmp"}}));
  EXPECT_EQ(ini.Notices(),
            QStringList{QStringLiteral("Tavik.ini: Zeichen, die es in Windows-1252 nicht gibt, wurden durch '?' ersetzt.")});
}

namespace {

// Two formats in group A4: number 1 has two templates and number 2 one, all using layoutPreis
// except "Text". layoutText has no section of its own but is still made.
const char* const kSmallIni =
    "[format]\n"
    "A4=\n"
    "1=Klein,A4,24,700,360,3,8,700,360,0,45\n"
    "2=Gross,A4,8,1050,740,2,4,1050,740,0,5\n"
    "[vorlage1]\n"
    "layoutPreis=Preis\n"
    "layoutText=Text\n"
    "[vorlage2]\n"
    "layoutPreis=Preis\n"
    "[layoutPreis]\n"
    "PreisDM=300,1,Arial,0,1,r,50,500,950,400,1,0\n"
    "[symbol]\n"
    "Bio=bio.bmp\n";

}  // namespace

TEST(IniMerge, IntoAnEmptyModel) {
  Model model;
  // With an empty script, any question would fail the test.
  ScriptedNames names;
  model.import(kSmallIni, names);
  EXPECT_EQ(model.formatNames(), (std::vector<std::string>{"A4/Klein", "A4/Gross"}));
  EXPECT_EQ(model.layoutNames(), (std::vector<std::string>{"layoutPreis", "layoutText"}));
  // The formats' templates point at the model's layout objects, both at the same layoutPreis.
  EXPECT_EQ(model.formats[0]->m_Vorlagen[0]->m_pLayout, model.layouts[0]);
  EXPECT_EQ(model.formats[1]->m_Vorlagen[0]->m_pLayout, model.layouts[0]);
  EXPECT_EQ(model.symbols, (CMapStringToString{{"Bio", "bio.bmp"}}));
}

TEST(IniMerge, TheSameFileTwiceAsksForEveryFormatAndLayoutButNoSymbol) {
  Model model;
  ScriptedNames first;
  model.import(kSmallIni, first);

  // Formats are asked about first, in file order, then layouts. Bio names the same file again, so
  // it brings no question.
  ScriptedNames names({"Klein 2", "Gross 2", "layoutPreis 2", "layoutText 2"});
  model.import(kSmallIni, names);
  ASSERT_EQ(names.m_questions.size(), 4u);
  EXPECT_EQ(names.m_questions[0].kind, NameConflict::PapierFormat);
  EXPECT_EQ(names.m_questions[0].text, kFormatQuestion);
  EXPECT_EQ(names.m_questions[0].proposed, "Klein");
  EXPECT_EQ(names.m_questions[2].kind, NameConflict::Layout);
  EXPECT_EQ(names.m_questions[2].text, kLayoutQuestion);
  EXPECT_EQ(names.m_questions[2].proposed, "layoutPreis");

  // The formats join their group; their numbers move on to free ones.
  EXPECT_EQ(model.formatNames(), (std::vector<std::string>{"A4/Klein", "A4/Gross", "A4/Klein 2", "A4/Gross 2"}));
  // Numbers 1 and 2 are taken, so the renamed formats get 3 and 4.
  EXPECT_EQ(model.formats[2]->m_nID, 3);
  EXPECT_EQ(model.formats[3]->m_nID, 4);
  // The renamed formats keep the templates attached before renumbering.
  EXPECT_EQ(model.formats[2]->m_Vorlagen.size(), 2u);
  // The template of the new "Gross 2" points at the renamed layout.
  EXPECT_EQ(model.formats[3]->m_Vorlagen[0]->m_pLayout->m_strName, "layoutPreis 2");
  EXPECT_EQ(model.layoutNames(),
            (std::vector<std::string>{"layoutPreis", "layoutText", "layoutPreis 2", "layoutText 2"}));
  EXPECT_EQ(model.symbols.size(), 1u);
}

TEST(IniMerge, CancelDropsTheFormatOrTheLayoutWithItsTemplates) {
  Model model;
  ScriptedNames first;
  model.import(kSmallIni, first);

  // Keep "Klein" under a new name, drop "Gross"; keep layoutPreis, drop
  // layoutText and with it the template "Text" of the new "Klein".
  ScriptedNames names({"Klein 2", std::nullopt, "layoutPreis 2", std::nullopt});
  model.import(kSmallIni, names);
  EXPECT_EQ(model.formatNames(), (std::vector<std::string>{"A4/Klein", "A4/Gross", "A4/Klein 2"}));
  ASSERT_EQ(model.formats[2]->m_Vorlagen.size(), 1u);
  EXPECT_EQ(model.formats[2]->m_Vorlagen[0]->m_strName, "Preis");
  EXPECT_EQ(model.layoutNames(), (std::vector<std::string>{"layoutPreis", "layoutText", "layoutPreis 2"}));
  EXPECT_EQ(model.formats[0]->m_Vorlagen.size(), 2u);  // the old formats keep theirs
}

TEST(IniMerge, ARenamedFormatIsCheckedAgainstTheFormatsAfterTheClash) {
  Model model;
  model.formats = {makeFormat(5, "G", "A"), makeFormat(6, "G", "B"), makeFormat(7, "H", "C")};
  // "B" still clashes within group G and is asked about again. "C" exists only in group H, so it
  // is accepted.
  ScriptedNames names({"B", "C"});
  model.import("[format]\nG=\n5=A,,,1,1,1,1,1,1,1,1\n", names);
  ASSERT_EQ(names.m_questions.size(), 2u);
  EXPECT_EQ(names.m_questions[1].proposed, "B");
  // Placed after the last format of its group, with the next free number.
  EXPECT_EQ(model.formatNames(), (std::vector<std::string>{"G/A", "G/B", "G/C", "H/C"}));
  // Numbers 5, 6 and 7 are taken, so the new format gets 8.
  EXPECT_EQ(model.formats[2]->m_nID, 8);
}

TEST(IniMerge, NewGroupsGoToTheEndAndNumbersSkipEveryTakenOne) {
  Model model;
  model.formats = {makeFormat(1, "G", "A"), makeFormat(2, "G", "B"), makeFormat(4, "G", "C")};
  ScriptedNames names;
  // The imported numbers are not kept: with 1, 2 and 4 taken, X, Y and Z get 3, 5 and 6 in the
  // order read. No name repeats within a group, so nothing is asked. The new group Neu goes last,
  // and Z joins G after C.
  model.import("[format]\nNeu=\n1=X,,,1,1,1,1,1,1,1,1\n1=Y,,,1,1,1,1,1,1,1,1\nG=\n2=Z,,,1,1,1,1,1,1,1,1\n", names);
  EXPECT_EQ(model.formatNames(), (std::vector<std::string>{"G/A", "G/B", "G/C", "G/Z", "Neu/X", "Neu/Y"}));
  EXPECT_EQ(model.formats[4]->m_nID, 3);
  EXPECT_EQ(model.formats[5]->m_nID, 5);
  EXPECT_EQ(model.formats[3]->m_nID, 6);
}

TEST(IniMerge, SymbolsWithAnotherFileAskForANameOrAreDropped) {
  Model model;
  model.symbols = {{"Bio", "bio.bmp"}, {"Neu", "neu.bmp"}, {"Alt", "alt.bmp"}};
  // Bio has the same file and is kept without a question. Alt and Neu name other files and are
  // asked about, Alt first. Cancelling Alt drops the import's entry and leaves the old one. Frisch
  // is new and is added as it is.
  ScriptedNames names({std::nullopt, "Neu 2"});
  model.import("[symbol]\nBio=bio.bmp\nNeu=neu2.bmp\nAlt=alt2.bmp\nFrisch=frisch.bmp\n", names);
  ASSERT_EQ(names.m_questions.size(), 2u);
  EXPECT_EQ(names.m_questions[0].kind, NameConflict::Symbol);
  EXPECT_EQ(names.m_questions[0].text, kSymbolQuestion);
  EXPECT_EQ(names.m_questions[0].proposed, "Alt");  // the import's symbols come in name order
  EXPECT_EQ(model.symbols, (CMapStringToString{{"Bio", "bio.bmp"},
                                                {"Neu", "neu.bmp"},
                                                {"Alt", "alt.bmp"},
                                                {"Neu 2", "neu2.bmp"},
                                                {"Frisch", "frisch.bmp"}}));
}

namespace {

// An application object whose settings and store live in a temporary folder.
struct AppInTempDir {
  // dir is declared before app, so it is built first and removed only after app is destroyed.
  QTemporaryDir dir;
  CTavikSorviaApp app;
  AppInTempDir() {
    // Every QSettings path, native and INI, system and user, points into the temporary folder.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
      for (auto scope : {QSettings::SystemScope, QSettings::UserScope}) QSettings::setPath(format, scope, dir.path());
    app.m_strAppPath = fromQString(dir.path()) + "/";
  }
};

}  // namespace

TEST(IniImportFile, AMissingFileOrOneWithoutSectionChangesNothing) {
  RecordingMessages messages;
  AppInTempDir t;
  ScriptedNames names;
  const QString missing = t.dir.filePath(QStringLiteral("fehlt.ini"));
  // A missing file gives a message and false. An empty file has none of the four sections and
  // gives the second message.
  EXPECT_FALSE(ImportIni(missing, t.app, names));
  const QString empty = t.dir.filePath(QStringLiteral("leer.ini"));
  QFile(empty).open(QIODevice::WriteOnly);
  EXPECT_FALSE(ImportIni(empty, t.app, names));
  EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Tavik.ini nicht gefunden ") + missing,
                                           empty + QStringLiteral(" ist keine Tavik.ini: Die Datei hat keinen der "
                                                                  "Abschnitte [format], [vorlage…], [layout…] und "
                                                                  "[symbol]. Es wurde nichts importiert.")}));
  EXPECT_TRUE(t.app.m_pFormate.empty());
  // Nothing is added and no store file is written.
  EXPECT_FALSE(QFile::exists(t.app.StorePath()));
}

TEST(IniImportFile, CorrectionsComeInOneMessageCutShortAfterTwenty) {
  RecordingMessages messages;
  AppInTempDir t;
  ScriptedNames names;
  // The messages name the file that was read.
  const QString path = t.dir.filePath(QStringLiteral("Regale.ini"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[format]\n");
  for (int id = 1; id <= 25; ++id) file.write(QByteArray::number(id) + "=F" + QByteArray::number(id) + ",A4,1,700,360,0,8,700,360,0,0\n");
  file.close();
  ASSERT_TRUE(ImportIni(path, t.app, names));
  EXPECT_EQ(t.app.m_pFormate.size(), 25u);
  ASSERT_EQ(messages.texts().size(), 1);
  const QStringList lines = messages.texts()[0].split(QLatin1Char('\n'));
  // Twenty notices, then one line counting the five left out.
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[0], QStringLiteral("Regale.ini Zeile 2: nebeneinander = \"0\" liegt nicht zwischen 1 und 1000000; 1 "
                                     "wird verwendet."));
  EXPECT_EQ(lines[20], QStringLiteral("… und 5 weitere."));
}

TEST(IniImportFile, TheDemoBecomesTheDemoStore) {
  RecordingMessages messages;
  AppInTempDir t;
  ScriptedNames names;
  ASSERT_TRUE(ImportIni(QStringLiteral(DEMO_DIR "/Tavik.ini"), t.app, names));
  // The demo file needs no corrections, so no message is shown.
  EXPECT_TRUE(messages.texts().isEmpty());
  EXPECT_EQ(t.app.m_pFormate.size(), 8u);
  // The store shipped with the demo is this import's save, byte for byte,
  // once the demo article database's bindings are taken out again.
  const QByteArray saved = fileBytes(t.app.StorePath());
  EXPECT_FALSE(saved.isEmpty());
  EXPECT_EQ(saved, withoutBindings(fileBytes(QStringLiteral(DEMO_DIR "/Tavik.cfg"))));
}
