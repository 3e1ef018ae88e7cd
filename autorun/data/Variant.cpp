/*
 * Holds an OLE-style variant: a type tag with integer, real and string storage. The factories
 * build one value of each type, and changeType converts in place. Empty, null and error values
 * follow their own rules, strings are parsed as numbers (or true and false for Bool), reals round
 * half to even into integer ranges, and out-of-range values report Overflow. convertedTo and
 * toText convert a copy, so the value itself is kept on failure.
 */
#include "Variant.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string_view>

#include "AsciiCase.h"

namespace autorun {

namespace {

bool isIntegral(VarType t) {
  switch (t) {
    case VarType::I2: case VarType::I4: case VarType::Bool: case VarType::UI1:
    case VarType::UI2: case VarType::UI4: case VarType::Int: case VarType::UInt:
      return true;
    default:
      return false;
  }
}

bool isUnsigned(VarType t) {
  return t == VarType::UI1 || t == VarType::UI2 || t == VarType::UI4 || t == VarType::UInt;
}

// Any other type, I4 and Int among them, gets the 32-bit signed range.
void integralRange(VarType t, std::int64_t& lo, std::int64_t& hi) {
  switch (t) {
    case VarType::I2: lo = INT16_MIN; hi = INT16_MAX; break;
    case VarType::UI1: lo = 0; hi = UINT8_MAX; break;
    case VarType::UI2: lo = 0; hi = UINT16_MAX; break;
    case VarType::UI4: case VarType::UInt: lo = 0; hi = UINT32_MAX; break;
    default: lo = INT32_MIN; hi = INT32_MAX; break;
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The number in a string as OLE reads it: blanks around, a sign, decimal
// digits with a '.' fraction and an exponent, or "&H" hex and "&O" octal.
bool parseNumber(std::string_view s, double& out) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A lone sign is refused.
  if (s.empty()) return false;
  // The sign comes before "&H": "-&HFF" gives -255. The length test refuses "&H" alone, and
  // from_chars takes no sign of its own after it.
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    std::uint64_t n = 0;
    const auto* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data() + 2, end, n, base);
    if (ec != std::errc() || ptr != end) return false;
    out = negative ? -static_cast<double>(n) : static_cast<double>(n);
    return true;
  }
  // Check the shape first: from_chars would also take "inf" and "nan".
  size_t i = 0, digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  double value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ptr != s.data() + s.size()) return false;
  if (ec == std::errc::result_out_of_range) value = HUGE_VAL;  // becomes an overflow below
  out = negative ? -value : value;
  return true;
}

// printf's %G in the C locale, whatever locale the process runs in.
std::string formatReal(double value, int precision) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  // A failed conversion yields an empty string; 1E20 at precision 15 gives "1E+20".
  std::string s(buf, ec == std::errc() ? ptr : buf);
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  if (s == "inf") return "INF";
  if (s == "-inf") return "-INF";
  return s;
}

}  // namespace

bool isKnownVarType(int code) {
  switch (code) {
    // changeType refuses any target whose code is not listed here.
    case 0: case 1: case 2: case 3: case 4: case 5: case 8: case 10: case 11:
    case 17: case 18: case 19: case 22: case 23: case 24:
      return true;
    default:
      return false;
  }
}

CVariant CVariant::null() { return {VarType::Null, 0, 0, {}}; }
CVariant CVariant::i2(std::int16_t value) { return {VarType::I2, value, 0, {}}; }
CVariant CVariant::i4(std::int32_t value) { return {VarType::I4, value, 0, {}}; }
CVariant CVariant::r4(float value) { return {VarType::R4, 0, value, {}}; }
CVariant CVariant::r8(double value) { return {VarType::R8, 0, value, {}}; }
CVariant CVariant::string(std::string value) { return {VarType::String, 0, 0, std::move(value)}; }
CVariant CVariant::error(std::int32_t scode) { return {VarType::Error, scode, 0, {}}; }
// True is stored as -1 and false as 0.
CVariant CVariant::boolean(bool value) { return {VarType::Bool, value ? -1 : 0, 0, {}}; }
CVariant CVariant::ui1(std::uint8_t value) { return {VarType::UI1, value, 0, {}}; }
CVariant CVariant::ui2(std::uint16_t value) { return {VarType::UI2, value, 0, {}}; }
CVariant CVariant::ui4(std::uint32_t value) { return {VarType::UI4, value, 0, {}}; }
CVariant CVariant::intValue(std::int32_t value) { return {VarType::Int, value, 0, {}}; }
CVariant CVariant::uintValue(std::uint32_t value) { return {VarType::UInt, value, 0, {}}; }
CVariant CVariant::voidValue() { return {VarType::Void, 0, 0, {}}; }

CVariant CVariant::fromInteger(VarType type, std::int64_t value) {
  switch (type) {
    // The value is cut to the type's width: 300 as UI1 becomes 44, and Bool is kept in 16 bits.
    case VarType::I2: case VarType::Bool: value = static_cast<std::int16_t>(value); break;
    case VarType::UI1: value = static_cast<std::uint8_t>(value); break;
    case VarType::UI2: value = static_cast<std::uint16_t>(value); break;
    case VarType::UI4: case VarType::UInt: value = static_cast<std::uint32_t>(value); break;
    default: value = static_cast<std::int32_t>(value); break;
  }
  return {type, value, 0, {}};
}

VariantResult CVariant::changeType(VarType target) {
  if (!isKnownVarType(static_cast<int>(target))) return VariantResult::BadVarType;
  // A value is never converted to its own type, not even Null or Error.
  if (target == m_type) return VariantResult::Ok;
  if (target == VarType::Void || m_type == VarType::Void) return VariantResult::BadVarType;
  // Any source but Void becomes Empty.
  if (target == VarType::Empty) {
    *this = CVariant();
    return VariantResult::Ok;
  }
  if (target == VarType::Null) {
    // Only Empty converts to Null.
    if (m_type != VarType::Empty) return VariantResult::TypeMismatch;
    *this = null();
    return VariantResult::Ok;
  }
  // Null and error values convert to nothing but themselves.
  if (m_type == VarType::Null || m_type == VarType::Error || target == VarType::Error)
    return VariantResult::TypeMismatch;

  if (target == VarType::String) {
    std::string s;
    // Integral types print in decimal, with Bool true as "-1". R4 prints with 7 significant digits
    // and R8 with 15. An Empty source gives the empty string.
    if (isIntegral(m_type)) s = std::to_string(m_nValue);
    else if (m_type == VarType::R4) s = formatReal(static_cast<float>(m_fValue), 7);
    else if (m_type == VarType::R8) s = formatReal(m_fValue, 15);
    *this = string(std::move(s));
    return VariantResult::Ok;
  }

  // Numeric targets: take the source as an exact integer or as a real.
  bool haveReal = false;
  double real = 0;
  std::int64_t whole = 0;
  if (m_type == VarType::String) {
    if (target == VarType::Bool) {
      std::string_view s = m_str;
      while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
      while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
      // Blanks are trimmed; "true" matches in any case, "#TRUE#" only in upper case.
      if (ascii::equalsNoCase(s, "true") || s == "#TRUE#") { *this = boolean(true); return VariantResult::Ok; }
      if (ascii::equalsNoCase(s, "false") || s == "#FALSE#") { *this = boolean(false); return VariantResult::Ok; }
    }
    // Any other string must be a number, even for a Bool target.
    if (!parseNumber(m_str, real)) return VariantResult::TypeMismatch;
    haveReal = true;
  } else if (m_type == VarType::R4 || m_type == VarType::R8) {
    real = m_fValue;
    haveReal = true;
  } else {
    whole = m_nValue;  // integral, or empty as 0
  }

  // Any nonzero value gives true, stored as -1; a NaN counts as nonzero too.
  if (target == VarType::Bool) {
    *this = boolean(haveReal ? real != 0 : whole != 0);
    return VariantResult::Ok;
  }
  if (target == VarType::R4 || target == VarType::R8) {
    double value = haveReal ? real : static_cast<double>(whole);
    if (target == VarType::R4) {
      // An infinity passes as an R4 infinity; only a finite value beyond FLT_MAX overflows, such
      // as 1E39.
      if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return VariantResult::Overflow;
      *this = r4(static_cast<float>(value));
    } else {
      // A string too large for a double, such as "1E400", arrives here as HUGE_VAL and overflows.
      if (std::isinf(value)) return VariantResult::Overflow;
      *this = r8(value);
    }
    return VariantResult::Ok;
  }

  std::int64_t lo = 0, hi = 0;
  integralRange(target, lo, hi);
  if (haveReal) {
    // Halves round to the even neighbour, as OLE rounds.
    const double rounded = std::nearbyint(real);
    // The negated test also refuses NaN. With the default rounding mode, 2.5 becomes 2 and 3.5
    // becomes 4; 32767.5 becomes 32768, which is too big for I2.
    if (!(rounded >= static_cast<double>(lo) && rounded <= static_cast<double>(hi)))
      return VariantResult::Overflow;
    whole = static_cast<std::int64_t>(rounded);
  } else if (m_type == VarType::Bool && isUnsigned(target)) {
    whole &= hi;  // true (-1) becomes the type's largest value
  } else if (whole < lo || whole > hi) {
    return VariantResult::Overflow;
  }
  *this = fromInteger(target, whole);
  return VariantResult::Ok;
}

bool CVariant::convertedTo(VarType target, CVariant& out) const {
  // The copy takes the conversion, so out is written only on success.
  CVariant copy = *this;
  if (copy.changeType(target) != VariantResult::Ok) return false;
  out = std::move(copy);
  return true;
}

bool CVariant::toText(std::string& out) const {
  CVariant s;
  // Conversion to String fails for Null, Error and Void values.
  if (!convertedTo(VarType::String, s)) return false;
  out = s.text();
  return true;
}

}  // namespace autorun
