#pragma once
// Writes what a painter draws as the content of PDF pages: colours, fonts
// and clips are set only when they change, each text item is one BT ... ET
// with TJ arrays of glyph ids, fills are rectangles or paths, and a picture
// is one image object however often the pages show it.

#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace label {

class CPdfFile;
class CPdfFont;

class CPdfPageEngine : public QPaintEngine {
 public:
  // Pages of `heightPoints` points, drawn in units of 1/`resolution` inch.
  CPdfPageEngine(CPdfFile& file, int heightPoints, int resolution);
  ~CPdfPageEngine() override;

  bool begin(QPaintDevice* device) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;
  void drawRects(const QRectF* rects, int count) override;
  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& p, const QTextItem& item) override;
  Type type() const override { return User; }

  // Draws glyphs laid out elsewhere, positioned from `origin`, with the
  // painter's pen, transform and clip; `shown` is the text they show.
  void DrawGlyphRuns(const QPointF& origin, const QList<QGlyphRun>& runs, const QString& shown);
  // Hands the page drawn so far to the file and starts the next.
  void NextPage();
  // The resource dictionary every page shares: written after the last page.
  QByteArray Resources();

 private:
  struct TextKey;
  class TextRuns;

  void startPage();
  void endPage();
  void clip(const QPainterPath& path, Qt::ClipOperation operation);
  void applyClip();
  void setFill(const QColor& color);
  void setStroke(const QPen& pen);
  void fill(const QPainterPath& devicePath, const QColor& color);
  void stroke(const QPainterPath& devicePath, const QPen& pen);
  void appendPath(const QPainterPath& devicePath);
  int font(const QRawFont& face);
  void use(int font, const QRawFont& face, const QList<quint32>& glyphs, const QString& text);
  void text(const QPointF& origin, const QList<QGlyphRun>& runs, const QString& shown, const QTransform& transform,
            const QPen& pen);
  int image(const QImage& image, qint64 key, const QRectF& source);

  CPdfFile& m_file;
  QPaintDevice* m_pDevice = nullptr;
  std::string m_pageStart;
  std::string m_content;  // quicker to append to than a QByteArray
  bool m_bPage = false;

  // What the painter has set.
  QTransform m_transform;
  QPen m_pen;
  QBrush m_brush;
  std::vector<QPainterPath> m_clips;  // in page units, all of them cut
  bool m_bClip = false;

  // What the page's content has set.
  std::vector<QPainterPath> m_written;  // the clip in force
  bool m_bFill = false, m_bStroke = false;
  QRgb m_fill = 0, m_stroke = 0;
  qreal m_lineWidth = -1;
  int m_nFont = -1;  // the font and size of the text state
  qreal m_fontSize = 0;

  std::map<std::tuple<qint64, qreal, qreal, qreal, qreal>, int> m_images;  // picture, part -> object
  std::vector<int> m_imageObjects;
  std::vector<std::unique_ptr<CPdfFont>> m_fonts;
  QHash<QRawFont, int> m_fontOfRaw;
  std::map<QString, int> m_fontOfFace;        // face -> index in m_fonts, -1 when drawn as paths
  std::vector<std::vector<bool>> m_usedGlyphs;  // per font: the glyphs it has been told of
  std::unique_ptr<TextRuns> m_pTexts;
};

}  // namespace label
