// Typed price texts and millimetre values: whatever the user types into a
// price field or a property-bar edit is normalised without a crash, and a
// normalised price stays as it is.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Units.h"
#include "PreisFormat.h"

using namespace label;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CPreisFormat preise;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<double> amount = preise.amount(text);
  const QString dm = preise.formatPreis(text);
  // A price shows its currency, anything else stays as typed; leaving the field again changes nothing.
  if (amount && !dm.endsWith(QStringLiteral("DM")) && dm != preise.currency()) __builtin_trap();
  if (!amount && dm != text) __builtin_trap();
  if (preise.formatPreis(dm) != dm) __builtin_trap();
  if (amount) preise.euroText(*amount, 1.95583f);
  const double mm = parseDecimal(text);
  mmToUnits(mm, 400);
  mmToFontSize(mm, 400);
  parseInteger(text);
  return 0;
}
