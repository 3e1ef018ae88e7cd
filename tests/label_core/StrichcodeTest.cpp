// Barcode fields: the check digits of EANs, what a field's text must be for
// its symbology, and the field on the archive stream (one member more, and
// only for barcode fields).

#include <gtest/gtest.h>

#include <memory>

#include "ArchiveTestUtil.h"
#include "ModelTestUtil.h"
#include "Strichcode.h"

using namespace label;

TEST(Strichcode, CheckDigitsOfEans) {
  const struct {
    const char* digits;
    int check;
  } cases[] = {
      {"400638133393", 1},  // EAN-13
      {"978020137962", 4},  // an ISBN
      {"590123412345", 7},
      {"000000000000", 0},
      {"9638507", 4},  // EAN-8
      {"5512345", 7},
      {"7351353", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(EanPruefziffer(c.digits), c.check) << c.digits;
}

TEST(Strichcode, AFieldsTextMustFitItsSymbology) {
  const std::string x60(60, 'x');
  const std::string x61(61, 'x');
  // 20 letters and 20 umlauts fill the 60 symbol characters; one umlaut more does not fit.
  // Digits go two to a symbol character.
  const std::string ziffern(118, '7');
  std::string gemischt;
  for (int i = 0; i < 20; ++i) gemischt += "a\xE4";
  const std::string gemischt41 = gemischt + "\xE4";
  const struct {
    int32_t art;
    const char* text;
    const char* fehler;  // nullptr: a barcode can be made
  } cases[] = {
      {STRICHCODE_EAN13, "400638133393", nullptr},  // the check digit is computed
      {STRICHCODE_EAN13, "4006381333931", nullptr},
      {STRICHCODE_EAN13, " 4006381333931\r\n", nullptr},  // blanks and line breaks around it do not count
      {STRICHCODE_EAN13, "", nullptr},                     // no text is no barcode, and no fault
      {STRICHCODE_EAN13, "4006381333932", "Prüfziffer 2 falsch, richtig ist 1"},
      {STRICHCODE_EAN13, "40063813339O1", "nicht nur Ziffern"},
      {STRICHCODE_EAN13, "4006381 333931", "nicht nur Ziffern"},
      {STRICHCODE_EAN13, "40063813339", "EAN-13 braucht 12 oder 13 Ziffern"},
      {STRICHCODE_EAN13, "40063813339312", "EAN-13 braucht 12 oder 13 Ziffern"},
      {STRICHCODE_EAN8, "9638507", nullptr},
      {STRICHCODE_EAN8, "96385074", nullptr},
      {STRICHCODE_EAN8, "96385075", "Prüfziffer 5 falsch, richtig ist 4"},
      {STRICHCODE_EAN8, "4006381333931", "EAN-8 braucht 7 oder 8 Ziffern"},
      {STRICHCODE_CODE128, "Regal 12/B-3", nullptr},
      {STRICHCODE_CODE128, "Gr\xFC\xDF" "e", nullptr},  // "Grüße": Latin-1 goes
      {STRICHCODE_CODE128, "\x80 5", "Zeichen, die Code 128 nicht kennt"},  // the Euro sign does not
      {STRICHCODE_CODE128, "a\tb", "Zeichen, die Code 128 nicht kennt"},
      {STRICHCODE_CODE128, x60.c_str(), nullptr},
      {STRICHCODE_CODE128, x61.c_str(), "zu lang für Code 128"},
      {STRICHCODE_CODE128, gemischt.c_str(), nullptr},
      {STRICHCODE_CODE128, ziffern.c_str(), nullptr},
      {STRICHCODE_CODE128, gemischt41.c_str(), "zu lang für Code 128"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<QString> fehler = StrichcodeFehler(c.art, c.text);
    if (!c.fehler) EXPECT_FALSE(fehler) << fehler->toStdString();
    else EXPECT_EQ(fehler.value_or(QString()), QString::fromUtf8(c.fehler));
  }
}

TEST(Strichcode, OnlyBarcodeFieldsStoreTheirSymbology) {
  const auto bytesOf = [](CTavikObj& field) { return storeBytes([&](CArchive& ar) { ar.WriteObject(&field); }); };
  std::unique_ptr<CTavikObj> text(makeTextField("4006381333931", {0, 0, 500, 300}));
  std::unique_ptr<CTavikObj> code(makeTextField("4006381333931", {0, 0, 500, 300}, FIELD_BARCODE));
  code->m_nStrichcode = STRICHCODE_CODE128;
  const QByteArray textBytes = bytesOf(*text), codeBytes = bytesOf(*code);
  // The kind differs (4 for 0), and the symbology follows the other members.
  ASSERT_EQ(codeBytes.size(), textBytes.size() + 4);
  EXPECT_EQ(codeBytes.right(4), hex("02000000"));
  text->m_nKind = FIELD_BARCODE;
  EXPECT_EQ(codeBytes.left(textBytes.size()), bytesOf(*text).left(textBytes.size()));

  const auto load = [](const QByteArray& bytes) {
    std::unique_ptr<CTavikObj> f;
    loadBytes(bytes, [&](CArchive& ar) {
      f.reset(static_cast<CTavikObj*>(ar.ReadObject(&CTavikObj::runtimeClass, CArchive::owned)));
    });
    return f;
  };
  const std::unique_ptr<CTavikObj> back = load(codeBytes);
  EXPECT_EQ(back->m_nKind, FIELD_BARCODE);
  EXPECT_EQ(back->m_nStrichcode, STRICHCODE_CODE128);
  EXPECT_EQ(bytesOf(*back), codeBytes);
  // A symbology the program does not know is read as EAN-13.
  EXPECT_EQ(load(codeBytes.chopped(4) + hex("09000000"))->m_nStrichcode, STRICHCODE_EAN13);
  // A barcode field cut before its symbology is a damaged file.
  EXPECT_THROW(load(codeBytes.chopped(4)), CArchiveException);
}
