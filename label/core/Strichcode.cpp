#include "Strichcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>

#include "Text.h"

namespace label {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Latin-1's printable characters: what Code 128 can carry (the upper half
// through its function character FNC4). Windows-1252 agrees with Latin-1 on
// all of them.
bool isCode128(unsigned char c) { return (c >= 0x20 && c <= 0x7E) || c >= 0xA0; }

// Whether zint lays the text out as Code 128: how many symbol characters a
// text needs depends on how zint switches between the code sets.
bool code128Passt(const std::string& latin1) {
  // 60 symbol characters hold at most 120 digits.
  if (latin1.size() > 120) return false;
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) return false;
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  const std::string utf8 = cp1252::toUtf8(latin1);
  return ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size())) <
         ZINT_ERROR;
}

}  // namespace

std::string StrichcodeText(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

int EanPruefziffer(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return (10 - sum % 10) % 10;
}

std::optional<QString> StrichcodeFehler(int32_t art, std::string_view raw) {
  const std::string text = StrichcodeText(raw);
  if (text.empty()) return std::nullopt;
  if (art == STRICHCODE_CODE128) {
    if (!std::all_of(text.begin(), text.end(), [](char c) { return isCode128(static_cast<unsigned char>(c)); }))
      return QStringLiteral("Zeichen, die Code 128 nicht kennt");
    if (!code128Passt(text)) return QStringLiteral("zu lang für Code 128");
    return std::nullopt;
  }
  const size_t length = art == STRICHCODE_EAN8 ? 8 : 13;
  if (!std::all_of(text.begin(), text.end(), isDigit)) return QStringLiteral("nicht nur Ziffern");
  if (text.size() != length - 1 && text.size() != length)
    return QStringLiteral("%1 braucht %2 oder %3 Ziffern").arg(StrichcodeName(art)).arg(length - 1).arg(length);
  if (text.size() == length) {
    const int pruefziffer = EanPruefziffer(std::string_view(text).substr(0, length - 1));
    if (text.back() - '0' != pruefziffer)
      return QStringLiteral("Prüfziffer %1 falsch, richtig ist %2").arg(QChar::fromLatin1(text.back())).arg(pruefziffer);
  }
  return std::nullopt;
}

QString StrichcodeName(int32_t art) {
  switch (art) {
    case STRICHCODE_EAN8: return QStringLiteral("EAN-8");
    case STRICHCODE_CODE128: return QStringLiteral("Code 128");
    default: return QStringLiteral("EAN-13");
  }
}

}  // namespace label
