#pragma once
// The pages of a PDF file as a paint device: a painter draws each page,
// NewPage starts the next, Finish writes the file's end. It reports the
// metrics of QPdfWriter at the same resolution, so that fonts and layouts
// come out as they do there.

#include <QDateTime>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPaintDevice>
#include <QSizeF>
#include <memory>

class QIODevice;

namespace label {

class CPdfFile;
class CPdfPageEngine;

class CPdfPageDevice : public QPaintDevice {
 public:
  struct Options {
    // Compress and write finished pages on a second thread.
    bool background = true;
    QDateTime created = QDateTime::currentDateTimeUtc();
    int resolution = 1200;  // device units per inch, QPdfWriter's own
  };

  CPdfPageDevice(QIODevice& out, const QPageSize& page, const Options& options);
  ~CPdfPageDevice() override;

  QPaintEngine* paintEngine() const override;
  // The whole page in 0.1 mm.
  QSizeF Paper() const;
  // Ends the page drawn so far and starts the next; false once a write failed.
  bool NewPage();
  // Draws glyph runs laid out elsewhere (a QTextLayout's) from `origin` with
  // the pen, transform and clip of the painter painting on this device;
  // `shown` is their text. Text drawn through the painter is laid out again
  // for its glyphs, which this saves.
  void DrawGlyphRuns(const QPointF& origin, const QList<QGlyphRun>& runs, const QString& shown);
  // After the painter has ended: writes the fonts, the pictures' index and
  // the file's end; false when any write failed.
  bool Finish();

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QPageLayout m_layout;
  int m_nResolution;
  std::unique_ptr<CPdfFile> m_pFile;
  std::unique_ptr<CPdfPageEngine> m_pEngine;
};

}  // namespace label
