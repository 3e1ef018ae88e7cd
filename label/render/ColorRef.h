#pragma once
// Colours of the model are COLORREF values, 0x00BBGGRR.

#include <QColor>
#include <cstdint>

namespace label {

inline QColor fromColorRef(uint32_t cr) { return QColor(cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF); }

inline uint32_t toColorRef(const QColor& c) {
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

}  // namespace label
