/*
 * A page element that shows text in a box. It reads its settings from its section, derives the Qt
 * alignment flags and builds a font scaled to the device's DPI. Paint measures the box, grows it
 * to fit the text but not past the parent container, caches the font and paints over a background
 * optionally blended into the back buffer. Refresh drops the cached font, recomputes the flags and
 * size and invalidates both the old and the new ink area. The property table lets scripts reach
 * the same fields directly.
 */
#include "TextElement.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "Cp1252.h"
#include "DataFile.h"
#include "ElementContainer.h"
#include "Browser.h"
#include "PageWindow.h"
#include "PaintContext.h"

namespace autorun {

namespace {

// Colours are kept as 0x00BBGGRR, so red is the low byte: 0x0000FF gives pure red.
QColor colourOf(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// a x b / c, rounded to the nearest integer.
int mulDiv(int a, int b, int c) {
  // Rounded through double: mulDiv(10, 96, 72) is 13.33 and gives 13.
  return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

}  // namespace

// A key that is absent leaves its field as it was. The draw flags are computed last, after the
// scriptable base has loaded, so they follow the words just read. Load always reports success.
bool CTextElement::Load(CDataFile& data) {
  data.GetText(m_strSection, "text", m_strText);
  data.GetDecimal(m_strSection, "width", m_nWidth);
  data.GetDecimal(m_strSection, "height", m_nHeight);
  int colour = 0;
  if (data.GetInt(m_strSection, "fontColor", colour)) m_crFont = static_cast<std::uint32_t>(colour);
  data.GetString(m_strSection, "fontName", m_strFontName);
  data.GetInt(m_strSection, "fontSize", m_nFontSize);
  data.GetInt(m_strSection, "fontWeight", m_nFontWeight);
  int flag = 0;
  if (data.GetDecimal(m_strSection, "fontItalic", flag)) m_bItalic = flag != 0;
  if (data.GetDecimal(m_strSection, "fontUnderline", flag)) m_bUnderline = flag != 0;
  if (data.GetDecimal(m_strSection, "fontStrikeOut", flag)) m_bStrikeOut = flag != 0;
  if (data.GetInt(m_strSection, "bgColor", colour)) m_crBackground = static_cast<std::uint32_t>(colour);
  data.GetDouble(m_strSection, "bgTransparency", m_fBgTransparency);
  data.GetString(m_strSection, "justification", m_strJustification);
  data.GetString(m_strSection, "vjustification", m_strVJustification);
  if (data.GetDecimal(m_strSection, "singleline", flag)) m_bSingleLine = flag != 0;
  CScriptableObject::Load(data);
  ComputeDrawFlags();
  return true;
}

void CTextElement::ComputeDrawFlags() {
  // Alignment words compare exactly: "Center" is left aligned.
  int flags = Qt::AlignLeft;
  if (m_strJustification == "right") flags = Qt::AlignRight;
  else if (m_strJustification == "center") flags = Qt::AlignHCenter;
  if (m_bSingleLine) {
    flags |= Qt::TextSingleLine;
    if (m_strVJustification == "top") flags |= Qt::AlignTop;
    else if (m_strVJustification == "bottom") flags |= Qt::AlignBottom;
    else flags |= Qt::AlignVCenter;
  } else {
    // Wrapped text always starts at the top.
    flags |= Qt::TextWordWrap | Qt::AlignTop;
  }
  m_nDrawFlags = flags;
}

QString CTextElement::DisplayText() const {
  QString text = QString::fromStdU16String(cp1252::toUtf16(m_strText));
  // "a\r\nb" and "a\rb" both become two lines, not three.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QFont CTextElement::Font(int dpiY) const {
  QFont font(QString::fromStdU16String(cp1252::toUtf16(m_strFontName)));
  // Font sizes are points: 12 at 96 dpi gives 16 pixels. A negative size is taken by magnitude,
  // and a size that rounds to zero keeps the font's default size; clamping first keeps the product
  // in range.
  const int pixels = mulDiv(std::clamp(m_nFontSize, -kMaxFontPixels, kMaxFontPixels), dpiY, 72);
  if (pixels != 0) font.setPixelSize(std::min(std::abs(pixels), kMaxFontPixels));
  // Weights are forced into 1 to 1000, the range QFont accepts.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(m_nFontWeight, 1, 1000)));
  font.setItalic(m_bItalic);
  font.setUnderline(m_bUnderline);
  font.setStrikeOut(m_bStrikeOut);
  return font;
}

void CTextElement::GetRect(CRect& rect) const {
  rect.left = m_nXPos;
  rect.top = m_nYPos;
  rect.right = addClamped(m_nXPos, m_nWidth);
  rect.bottom = addClamped(m_nYPos, m_nHeight);
}

bool CTextElement::HitTest(CPoint point) const {
  CRect rect;
  GetRect(rect);
  // Right and bottom edges are outside the QRect, so a point on the right edge misses.
  return toQRect(rect).contains(point.x, point.y);
}

void CTextElement::Measure(const QFont& deviceFont) {
  CRect rect;
  GetRect(rect);
  // The box only grows to fit the wrapped or single-line text. Then, inside a container, it is cut
  // to what is left of the container: 640 wide with xpos 600 allows at most 40.
  const QRect extent = QFontMetrics(deviceFont).boundingRect(toQRect(rect), m_nDrawFlags, DisplayText());
  m_nWidth = std::max(m_nWidth, extent.width());
  m_nHeight = std::max(m_nHeight, extent.height());
  if (const auto* container = dynamic_cast<const CElementContainer*>(m_pParent)) {
    int width = 0, height = 0;
    container->GetSize(width, height);
    m_nWidth = std::min(m_nWidth, addClamped(width, -static_cast<long long>(m_nXPos)));
    m_nHeight = std::min(m_nHeight, addClamped(height, -static_cast<long long>(m_nYPos)));
  }
}

QRect CTextElement::InkRect(const QFont& font) const {
  CRect box;
  GetRect(box);
  const QRect rect = toQRect(box);
  // Text drawn with TextDontClip may spill past the box, so the ink area is the union of the box
  // and the text's bounds.
  return rect | QFontMetrics(font).boundingRect(rect, m_nDrawFlags | Qt::TextDontClip, DisplayText());
}

bool CTextElement::Paint(CPaintContext& context) {
  QPainter& painter = context.Painter();
  // The box is measured in the font the device has at this moment, not in the
  // element's own font.
  Measure(painter.font());
  CRect box;
  GetRect(box);
  const QRect rect = toQRect(box);
  m_nDpiY = painter.device()->logicalDpiY();
  // The font is built once, for the DPI of the first device painted, and reused until Refresh
  // resets it.
  if (!m_font) m_font = Font(m_nDpiY);
  m_inked = InkRect(*m_font);
  // An element whose ink misses the update region draws nothing but still reports success.
  if (!context.Meets(m_inked)) return true;
  painter.save();
  // The transparency value acts as opacity: above zero the box in the buffer is blended toward the
  // background colour, and at one or more glyph cells are also filled opaquely.
  if (m_fBgTransparency > 0) BlendColour(context.Buffer(), rect, m_crBackground, m_fBgTransparency);
  if (m_fBgTransparency >= 1) {
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(colourOf(m_crBackground));
  } else {
    painter.setBackgroundMode(Qt::TransparentMode);
  }
  painter.setPen(colourOf(m_crFont));
  painter.setFont(*m_font);
  // Same flags as InkRect, so the painted text stays inside the area that was measured and
  // invalidated.
  painter.drawText(rect, m_nDrawFlags | Qt::TextDontClip, DisplayText());
  painter.restore();
  return true;
}

void CTextElement::Refresh() {
  CRect box;
  GetRect(box);
  // The old area is taken before the box is measured again, so that shrinking text also gets
  // erased.
  const QRect before = toQRect(box) | m_inked;
  m_font.reset();
  ComputeDrawFlags();
  // There is no painter here, so the application's font measures the box.
  Measure(QGuiApplication::font());
  const CBrowser* page = CBrowser::PageOf(this);
  if (page && page->Window()) {
    page->Window()->InvalidateRect(before);
    // The new ink area uses the DPI of the last paint.
    page->Window()->InvalidateRect(InkRect(Font(m_nDpiY)));
  }
}

void BlendColour(QImage& image, const QRect& area, std::uint32_t colour, double opacity) {
  const QRect clipped = area & image.rect();
  if (clipped.isEmpty() || image.depth() != 32) return;
  // The integer part of opacity x 255; beyond one the channels wrap as bytes do.
  const auto a = static_cast<std::int64_t>(std::min(opacity * 255, 1e9));
  const int target[3] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                         static_cast<int>(colour & 0xFF)};  // blue, green, red as a pixel holds them
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      std::uint32_t pixel = row[x] & 0xFF000000u;
      for (int i = 0; i < 3; ++i) {
        const int c = static_cast<int>((row[x] >> (8 * i)) & 0xFF);
        // This is c + a x (target - c) / 256 per channel, and alpha is kept. From black toward 255
        // with a = 127: 127 x 255 >> 8 gives 126.
        const auto blended = static_cast<std::uint8_t>((a * (target[i] - c) + c * 256) >> 8);  // arithmetic shift
        pixel |= static_cast<std::uint32_t>(blended) << (8 * i);
      }
      row[x] = pixel;
    }
  }
}

// Several names reach one field, such as "color" and "fontColor". Paint reuses the cached font, so
// font fields written through this table show only after Refresh clears it.
std::span<const CProperty> CTextElement::Properties() const {
  static const auto self = [](CScriptableObject& o) -> CTextElement& { return static_cast<CTextElement&>(o); };
  static const CProperty table[] = {
      {"text", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strText; }},
      {"font", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strFontName; }},
      {"fontName", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strFontName; }},
      {"color", [](CScriptableObject& o) -> PropertyField { return &self(o).m_crFont; }},
      {"fontColor", [](CScriptableObject& o) -> PropertyField { return &self(o).m_crFont; }},
      {"size", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nFontSize; }},
      {"fontSize", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nFontSize; }},
      {"weight", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nFontWeight; }},
      {"fontWeight", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nFontWeight; }},
      {"italic", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bItalic; }},
      {"fontItalic", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bItalic; }},
      {"underline", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bUnderline; }},
      {"fontUnderline", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bUnderline; }},
      {"strikeout", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bStrikeOut; }},
      {"fontStrikeOut", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bStrikeOut; }},
      {"xpos", [](CScriptableObject& o) -> PropertyField { return &o.m_nXPos; }},
      {"ypos", [](CScriptableObject& o) -> PropertyField { return &o.m_nYPos; }},
      {"width", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nWidth; }},
      {"height", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nHeight; }},
      {"cursor", [](CScriptableObject& o) -> PropertyField { return &o.m_strCursor; }},
      {"bgColor", [](CScriptableObject& o) -> PropertyField { return &self(o).m_crBackground; }},
      {"bgTransparency", [](CScriptableObject& o) -> PropertyField { return &self(o).m_fBgTransparency; }},
      {"justification", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strJustification; }},
      {"vjustification", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strVJustification; }},
      {"singleline", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bSingleLine; }},
      {"mouseMoveable", [](CScriptableObject& o) -> PropertyField { return &o.m_bMouseMoveable; }},
  };
  // The span covers a static array, so it stays valid after the call.
  return table;
}

}  // namespace autorun
