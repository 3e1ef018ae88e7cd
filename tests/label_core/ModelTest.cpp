// The six classes on the archive stream, and the configuration store's three
// items: byte examples, round trips, load normalisations and damaged files.

#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>

#include "ArchiveTestUtil.h"
#include "ConfigStore.h"
#include "Etikette.h"
#include "ModelTestUtil.h"

using namespace label;

namespace {

using Model = StoreModel;

// The worked example of the store: one format, one template, one empty
// layout that the layout list refers back to.
TEST(ConfigStoreTest, WritesTheWorkedExampleByteForByte) {
  Model m;
  addStandardFormat(m.formats, m.layouts);
  m.symbols["Apfel"] = "apfel.bmp";
  const QByteArray expected = fixtureBytes("store_example.cfg");
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(m.save().toHex().toStdString(), expected.toHex().toStdString());

  Model back;
  back.load(expected);
  ASSERT_EQ(back.formats.size(), 1u);
  ASSERT_EQ(back.layouts.size(), 1u);
  const CPapierFormat* bf = back.formats[0];
  EXPECT_EQ(bf->m_strName, "Zweckform 3474");
  EXPECT_EQ(bf->m_sizeEtikette, (CSize{700, 370}));
  EXPECT_EQ(bf->m_nLabelsY, 8);
  EXPECT_EQ(bf->m_nRandOben, 5);
  ASSERT_EQ(bf->m_Vorlagen.size(), 1u);
  EXPECT_EQ(bf->m_Vorlagen[0]->m_pLayout, back.layouts[0]);
  EXPECT_EQ(back.symbols.at("Apfel"), "apfel.bmp");
  EXPECT_EQ(back.save(), expected);
}

// A richer model: shared layouts across formats, an unused layout, fields of
// every kind. Written, read and written again, the bytes are the same.
void buildRichModel(Model& m) {
  CLayout* shared = makeLayout("Regal");
  shared->m_Objekte = {makeTextField("Artikel", {50, 100, 950, 400}), makeTextField("PreisDM", {50, 500, 500, 900}, FIELD_PRICE_DM),
                       makeTextField("PreisEuro", {500, 500, 950, 900}, FIELD_PRICE_EURO),
                       makeSymbolField("Apfel", {800, 50, 950, 200})};
  CLayout* unused = makeLayout("Unbenutzt \x80");
  unused->m_Objekte = {makeTextField(std::string(300, 'x'), {0, 0, 1000, 1000})};
  m.layouts = {shared, unused};
  CPapierFormat* a = makeFormat(1, "A4", "Herma 4360");
  CPapierFormat* b = makeFormat(2, "A5", "Zweckform 3659");
  a->m_Vorlagen = {makeTemplate("Standard", shared), makeTemplate("Zweite", shared)};
  b->m_Vorlagen = {makeTemplate("Regal", shared)};
  m.formats = {a, b};
  m.symbols = {{"Apfel", "apfel.bmp"}, {"Birne", "obst\\birne.bmp"}};
}

TEST(ConfigStoreTest, RoundTripKeepsBytesAndSharing) {
  Model m;
  buildRichModel(m);
  const QByteArray first = m.save();
  Model back;
  back.load(first);
  EXPECT_EQ(back.save(), first);
  ASSERT_EQ(back.formats.size(), 2u);
  ASSERT_EQ(back.layouts.size(), 2u);
  // One layout object behind all three templates of both formats.
  EXPECT_EQ(back.formats[0]->m_Vorlagen[0]->m_pLayout, back.layouts[0]);
  EXPECT_EQ(back.formats[0]->m_Vorlagen[1]->m_pLayout, back.layouts[0]);
  EXPECT_EQ(back.formats[1]->m_Vorlagen[0]->m_pLayout, back.layouts[0]);
  EXPECT_EQ(back.layouts[0]->m_Objekte.size(), 4u);
  EXPECT_EQ(back.layouts[1]->m_strName, "Unbenutzt \x80");
  // Each class record once; the shared layout's fields once.
  EXPECT_EQ(first.count("CLayout"), 1);
  EXPECT_EQ(first.count("CTavikObj"), 1);
  EXPECT_EQ(first.count("Artikel"), 1);
  // The unused layout is written in full in the layout list.
  EXPECT_GT(first.indexOf(QByteArray(300, 'x')), first.indexOf("Zweckform 3659"));
}

// The INI import may hang one template into two formats: it is written once,
// loads shared and is freed once.
TEST(ConfigStoreTest, TemplateSharedByTwoFormats) {
  Model m;
  addStandardFormat(m.formats, m.layouts);
  CPapierFormat* twin = makeFormat(8, "A4 Etiketten", "Zwilling");
  twin->m_Vorlagen.push_back(m.formats[0]->m_Vorlagen[0]);
  m.formats.push_back(twin);
  const QByteArray bytes = m.save();
  EXPECT_EQ(bytes.count("Standard"), 1);
  Model back;
  back.load(bytes);
  EXPECT_EQ(back.formats[0]->m_Vorlagen[0], back.formats[1]->m_Vorlagen[0]);
  EXPECT_EQ(back.save(), bytes);
}

TEST(ConfigStoreTest, EmptyModelWritesNothingAndFailsToLoad) {
  Model m;
  EXPECT_TRUE(m.save().isEmpty());
  try {
    m.load(QByteArray());
    FAIL() << "no error";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

// Every cut of a valid store fails cleanly: objects read so far stay, every
// template's layout is owned by the layout list, nothing leaks (the
// sanitizer build checks that) and nothing is read past the data.
TEST(ConfigStoreTest, EveryTruncationFailsCleanly) {
  Model full;
  buildRichModel(full);
  const QByteArray bytes = full.save();
  for (int cut = 0; cut < bytes.size(); ++cut) {
    Model m;
    EXPECT_THROW(m.load(bytes.left(cut)), CArchiveException) << cut;
    for (const CPapierFormat* f : m.formats) {
      for (const CVorlage* v : f->m_Vorlagen) {
        if (v->m_pLayout) {
          EXPECT_NE(std::find(m.layouts.begin(), m.layouts.end(), v->m_pLayout), m.layouts.end()) << cut;
        }
      }
    }
  }
}

// A layout that only a template names (item 2 leaves it out) is adopted by
// the layout list, so it is owned and freed once.
TEST(ConfigStoreTest, LayoutOnlyATemplateNamesIsAdopted) {
  Model m;
  CLayout* l = makeLayout("Regal");
  CPapierFormat* f = makeFormat(1, "", "F");
  f->m_Vorlagen = {makeTemplate("T", l)};
  m.formats = {f};
  const QByteArray bytes = storeBytes([&](CArchive& ar) {
    SerializeList<CPapierFormat>(ar, m.formats);
    ar.WriteCount(0);
    ar.WriteCount(0);
  });
  delete l;
  Model back;
  back.load(bytes);
  ASSERT_EQ(back.layouts.size(), 1u);
  EXPECT_EQ(back.formats[0]->m_Vorlagen[0]->m_pLayout, back.layouts[0]);
}

// The bytes of one CTavikObj with the given kind, alignment and face name,
// written item by item as a hand-edited file might hold them.
QByteArray fieldBytes(int32_t kind, int32_t align, const std::string& face) {
  return storeBytes([&](CArchive& ar) {
    ar << uint16_t{0xFFFF} << uint16_t{1} << uint16_t{9};
    ar.Write("CTavikObj", 9);
    ar << uint32_t{60} << uint32_t{0} << uint32_t{0} << int32_t{0} << int32_t{0} << uint32_t{0} << uint8_t{1}
       << uint8_t{0} << face;
    ar << kind << align << uint32_t{0} << CRect{} << std::string("t") << std::string() << std::string()
       << int32_t{0} << int32_t{0} << int32_t{0};
  });
}

TEST(TavikObjTest, LoadNormalisesKindAlignmentAndFace) {
  struct Case {
    int32_t kind, align;
    std::string face;
    int32_t wantKind, wantAlign;
    std::string wantFace;
  };
  const std::string face40(40, 'F');
  const Case cases[] = {
      {FIELD_PRICE_EURO, ALIGN_RIGHT, "Arial", FIELD_PRICE_EURO, ALIGN_RIGHT, "Arial"},
      {5, 7, "Arial", FIELD_TEXT, ALIGN_LEFT, "Arial"},
      {-1, -1, "Arial", FIELD_TEXT, ALIGN_LEFT, "Arial"},
      {FIELD_SYMBOL, ALIGN_CENTER, face40, FIELD_SYMBOL, ALIGN_CENTER, face40.substr(0, 31)},
  };
  for (const Case& c : cases) {
    loadBytes(fieldBytes(c.kind, c.align, c.face), [&](CArchive& ar) {
      std::unique_ptr<CTavikObj> f(static_cast<CTavikObj*>(ar.ReadObject(&CTavikObj::runtimeClass, CArchive::owned)));
      EXPECT_EQ(f->m_nKind, c.wantKind);
      EXPECT_EQ(f->m_nAlign, c.wantAlign);
      EXPECT_EQ(f->m_cf.FaceName(), c.wantFace);
      EXPECT_EQ(f->m_cf.szFaceName[31], '\0');
    });
  }
}

// A label without an application object loads as stored (no symbol look-up).
// A field's style and font are set as a rich edit control's default format
// takes them: only the members the mask names.
TEST(TavikObjTest, CharFormatMergeTakesWhatTheMaskNames) {
  CHARFORMAT base;
  base.SetFaceName("Arial");
  base.dwEffects = CHARFORMAT::CFE_BOLD;
  base.crTextColor = 0x123456;
  base.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  CHARFORMAT style;
  style.dwEffects = CHARFORMAT::CFE_ITALIC | CHARFORMAT::CFE_STRIKEOUT;
  ASSERT_TRUE(base.Merge(style, CHARFORMAT::kEffectsMask));
  EXPECT_EQ(base.dwEffects, CHARFORMAT::CFE_ITALIC | CHARFORMAT::CFE_STRIKEOUT);
  EXPECT_EQ(base.FaceName(), "Arial");
  EXPECT_EQ(base.crTextColor, 0x123456u);
  EXPECT_EQ(base.dwMask, CHARFORMAT::kEffectsMask);
  EXPECT_EQ(base.cbSize, CHARFORMAT::kSize);

  CHARFORMAT font;
  font.SetFaceName("Standard Symbols PS");
  font.bCharSet = CHARFORMAT::SYMBOL_CHARSET;
  ASSERT_TRUE(base.Merge(font, CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET));
  EXPECT_EQ(base.FaceName(), "Standard Symbols PS");
  EXPECT_EQ(base.bCharSet, CHARFORMAT::SYMBOL_CHARSET);
  EXPECT_EQ(base.dwEffects, CHARFORMAT::CFE_ITALIC | CHARFORMAT::CFE_STRIKEOUT);
  // A format without a face name is refused whole.
  const CHARFORMAT before = base;
  EXPECT_FALSE(base.Merge(CHARFORMAT{}, CHARFORMAT::CFM_FACE | CHARFORMAT::kEffectsMask));
  EXPECT_EQ(base.FaceName(), before.FaceName());
  EXPECT_EQ(base.dwEffects, before.dwEffects);
}

TEST(EtiketteTest, SymbolCountIsWrittenAndIgnoredOnLoad) {
  CEtikette label;
  for (int i = 0; i < 3; ++i) {
    auto* s = new COLEObj;
    s->m_strSymbol = "S" + std::to_string(i);
    label.m_Symbole.push_back(s);
  }
  label.m_Texte.push_back(makeTextField("Text", {0, 0, 100, 100}));
  label.m_nAnzahl = 4;
  label.m_nStatus = 9;
  label.m_bChanged = 1;
  QByteArray bytes = storeBytes([&](CArchive& ar) { ar.WriteObject(&label); });
  // anzahl, status, symbol count close the label.
  EXPECT_EQ(bytes.right(12).toHex().toStdString(), "040000000900000003000000");
  bytes.replace(bytes.size() - 4, 4, hex("2a000000"));  // a hand-edited count
  loadBytes(bytes, [](CArchive& ar) {
    std::unique_ptr<CEtikette> back(static_cast<CEtikette*>(ar.ReadObject(&CEtikette::runtimeClass, CArchive::owned)));
    EXPECT_EQ(back->m_Symbole.size(), 3u);
    EXPECT_EQ(back->m_Symbole[2]->m_strSymbol, "S2");
    EXPECT_EQ(back->m_Symbole[0]->m_pItem, nullptr);
    EXPECT_EQ(back->m_Texte.size(), 1u);
    EXPECT_EQ(back->m_nAnzahl, 4);
    EXPECT_EQ(back->m_nStatus, 9);
    EXPECT_EQ(back->m_bChanged, 0);
  });
}

}  // namespace
