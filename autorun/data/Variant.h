#pragma once
// The variant of properties, variables and control calls: a type code and a
// value, converted between types by the rules of OLE Automation's
// VariantChangeType (default flags). Strings hold Windows-1252 bytes.

#include <cstdint>
#include <string>

namespace autorun {

// Type codes as OLE Automation numbers them; data files store the numbers.
enum class VarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  String = 8,
  Error = 10,
  Bool = 11,
  UI1 = 17,
  UI2 = 18,
  UI4 = 19,
  Int = 22,
  UInt = 23,
  Void = 24,
};

// Outcome of a conversion, with the HRESULT values OLE reports.
enum class VariantResult : std::uint32_t {
  Ok = 0,
  BadVarType = 0x80020008,
  TypeMismatch = 0x80020005,
  Overflow = 0x8002000A,
};

class CVariant {
 public:
  CVariant() = default;  // empty

  static CVariant null();
  static CVariant i2(std::int16_t value);
  static CVariant i4(std::int32_t value);
  static CVariant r4(float value);
  static CVariant r8(double value);
  static CVariant string(std::string value);
  static CVariant error(std::int32_t scode);
  static CVariant boolean(bool value);  // stored as -1 or 0
  static CVariant ui1(std::uint8_t value);
  static CVariant ui2(std::uint16_t value);
  static CVariant ui4(std::uint32_t value);
  static CVariant intValue(std::int32_t value);
  static CVariant uintValue(std::uint32_t value);
  static CVariant voidValue();
  // An integral type from a number, cut to the type's width as a C cast would.
  static CVariant fromInteger(VarType type, std::int64_t value);

  VarType type() const { return m_type; }
  int code() const { return static_cast<int>(m_type); }

  // The stored number of integral types (booleans -1/0, errors their scode).
  std::int64_t integer() const { return m_nValue; }
  // The stored number of R4 and R8.
  double real() const { return m_fValue; }
  // The bytes of a string.
  const std::string& text() const { return m_str; }
  // A boolean's truth: any non-zero stored number.
  bool isTrue() const { return m_nValue != 0; }

  // Changes this variant to another type in place. On failure it stays as it was.
  VariantResult changeType(VarType target);
  // A copy changed to another type; false (and out untouched) on failure.
  bool convertedTo(VarType target, CVariant& out) const;
  // The string form by the OLE rules (booleans as "-1"/"0"); false when the
  // type has none (null, error, void).
  bool toText(std::string& out) const;

  bool operator==(const CVariant& other) const = default;

 private:
  CVariant(VarType type, std::int64_t n, double f, std::string s)
      : m_type(type), m_nValue(n), m_fValue(f), m_str(std::move(s)) {}

  VarType m_type = VarType::Empty;
  std::int64_t m_nValue = 0;
  double m_fValue = 0;
  std::string m_str;
};

// True for the codes this variant can hold.
bool isKnownVarType(int code);

}  // namespace autorun
