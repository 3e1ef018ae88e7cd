#include "StrichcodeBild.h"

#include <zint.h>

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "ColorRef.h"
#include "Strichcode.h"
#include "TavikObj.h"
#include "Text.h"

namespace label {

namespace {

int symbology(int32_t art) {
  switch (art) {
    case STRICHCODE_EAN8:
    case STRICHCODE_EAN13: return BARCODE_EANX;
    default: return BARCODE_CODE128;
  }
}

struct ZintDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

std::optional<CStrichcodeBild> CStrichcodeBild::Make(int32_t art, const std::string& raw) {
  const std::string text = StrichcodeText(raw);
  if (text.empty() || StrichcodeFehler(art, text)) return std::nullopt;
  std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
  if (!symbol) return std::nullopt;
  symbol->symbology = symbology(art);
  // zint takes the text as UTF-8 and Code 128 carries it as Latin-1.
  symbol->input_mode = UNICODE_MODE;
  symbol->output_options |= BARCODE_QUIET_ZONES;
  // zint's EAN chooses EAN-8 or EAN-13 by the length and computes the check
  // digit itself: it gets the digits without the check digit (checked above),
  // since eight digits would make it an EAN-13 with zeros in front.
  const size_t ohnePruefziffer = art == STRICHCODE_EAN8 ? 7 : 12;
  const std::string utf8 =
      art == STRICHCODE_CODE128 ? cp1252::toUtf8(text) : text.substr(0, std::min(text.size(), ohnePruefziffer));
  if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.data()),
                                        int(utf8.size()), 0) >= ZINT_ERROR)
    return std::nullopt;
  const zint_vector* vector = symbol->vector;
  if (!vector || vector->width <= 0 || vector->height <= 0) return std::nullopt;
  CStrichcodeBild bild;
  bild.m_fBreite = vector->width;
  bild.m_fHoehe = vector->height;
  // One module is the narrowest bar: every symbology here has bars of one module.
  double narrowest = vector->width;
  for (const zint_vector_rect* r = vector->rectangles; r; r = r->next) {
    bild.m_Balken.push_back({r->x, r->y, r->width, r->height});
    narrowest = std::min<double>(narrowest, r->width);
  }
  if (bild.m_Balken.empty()) return std::nullopt;
  bild.m_fModul = narrowest;
  for (const zint_vector_string* s = vector->strings; s; s = s->next)
    bild.m_Schrift.push_back({s->x, s->y, s->fsize, s->halign,
                              QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
  return bild;
}

void CStrichcodeBild::Draw(QPainter& painter, const QRectF& box, const QColor& color, int32_t align) const {
  const QTransform toDevice = painter.deviceTransform();
  const QRectF device = toDevice.mapRect(box.normalized());
  if (device.isEmpty()) return;
  const double modules = Modules();
  // Whole device pixels per module where the device has that many (printers,
  // PDF, pictures for the till's scanner); a smaller preview draws to scale.
  double perModule = device.width() / modules;
  const bool snap = perModule >= 1 && toDevice.type() <= QTransform::TxScale;
  if (snap) perModule = std::floor(perModule);
  const double width = perModule * modules;
  double left = align == ALIGN_LEFT    ? device.left()
                : align == ALIGN_RIGHT ? device.right() - width
                                       : device.left() + (device.width() - width) / 2;
  const double sx = perModule / m_fModul;       // device pixels per zint unit across
  const double sy = device.height() / m_fHoehe;  // and down
  const auto px = [snap](double v) { return snap ? std::round(v) : v; };
  left = px(left);

  painter.save();
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing, !snap);
  for (const Balken& b : m_Balken) {
    const double x = left + b.x * sx;
    const double top = px(device.top() + b.y * sy), bottom = px(device.top() + (b.y + b.h) * sy);
    painter.fillRect(QRectF(x, top, b.w * sx, bottom - top), color);
  }
  QFont font(QStringLiteral("Monospace"));
  font.setStyleHint(QFont::Monospace);
  painter.setPen(color);
  for (const Schrift& s : m_Schrift) {
    const double size = s.size * std::min(sx, sy);
    if (size < 1) continue;
    font.setPixelSize(std::max(1, int(size)));
    painter.setFont(font);
    const double textWidth = QFontMetricsF(font, painter.device()).horizontalAdvance(s.text);
    double x = left + s.x * sx;
    if (s.halign == 0) x -= textWidth / 2;
    else if (s.halign == 2) x -= textWidth;
    painter.drawText(QPointF(x, device.top() + s.y * sy), s.text);
  }
  painter.restore();
}

void DrawStrichcode(QPainter& painter, const CTavikObj& field, const QRectF& box) {
  if (const std::optional<CStrichcodeBild> bild = CStrichcodeBild::Make(field.m_nStrichcode, field.m_strText))
    bild->Draw(painter, box, fromColorRef(field.m_cf.crTextColor), field.m_nAlign);
}

}  // namespace label
