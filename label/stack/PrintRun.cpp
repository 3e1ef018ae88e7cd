/*
 * Plans a print run: the document's labels and their copy counts are copied into a print list, and
 * m_Ende holds running copy totals so that any place on any sheet maps to a label by binary
 * search. Prepare is the entry point and refuses formats without label places. Every method that
 * changes counts calls Recount, which keeps m_Ende in step with the list. Sheet counts, skipped
 * places and label lookup all depend on the start place, which is the first place on sheet 1 that
 * takes a label.
 */
#include "PrintRun.h"

#include <algorithm>

#include "Etikette.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "Strichcode.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

QString CannotPrintReason(const CPapierFormat* format) {
  if (!format) return QStringLiteral("Der Stapel hat kein Papierformat und kann nicht gedruckt werden.");
  // Covers formats with zero or negative columns or rows, where no place exists.
  if (format->m_nLabelsX < 1 || format->m_nLabelsY < 1)
    return QStringLiteral(
               "Das Papierformat \"%1\" hat keine Etikettenplätze;\nder Stapel kann nicht gedruckt werden.")
        .arg(toQString(format->m_strName));
  return QString();
}

std::optional<CPrintRun> CPrintRun::Prepare(CTavikSorviaDoc& doc) {
  const QString reason = CannotPrintReason(doc.PapierFormat());
  if (!reason.isEmpty()) {
    messages::inform(reason);
    return std::nullopt;
  }
  // What the user is typing goes onto the label first.
  doc.CommitPendingEdits();
  // The run keeps pointers to the document's labels.
  return CPrintRun(*doc.PapierFormat(), doc.Labels());
}

CPrintRun::CPrintRun(const CPapierFormat& format, const CEtikettenListe& labels) : m_Format(format) {
  m_Druckliste.reserve(labels.size());
  for (CEtikette* label : labels) m_Druckliste.push_back({label, label->m_nAnzahl});
  Recount();
}

void CPrintRun::SetAnzahlen(const std::vector<int32_t>& counts) {
  for (size_t i = 0; i < m_Druckliste.size(); ++i)
    m_Druckliste[i].m_nAnzahl = i < counts.size() ? counts[i] : 0;
  Recount();
}

void CPrintRun::KeepChangedOnly() {
  for (CDruckEintrag& entry : m_Druckliste)
    if (!entry.m_pLabel->m_bChanged) entry.m_nAnzahl = 0;
  Recount();
}

void CPrintRun::Recount() {
  // m_Ende[i] is the number of copies of labels 0 through i; for counts 2, 0 and 3 it holds 2, 2
  // and 5.
  m_Ende.resize(m_Druckliste.size());
  int64_t sum = 0;
  for (size_t i = 0; i < m_Druckliste.size(); ++i) {
    // A negative count (a damaged file) prints nothing, like 0.
    sum += std::max(m_Druckliste[i].m_nAnzahl, 0);
    m_Ende[i] = sum;
  }
}

int64_t CPrintRun::LabelsPerSheet() const {
  // A negative dimension counts as 0, so the product is never negative.
  return std::max<int64_t>(m_Format.m_nLabelsX, 0) * std::max<int64_t>(m_Format.m_nLabelsY, 0);
}

void CPrintRun::SetStart(int32_t place) {
  // The place is clamped to 1 through the places per sheet; when a format has no places, it stays
  // 1. With 12 places per sheet, 20 becomes 12.
  m_nStart = int32_t(std::clamp<int64_t>(place, 1, std::max<int64_t>(LabelsPerSheet(), 1)));
}

int64_t CPrintRun::Sheets() const { return SheetsFor(Total(), m_nStart, LabelsPerSheet()); }

int64_t CPrintRun::SheetsFor(int64_t labels, int64_t start, int64_t perSheet) {
  if (perSheet < 1 || labels <= 0) return 0;
  // The places before the start place take no label but fill the first sheet.
  const int64_t skipped = std::clamp<int64_t>(start, 1, perSheet) - 1;
  // For 5 labels, start place 4 and 6 places per sheet: 3 places are skipped, and (5 + 3 + 5) / 6
  // gives 2 sheets.
  return (labels + skipped + perSheet - 1) / perSheet;
}

// The last sheet is capped at the sheet count, but never below 1.
int64_t LastSheet(int64_t bis, int64_t sheets) { return std::min(bis, std::max<int64_t>(sheets, 1)); }

int64_t CPrintRun::PreviewSheets() const {
  const int64_t n = LabelsPerSheet();
  if (n < 1) return 0;
  if (Total() > 0) return Sheets();
  // With no copies at all, the preview shows one place per label; 7 labels on 6 places make 2
  // sheets.
  return (int64_t(m_Druckliste.size()) + n - 1) / n;
}

int64_t CPrintRun::Position(int64_t sheet, int32_t row, int32_t column) const {
  if (sheet < 1 || row < 1 || column < 1 || row > m_Format.m_nLabelsY || column > m_Format.m_nLabelsX)
    return -1;
  // Places are numbered from 0, row by row across all sheets. On a sheet 3 wide and 4 high, sheet
  // 2, row 2, column 1 gives 12 + 3 + 0 = 15.
  return (sheet - 1) * LabelsPerSheet() + int64_t(row - 1) * m_Format.m_nLabelsX + (column - 1);
}

bool CPrintRun::Skipped(int64_t sheet, int32_t row, int32_t column) const {
  const int64_t position = Position(sheet, row, column);
  // Positions count from sheet 1, so only places on the first sheet can be skipped.
  return position >= 0 && position < m_nStart - 1;
}

CEtikette* CPrintRun::LabelAt(int64_t sheet, int32_t row, int32_t column) const {
  // The places before the start are passed over by the labels.
  const int64_t position = Position(sheet, row, column) - (m_nStart - 1);
  // This also catches -1, the result for a place off the sheet.
  if (position < 0) return nullptr;
  // The first label whose copies end after the position; labels without copies end where the one before did.
  const auto it = std::upper_bound(m_Ende.begin(), m_Ende.end(), position);
  return it == m_Ende.end() ? nullptr : m_Druckliste[size_t(it - m_Ende.begin())].m_pLabel;
}

QPointF CPrintRun::Place(int32_t row, int32_t column) const {
  // Row and column count from 1, and the top-left corner of a place is offset by the margins and
  // the pitch.
  return QPointF(double(m_Format.m_nRandLinks) + double(column - 1) * m_Format.m_nPitchX,
                 double(m_Format.m_nRandOben) + double(row - 1) * m_Format.m_nPitchY);
}

QStringList CPrintRun::Maengel(const TextCut& cut) const {
  QStringList maengel;
  for (size_t i = 0; i < m_Druckliste.size(); ++i) {
    // Labels that print no copies are not checked.
    if (m_Druckliste[i].m_nAnzahl <= 0) continue;
    for (const CTavikObj* field : m_Druckliste[i].m_pLabel->m_Texte) {
      // The cut callback may be empty; it returns the text that does not fit, or an empty string.
      if (const QString weg = cut ? cut(*field) : QString(); !weg.isEmpty())
        maengel << QStringLiteral("Etikette %1: Text passt nicht: %2").arg(i + 1).arg(weg);
      // A default text is not printed, so it cannot be printed wrongly.
      if (field->m_nKind != FIELD_BARCODE || field->m_strText == field->m_strStandardText) continue;
      if (const std::optional<QString> fehler = StrichcodeFehler(field->m_nStrichcode, field->m_strText))
        maengel << QStringLiteral("Etikette %1: Strichcode ungültig: %2 (%3)")
                       .arg(i + 1)
                       .arg(toQString(StrichcodeText(field->m_strText)), *fehler);
    }
  }
  return maengel;
}

QSizeF CPrintRun::RequiredPaper() const {
  // The left and top margins plus every column's and row's pitch.
  return QSizeF(double(m_Format.m_nLabelsX) * m_Format.m_nPitchX + m_Format.m_nRandLinks,
                double(m_Format.m_nLabelsY) * m_Format.m_nPitchY + m_Format.m_nRandOben);
}

}  // namespace label
