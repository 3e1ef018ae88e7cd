#include "PdfFont.h"

#include <QFont>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace label {

namespace {

// Font bytes come from files of strangers: every read below is preceded by a
// check of the table's size.
quint16 U16(QByteArrayView b, qsizetype at) {
  return qFromBigEndian<quint16>(b.data() + at);
}
qint16 S16(QByteArrayView b, qsizetype at) {
  return qFromBigEndian<qint16>(b.data() + at);
}
quint32 U32(QByteArrayView b, qsizetype at) {
  return qFromBigEndian<quint32>(b.data() + at);
}

void Put16(QByteArray& b, qsizetype at, quint16 v) {
  qToBigEndian(v, b.data() + at);
}
void Put32(QByteArray& b, qsizetype at, quint32 v) {
  qToBigEndian(v, b.data() + at);
}
void Append16(QByteArray& b, quint16 v) {
  b.append(char(v >> 8)).append(char(v));
}
void Append32(QByteArray& b, quint32 v) {
  Append16(b, quint16(v >> 16));
  Append16(b, quint16(v));
}
void Pad4(QByteArray& b) {
  b.append((4 - b.size() % 4) % 4, '\0');
}

// The sum of a table's big-endian 32-bit words, the last one padded with zeros.
quint32 Checksum(QByteArrayView b) {
  quint32 sum = 0;
  qsizetype at = 0;
  for (; at + 4 <= b.size(); at += 4) sum += U32(b, at);
  if (at < b.size()) {
    char tail[4] = {};
    std::memcpy(tail, b.data() + at, size_t(b.size() - at));
    sum += qFromBigEndian<quint32>(tail);
  }
  return sum;
}

// A number as PDF writes it: at most two decimals, no trailing zeros.
QByteArray Number(qreal v) {
  QByteArray s = QByteArray::number(v, 'f', 2);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s == "-0" ? "0" : s;
}

QByteArray Hex16(quint32 v) {
  return QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
}

// Composite glyphs nest a few levels in real fonts; deeper ones are not drawn.
constexpr int kMaxComponentDepth = 16;
// What CTrueTypeFont::Height knows of a glyph besides its height.
constexpr qint8 kUnknown = -3, kVisiting = -2, kBroken = -1;
constexpr int kTooDeep = -4;

// Flags of a composite glyph's component record.
constexpr quint16 kArgsAreWords = 0x0001, kHasScale = 0x0008, kMoreComponents = 0x0020, kHasXYScale = 0x0040,
                  kHasTwoByTwo = 0x0080;

// The glyphs a composite glyph is made of (none for a simple glyph), or
// nothing when its component records run past its end.
std::optional<std::vector<quint16>> Components(QByteArrayView glyph) {
  std::vector<quint16> components;
  if (glyph.size() < 10 || S16(glyph, 0) >= 0) return components;
  qsizetype at = 10;
  quint16 flags = kMoreComponents;
  while (flags & kMoreComponents) {
    if (at + 4 > glyph.size()) return std::nullopt;
    flags = U16(glyph, at);
    components.push_back(U16(glyph, at + 2));
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHasScale)
      at += 2;
    else if (flags & kHasXYScale)
      at += 4;
    else if (flags & kHasTwoByTwo)
      at += 8;
  }
  if (at > glyph.size()) return std::nullopt;
  return components;
}

}  // namespace

// The tables of a TrueType font that a subset is made from, read and checked.
class CTrueTypeFont {
 public:
  static std::optional<CTrueTypeFont> Read(const FontTables& tables);

  quint32 Glyphs() const { return m_nGlyphs; }
  // In thousandths of the font size, rounded to hundredths of those.
  qreal Width(quint32 glyph) const;
  QByteArray Subset(const std::set<quint32>& glyphs) const;

  // The font descriptor's values, in thousandths of the font size.
  int m_nFlags = 0;
  int m_bbox[4] = {};
  int m_nAscent = 0, m_nDescent = 0, m_nCapHeight = 0, m_nStemV = 0;
  qreal m_fItalicAngle = 0;

 private:
  int Scaled(int units) const { return int(std::lround(units * 1000.0 / m_nUnitsPerEm)); }
  quint16 Advance(quint32 glyph) const;
  qint16 LeftSideBearing(quint32 glyph) const;
  QByteArrayView GlyphData(quint32 glyph) const;
  int Height(quint32 glyph, int depth, std::vector<qint8>& state) const;

  QByteArray m_head, m_hhea, m_maxp, m_glyf, m_hmtx, m_cvt, m_fpgm, m_prep;
  std::vector<quint32> m_offsets;  // from loca, one more than glyphs
  quint32 m_nGlyphs = 0, m_nHMetrics = 0;
  int m_nUnitsPerEm = 1000;
};

std::optional<CTrueTypeFont> CTrueTypeFont::Read(const FontTables& tables) {
  CTrueTypeFont f;
  f.m_head = tables("head");
  f.m_hhea = tables("hhea");
  f.m_maxp = tables("maxp");
  f.m_glyf = tables("glyf");
  f.m_hmtx = tables("hmtx");
  const QByteArray loca = tables("loca");
  // CFF outlines come without loca; an empty glyf is a font of empty glyphs.
  if (loca.isEmpty()) return std::nullopt;
  // A variable font's glyf holds only its default instance.
  if (!tables("fvar").isEmpty()) return std::nullopt;
  if (f.m_head.size() < 54 || U32(f.m_head, 12) != 0x5F0F3CF5) return std::nullopt;
  f.m_nUnitsPerEm = U16(f.m_head, 18);
  const qint16 locaFormat = S16(f.m_head, 50);
  if (f.m_nUnitsPerEm < 16 || f.m_nUnitsPerEm > 16384 || (locaFormat != 0 && locaFormat != 1))
    return std::nullopt;
  if (f.m_hhea.size() < 36 || f.m_maxp.size() < 6) return std::nullopt;
  f.m_nGlyphs = U16(f.m_maxp, 4);
  f.m_nHMetrics = std::min<quint32>(U16(f.m_hhea, 34), f.m_nGlyphs);
  if (f.m_nGlyphs == 0 || f.m_nHMetrics == 0 || f.m_hmtx.size() < qsizetype(4 * f.m_nHMetrics))
    return std::nullopt;
  const int entry = locaFormat ? 4 : 2;
  if (loca.size() < qsizetype(entry * (f.m_nGlyphs + 1))) return std::nullopt;
  // Offsets that go back would let glyphs share bytes, and a subset of a few
  // hundred glyphs grow to a few hundred times the font.
  f.m_offsets.resize(f.m_nGlyphs + 1);
  for (quint32 g = 0; g <= f.m_nGlyphs; ++g) {
    f.m_offsets[g] = locaFormat ? U32(loca, 4 * g) : 2u * U16(loca, 2 * g);
    if (g > 0 && f.m_offsets[g] < f.m_offsets[g - 1]) return std::nullopt;
  }

  const QByteArray os2 = tables("OS/2");
  const QByteArray post = tables("post");
  if (os2.size() >= 10) {
    // Restricted licence (without a lesser right beside it), no subsetting, bitmaps only.
    const quint16 fsType = U16(os2, 8);
    if ((fsType & 0x000F) == 0x0002 || (fsType & 0x0300)) return std::nullopt;
  }
  f.m_cvt = tables("cvt ");
  f.m_fpgm = tables("fpgm");
  f.m_prep = tables("prep");

  for (int i = 0; i < 4; ++i) f.m_bbox[i] = f.Scaled(S16(f.m_head, 36 + 2 * i));
  f.m_nAscent = f.Scaled(S16(f.m_hhea, 4));
  f.m_nDescent = f.Scaled(S16(f.m_hhea, 6));
  f.m_nCapHeight = os2.size() >= 90 && U16(os2, 0) >= 2 ? f.Scaled(S16(os2, 88)) : f.m_nAscent;
  // Fonts do not state their stems; this estimate from the weight class is
  // what viewers expect (88 for regular, 166 for bold).
  const qreal weight = (os2.size() >= 6 ? U16(os2, 4) : 400) / 65.0;
  f.m_nStemV = int(std::lround(50 + weight * weight));
  const int familyClass = os2.size() >= 32 ? U16(os2, 30) >> 8 : 0;
  const bool serif = (familyClass >= 1 && familyClass <= 5) || familyClass == 7;
  bool fixedPitch = false;
  if (post.size() >= 16) {
    f.m_fItalicAngle = qint32(U32(post, 4)) / 65536.0;
    fixedPitch = U32(post, 12) != 0;
  }
  const bool italic = f.m_fItalicAngle != 0 || (U16(f.m_head, 44) & 2);
  // Symbolic: the codes are glyph ids, not a standard encoding.
  f.m_nFlags = (fixedPitch ? 1 : 0) | (serif ? 2 : 0) | 4 | (italic ? 64 : 0);
  return f;
}

quint16 CTrueTypeFont::Advance(quint32 glyph) const {
  return U16(m_hmtx, 4 * std::min(glyph, m_nHMetrics - 1));
}

qint16 CTrueTypeFont::LeftSideBearing(quint32 glyph) const {
  const qsizetype at = glyph < m_nHMetrics ? 4 * glyph + 2 : 4 * m_nHMetrics + 2 * (glyph - m_nHMetrics);
  return at + 2 <= m_hmtx.size() ? S16(m_hmtx, at) : 0;
}

qreal CTrueTypeFont::Width(quint32 glyph) const {
  if (glyph >= m_nGlyphs) return 0;
  return std::round(Advance(glyph) * 100000.0 / m_nUnitsPerEm) / 100;
}

// Empty for a glyph without outline and for one that ends past glyf.
QByteArrayView CTrueTypeFont::GlyphData(quint32 glyph) const {
  const quint32 start = m_offsets[glyph], end = m_offsets[glyph + 1];
  if (end > quint32(m_glyf.size()) || end - start < 10) return {};
  return QByteArrayView(m_glyf).sliced(start, end - start);
}

// How deep the glyph's components nest (0 for a simple glyph), or kBroken
// when it cannot keep its outline: a component is missing, does not read,
// contains the glyph itself or nests too deep. `depth` is how deep the glyph
// sits in the one asked for; state memoises what is known of each glyph, so
// the answer does not depend on the order glyphs are asked for.
int CTrueTypeFont::Height(quint32 glyph, int depth, std::vector<qint8>& state) const {
  if (glyph >= m_nGlyphs || state[glyph] == kVisiting) return kBroken;
  const int known = state[glyph];
  if (depth + std::max(known, 0) > kMaxComponentDepth) return kTooDeep;
  if (known != kUnknown) return known;
  state[glyph] = kVisiting;
  const std::optional<std::vector<quint16>> components = Components(GlyphData(glyph));
  int height = components ? 0 : kBroken;
  for (size_t i = 0; height >= 0 && i < components->size(); ++i) {
    const int below = Height((*components)[i], depth + 1, state);
    height = below < 0 ? below : std::max(height, below + 1);
  }
  // Too deep from here is too deep for the glyph asked for; the glyphs
  // between stay open, to be judged on their own.
  if (height == kTooDeep && depth > 0) {
    state[glyph] = kUnknown;
    return kTooDeep;
  }
  state[glyph] = qint8(std::max(height, int(kBroken)));
  return state[glyph];
}

QByteArray CTrueTypeFont::Subset(const std::set<quint32>& glyphs) const {
  std::vector<qint8> state(m_nGlyphs, kUnknown);
  std::vector<bool> kept(m_nGlyphs);
  std::vector<quint32> open;
  // Glyph ids stay; the glyphs after the last one shown are left out.
  quint32 count = 1;
  auto keep = [&](quint32 glyph) {
    if (glyph < m_nGlyphs && !kept[glyph]) kept[glyph] = true, open.push_back(glyph);
  };
  for (quint32 g : glyphs)
    if (g < m_nGlyphs) count = std::max(count, g + 1);
  for (quint32 g : glyphs)
    if (g < m_nGlyphs && Height(g, 0, state) >= 0) keep(g);
  if (Height(0, 0, state) >= 0) keep(0);
  // The parts of a drawable composite glyph are drawable.
  while (!open.empty()) {
    const quint32 g = open.back();
    open.pop_back();
    count = std::max(count, g + 1);
    for (quint16 component : Components(GlyphData(g)).value_or(std::vector<quint16>())) keep(component);
  }

  QByteArray glyf, loca, hmtx;
  std::vector<quint32> offsets(count + 1);
  for (quint32 g = 0; g < count; ++g) {
    offsets[g] = quint32(glyf.size());
    if (kept[g]) {
      glyf.append(GlyphData(g));
      Pad4(glyf);
    }
    Append16(hmtx, kept[g] ? Advance(g) : 0);
    Append16(hmtx, kept[g] ? LeftSideBearing(g) : 0);
  }
  offsets[count] = quint32(glyf.size());
  const bool shortLoca = offsets[count] / 2 <= 0xFFFF;
  for (quint32 offset : offsets) shortLoca ? Append16(loca, quint16(offset / 2)) : Append32(loca, offset);

  QByteArray head = m_head.left(54), hhea = m_hhea.left(36), maxp = m_maxp.left(32);
  Put32(head, 8, 0);  // checkSumAdjustment, set below
  Put16(head, 50, shortLoca ? 0 : 1);
  Put16(hhea, 34, quint16(count));
  Put16(maxp, 4, quint16(count));

  // In the order of their tags, as the table directory lists them.
  const std::pair<const char*, const QByteArray*> tables[] = {
      {"cvt ", &m_cvt}, {"fpgm", &m_fpgm}, {"glyf", &glyf}, {"head", &head},  {"hhea", &hhea},
      {"hmtx", &hmtx},  {"loca", &loca},   {"maxp", &maxp}, {"prep", &m_prep}};
  quint16 numTables = 0;
  for (const auto& [tag, data] : tables) numTables += !data->isEmpty() || data == &glyf;
  quint16 searchRange = 16, entrySelector = 0;
  while (searchRange * 2 <= numTables * 16) searchRange *= 2, ++entrySelector;

  QByteArray file;
  Append32(file, 0x00010000);
  Append16(file, numTables);
  Append16(file, searchRange);
  Append16(file, entrySelector);
  Append16(file, quint16(numTables * 16 - searchRange));
  qsizetype offset = 12 + 16 * numTables, headAt = 0;
  for (const auto& [tag, data] : tables) {
    if (data->isEmpty() && data != &glyf) continue;
    if (data == &head) headAt = offset;
    file.append(tag, 4);
    Append32(file, Checksum(*data));
    Append32(file, quint32(offset));
    Append32(file, quint32(data->size()));
    offset += (data->size() + 3) / 4 * 4;
  }
  for (const auto& [tag, data] : tables) {
    file.append(*data);
    Pad4(file);
  }
  Put32(file, headAt + 8, 0xB1B0AFBA - Checksum(file));
  return file;
}

std::optional<QByteArray> TrueTypeSubset(const FontTables& tables, const std::set<quint32>& glyphs) {
  const std::optional<CTrueTypeFont> font = CTrueTypeFont::Read(tables);
  if (!font) return std::nullopt;
  return font->Subset(glyphs);
}

namespace {

// A name as PDF names fonts: letters and digits of the family, then the style.
QByteArray FontName(const QRawFont& font) {
  auto plain = [](const QString& s) {
    QByteArray out;
    for (QChar c : s)
      if (c.unicode() < 128 && c.isLetterOrNumber()) out.append(char(c.unicode()));
    return out;
  };
  QByteArray name = plain(font.familyName());
  const QByteArray style = plain(font.styleName());
  if (name.isEmpty()) name = "Font";
  return style.isEmpty() ? name : name + '-' + style;
}

// Six capital letters that name the subset: the same glyphs of the same font
// give the same tag, so the same pages give the same file.
QByteArray SubsetTag(const QByteArray& name, const std::map<quint32, QString>& used) {
  quint64 hash = 14695981039346656037ull;
  auto mix = [&hash](quint8 byte) { hash = (hash ^ byte) * 1099511628211ull; };
  for (char c : name) mix(quint8(c));
  for (const auto& [glyph, text] : used)
    for (int shift = 0; shift < 32; shift += 8) mix(quint8(glyph >> shift));
  QByteArray tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag.append(char('A' + hash % 26));
  return tag;
}

QByteArray ToUnicode(const std::map<quint32, QString>& used) {
  QByteArray cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<quint32, const QString*>> entries;
  for (const auto& [glyph, text] : used)
    if (!text.isEmpty()) entries.emplace_back(glyph, &text);
  // A block holds at most 100 entries.
  for (size_t i = 0; i < entries.size(); i += 100) {
    const size_t n = std::min<size_t>(100, entries.size() - i);
    cmap += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
    for (size_t j = i; j < i + n; ++j) {
      cmap += '<' + Hex16(entries[j].first) + "> <";
      for (QChar c : *entries[j].second) cmap += Hex16(c.unicode());
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

}  // namespace

CPdfFont::CPdfFont(const QRawFont& font) : m_raw(font), m_name(FontName(font)) {
  if (!font.isValid()) return;
  // The weight and style the file has, against those asked of the font.
  const QByteArray head = font.fontTable("head"), os2 = font.fontTable("OS/2"), post = font.fontTable("post");
  const quint16 macStyle = head.size() >= 46 ? U16(head, 44) : 0;
  const quint16 selection = os2.size() >= 64 ? U16(os2, 62) : 0;
  const quint16 weight = os2.size() >= 6 ? U16(os2, 4) : 400;
  const bool bold = (macStyle & 1) || (selection & 0x20) || weight >= 600;
  const bool slanted = (macStyle & 2) || (selection & 0x201) || (post.size() >= 8 && U32(post, 4) != 0);
  m_bMadeUpBold = font.weight() >= QFont::Bold && !bold;
  m_bMadeUpItalic = font.style() != QFont::StyleNormal && !slanted;
  if (std::optional<CTrueTypeFont> tables =
          CTrueTypeFont::Read([&font](const char* tag) { return font.fontTable(tag); }))
    m_font = std::make_shared<const CTrueTypeFont>(std::move(*tables));
}

bool CPdfFont::Embeddable() const {
  return m_font != nullptr;
}

void CPdfFont::Use(quint32 glyph, QStringView text) {
  if (!m_font || glyph >= m_font->Glyphs()) return;
  QString& known = m_used[glyph];
  if (known.isEmpty()) known = text.toString();
}

qreal CPdfFont::Width(quint32 glyph) const {
  if (m_font) return m_font->Width(glyph);
  if (!m_raw.isValid() || m_raw.pixelSize() <= 0) return 0;
  const QList<QPointF> advances = m_raw.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics);
  return advances.isEmpty() ? 0 : std::round(advances[0].x() * 100000.0 / m_raw.pixelSize()) / 100;
}

std::vector<CPdfObject> CPdfFont::Objects(int first) const {
  if (!m_font) return {};
  auto ref = [first](int i) { return QByteArray::number(first + i) + " 0 R"; };
  const QByteArray name = '/' + SubsetTag(m_name, m_used) + '+' + m_name;

  // The width most glyphs have, rounded (/DW takes whole numbers), is the
  // default; /W lists the others, each run of consecutive glyphs as one entry.
  std::map<qreal, int> count;
  for (const auto& [glyph, text] : m_used) ++count[Width(glyph)];
  qreal common = Width(0);
  int most = 0;
  for (const auto& [width, n] : count)
    if (n > most) common = width, most = n;
  common = std::round(common);
  QByteArray widths;
  quint32 next = 0;
  for (const auto& [glyph, text] : m_used) {
    const qreal width = Width(glyph);
    if (width == common) continue;
    if (widths.isEmpty() || glyph != next)
      widths += (widths.isEmpty() ? "" : "] ") + QByteArray::number(glyph) + " [";
    else
      widths += ' ';
    widths += Number(width);
    next = glyph + 1;
  }
  if (!widths.isEmpty()) widths += ']';

  std::set<quint32> glyphs;
  for (const auto& [glyph, text] : m_used) glyphs.insert(glyph);
  const CTrueTypeFont& f = *m_font;
  std::vector<CPdfObject> objects(5);
  objects[0].body = "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                    " /Encoding /Identity-H /DescendantFonts [" + ref(1) + "] /ToUnicode " + ref(4) + " >>";
  objects[1].body = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                    " /FontDescriptor " +
                    ref(2) + " /DW " + Number(common) + " /W [" + widths + "] /CIDToGIDMap /Identity >>";
  objects[2].body = "<< /Type /FontDescriptor /FontName " + name + " /Flags " +
                    QByteArray::number(f.m_nFlags) + " /FontBBox [" + QByteArray::number(f.m_bbox[0]) + ' ' +
                    QByteArray::number(f.m_bbox[1]) + ' ' + QByteArray::number(f.m_bbox[2]) + ' ' +
                    QByteArray::number(f.m_bbox[3]) + "] /ItalicAngle " + Number(f.m_fItalicAngle) +
                    " /Ascent " + QByteArray::number(f.m_nAscent) + " /Descent " +
                    QByteArray::number(f.m_nDescent) + " /CapHeight " + QByteArray::number(f.m_nCapHeight) +
                    " /StemV " + QByteArray::number(f.m_nStemV) + " /FontFile2 " + ref(3) + " >>";
  objects[3].stream = f.Subset(glyphs);
  objects[3].body = "/Length1 " + QByteArray::number(objects[3].stream->size());
  objects[4].stream = ToUnicode(m_used);
  return objects;
}

}  // namespace label
