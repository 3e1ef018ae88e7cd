// The archive stream's byte rules: primitive items, counted strings, counts,
// object references, the object table and the reader's errors.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArchiveTestUtil.h"
#include "Layout.h"
#include "PapierFormat.h"
#include "TavikObj.h"
#include "Vorlage.h"

using namespace label;

namespace {

// Each value is written low byte first at its own width, and a CRect as its four int32 in the
// order given. So 0x1234 becomes "3412", -2 becomes "feffffff", and the rect adds 01000000 through
// 04000000.
TEST(ArchiveTest, PrimitivesAreLittleEndian) {
  const QByteArray bytes = storeBytes([](CArchive& ar) {
    ar << uint8_t{0xAB} << uint16_t{0x1234} << int32_t{-2} << uint32_t{0x89ABCDEF} << CRect{1, 2, 3, 4};
  });
  EXPECT_EQ(bytes.toHex().toStdString(), "ab3412feffffffefcdab8901000000020000000300000004000000");
  loadBytes(bytes, [](CArchive& ar) {
    uint8_t b;
    uint16_t w;
    int32_t i;
    uint32_t u;
    CRect r;
    ar >> b >> w >> i >> u >> r;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x89ABCDEFu);
    EXPECT_EQ(r, (CRect{1, 2, 3, 4}));
  });
}

TEST(ArchiveTest, CountedStringLengthForms) {
  struct Case {
    size_t length;
    const char* prefix;
  };
  // A length below 255 is one byte. Otherwise 0xFF is followed by a uint16, and when that would be
  // 0xFFFE or 0xFFFF it is 0xFFFF followed by a uint32. So 65533 is "ff fdff", 65534 is "ff ffff"
  // plus FEFF0000, and 70000 (0x11170) ends in 70110100.
  const Case cases[] = {
      {0, "00"},         {254, "fe"},           {255, "ffff00"},
      {65533, "fffdff"}, {65534, "ffffffFEFF0000"}, {70000, "ffffff70110100"},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'x');
    const QByteArray bytes = storeBytes([&](CArchive& ar) { ar << text; });
    const QByteArray prefix = hex(c.prefix);
    EXPECT_EQ(bytes.left(prefix.size()).toHex(), prefix.toHex()) << c.length;
    EXPECT_EQ(static_cast<size_t>(bytes.size()), prefix.size() + c.length) << c.length;
    loadBytes(bytes, [&](CArchive& ar) {
      std::string back;
      ar >> back;
      EXPECT_EQ(back, text) << c.length;
    });
  }
}

TEST(ArchiveTest, ReadsTheSixteenBitCharacterForm) {
  struct Case {
    const char* bytes;
    std::string expected;
  };
  // The bytes FF FE FF start UTF-16LE text. Its character count follows in the same forms as
  // above: "03", or "ff" then uint16 "0200". The units are mapped to the code page, so 0x20AC
  // comes back as byte 0x80, and a unit the page lacks comes back as '?'.
  const Case cases[] = {
      {"fffeff03410042 00ac20", "AB\x80"},            // short length; the Euro sign becomes 0x80
      {"fffeffff0200e400fc00", "\xE4\xFC"},           // word length
      {"fffeff00", ""},
      {"fffeff01003a", "?"},                          // a character the code page lacks
  };
  for (const Case& c : cases) {
    loadBytes(hex(c.bytes), [&](CArchive& ar) {
      std::string s;
      ar >> s;
      EXPECT_EQ(s, c.expected) << c.bytes;
    });
  }
}

TEST(ArchiveTest, CountForms) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "0000"}, {65534, "feff"}, {65535, "ffffffff0000"}, {0x12345678, "ffff78563412"}};
  for (const auto& [count, expected] : cases) {
    const uint32_t n = count;  // a lambda captures variables, not structured bindings
    const QByteArray bytes = storeBytes([n](CArchive& ar) { ar.WriteCount(n); });
    EXPECT_EQ(bytes.toHex().toStdString(), expected);
    loadBytes(bytes, [n](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), n); });
  }
}

// Two templates on one layout: the class records come once, the layout is
// written once and referred to by its index the second time.
TEST(ArchiveTest, ObjectTableIndicesAndBackReferences) {
  CLayout layout;
  layout.m_strName = "L";
  CVorlage a, b;
  a.m_pLayout = b.m_pLayout = &layout;
  a.m_strName = "A";
  b.m_strName = "B";
  const QByteArray bytes = storeBytes([&](CArchive& ar) {
    ar.WriteObject(&a);
    ar.WriteObject(&b);
    ar.WriteObject(&a);
    ar.WriteObject(nullptr);
  });
  // A class's first mention writes FFFF, schema 1, the name's uint16 length and the name, and
  // takes the next index; each new object then takes the index after it. A template writes its
  // layout before its own name, so the layout's class record and body (an empty count, then "01
  // L") come inside A. B's known class is tag 0x8000|1 and its layout is back-reference 4. The
  // second A is 0200 and nullptr is 0000.
  const QByteArray expected = hex("ffff01000800") + "CVorlage" +  // class 1, template A index 2
                              hex("ffff01000700") + "CLayout" +   // class 3, layout index 4
                              hex("0000 01") + "L" + hex("01") + "A" +
                              hex("0180") + hex("0400") + hex("01") + "B" +  // B: tag 0x8001, index 5
                              hex("0200") + hex("0000");
  EXPECT_EQ(bytes.toHex(), expected.toHex());

  loadBytes(bytes, [](CArchive& ar) {
    auto* ra = static_cast<CVorlage*>(ar.ReadObject(&CVorlage::runtimeClass, CArchive::owned));
    auto* rb = static_cast<CVorlage*>(ar.ReadObject(&CVorlage::runtimeClass, CArchive::owned));
    // A back-reference read as referenced returns the pointer already handed out for A and makes
    // no new object.
    EXPECT_EQ(ar.ReadObject(&CVorlage::runtimeClass, CArchive::referenced), ra);
    EXPECT_EQ(ar.ReadObject(nullptr, CArchive::owned), nullptr);
    ASSERT_NE(ra->m_pLayout, nullptr);
    EXPECT_EQ(ra->m_pLayout, rb->m_pLayout);
    EXPECT_EQ(ra->m_pLayout->m_strName, "L");
    EXPECT_EQ(rb->m_strName, "B");
    // The layout was only referred to: the owner must adopt it.
    const auto unclaimed = ar.UnclaimedObjects();
    ASSERT_EQ(unclaimed.size(), 1u);
    EXPECT_EQ(unclaimed[0], ra->m_pLayout);
    delete ra->m_pLayout;
    delete ra;
    delete rb;
  });
}

// Past index 0x7FFE, objects and classes are referred to in the long form.
TEST(ArchiveTest, LongFormsPastTheShortIndexRange) {
  CLayout big;  // class 1, layout 2, CTavikObj class 3, fields from 4
  for (int i = 0; i < 0x8000; ++i) big.m_Objekte.push_back(new CTavikObj);
  CVorlage first, second;  // class 0x8004, objects 0x8005 and 0x8006
  first.m_pLayout = second.m_pLayout = &big;
  // Element 0x7FFB is field index 4 + 0x7FFB = 0x7FFF, the first index that needs the long form.
  CTavikObj* late = big.m_Objekte[0x7FFF - 4];  // index 0x7FFF
  const QByteArray bytes = storeBytes(
      [&](CArchive& ar) {
        ar.WriteObject(&big);
        ar.WriteObject(&first);
        ar.WriteObject(&second);
        ar.WriteObject(late);
      },
      4096);
  // The second template: long class tag, then its layout as index 2.
  const QByteArray secondTag = hex("ff7f04800080 0200 00");
  // The bytes "ff7f" are the escape 0x7FFF. The uint32 0x80008004 after them is class index 0x8004
  // with the high bit marking a class tag. The layout's index 2 stays short, and "00" is the
  // template's empty name.
  EXPECT_TRUE(bytes.contains(secondTag));
  // Index 0x7FFF cannot be written short because it is the escape itself, so it comes as "ff7f"
  // followed by 0x00007FFF.
  EXPECT_EQ(bytes.right(6).toHex().toStdString(), "ff7fff7f0000");

  loadBytes(bytes, [](CArchive& ar) {
    auto* layout = static_cast<CLayout*>(ar.ReadObject(&CLayout::runtimeClass, CArchive::owned));
    auto* t1 = static_cast<CVorlage*>(ar.ReadObject(&CVorlage::runtimeClass, CArchive::owned));
    auto* t2 = static_cast<CVorlage*>(ar.ReadObject(&CVorlage::runtimeClass, CArchive::owned));
    CObject* back = ar.ReadObject(&CTavikObj::runtimeClass, CArchive::referenced);
    ASSERT_EQ(layout->m_Objekte.size(), 0x8000u);
    EXPECT_EQ(t1->m_pLayout, layout);
    EXPECT_EQ(t2->m_pLayout, layout);
    EXPECT_EQ(back, layout->m_Objekte[0x7FFF - 4]);
    delete t1;
    delete t2;
    delete layout;
  });
}

// Reads owned objects until the reader throws, then returns the cause; the unique_ptrs delete what
// was read so far. If nothing throws, the case fails and writeFailed, which no case expects, is
// returned.
CArchiveException::Cause loadError(const QByteArray& bytes, const CRuntimeClass* required) {
  std::vector<std::unique_ptr<CObject>> read;
  try {
    loadBytes(bytes, [&](CArchive& ar) {
      // Read as an owning list would.
      for (;;) read.emplace_back(ar.ReadObject(required, CArchive::owned));
    });
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  ADD_FAILURE() << "no error";
  return CArchiveException::writeFailed;
}

TEST(ArchiveTest, ReaderErrors) {
  using E = CArchiveException;
  const QByteArray layoutRecord = hex("ffff01000700") + "CLayout";
  const QByteArray emptyLayout = layoutRecord + hex("0000 00");
  struct Case {
    const char* what;
    QByteArray bytes;
    const CRuntimeClass* required;
    E::Cause cause;
  };
  // Each case spoils otherwise valid bytes in one place. A back-reference must name an object
  // entry and a class tag a class entry, so 0100 and 0x8002 point at the wrong kind. After the
  // empty layout, 0200 names that layout a second time as owned. The self-referring template finds
  // itself, a CVorlage, where its layout must be, which gives badClass.
  const Case cases[] = {
      {"empty stream", QByteArray(), nullptr, E::endOfFile},
      {"string cut short", layoutRecord + hex("0000 05") + "ab", nullptr, E::endOfFile},
      {"class record cut short", hex("ffff0100"), nullptr, E::endOfFile},
      {"unknown class", hex("ffff01000400") + "CFoo", nullptr, E::badClass},
      {"class name of 64 characters", hex("ffff01004000") + QByteArray(64, 'C'), nullptr, E::badClass},
      {"wrong schema", hex("ffff02000700") + "CLayout", nullptr, E::badSchema},
      {"object of another class", emptyLayout, &CVorlage::runtimeClass, E::badClass},
      {"template whose layout is itself", hex("ffff01000800") + "CVorlage" + hex("0200"), nullptr, E::badClass},
      {"back-reference past the table", emptyLayout + hex("0300"), nullptr, E::badIndex},
      {"long back-reference past the table", emptyLayout + hex("ff7f10000000"), nullptr, E::badIndex},
      {"back-reference to a class entry", emptyLayout + hex("0100"), nullptr, E::badIndex},
      {"class tag naming an object", emptyLayout + hex("0280"), nullptr, E::badIndex},
      {"class tag past the table", hex("0580"), nullptr, E::badIndex},
      {"one object owned twice", emptyLayout + hex("0200"), nullptr, E::badIndex},
  };
  for (const Case& c : cases) EXPECT_EQ(loadError(c.bytes, c.required), c.cause) << c.what;
}

// A damaged length cannot make the reader allocate what is not there.
TEST(ArchiveTest, HugeLengthsFailAtTheEndOfData) {
  // Both streams claim 0x7FFFFFFF characters, in the narrow and in the sixteen-bit form, but only
  // "abc" follows.
  const QByteArray cases[] = {hex("ffffffffffffff7f") + "abc", hex("fffeffffffffffff7f") + "abc"};
  for (const QByteArray& bytes : cases) {
    EXPECT_THROW(loadBytes(bytes, [](CArchive& ar) {
      std::string s;
      ar >> s;
    }), CArchiveException);
  }
}

}  // namespace
