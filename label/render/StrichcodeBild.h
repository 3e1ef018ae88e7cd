#pragma once
// A barcode field on screen and on paper. zint (libzint) lays the barcode
// out: its bars and the human-readable text under them, with the quiet
// zones the symbology wants. Drawing fits it into the field's box: the bars
// fill the height above the text and the widest whole number of device
// pixels per module that the box allows, so that a printer or a PDF gets
// exact rectangles at its own resolution and no scaled picture. Window-free:
// QtGui and zint only.

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace label {

class CTavikObj;

class CStrichcodeBild {
 public:
  // The barcode of `text` (Windows-1252 bytes) in symbology `art`; nullopt
  // for an empty text or one that cannot be a barcode of it (see
  // StrichcodeFehler).
  static std::optional<CStrichcodeBild> Make(int32_t art, const std::string& text);

  // The barcode's width in modules (the narrowest bar), quiet zones included.
  double Modules() const { return m_fBreite / m_fModul; }
  // Draws into `box`, in the painter's units; `align` places a barcode
  // narrower than the box (ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT).
  void Draw(QPainter& painter, const QRectF& box, const QColor& color, int32_t align) const;

 private:
  // In zint's units.
  struct Balken {
    double x, y, w, h;
  };
  struct Schrift {
    double x, y, size;
    int halign;  // 0 centred on x, 1 starting at x, 2 ending at x
    QString text;
  };
  std::vector<Balken> m_Balken;
  std::vector<Schrift> m_Schrift;
  double m_fBreite = 0, m_fHoehe = 0;
  double m_fModul = 1;  // the width of one module
};

// Draws a barcode field's barcode into `box` (painter units) in its colour;
// nothing for an empty text or one that cannot be a barcode.
void DrawStrichcode(QPainter& painter, const CTavikObj& field, const QRectF& box);

}  // namespace label
