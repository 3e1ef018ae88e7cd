#pragma once
// The units of the label program and the conversions between them.
//
//   unit               where                                       one unit is
//   0.1 mm             paper formats: label size, pitch, margins   a tenth of a millimetre
//   label thousandths  field rectangles and character heights      1/1000 of the label's width
//                      (m_rect, m_nSchriftgroesse)                 (x) or height (y)
//   twips              the edit controls' character heights        1/1440 inch
//   pixels             the screen (ScreenMapping.h) and pictures
//   0.01 mm            a symbol picture's natural size
//
// W and H below are the label width and height in 0.1 mm. Conversions
// truncate toward zero.

#include <QRect>
#include <QString>
#include <optional>
#include <string_view>

#include "Archive.h"

namespace label {

// Field rectangles (left, top, right, bottom) and Qt's (corner and size).
inline QRect toQRect(const CRect& r) { return QRect(QPoint(r.left, r.top), QSize(r.Width(), r.Height())); }
inline CRect toCRect(const QRect& r) { return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The character height shown in the bar is the font size times this factor.
constexpr float BAR_FONT_FACTOR = 1.3f;
// Its inverse, used when a size in mm is typed.
constexpr float BAR_FONT_INVERSE = 0.7692308f;

// The largest length in label units that a typed value gives.
constexpr int kMaxUnits = 1 << 30;

// A decimal number read as the C library does: leading blanks, a sign, digits
// with '.' as the decimal point, up to the first character that does not fit;
// 0 when there is no number. The user's locale plays no part.
double parseDecimal(std::string_view text);
double parseDecimal(const QString& text);

// A whole number read as the C library does ("3 Stück" is 3), held within
// the int range; 0 when there is none.
int parseInteger(std::string_view text);
int parseInteger(const QString& text);

// A number as a user types it into an edit: blanks around it, a sign, '.' or
// ',' as the decimal point and an optional unit "mm"; nothing else.
std::optional<double> parseTypedNumber(const QString& text);

// A value in the C library's general format with four significant digits.
QString formatGeneral4(double value);

// A length in label units on a label dimension of `dimension` 0.1 mm, in mm.
double unitsToMm(int units, int dimension);
// "30 mm", "5.5 mm": the text of a length edit, to a tenth of a millimetre
// (lengths are stored truncated, so 5 mm typed comes back as 4.96 mm).
QString mmText(double mm);
// A length typed in mm, back to label units: trunc(mm x 10000 / dimension).
int mmToUnits(double mm, int dimension);

// The font size in mm shown for m_nSchriftgroesse on a label H high.
double fontSizeToMm(int schriftgroesse, int labelHeight);
// A font size typed in mm back to m_nSchriftgroesse.
int mmToFontSize(double mm, int labelHeight);

// The height that keeps an automatic-width symbol's picture in its proportions
// for a given width, in label units (W, H the label size; pw, ph the
// picture's natural size). The width for a height is COLEObj::FitWidthToPicture.
int symbolHeightForWidth(int width, double pw, double ph, int labelWidth, int labelHeight);

}  // namespace label
