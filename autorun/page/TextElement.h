#pragma once
// A piece of text in a box of the page, with its own font, colour and
// alignment, optionally over a background colour blended into the page. The
// box grows to fit the text, but never beyond the page. The box is measured
// in the font the device has, not in the element's own, so the text may
// reach past it: it is drawn whole all the same, never clipped to the box,
// while clicks and the background keep to the box.

#include <cstdint>
#include <optional>
#include <string>

#include <QFont>
#include <QRect>
#include <QString>

#include "ScriptableObject.h"

class QPainter;

namespace autorun {

class CTextElement : public CScriptableObject {
 public:
  // Font sizes beyond this many pixels are drawn at it: glyphs are rendered
  // at their full size.
  static constexpr int kMaxFontPixels = 1024;

  // Reads the text keys, the scripts and common keys, then computes the draw
  // flags. Always true.
  bool Load(CDataFile& data) override;
  // Measures, blends the background colour into the page, draws the text.
  bool Paint(CPaintContext& context) override;
  void GetRect(CRect& rect) const override;
  bool HitTest(CPoint point) const override;
  // After a property put: a new font and draw flags, the box measured again,
  // and where the text was and now is drawn again.
  void Refresh() override;

  // Qt's alignment and wrapping flags for the justification keys.
  int DrawFlags() const { return m_nDrawFlags; }
  // The font the text is drawn with, for a device of that many pixels per inch.
  QFont Font(int dpiY) const;
  const std::string& Text() const { return m_strText; }

 protected:
  std::span<const CProperty> Properties() const override;

 private:
  void ComputeDrawFlags();
  // Grows the box to the text's extent in the device's current font, limited
  // to the page.
  void Measure(const QFont& deviceFont);
  // The box together with where the text's glyphs go in the element's font.
  QRect InkRect(const QFont& font) const;
  QString DisplayText() const;

  std::string m_strText;
  int m_nWidth = 40;
  int m_nHeight = 20;
  std::uint32_t m_crFont = 0;
  std::string m_strFontName = "Arial";
  int m_nFontSize = 10;
  int m_nFontWeight = 400;
  bool m_bItalic = false;
  bool m_bUnderline = false;
  bool m_bStrikeOut = false;
  std::uint32_t m_crBackground = 0;
  double m_fBgTransparency = 0.0;
  std::string m_strJustification = "left";
  std::string m_strVJustification = "top";
  bool m_bSingleLine = false;
  std::optional<QFont> m_font;  // made at the first paint after a load or refresh
  int m_nDpiY = 96;             // of the device painted last
  QRect m_inked;                // where the text was drawn last
  int m_nDrawFlags = 0;
};

// Blends a colour (0x00BBGGRR) into the pixels of an area of the image: with
// a = opacity x 255, each channel c becomes (a x (b - c) + c x 256) >> 8.
void BlendColour(QImage& image, const QRect& area, std::uint32_t colour, double opacity);

}  // namespace autorun
