#pragma once
// Texts that do not fit into their fields on paper. The automatic font rules
// may leave a text longer than its box: the lines below the box (or a word
// wider than it) are cut off when printed. The view marks such a field, and
// "Drucken" and `tavik print` name the labels before they print them.

#include <QString>
#include <QStringList>

#include "Archive.h"

namespace label {

class CPrintRun;
class CTavikObj;

// What of the field's text is cut off on a label `labelSize` (0.1 mm) in
// size: the first line that does not show whole and what follows it, with
// its blanks simplified; empty when the whole text shows. Fields that print
// no text (default texts, barcodes) are never cut.
QString CutText(const CTavikObj& field, CSize labelSize);

// What the run prints wrongly (CPrintRun::Maengel), the texts cut off
// included: "Drucken" and `tavik print` say it before they print.
QStringList DruckMaengel(const CPrintRun& run);

}  // namespace label
