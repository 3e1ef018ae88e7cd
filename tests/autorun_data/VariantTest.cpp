/*
 * Checks how CVariant changes type in place with changeType. A table gives, for each start value
 * and target type, the result code and, on success, the new value; a failed change must leave the
 * value untouched. Further tests cover converting to the same type, fromInteger cutting numbers to
 * a type's width, and toText leaving its output alone when there is no text.
 */
#include <gtest/gtest.h>

#include "Variant.h"

using namespace autorun;

namespace {

// One conversion row; expected is only read when result is Ok. PrintTo lets gtest name a failing
// row by its what text rather than printing its raw bytes.
struct Conversion {
  const char* what;
  CVariant from;
  VarType to;
  VariantResult result;
  CVariant expected;  // when the result is Ok
  friend void PrintTo(const Conversion& c, std::ostream* os) { *os << c.what; }
};

class VariantConversion : public ::testing::TestWithParam<Conversion> {};

// The row's value is copied because changeType alters v itself, and the original is still needed
// to check a failed change.
TEST_P(VariantConversion, FollowsTheAutomationRules) {
  const Conversion& c = GetParam();
  CVariant v = c.from;
  EXPECT_EQ(v.changeType(c.to), c.result) << c.what;
  if (c.result == VariantResult::Ok) EXPECT_EQ(v, c.expected) << c.what;
  else EXPECT_EQ(v, c.from) << c.what << ": a failed change keeps the value";
}

using V = CVariant;
using T = VarType;
using R = VariantResult;

// Traced rows: true becomes -1, so as UI2 it is 0xFFFF, and text with a half rounds to the even
// neighbour, "2.5" to 2 and "3.5" to 4. Hex needs the "&H" prefix. Doubles print with 15
// significant digits and floats with 7, large values in the "1E+20" form. Empty turns into 0, ""
// or null, while null turns into none of these. Values outside the target's range give Overflow,
// text that is no number gives TypeMismatch, and Void or a code with no type gives BadVarType.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantConversion,
    ::testing::Values(
        Conversion{"bool true to text is -1", V::boolean(true), T::String, R::Ok, V::string("-1")},
        Conversion{"bool false to text is 0", V::boolean(false), T::String, R::Ok, V::string("0")},
        Conversion{"int to text", V::i4(-42), T::String, R::Ok, V::string("-42")},
        Conversion{"double to text", V::r8(2.5), T::String, R::Ok, V::string("2.5")},
        Conversion{"double to text, 15 digits", V::r8(1.0 / 3), T::String, R::Ok, V::string("0.333333333333333")},
        Conversion{"float to text, 7 digits", V::r4(0.1f), T::String, R::Ok, V::string("0.1")},
        Conversion{"large double to text", V::r8(1e20), T::String, R::Ok, V::string("1E+20")},
        Conversion{"empty to text", V(), T::String, R::Ok, V::string("")},
        Conversion{"empty to int", V(), T::I4, R::Ok, V::i4(0)},
        Conversion{"null to text fails", V::null(), T::String, R::TypeMismatch, {}},
        Conversion{"null to int fails", V::null(), T::I4, R::TypeMismatch, {}},
        Conversion{"empty to null", V(), T::Null, R::Ok, V::null()},
        Conversion{"int to null fails", V::i4(1), T::Null, R::TypeMismatch, {}},
        Conversion{"error to text fails", V::error(5), T::String, R::TypeMismatch, {}},
        Conversion{"text to int", V::string(" 12 "), T::I4, R::Ok, V::i4(12)},
        Conversion{"text with fraction rounds half to even", V::string("2.5"), T::I4, R::Ok, V::i4(2)},
        Conversion{"3.5 rounds up to 4", V::string("3.5"), T::I2, R::Ok, V::i2(4)},
        Conversion{"hex text", V::string("&H1F"), T::I4, R::Ok, V::i4(31)},
        Conversion{"C hex is not a number", V::string("0x1F"), T::I4, R::TypeMismatch, {}},
        Conversion{"empty text is not a number", V::string(""), T::I4, R::TypeMismatch, {}},
        Conversion{"word is not a number", V::string("abc"), T::R8, R::TypeMismatch, {}},
        Conversion{"text to double", V::string("-1.5e2"), T::R8, R::Ok, V::r8(-150)},
        Conversion{"text True to bool", V::string("True"), T::Bool, R::Ok, V::boolean(true)},
        Conversion{"text false to bool", V::string("false"), T::Bool, R::Ok, V::boolean(false)},
        Conversion{"numeric text to bool", V::string("2"), T::Bool, R::Ok, V::boolean(true)},
        Conversion{"int to bool", V::i4(7), T::Bool, R::Ok, V::boolean(true)},
        Conversion{"bool to int", V::boolean(true), T::I4, R::Ok, V::i4(-1)},
        Conversion{"bool true to unsigned is all ones", V::boolean(true), T::UI2, R::Ok, V::ui2(0xFFFF)},
        Conversion{"int too big for 16 bits", V::i4(40000), T::I2, R::Overflow, {}},
        Conversion{"negative to unsigned", V::i4(-1), T::UI4, R::Overflow, {}},
        Conversion{"largest unsigned 32-bit", V::string("4294967295"), T::UI4, R::Ok, V::ui4(4294967295u)},
        Conversion{"byte overflow", V::i2(256), T::UI1, R::Overflow, {}},
        Conversion{"double to float overflow", V::r8(1e300), T::R4, R::Overflow, {}},
        Conversion{"int to double", V::i4(3), T::R8, R::Ok, V::r8(3)},
        Conversion{"unsigned to int", V::ui4(7), T::Int, R::Ok, V::intValue(7)},
        Conversion{"anything to empty", V::string("x"), T::Empty, R::Ok, V()},
        Conversion{"to void", V::i4(1), T::Void, R::BadVarType, {}},
        Conversion{"to an unknown code", V::i4(1), static_cast<T>(7), R::BadVarType, {}}));

TEST(Variant, SameTypeIsUnchanged) {
  CVariant v = CVariant::string("x");
  EXPECT_EQ(v.changeType(VarType::String), VariantResult::Ok);
  EXPECT_EQ(v, CVariant::string("x"));
}

// fromInteger keeps the low bits of the type's width and reads them as signed or unsigned: 0x18000
// keeps 0x8000 for I2, which is -32768; -1 as UI2 is 65535; 0xFFFFFFFF as I4 is -1.
TEST(Variant, FromIntegerCutsToTheTypeWidth) {
  EXPECT_EQ(CVariant::fromInteger(VarType::I2, 0x18000).integer(), -32768);
  EXPECT_EQ(CVariant::fromInteger(VarType::UI2, -1).integer(), 65535);
  EXPECT_EQ(CVariant::fromInteger(VarType::I4, 0xFFFFFFFF).integer(), -1);
}

// A null variant returns false without touching the text, and a byte of 200 prints as "200".
TEST(Variant, ToTextLeavesOutputAloneWhenThereIsNone) {
  std::string text = "kept";
  EXPECT_FALSE(CVariant::null().toText(text));
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(CVariant::ui1(200).toText(text));
  EXPECT_EQ(text, "200");
}

}  // namespace
