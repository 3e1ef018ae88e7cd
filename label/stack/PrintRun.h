#pragma once
// One print or preview run of a stack: which labels are printed how often
// (the print list) and where each copy lands on the sheets. Labels fill each
// sheet row by row, left to right and top to bottom, each label repeated as
// often as its count says; the next sheet goes on exactly where the previous
// one stopped. A run may begin at a later place of its first sheet (a sheet
// whose first labels are gone): the places before it stay empty. Window-free, so that the program's dialog
// and preview and `tavik print` share it.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "StackFile.h"

namespace label {

class CEtikette;
class CPapierFormat;
class CTavikObj;
class CTavikSorviaDoc;

// Bounds of the print dialog's entries.
constexpr int32_t kMaxBogen = 15767;    // "von", "bis" and "Anzahl Kopien"
constexpr int32_t kMaxAlleAuf = 32785;  // "Alle auf :"

// The sheets of a run that are printed: "von" to "bis", "Anzahl Kopien"
// times, each time complete and in order.
struct CDruckBereich {
  int32_t m_nVon = 1;
  int32_t m_nBis = 1;
  int32_t m_nKopien = 1;
};

// A label of the print list with the copies this run prints of it. The
// stack's label itself is not copied (a copy of a large stack would double
// its memory); the run's counts never reach the stack.
struct CDruckEintrag {
  CEtikette* m_pLabel = nullptr;
  int32_t m_nAnzahl = 0;
};

class CPrintRun {
 public:
  // "Prepare printing": every label of the document, in stack order, with its
  // own count; the current label carries what its controls show. Refuses a
  // stack without a paper format with at least one label per sheet (after a
  // message).
  static std::optional<CPrintRun> Prepare(CTavikSorviaDoc& doc);

  CPrintRun(const CPapierFormat& format, const CEtikettenListe& labels);

  const CPapierFormat& Format() const { return m_Format; }
  const std::vector<CDruckEintrag>& Druckliste() const { return m_Druckliste; }

  // The counts of this run, one per print-list label in order (labels past
  // the end of `counts` print nothing).
  void SetAnzahlen(const std::vector<int32_t>& counts);
  // "Alle geänderten": labels not changed since the stack was last saved
  // print nothing.
  void KeepChangedOnly();
  // "Beginnen bei Etikette:": the place of the first sheet that takes the
  // first label, from 1 (top left), counting row by row; held within the
  // sheet's places.
  void SetStart(int32_t place);
  int32_t Start() const { return m_nStart; }

  int64_t LabelsPerSheet() const;  // N = rows x columns
  int64_t Total() const { return m_Ende.empty() ? 0 : m_Ende.back(); }
  int64_t Sheets() const;  // ceil((Total + places skipped) / N), 0 without labels to print
  // The sheets that `labels` copies fill from place `start` of the first sheet
  // on (held within the sheet), with `perSheet` places a sheet; 0 without
  // labels or places.
  static int64_t SheetsFor(int64_t labels, int64_t start, int64_t perSheet);
  // The preview shows every sheet of the run; when no label has a copy to
  // print, one empty place per label.
  int64_t PreviewSheets() const;

  // The label at row `row`, column `column` (both from 1) of sheet `sheet`
  // (from 1); nullptr for an empty place.
  CEtikette* LabelAt(int64_t sheet, int32_t row, int32_t column) const;
  // Whether that place lies before the start place and stays empty.
  bool Skipped(int64_t sheet, int32_t row, int32_t column) const;
  // The top-left corner of that place in 0.1 mm from the corner of the sheet.
  QPointF Place(int32_t row, int32_t column) const;
  // The sheet size the format needs: columns x pitch + left margin wide,
  // rows x pitch + top margin high, in 0.1 mm.
  QSizeF RequiredPaper() const;

  // What the run prints wrongly, one line per field in print-list order,
  // the label by its number in the stack: barcode fields whose text can be
  // no barcode ("Etikette 3: Strichcode ungültig: 4006381333932 (Prüfziffer
  // 2 falsch, richtig ist 1)"), which print nothing, and with `cut` the text
  // fields whose text it finds cut off ("Etikette 3: Text passt nicht: 200
  // g"). Labels the run prints no copy of are not looked at.
  using TextCut = std::function<QString(const CTavikObj& field)>;
  QStringList Maengel(const TextCut& cut = {}) const;

 private:
  void Recount();
  // The place's index in the run, counting the skipped places; -1 when the
  // place is not on the sheet.
  int64_t Position(int64_t sheet, int32_t row, int32_t column) const;

  const CPapierFormat& m_Format;
  std::vector<CDruckEintrag> m_Druckliste;
  // Where each print-list label's copies end in the run (running sum of the
  // counts), so that any place on any sheet finds its label at once.
  std::vector<int64_t> m_Ende;
  int32_t m_nStart = 1;
};

// "bis", the last sheet printed, held to a run of `sheets` sheets: a sheet
// beyond the run's last is set back to it (to 1 for a run without sheets).
int64_t LastSheet(int64_t bis, int64_t sheets);

// The message for a stack that cannot be printed, empty when it can.
QString CannotPrintReason(const CPapierFormat* format);

}  // namespace label
