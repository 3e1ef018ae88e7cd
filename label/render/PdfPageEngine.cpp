#include "PdfPageEngine.h"

#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>
#include <charconv>
#include <cmath>

#include "PdfFile.h"
#include "PdfImage.h"
#include "RepeatCache.h"

namespace label {

namespace {

// `value` with at most `decimals` decimals and a blank after it.
void num(QByteArray& out, double value, int decimals = 3) {
  char buffer[48];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out += "0 ";
    return;
  }
  if (decimals > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
    out += "0 ";
    return;
  }
  out.append(buffer, end - buffer);
  out += ' ';
}

void color(QByteArray& out, QRgb rgb, const char* op) {
  num(out, qRed(rgb) / 255.0, 4);
  num(out, qGreen(rgb) / 255.0, 4);
  num(out, qBlue(rgb) / 255.0, 4);
  out += op;
  out += '\n';
}

// The rectangle of a path that is one axis-parallel rectangle, else none.
std::optional<QRectF> rectangleOf(const QPainterPath& path) {
  if (path.elementCount() != 5) return std::nullopt;
  const auto e = [&](int i) { return path.elementAt(i); };
  for (int i = 1; i < 5; ++i)
    if (!e(i).isLineTo()) return std::nullopt;
  if (QPointF(e(4)) != QPointF(e(0))) return std::nullopt;
  const bool across = e(0).y == e(1).y && e(1).x == e(2).x && e(2).y == e(3).y && e(3).x == e(0).x;
  const bool down = e(0).x == e(1).x && e(1).y == e(2).y && e(2).x == e(3).x && e(3).y == e(0).y;
  if (!across && !down) return std::nullopt;
  return QRectF(QPointF(e(0)), QPointF(e(2))).normalized();
}

}  // namespace

// A text item's glyphs as the painter places them: runs of one font each,
// positions from the item's start on its baseline.
struct CPdfPageEngine::Glyphs {
  struct Run {
    QRawFont font;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
  };
  std::vector<Run> runs;
};

struct CPdfPageEngine::TextKey {
  QFont font;
  QString text;
  bool operator==(const TextKey&) const = default;
};

// Text items laid out again for their glyphs (a plain paint engine is
// handed text and font only). Prices and units repeat: they are kept.
class CPdfPageEngine::TextRuns {
 public:
  const Glyphs& Get(const QFont& font, const QString& text, QPaintDevice* device) {
    return m_cache.Get(TextKey{font, text}, [&] {
      Glyphs glyphs;
      QTextLayout layout(text, font, device);
      QTextOption option;
      option.setWrapMode(QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      QTextLine line = layout.createLine();
      layout.endLayout();
      if (!line.isValid()) return glyphs;
      const qreal baseline = line.ascent();
      for (const QGlyphRun& run : layout.glyphRuns()) {
        Glyphs::Run out{run.rawFont(), {}, {}};
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        out.glyphs.assign(indexes.begin(), indexes.end());
        for (const QPointF& p : positions) out.positions.emplace_back(p.x(), p.y() - baseline);
        glyphs.runs.push_back(std::move(out));
      }
      return glyphs;
    });
  }

 private:
  struct Hash {
    size_t operator()(const TextKey& k) const { return qHashMulti(0, k.font, k.text); }
  };
  RepeatCache<TextKey, Glyphs, Hash> m_cache;
};

CPdfPageEngine::CPdfPageEngine(CPdfFile& file, int heightPoints, int resolution)
    : QPaintEngine(AllFeatures), m_file(file), m_pTexts(std::make_unique<TextRuns>()) {
  // Device units from the page's top-left corner, y pointing down.
  num(m_pageStart, 72.0 / resolution, 6);
  m_pageStart += "0 0 ";
  num(m_pageStart, -72.0 / resolution, 6);
  m_pageStart += "0 ";
  num(m_pageStart, heightPoints, 0);
  m_pageStart += "cm\n";
}

CPdfPageEngine::~CPdfPageEngine() = default;

bool CPdfPageEngine::begin(QPaintDevice* device) {
  m_pDevice = device;
  m_transform = QTransform();
  m_pen = QPen();
  m_brush = QBrush();
  m_clips.clear();
  m_bClip = false;
  if (!m_bPage) startPage();
  return m_file.Good();
}

bool CPdfPageEngine::end() {
  endPage();
  return m_file.Good();
}

void CPdfPageEngine::startPage() {
  m_content = m_pageStart;
  m_written.clear();
  m_bFill = m_bStroke = false;
  m_lineWidth = -1;
  m_bPage = true;
}

void CPdfPageEngine::NextPage() {
  endPage();
  startPage();
}

void CPdfPageEngine::endPage() {
  if (!m_bPage) return;
  if (!m_written.empty()) m_content += "Q\n";
  m_file.AddPage(std::move(m_content));
  m_content.clear();
  m_bPage = false;
}

QByteArray CPdfPageEngine::Resources() {
  QByteArray out = "<<";
  if (!m_imageObjects.empty()) {
    out += "/XObject<<";
    for (size_t i = 0; i < m_imageObjects.size(); ++i)
      out += "/Im" + QByteArray::number(qsizetype(i)) + ' ' + QByteArray::number(m_imageObjects[i]) + " 0 R";
    out += ">>";
  }
  out += ">>";
  return out;
}

void CPdfPageEngine::updateState(const QPaintEngineState& state) {
  const DirtyFlags flags = state.state();
  if (flags & DirtyTransform) m_transform = state.transform();
  if (flags & DirtyPen) m_pen = state.pen();
  if (flags & DirtyBrush) m_brush = state.brush();
  // A clip is given in the coordinates of the transform it was set under.
  if (flags & DirtyClipPath) clip(state.transform().map(state.clipPath()), state.clipOperation());
  if (flags & DirtyClipRegion) {
    QPainterPath path;
    path.addRegion(state.clipRegion());
    clip(state.transform().map(path), state.clipOperation());
  }
  if (flags & DirtyClipEnabled) m_bClip = state.isClipEnabled();
}

void CPdfPageEngine::clip(const QPainterPath& path, Qt::ClipOperation operation) {
  if (operation == Qt::NoClip || operation == Qt::ReplaceClip) m_clips.clear();
  if (operation == Qt::NoClip) return;
  m_clips.push_back(path);
  m_bClip = true;
}

void CPdfPageEngine::applyClip() {
  static const std::vector<QPainterPath> none;
  const std::vector<QPainterPath>& wanted = m_bClip ? m_clips : none;
  if (wanted == m_written) return;
  if (!m_written.empty()) {
    // Only restoring the state ends a clip: what was set inside it is gone too.
    m_content += "Q\n";
    m_bFill = m_bStroke = false;
    m_lineWidth = -1;
  }
  if (!wanted.empty()) {
    m_content += "q\n";
    for (const QPainterPath& path : wanted) {
      appendPath(path);
      m_content += path.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    }
  }
  m_written = wanted;
}

void CPdfPageEngine::setFill(const QColor& color) {
  const QRgb rgb = color.rgb();
  if (m_bFill && rgb == m_fill) return;
  label::color(m_content, rgb, "rg");
  m_fill = rgb;
  m_bFill = true;
}

void CPdfPageEngine::setStroke(const QPen& pen) {
  const QRgb rgb = pen.color().rgb();
  if (!m_bStroke || rgb != m_stroke) {
    label::color(m_content, rgb, "RG");
    m_stroke = rgb;
    m_bStroke = true;
  }
  // A cosmetic pen is as wide in page units whatever the transform.
  const qreal width =
      pen.isCosmetic() ? pen.widthF() : pen.widthF() * std::sqrt(std::abs(m_transform.determinant()));
  if (width != m_lineWidth) {
    num(m_content, width);
    m_content += "w\n";
    m_lineWidth = width;
  }
}

void CPdfPageEngine::appendPath(const QPainterPath& path) {
  if (const std::optional<QRectF> r = rectangleOf(path)) {
    num(m_content, r->x());
    num(m_content, r->y());
    num(m_content, r->width());
    num(m_content, r->height());
    m_content += "re\n";
    return;
  }
  QPointF start;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      start = e;
      num(m_content, e.x);
      num(m_content, e.y);
      m_content += "m\n";
    } else if (e.isLineTo()) {
      num(m_content, e.x);
      num(m_content, e.y);
      m_content += "l\n";
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      for (int k = 0; k < 3; ++k) {
        num(m_content, path.elementAt(i + k).x);
        num(m_content, path.elementAt(i + k).y);
      }
      m_content += "c\n";
      i += 2;
    }
  }
}

void CPdfPageEngine::fill(const QPainterPath& path, const QColor& color) {
  if (color.alpha() == 0 || path.isEmpty()) return;
  applyClip();
  setFill(color);
  appendPath(path);
  m_content += path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
}

void CPdfPageEngine::stroke(const QPainterPath& path, const QPen& pen) {
  if (pen.style() == Qt::NoPen || pen.color().alpha() == 0 || path.isEmpty()) return;
  applyClip();
  setStroke(pen);
  appendPath(path);
  m_content += "S\n";
}

void CPdfPageEngine::drawRects(const QRectF* rects, int count) {
  for (int i = 0; i < count; ++i) {
    QPainterPath path;
    path.addRect(rects[i]);
    drawPath(path);
  }
}

void CPdfPageEngine::drawPath(const QPainterPath& path) {
  const QPainterPath onPage = m_transform.map(path);
  if (m_brush.style() != Qt::NoBrush) fill(onPage, m_brush.color());
  stroke(onPage, m_pen);
}

void CPdfPageEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
  if (mode == PolylineMode) {
    stroke(m_transform.map(path), m_pen);
    return;
  }
  path.closeSubpath();
  path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
  drawPath(path);
}

void CPdfPageEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
  const QImage image = pixmap.toImage();
  drawImage(target, image, source, Qt::AutoColor);
}

int CPdfPageEngine::image(const QImage& picture, qint64 key, const QRectF& source) {
  const auto index = std::make_tuple(key, source.x(), source.y(), source.width(), source.height());
  if (auto it = m_images.find(index); it != m_images.end()) return it->second;
  const QRect part = source.toAlignedRect();
  const QImage pixels = part == picture.rect() ? picture : picture.copy(part);
  const int first = m_file.NextNumber();
  for (CPdfObject& object : PdfImageObjects(pixels, first)) m_file.Add(std::move(object));
  m_imageObjects.push_back(first);
  const int name = int(m_imageObjects.size()) - 1;
  m_images.emplace(index, name);
  return name;
}

void CPdfPageEngine::drawImage(const QRectF& target, const QImage& picture, const QRectF& source,
                               Qt::ImageConversionFlags) {
  if (picture.isNull() || target.isEmpty() || source.isEmpty()) return;
  const int name = image(picture, picture.cacheKey(), source);
  applyClip();
  // The image fills the unit square, its first row at the top.
  const QPointF origin = m_transform.map(target.bottomLeft());
  const QPointF across = m_transform.map(target.bottomRight()) - origin;
  const QPointF up = m_transform.map(target.topLeft()) - origin;
  m_content += "q ";
  for (const qreal v : {across.x(), across.y(), up.x(), up.y(), origin.x(), origin.y()}) num(m_content, v);
  m_content += "cm /Im" + QByteArray::number(name) + " Do Q\n";
}

void CPdfPageEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
  if (item.text().isEmpty() || m_pen.style() == Qt::NoPen) return;
  const Glyphs& glyphs = m_pTexts->Get(item.font(), item.text(), m_pDevice);
  QPainterPath outlines;
  outlines.setFillRule(Qt::WindingFill);
  for (const Glyphs::Run& run : glyphs.runs)
    for (size_t i = 0; i < run.glyphs.size(); ++i)
      outlines.addPath(run.font.pathForGlyph(run.glyphs[i]).translated(p + run.positions[i]));
  QPainterPath onPage = m_transform.map(outlines);
  onPage.setFillRule(Qt::WindingFill);
  fill(onPage, m_pen.color());
}

}  // namespace label
