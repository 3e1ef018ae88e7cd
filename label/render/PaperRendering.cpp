#include "PaperRendering.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "ColorRef.h"
#include "Etikette.h"
#include "PapierFormat.h"
#include "PictureItem.h"
#include "PrintRun.h"
#include "StrichcodeBild.h"
#include "Text.h"

namespace label {

namespace {

// Rectangles of the y-up paper mapping as the painter's y-down ones.
QRectF toPainter(const CRect& r) {
  return QRectF(r.left, -r.top, double(r.right) - r.left, double(r.top) - r.bottom);
}

// The single-precision factor between the font size and the printed cell height.
constexpr float PRINT_FONT_FACTOR = 1.175f;

// Cell height (ascent + descent) of a face per unit of its pixel size.
qreal cellPerPixel(const QFont& font) {
  static QHash<QString, qreal> ratios;
  const QString key = font.key();
  auto it = ratios.constFind(key);
  if (it != ratios.constEnd()) return *it;
  QFont probe(font);
  probe.setPixelSize(1000);
  const QFontMetricsF metrics(probe);
  const qreal ratio = metrics.height() > 0 ? metrics.height() / 1000.0 : 1.0;
  ratios.insert(key, ratio);
  return ratio;
}

}  // namespace

CRect LabelToPaper(const CRect& rect, CSize label) {
  const double sx = label.cx / 1000.0, sy = label.cy / 1000.0;
  const int64_t h = rect.Height(), w = rect.Width();
  CRect out;
  out.top = -int32_t(rect.top * sy);
  out.bottom = out.top - int32_t(h * sy);
  out.left = int32_t(rect.left * sx);
  out.right = out.left + int32_t(w * sx);
  return out;
}

void PaperPainter(QPainter& painter) {
  const QPaintDevice* device = painter.device();
  painter.resetTransform();
  // 254 tenths of a millimetre to the inch.
  painter.scale(device->logicalDpiX() / 254.0, device->logicalDpiY() / 254.0);
}

std::optional<QFont> PrintFont(const CTavikObj& field, CSize labelSize, const QPaintDevice& device) {
  const CHARFORMAT& cf = field.m_cf;
  // Formed in extended precision before truncation: 100 x 1.175 x 400 / 1000 gives 46.
  const auto cell =
      int64_t((long double)field.m_nSchriftgroesse * (long double)PRINT_FONT_FACTOR * labelSize.cy / 1000);
  if (cell <= 0) return std::nullopt;
  QFont font(toQString(cf.FaceName()));
  font.setBold(cf.dwEffects & CHARFORMAT::CFE_BOLD);
  font.setItalic(cf.dwEffects & CHARFORMAT::CFE_ITALIC);
  font.setUnderline(cf.dwEffects & CHARFORMAT::CFE_UNDERLINE);
  font.setStrikeOut(cf.dwEffects & CHARFORMAT::CFE_STRIKEOUT);
  // The cell height includes the internal leading, so the face's own
  // proportion gives the size; a point size on this device keeps fractions
  // of a pixel that a pixel size would round away.
  const qreal pixels = cell / cellPerPixel(font);
  font.setPointSizeF(pixels * 72.0 / device.logicalDpiY());
  return font;
}

QString PrintedText(const CTavikObj& field) {
  QString text = toQString(field.m_strText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

void PrintText(QPainter& painter, const CTavikObj& field, const CRect& rect, CSize labelSize) {
  const std::optional<QFont> font = PrintFont(field, labelSize, *painter.device());
  if (!font) return;
  const QString text = PrintedText(field);
  const int align = field.m_nAlign == ALIGN_RIGHT    ? Qt::AlignRight
                    : field.m_nAlign == ALIGN_CENTER ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
  painter.save();
  painter.setFont(*font);
  painter.setPen(fromColorRef(field.m_cf.crTextColor));
  painter.setBackgroundMode(Qt::TransparentMode);
  // Without Qt::TextShowMnemonic an ampersand prints as it is; the text is clipped to its box.
  painter.drawText(toPainter(rect), align | Qt::AlignTop | Qt::TextWordWrap, text);
  painter.restore();
}

void DrawLabel(QPainter& painter, const CEtikette* label, CSize labelSize) {
  if (!label) return;
  painter.save();
  painter.setClipRect(QRectF(0, 0, labelSize.cx, labelSize.cy), Qt::IntersectClip);
  for (const COLEObj* symbol : label->m_Symbole) {
    if (symbol->m_strSymbol == kKeinSymbol || !symbol->m_pItem) continue;
    symbol->m_pItem->Draw(painter, toPainter(LabelToPaper(symbol->m_rect, labelSize)));
  }
  for (const CTavikObj* field : label->m_Texte) {
    // An untouched default text is never printed.
    if (field->m_strText == field->m_strStandardText) continue;
    if (field->m_nKind == FIELD_BARCODE)
      DrawStrichcode(painter, *field, toPainter(LabelToPaper(field->m_rect, labelSize)));
    else
      PrintText(painter, *field, LabelToPaper(field->m_rect, labelSize), labelSize);
  }
  painter.restore();
}

void PrintSheet(QPainter& painter, const CPrintRun& run, int64_t sheet, bool preview, QSizeF paper) {
  const CPapierFormat& format = run.Format();
  const CSize size = format.m_sizeEtikette;
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::white);
  for (int32_t row = 1; row <= format.m_nLabelsY; ++row) {
    const QPointF rowStart = run.Place(row, 1);
    // Places below the sheet print nothing; later rows lie lower still.
    if (rowStart.y() >= paper.height()) break;
    for (int32_t column = 1; column <= format.m_nLabelsX; ++column) {
      const QPointF place = run.Place(row, column);
      if (place.x() >= paper.width()) break;
      if (place.x() + size.cx <= 0 || place.y() + size.cy <= 0) continue;
      painter.save();
      painter.translate(place);
      if (preview) {
        // Places before the start place stay empty: the preview shows them greyed.
        painter.setBrush(run.Skipped(sheet, row, column) ? QColor(200, 200, 200) : QColor(Qt::white));
        painter.drawRect(QRectF(0, 0, size.cx, size.cy));
      }
      DrawLabel(painter, run.LabelAt(sheet, row, column), size);
      painter.restore();
    }
  }
  painter.restore();
}

bool PrintSheets(QPagedPaintDevice& device, const CPrintRun& run, const CDruckBereich& range,
                 const PrintProgress& progress) {
  const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Millimeter).size() * 10;
  const int64_t total = int64_t(range.m_nBis - range.m_nVon + 1) * range.m_nKopien;
  QPainter painter;
  if (total < 1 || !painter.begin(&device)) return false;
  // A run that stops half way must not reach a printer as a shorter job.
  const auto stop = [&] {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
    painter.end();
    return false;
  };
  int64_t done = 0;
  for (int32_t copy = 0; copy < range.m_nKopien; ++copy) {
    for (int32_t sheet = range.m_nVon; sheet <= range.m_nBis; ++sheet) {
      if (done > 0 && !device.newPage()) return stop();
      PaperPainter(painter);
      PrintSheet(painter, run, sheet, false, paper);
      ++done;
      if (progress && !progress(done, total)) return stop();
    }
  }
  return painter.end();
}

}  // namespace label
