// Typed price texts and millimetre values: whatever the user types into a
// price field or a property-bar edit is normalised without a crash.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Units.h"
#include "PreisFormat.h"

using namespace label;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CPreisFormat german(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("DM"));
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const double amount = german.amount(text);
  const QString dm = german.formatPreis(text);
  if (std::isfinite(amount) && !dm.endsWith(QStringLiteral("DM")) && dm != german.currency()) __builtin_trap();
  german.euroText(amount, 1.95583f);
  const double mm = parseDecimal(text);
  mmToUnits(mm, 400);
  mmToFontSize(mm, 400);
  parseInteger(text);
  return 0;
}
