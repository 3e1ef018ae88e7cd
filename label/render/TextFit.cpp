#include "TextFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <functional>
#include <string>

#include "Etikette.h"
#include "PaperRendering.h"
#include "PapierFormat.h"
#include "PrintRun.h"
#include "RepeatCache.h"

namespace label {

namespace {

// Printers and PDF files print at this resolution; the text is laid out there.
constexpr qreal kDpi = 1200;
// Rounding of the layout is no cut: 0.1 mm.
constexpr qreal kSlack = 1;

const QPaintDevice& paperDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_Mono);
    image.setDotsPerMeterX(qRound(kDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kDpi / 0.0254));
    return image;
  }();
  return device;
}

// A piece of text for a message: blanks simplified, at most 40 characters.
QString excerpt(const QString& text) {
  const QString simple = text.simplified();
  return simple.size() > 40 ? simple.left(39) + QChar(0x2026) : simple;
}

}  // namespace

QString CutText(const CTavikObj& field, CSize labelSize) {
  if (field.m_nKind == FIELD_BARCODE || field.m_strText == field.m_strStandardText) return {};
  QString text = PrintedText(field);
  const std::optional<QFont> font = FieldPrintFont(field, labelSize, paperDevice());
  if (!font) return excerpt(text);
  const CRect r = LabelToPaper(field.m_rect, labelSize);
  const qreal width = qreal(r.right) - r.left, height = qreal(r.top) - r.bottom;
  // The lines as the painter breaks them: at blanks, paragraphs as line
  // breaks, a line's leading between lines.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, *font, &paperDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(*font, &paperDevice()).leading();
  qreal bottom = -leading;
  QString cut;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    bottom += leading + line.height();
    if (bottom > height + kSlack || line.naturalTextWidth() > width + kSlack) {
      cut = excerpt(text.mid(line.textStart()));
      break;
    }
  }
  layout.endLayout();
  return cut;
}

QStringList DruckMaengel(const CPrintRun& run) {
  const CSize size = run.Format().m_sizeEtikette;
  // A field's cut depends on its text, font and box size alone.
  RepeatCache<std::string, QString, std::hash<std::string>> cuts;
  return run.Maengel([&](const CTavikObj& field) {
    if (field.m_nKind == FIELD_BARCODE || field.m_strText == field.m_strStandardText) return QString();
    const CHARFORMAT& cf = field.m_cf;
    std::string key = field.m_strText;
    key += '\0' + cf.FaceName() + '\0' + std::to_string(cf.dwEffects) + ' ' + std::to_string(field.m_nSchriftgroesse) +
           ' ' + std::to_string(field.m_rect.Width()) + ' ' + std::to_string(field.m_rect.Height());
    return cuts.Get(key, [&] { return CutText(field, size); });
  });
}

}  // namespace label
