/*
 * Puts CPdfFile and CPdfPageEngine behind a QPaintDevice. The file is created first, because the
 * engine writes pages into it, and both share the page height in whole points. NewPage and Finish
 * hand on to the engine and the file, and metric answers from the margin-free page layout at the
 * configured resolution.
 */
#include "PdfPageDevice.h"

#include <climits>

#include "PdfFile.h"
#include "PdfPageEngine.h"

namespace label {

CPdfPageDevice::CPdfPageDevice(QIODevice& out, const QPageSize& page, const Options& options)
    : m_layout(page, QPageLayout::Portrait, QMarginsF()), m_nResolution(options.resolution) {
  // Whole points, as QPdfWriter gives its pages.
  const QSize points = m_layout.fullRectPoints().size();
  m_pFile = std::make_unique<CPdfFile>(out, points, options.background, options.created);
  m_pEngine = std::make_unique<CPdfPageEngine>(*m_pFile, points.height(), m_nResolution);
}

CPdfPageDevice::~CPdfPageDevice() = default;

QPaintEngine* CPdfPageDevice::paintEngine() const {
  return m_pEngine.get();
}

QSizeF CPdfPageDevice::Paper() const {
  // Millimetres times ten: A4's 210 mm width becomes 2100.
  return m_layout.fullRect(QPageLayout::Millimeter).size() * 10;
}

void CPdfPageDevice::DrawGlyphRuns(const QPointF& origin, const QList<QGlyphRun>& runs, const QString& shown) {
  // Runs drawn while no painter is active on the engine are dropped.
  if (m_pEngine->isActive()) m_pEngine->DrawGlyphRuns(origin, runs, shown);
}

bool CPdfPageDevice::NewPage() {
  m_pEngine->NextPage();
  return m_pFile->Good();
}

bool CPdfPageDevice::Finish() {
  // Resources() writes the font and image objects into the file as it builds the dictionary, so it
  // must run before Finish writes the page tree and cross-reference table.
  return m_pFile->Finish(m_pEngine->Resources());
}

int CPdfPageDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return m_layout.paintRectPixels(m_nResolution).width();
    case PdmHeight: return m_layout.paintRectPixels(m_nResolution).height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_nResolution;
    case PdmWidthMM: return qRound(m_layout.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM: return qRound(m_layout.paintRect(QPageLayout::Millimeter).height());
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
  }
  return 0;
}

}  // namespace label
