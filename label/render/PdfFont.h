#pragma once
// The fonts of our PDF files: each font the pages show is embedded as a
// TrueType subset with the glyphs they use, its widths and the text each
// glyph stands for, so that the file prints the same everywhere and its text
// can be copied and searched.

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "PdfObject.h"

namespace label {

class CTrueTypeFont;

// A font as a PDF file embeds it: a Type 0 font, encoding Identity-H, whose
// character codes are the font's own glyph ids (two bytes, big-endian;
// CIDToGIDMap /Identity), cut down to the glyphs the pages show.
class CPdfFont {
 public:
  explicit CPdfFont(const QRawFont& font);
  // False for a font whose outlines cannot be embedded this way (no 'glyf'
  // table, as in CFF-based OpenType fonts, a variable font, a licence that
  // forbids embedding or subsetting, or tables that do not read); the writer
  // then draws its glyphs as filled paths.
  bool Embeddable() const;
  // A bold or italic asked of a face whose file has none: Qt makes it up by
  // thickening or slanting the plain outlines, and so must the page.
  bool MadeUpBold() const { return m_bMadeUpBold; }
  bool MadeUpItalic() const { return m_bMadeUpItalic; }
  // Notes a glyph as shown, standing for `text` (the characters it shows,
  // for copying and searching; may be empty).
  void Use(quint32 glyph, QStringView text);
  // The glyph's advance exactly as the font's /W array states it, in
  // thousandths of the font size (text space units).
  qreal Width(quint32 glyph) const;
  // The font's objects, to be numbered first, first + 1, ...; objects[0] is
  // the Type 0 font dictionary the pages name. Streams come uncompressed:
  // the file compresses them. None for a font that is not Embeddable.
  std::vector<CPdfObject> Objects(int first) const;

 private:
  QRawFont m_raw;
  std::shared_ptr<const CTrueTypeFont> m_font;  // null when not embeddable
  QByteArray m_name;                            // the PostScript-like name, without subset tag
  std::map<quint32, QString> m_used;            // glyph -> the text it stands for
  bool m_bMadeUpBold = false, m_bMadeUpItalic = false;
};

// Where a font's tables come from: a table's bytes by its four-letter tag
// (as QRawFont::fontTable gives them), empty when the font has none.
using FontTables = std::function<QByteArray(const char* tag)>;

// The TrueType file CPdfFont embeds, made from the font's tables alone (so
// that damaged tables can be handed to it): `glyphs`, the components of the
// composite ones and glyph 0 keep their outlines under their own ids, every
// other glyph is empty. None when the tables do not read.
std::optional<QByteArray> TrueTypeSubset(const FontTables& tables, const std::set<quint32>& glyphs);

}  // namespace label
