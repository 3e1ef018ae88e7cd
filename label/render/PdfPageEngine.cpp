#include "PdfPageEngine.h"

#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <optional>

#include "PdfFile.h"
#include "PdfFont.h"
#include "PdfImage.h"
#include "RepeatCache.h"

namespace label {

namespace {

// `value` with at most `decimals` (up to 8) decimals and a blank after it.
// Page streams are mostly numbers: this is many times quicker than a
// general conversion.
void num(std::string& out, double value, int decimals = 3) {
  static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  const double scaled = std::round(std::abs(value) * kScale[decimals]);
  if (!(scaled < 1e15)) {  // not a number, or far off the page
    out += "0 ";
    return;
  }
  auto digits = static_cast<unsigned long long>(scaled);
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  *--p = ' ';
  while (decimals > 0 && digits % 10 == 0) {
    digits /= 10;
    --decimals;
  }
  if (decimals > 0) {
    for (int i = 0; i < decimals; ++i, digits /= 10) *--p = char('0' + digits % 10);
    *--p = '.';
  }
  do {
    *--p = char('0' + digits % 10);
    digits /= 10;
  } while (digits);
  if (value < 0 && scaled != 0) *--p = '-';
  out.append(p, end - p);
}

void color(std::string& out, QRgb rgb, const char* op) {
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

// How far, in page units, a glyph may lie from the layout's position before
// its place is corrected: a hundredth of a device unit.
constexpr qreal kSlack = 0.01;

// How far a made-up italic leans: across per unit up.
constexpr qreal kMadeUpSlant = 0.3;

}  // namespace

struct CPdfPageEngine::TextKey {
  QFont font;
  QString text;
  bool operator==(const TextKey&) const = default;
};

// Text items laid out again for their glyphs (a plain paint engine is
// handed text and font only), with glyph positions from the item's start on
// its baseline. Prices and units repeat: they are kept.
class CPdfPageEngine::TextRuns {
 public:
  const QList<QGlyphRun>& Get(const QFont& font, const QString& text, QPaintDevice* device) {
    return m_cache.Get(TextKey{font, text}, [&] {
      QList<QGlyphRun> runs;
      QTextLayout layout(text, font, device);
      QTextOption option;
      option.setWrapMode(QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      QTextLine line = layout.createLine();
      layout.endLayout();
      if (!line.isValid()) return runs;
      runs = layout.glyphRuns();
      for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p.ry() -= line.ascent();
        run.setPositions(positions);
      }
      return runs;
    });
  }

 private:
  struct Hash {
    size_t operator()(const TextKey& k) const { return qHashMulti(0, k.font, k.text); }
  };
  RepeatCache<TextKey, QList<QGlyphRun>, Hash> m_cache;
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
  m_content.reserve(size_t(1) << 16);
  m_written.clear();
  m_bFill = m_bStroke = false;
  m_lineWidth = -1;
  m_nFont = -1;
  m_bPage = true;
}

void CPdfPageEngine::NextPage() {
  endPage();
  startPage();
}

void CPdfPageEngine::endPage() {
  if (!m_bPage) return;
  for (size_t i = 0; i < m_written.size(); ++i) m_content += "Q\n";
  m_file.AddPage(QByteArray(m_content.data(), qsizetype(m_content.size())));
  m_content.clear();
  m_bPage = false;
}

QByteArray CPdfPageEngine::Resources() {
  QByteArray out = "<<";
  if (!m_fonts.empty()) {
    // A font's subset is known only after the last page.
    out += "/Font<<";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
      const int first = m_file.NextNumber();
      for (CPdfObject& object : m_fonts[i]->Objects(first)) m_file.Add(std::move(object));
      out += "/F" + QByteArray::number(qsizetype(i)) + ' ' + QByteArray::number(first) + " 0 R";
    }
    out += ">>";
  }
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
  // Each clip is a saved state of its own: a clip within the label's keeps
  // the label's when it ends.
  size_t keep = 0;
  while (keep < wanted.size() && keep < m_written.size() && wanted[keep] == m_written[keep]) ++keep;
  if (keep < m_written.size()) {
    // Only restoring the state ends a clip: what was set inside it is gone too.
    for (size_t i = keep; i < m_written.size(); ++i) m_content += "Q\n";
    m_bFill = m_bStroke = false;
    m_lineWidth = -1;
    m_nFont = -1;
  }
  for (size_t i = keep; i < wanted.size(); ++i) {
    m_content += "q\n";
    appendPath(wanted[i]);
    m_content += wanted[i].fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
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
  m_content += "cm /Im" + std::to_string(name) + " Do Q\n";
}

void CPdfPageEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
  if (item.text().isEmpty()) return;
  text(p, m_pTexts->Get(item.font(), item.text(), m_pDevice), item.text(), m_transform, m_pen);
}

void CPdfPageEngine::DrawGlyphRuns(const QPointF& origin, const QList<QGlyphRun>& runs, const QString& shown) {
  // Clips reach the engine as they are set; pen and transform only with the
  // painter's next drawing, so they are taken from the painter.
  const QPainter* p = painter();
  text(origin, runs, shown, p->combinedTransform(), p->pen());
}

int CPdfPageEngine::font(const QRawFont& face) {
  if (auto it = m_fontOfRaw.constFind(face); it != m_fontOfRaw.constEnd()) return *it;
  // Each size of a face is a font engine of its own; the PDF embeds the face once.
  const QString key = face.familyName() + QChar(0) + face.styleName() + QChar(0) +
                      QString::number(face.weight()) + QChar(0) + QString::number(int(face.style()));
  auto it = m_fontOfFace.find(key);
  if (it == m_fontOfFace.end()) {
    auto font = std::make_unique<CPdfFont>(face);
    int index = -1;
    if (font->Embeddable()) {
      index = int(m_fonts.size());
      m_fonts.push_back(std::move(font));
      m_usedGlyphs.emplace_back();
    }
    it = m_fontOfFace.emplace(key, index).first;
  }
  m_fontOfRaw.insert(face, it->second);
  return it->second;
}

void CPdfPageEngine::use(int font, const QRawFont& face, const QList<quint32>& glyphs, const QString& text) {
  std::vector<bool>& used = m_usedGlyphs[size_t(font)];
  QList<quint32> characters;  // the glyph of each character of the text, for copying and searching
  for (const quint32 glyph : glyphs) {
    if (glyph < used.size() && used[glyph]) continue;
    if (glyph >= used.size()) used.resize(glyph + 1);
    used[glyph] = true;
    if (characters.isEmpty()) characters = face.glyphIndexesForString(text);
    QString shown;
    if (characters.size() == text.size())
      for (qsizetype i = 0; i < text.size() && shown.isEmpty(); ++i)
        if (characters[i] == glyph) shown = text.mid(i, 1);
    m_fonts[size_t(font)]->Use(glyph, shown);
  }
}

void CPdfPageEngine::text(const QPointF& origin, const QList<QGlyphRun>& runs, const QString& shown,
                          const QTransform& transform, const QPen& pen) {
  if (pen.style() == Qt::NoPen || pen.color().alpha() == 0) return;
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Glyphs of fonts that cannot be embedded are drawn as their outlines.
  std::optional<QPainterPath> outlines;
  bool open = false;
  // Text space is the font's size across and up; under a transform that
  // only scales alike in both directions, page units with y flipped.
  const bool plain = transform.type() <= QTransform::TxScale && transform.m11() > 0 &&
                     qFuzzyCompare(transform.m11(), transform.m22());
  const qreal scale = plain ? transform.m11() : 1;
  for (const QGlyphRun& run : runs) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || positions.size() != glyphs.size()) continue;
    const QRawFont face = run.rawFont();
    const int index = font(face);
    if (index < 0) {
      if (!outlines) outlines.emplace();
      for (qsizetype i = 0; i < glyphs.size(); ++i)
        outlines->addPath(face.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
      continue;
    }
    use(index, face, glyphs, shown);
    if (!open) {
      applyClip();
      setFill(pen.color());
      m_content += "BT\n";
      open = true;
    }
    const qreal size = face.pixelSize();
    if (index != m_nFont || size * scale != m_fontSize) {
      m_content += "/F" + std::to_string(index) + ' ';
      num(m_content, size * scale, 4);
      m_content += "Tf\n";
      m_nFont = index;
      m_fontSize = size * scale;
    }
    const CPdfFont& pdfFont = *m_fonts[size_t(index)];
    // A bold or italic that the face's file lacks is made up as Qt makes it
    // up: the glyphs slanted, and drawn a second time half a line's
    // thickness further back.
    const qreal slant = pdfFont.MadeUpItalic() ? kMadeUpSlant : 0;
    const int passes = pdfFont.MadeUpBold() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      // The second, thickening pass is no text of its own for copying and searching.
      if (pass > 0) m_content += "/Span<</ActualText<>>>BDC\n";
      const QPointF from = origin - QPointF(pass * face.lineThickness() / 2, 0);
      // Each line of glyphs on one baseline starts at its first glyph; the
      // font's widths move on from there, corrected where the layout's
      // positions differ by more than a hair.
      qsizetype i = 0;
      while (i < glyphs.size()) {
        const QPointF at = transform.map(from + positions[i]);
        if (plain && slant == 0) {
          m_content += "1 0 0 -1 ";
        } else {
          // Text space's x and y axes on the page; a slant leans y toward x.
          const qreal a = plain ? 1 : transform.m11(), b = plain ? 0 : transform.m12();
          const qreal c = plain ? 0 : -transform.m21(), d = plain ? -1 : -transform.m22();
          for (const qreal v : {a, b, c + slant * a, d + slant * b}) num(m_content, v, 6);
        }
        num(m_content, at.x());
        num(m_content, at.y());
        m_content += "Tm[<";
        qreal penAt = positions[i].x();  // where the font's widths put the next glyph
        const qreal baseline = positions[i].y();
        for (; i < glyphs.size() && positions[i].y() == baseline; ++i) {
          const qreal wanted = positions[i].x();
          if (std::abs(penAt - wanted) * scale > kSlack) {
            // In thousandths of the font size, which is what TJ moves by.
            const qreal off = std::round((penAt - wanted) * 1000 / size * 100) / 100;
            m_content += "> ";
            num(m_content, off, 2);
            m_content.pop_back();  // the blank
            m_content += '<';
            penAt -= off * size / 1000;
          }
          const quint32 g = glyphs[i];
          const char hex[4] = {kHex[(g >> 12) & 15], kHex[(g >> 8) & 15], kHex[(g >> 4) & 15], kHex[g & 15]};
          m_content.append(hex, 4);
          penAt += pdfFont.Width(g) * size / 1000;
        }
        m_content += ">]TJ\n";
      }
      if (pass > 0) m_content += "EMC\n";
    }
  }
  if (open) m_content += "ET\n";
  if (outlines) {
    QPainterPath onPage = transform.map(*outlines);
    onPage.setFillRule(Qt::WindingFill);
    fill(onPage, pen.color());
  }
}

}  // namespace label
