#include "PaperRendering.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ColorRef.h"
#include "Etikette.h"
#include "PapierFormat.h"
#include "PdfPageDevice.h"
#include "PictureItem.h"
#include "PrintRun.h"
#include "RepeatCache.h"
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
  thread_local QHash<QString, qreal> ratios;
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

// A printed font: the face, its effects, the cell height and the device's resolution.
using FontKey = std::tuple<std::string, uint32_t, int64_t, int>;

struct PrintFont {
  QFont font;
  QFontMetricsF metrics;
};

// Fields of a template print in a handful of fonts: each is made once on
// each thread (a run's cut texts are found beside its printing).
const PrintFont& printFont(const CHARFORMAT& cf, int64_t cell, const QPaintDevice* device) {
  constexpr uint32_t effects =
      CHARFORMAT::CFE_BOLD | CHARFORMAT::CFE_ITALIC | CHARFORMAT::CFE_UNDERLINE | CHARFORMAT::CFE_STRIKEOUT;
  thread_local std::map<FontKey, PrintFont> fonts;
  FontKey key{cf.FaceName(), cf.dwEffects & effects, cell, device->logicalDpiY()};
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  QFont font(toQString(cf.FaceName()));
  font.setBold(cf.dwEffects & CHARFORMAT::CFE_BOLD);
  font.setItalic(cf.dwEffects & CHARFORMAT::CFE_ITALIC);
  font.setUnderline(cf.dwEffects & CHARFORMAT::CFE_UNDERLINE);
  font.setStrikeOut(cf.dwEffects & CHARFORMAT::CFE_STRIKEOUT);
  // The cell height includes the internal leading, so the face's own
  // proportion gives the size; a point size on this device keeps fractions
  // of a pixel that a pixel size would round away.
  const qreal pixels = cell / cellPerPixel(font);
  font.setPointSizeF(pixels * 72.0 / device->logicalDpiY());
  // Made for the device, the font finds its face once, not at every layout.
  const QFont onDevice(font, device);
  return fonts.emplace(std::move(key), PrintFont{onDevice, QFontMetricsF(onDevice)}).first->second;
}

// The cell height a field's font size prints at, in 0.1 mm.
int64_t printCell(const CTavikObj& field, CSize labelSize) {
  // Formed in extended precision before truncation: 100 x 1.175 x 400 / 1000 gives 46.
  return int64_t((long double)field.m_nSchriftgroesse * (long double)PRINT_FONT_FACTOR * labelSize.cy / 1000);
}

// True when a field of the label reaches past the label's edge.
bool reachesOut(const CEtikette& label) {
  const auto out = [](const CRect& r) { return r.left < 0 || r.top < 0 || r.right > 1000 || r.bottom > 1000; };
  return std::any_of(label.m_Symbole.begin(), label.m_Symbole.end(), [&](const COLEObj* s) { return out(s->m_rect); }) ||
         std::any_of(label.m_Texte.begin(), label.m_Texte.end(), [&](const CTavikObj* t) { return out(t->m_rect); });
}

// A text laid out in its box as QPainter::drawText(box, flags, text) lays it
// out: wrapped at blanks, a leading between lines, each line aligned, cut at
// the box where it runs out unless `fits()` says it fits on one line. Laid
// out once, it draws again and again without shaping or breaking its lines
// anew.
class TextInBox {
 public:
  // `font` as the painter holds it (made for its device); `scale` the
  // painter's horizontal scale, which rounds a centred text's bounds.
  template <typename Fits>
  TextInBox(const QString& text, const QFont& font, Qt::LayoutDirection direction, QSizeF box, int align, Fits fits,
            qreal scale)
      : m_layout(text, font) {
    QTextOption option;  // wraps at word boundaries, like drawText
    option.setTextDirection(direction);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    const QFontMetricsF metrics(font);
    const qreal leading = metrics.leading();
    qreal height = -leading, width = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
      line.setLineWidth(qMax<qreal>(0, box.width()));
      // Lines start on whole units of the device.
      height = qCeil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      width = qMax(width, line.naturalTextWidth());
      // drawText stops at the box's bottom unless the text fits; a text that
      // fits has a single line, so stopping changes nothing there.
      if (height >= box.height()) break;
    }
    m_layout.endLayout();
    qreal left = 0;
    if (align & Qt::AlignRight) {
      left = box.width() - width;
    } else if (align & Qt::AlignHCenter) {
      left = (box.width() - width) / 2;
      if (scale != 0) left = qRound(left * scale) / scale;
    }
    // A text broken into lines does not fit on one; only a single line
    // running out of the box needs to be measured again.
    m_bClip = !QRectF(QPointF(), box).contains(QRectF(left, 0, width, height)) &&
              !(m_layout.lineCount() == 1 && fits());
    for (int i = 0; i < m_layout.lineCount(); ++i) {
      const qreal advance = m_layout.lineAt(i).horizontalAdvance();
      m_lineLeft.push_back(align & Qt::AlignRight     ? box.width() - advance
                           : align & Qt::AlignHCenter ? (box.width() - advance) / 2
                                                      : 0);
    }
  }

  // Draws the text into `box` (of the size it was laid out for).
  void Draw(QPainter& painter, const QRectF& box) const {
    if (m_bClip) {
      painter.save();
      painter.setClipRect(box, Qt::IntersectClip);
    }
    // Our PDF pages take the glyphs as they are laid out here.
    auto* pdf = dynamic_cast<CPdfPageDevice*>(painter.device());
    if (pdf && m_runs.empty())
      for (int i = 0; i < m_layout.lineCount(); ++i) m_runs.push_back(m_layout.lineAt(i).glyphRuns());
    for (int i = 0; i < m_layout.lineCount(); ++i) {
      const QPointF at(box.x() + m_lineLeft[size_t(i)], box.y());
      // QTextLine::draw places a line on whole 64ths of a unit, cut toward zero.
      const auto fixed = [](qreal v) { return std::trunc(v * 64) / 64; };
      if (pdf)
        pdf->DrawGlyphRuns(QPointF(fixed(at.x()), fixed(at.y())), m_runs[size_t(i)], m_layout.text());
      else
        m_layout.lineAt(i).draw(&painter, at);
    }
    if (m_bClip) painter.restore();
  }

  // True when the layout can stand in for drawText: texts without
  // underline or strike-out (drawText joins their strokes across a line),
  // running left to right, without drawText's separator of length variants.
  static bool Handles(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
    const bool leftToRight =
        direction == Qt::LeftToRight || (direction == Qt::LayoutDirectionAuto && !text.isRightToLeft());
    return leftToRight && !font.underline() && !font.strikeOut() && !text.isEmpty() && !text.contains(QChar(0x9c));
  }

 private:
  QTextLayout m_layout;
  std::vector<qreal> m_lineLeft;  // each line's left edge in the box
  mutable std::vector<QList<QGlyphRun>> m_runs;  // each line's glyphs, once drawn on PDF pages
  bool m_bClip = false;
};

// A laid-out text is known by its print font, text, box, alignment and the
// painter's scale and direction.
struct TextKey {
  const void* font;
  QString text;
  qreal width, height, scale;
  int align, direction;
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    return qHashMulti(0, quintptr(k.font), k.text, k.width, k.height, k.scale, k.align, k.direction);
  }
};

// The texts laid out by the run printing on this thread; none outside a run,
// so that no layout outlives the fonts it was made with.
using TextLayouts = RepeatCache<TextKey, std::unique_ptr<TextInBox>, TextKeyHash>;
thread_local TextLayouts* t_pLayouts = nullptr;

// Draws the labels of one sheet with one painter, setting font and pen only
// when they change.
class LabelPainter {
 public:
  explicit LabelPainter(QPainter& painter) : m_painter(painter) {
    m_painter.setBackgroundMode(Qt::TransparentMode);
  }

  // To be told when others have set the painter's pen.
  void PenChanged() { m_bPen = false; }

  // Draws a label with its top-left corner at `origin`. The label's place
  // moves its boxes, not the painter: each change of the painter's
  // transform would repeat the whole graphics state in a PDF.
  void Draw(const CEtikette* label, CSize labelSize, QPointF origin = {}) {
    if (!label) return;
    // A field reaching past the label's edge never prints on the next label
    // or off the sheet; labels within their edges need no clip (which would
    // cost a saved and restored graphics state each).
    const bool clip = reachesOut(*label);
    if (clip) {
      m_painter.save();
      m_painter.setClipRect(QRectF(origin, QSizeF(labelSize.cx, labelSize.cy)), Qt::IntersectClip);
    }
    const auto box = [&](const CRect& rect) { return toPainter(LabelToPaper(rect, labelSize)).translated(origin); };
    for (const COLEObj* symbol : label->m_Symbole) {
      if (symbol->m_strSymbol == kKeinSymbol || !symbol->m_pItem) continue;
      symbol->m_pItem->Draw(m_painter, box(symbol->m_rect));
    }
    for (const CTavikObj* field : label->m_Texte) {
      // An untouched default text is never printed.
      if (field->m_strText == field->m_strStandardText) continue;
      if (field->m_nKind == FIELD_BARCODE)
        DrawStrichcode(m_painter, *field, box(field->m_rect));
      else
        Text(*field, box(field->m_rect), labelSize);
    }
    if (clip) {
      m_painter.restore();
      m_pFont = nullptr;
      m_bPen = false;
    }
  }

 private:
  // A field's text in `box`: its character
  // format at a cell height of m_nSchriftgroesse x 1.175 thousandths of the
  // label height, wrapped, aligned and clipped to the rectangle.
  void Text(const CTavikObj& field, const QRectF& box, CSize labelSize) {
    const CHARFORMAT& cf = field.m_cf;
    const int64_t cell = printCell(field, labelSize);
    if (cell <= 0) return;
    const PrintFont& font = printFont(cf, cell, m_painter.device());
    if (&font != m_pFont) {
      m_painter.setFont(font.font);
      m_pFont = &font;
    }
    const QColor color = fromColorRef(cf.crTextColor);
    if (!m_bPen || color != m_color) {
      m_painter.setPen(color);
      m_color = color;
      m_bPen = true;
    }
    const QString text = PrintedText(field);
    const int align = field.m_nAlign == ALIGN_RIGHT    ? Qt::AlignRight
                      : field.m_nAlign == ALIGN_CENTER ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    // A single line that fits its box needs no clip, which would cost a saved
    // and restored graphics state and a clip path for every field.
    const auto fits = [&] {
      return !text.contains(QLatin1Char('\n')) && font.metrics.height() <= box.height() &&
             font.metrics.horizontalAdvance(text) <= box.width();
    };
    const QFont& painterFont = m_painter.font();  // the print font made for the device
    if (!t_pLayouts || !TextInBox::Handles(text, painterFont, m_painter.layoutDirection())) {
      // Without Qt::TextShowMnemonic an ampersand prints as it is.
      m_painter.drawText(box, align | Qt::AlignTop | Qt::TextWordWrap | (fits() ? Qt::TextDontClip : 0), text);
      return;
    }
    const QTransform& transform = m_painter.transform();
    const qreal scale = transform.type() <= QTransform::TxScale ? transform.m11() : 0;
    const TextKey key{&font, text, box.width(), box.height(), scale, align, int(m_painter.layoutDirection())};
    t_pLayouts->Get(key, [&] {
      // drawText's own reading of the text: line breaks, and blanks for
      // carriage returns and tabs.
      QString lines = text;
      for (QChar& c : lines) {
        if (c == QLatin1Char('\n'))
          c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
          c = QLatin1Char(' ');
      }
      return std::make_unique<TextInBox>(lines, painterFont, m_painter.layoutDirection(), box.size(), align, fits,
                                         scale);
    })->Draw(m_painter, box);
  }

  QPainter& m_painter;
  const PrintFont* m_pFont = nullptr;  // entries of the font map stay where they are
  QColor m_color;
  bool m_bPen = false;
};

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

std::optional<QFont> FieldPrintFont(const CTavikObj& field, CSize labelSize, const QPaintDevice& device) {
  const int64_t cell = printCell(field, labelSize);
  if (cell <= 0) return std::nullopt;
  return printFont(field.m_cf, cell, &device).font;
}

QString PrintedText(const CTavikObj& field) {
  QString text = toQString(field.m_strText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

void DrawLabel(QPainter& painter, const CEtikette* label, CSize labelSize) {
  painter.save();
  LabelPainter(painter).Draw(label, labelSize);
  painter.restore();
}

void PrintSheet(QPainter& painter, const CPrintRun& run, int64_t sheet, bool preview, QSizeF paper) {
  const CPapierFormat& format = run.Format();
  const CSize size = format.m_sizeEtikette;
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  // Only the preview's frames fill: a brush on paper would be written out
  // again before every text.
  painter.setBrush(preview ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
  LabelPainter labels(painter);
  for (int32_t row = 1; row <= format.m_nLabelsY; ++row) {
    const QPointF rowStart = run.Place(row, 1);
    // Places below the sheet print nothing; later rows lie lower still.
    if (rowStart.y() >= paper.height()) break;
    for (int32_t column = 1; column <= format.m_nLabelsX; ++column) {
      const QPointF place = run.Place(row, column);
      if (place.x() >= paper.width()) break;
      if (place.x() + size.cx <= 0 || place.y() + size.cy <= 0) continue;
      if (preview) {
        // Places before the start place stay empty: the preview shows them greyed.
        painter.setBrush(run.Skipped(sheet, row, column) ? QColor(200, 200, 200) : QColor(Qt::white));
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(QRectF(place, QSizeF(size.cx, size.cy)));
        labels.PenChanged();
      }
      labels.Draw(run.LabelAt(sheet, row, column), size, place);
    }
  }
  painter.restore();
}

bool PrintSheets(QPagedPaintDevice& device, const CPrintRun& run, const CDruckBereich& range,
                 const PrintProgress& progress) {
  return PrintSheets(device, device.pageLayout().fullRect(QPageLayout::Millimeter).size() * 10,
                     [&] { return device.newPage(); }, run, range, progress);
}

bool PrintSheets(QPaintDevice& device, QSizeF paper, const std::function<bool()>& nextPage, const CPrintRun& run,
                 const CDruckBereich& range, const PrintProgress& progress) {
  const int64_t total = int64_t(range.m_nBis - range.m_nVon + 1) * range.m_nKopien;
  QPainter painter;
  if (total < 1 || !painter.begin(&device)) return false;
  // A run that stops half way must not reach a printer as a shorter job.
  const auto stop = [&] {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
    painter.end();
    return false;
  };
  TextLayouts layouts;
  t_pLayouts = &layouts;
  const auto forget = qScopeGuard([] { t_pLayouts = nullptr; });
  int64_t done = 0;
  for (int32_t copy = 0; copy < range.m_nKopien; ++copy) {
    for (int32_t sheet = range.m_nVon; sheet <= range.m_nBis; ++sheet) {
      if (done > 0 && !nextPage()) return stop();
      PaperPainter(painter);
      PrintSheet(painter, run, sheet, false, paper);
      ++done;
      if (progress && !progress(done, total)) return stop();
    }
  }
  return painter.end();
}

}  // namespace label
