#pragma once
// How the editors show lengths of a paper format: in centimetres, formatted
// as the C library's _gcvt does.

#include <QString>

namespace label {

// `value` with `digits` significant digits in the manner of _gcvt: fixed
// notation with the trailing zeros dropped but the point kept ("7.", "10.5"),
// exponent notation with three exponent digits where fixed notation would
// need more digits ("1.e+004").
QString GcvtText(double value, int digits);

// The label size text: first ÷ 100, " cm x ", second ÷ 100, " cm", each with
// four significant digits (lengths in 0.1 mm). The paper-format dialogs give
// the width first, "Vorlage anzeigen" the height.
QString GroessenText(int first, int second);

}  // namespace label
