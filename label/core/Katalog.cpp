/*
 * Turns the glabels catalogue files of a folder into sheets that can become paper formats. Load
 * lists the "*-templates.xml" files by name, ReadKatalogDatei parses each into raw CKatalogVorlage
 * records in 0.1 mm, and each record is then resolved through its equivalents, checked by bogen()
 * for one regular grid and converted to whole tenths. Pages come from "paper-sizes.xml" or from
 * the template's own size. The sorted sheets are then searched and looked up, and linked to the
 * application's formats only by maker (group) and FormatName().
 */
#include "Katalog.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "Text.h"
#include "Vorlage.h"

namespace label {

namespace {

// A catalogue file is a few dozen kilobytes; one beyond this is no catalogue.
constexpr qint64 kMaxDateiGroesse = 16 * 1024 * 1024;
// The largest length and count a paper format takes.
constexpr double kMaxLaenge = 1'000'000;
// Layouts that must be checked label by label for one grid, at most.
constexpr double kMaxPlaetze = 100'000;
// Lengths closer than this (0.05 mm) are the same.
constexpr double kGleich = 0.5;
// Equivalents that name equivalents, at most.
constexpr int kMaxEquivTiefe = 8;

// An absent attribute gives an empty text, which length() takes as absent and count() as a fault.
QString attribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QLatin1String(name)).toString();
}

// A length attribute in 0.1 mm; an absent one is `fallback`. A length that is
// no length is remembered as the template's fault.
double length(const QXmlStreamReader& xml, const char* name, CKatalogVorlage& vorlage, double fallback = 0) {
  const QString text = attribute(xml, name);
  if (text.isEmpty()) return fallback;
  double tenths = 0;
  // Only the first fault of a template is kept; a template with a fault is reported by Load and
  // never becomes a sheet.
  if (!KatalogLaenge(text, tenths) && vorlage.m_strFehler.isEmpty())
    vorlage.m_strFehler = QStringLiteral("%1=\"%2\" ist keine Länge").arg(QLatin1String(name), text);
  return tenths;
}

// Unlike lengths, counts have no fallback: a missing nx gives 0 and the fault nx="" ist keine
// Anzahl.
double count(const QXmlStreamReader& xml, const char* name, CKatalogVorlage& vorlage) {
  bool ok = false;
  const int n = attribute(xml, name).toInt(&ok);
  if (!ok && vorlage.m_strFehler.isEmpty())
    vorlage.m_strFehler =
        QStringLiteral("%1=\"%2\" ist keine Anzahl").arg(QLatin1String(name), attribute(xml, name));
  return n;
}

// The places of several layouts, if they fill one regular grid.
std::optional<CKatalogVorlage::Raster> einRaster(const std::vector<CKatalogVorlage::Raster>& raster) {
  double plaetze = 0;
  for (const auto& r : raster) plaetze += r.nx * r.ny;
  // The cap is checked before every place is expanded into `alle`; two layouts of 3 x 8 count 48
  // places.
  if (plaetze > kMaxPlaetze) return std::nullopt;
  std::vector<std::pair<double, double>> alle;
  for (const auto& r : raster)
    for (int j = 0; j < int(r.ny); ++j)
      for (int i = 0; i < int(r.nx); ++i) alle.emplace_back(r.x0 + i * r.dx, r.y0 + j * r.dy);
  // The distinct values of one coordinate, ascending.
  const auto distinct = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::vector<double> out;
    // Each value is compared with the first value of its cluster, not the previous one: 0, 0.4 and
    // 0.8 give 0 and 0.8, since 0.8 - 0 exceeds kGleich.
    for (double v : values)
      if (out.empty() || v - out.back() > kGleich) out.push_back(v);
    return out;
  };
  std::vector<double> xs, ys;
  for (const auto& [x, y] : alle) {
    xs.push_back(x);
    ys.push_back(y);
  }
  xs = distinct(xs);
  ys = distinct(ys);
  const auto gleichmaessig = [](const std::vector<double>& v) {
    // Every gap is measured against the first gap: 50, 750, 1450 passes; 50, 750, 1500 fails.
    for (size_t i = 2; i < v.size(); ++i)
      if (std::abs((v[i] - v[i - 1]) - (v[1] - v[0])) > kGleich) return false;
    return true;
  };
  // Each place of the grid must be a label, once: as many distinct places as
  // the grid has. A value belongs to the last distinct value at or below it.
  const auto index = [](const std::vector<double>& values, double v) {
    // Every value comes from the same points as `values`, so it is at least values.front() and the
    // subtraction never falls below zero.
    return size_t(std::upper_bound(values.begin(), values.end(), v) - values.begin()) - 1;
  };
  std::vector<std::pair<size_t, size_t>> plaetzeImRaster;
  for (const auto& [x, y] : alle) plaetzeImRaster.emplace_back(index(xs, x), index(ys, y));
  std::sort(plaetzeImRaster.begin(), plaetzeImRaster.end());
  const size_t verschieden =
      size_t(std::unique(plaetzeImRaster.begin(), plaetzeImRaster.end()) - plaetzeImRaster.begin());
  // Two layouts of 2 x 1 at x0 = 0 and x0 = 1400, both with dx = 700, give xs 0, 700, 1400, 2100,
  // four distinct places in a 4 x 1 grid with equal gaps, so they are one grid. A repeated layout
  // only adds duplicates, which unique removes; a hole leaves fewer places than the grid has, and
  // nullopt follows.
  if (verschieden != xs.size() * ys.size() || !gleichmaessig(xs) || !gleichmaessig(ys)) return std::nullopt;
  CKatalogVorlage::Raster r;
  r.nx = double(xs.size());
  r.ny = double(ys.size());
  r.x0 = xs.front();
  r.y0 = ys.front();
  // One distinct column leaves the pitch 0; bogen() then uses the label's width instead.
  r.dx = xs.size() > 1 ? xs[1] - xs[0] : 0;
  r.dy = ys.size() > 1 ? ys[1] - ys[0] : 0;
  return r;
}

bool inRange(double v) {
  return v >= 0 && v <= kMaxLaenge;
}

// The tenths of a length, rounded to the nearest, halves away from zero. The
// files' decimal numbers are not exact in binary (3.705cm gives
// 370.49999999999994 tenths), so a value within a billionth of a half counts
// as the half.
int32_t tenths(double v) {
  // 370.49999999999994 plus the nudge is just above 370.5 and rounds to 371; negative values are
  // nudged the other way so halves still go away from zero.
  return int32_t(std::lround(v + std::copysign(1e-9, v)));
}

// The sheet of a rectangular template, or nullopt when its labels lie in no
// single grid that a paper format can hold.
std::optional<CKatalogBogen> bogen(const CKatalogVorlage& v) {
  std::optional<CKatalogVorlage::Raster> raster;
  // A single layout is taken as it stands; a label without any layout gives nullopt and ends up in
  // Unregelmaessig.
  if (v.m_Raster.size() == 1)
    raster = v.m_Raster.front();
  else if (!v.m_Raster.empty())
    raster = einRaster(v.m_Raster);
  if (!raster) return std::nullopt;
  const CKatalogVorlage::Raster& r = *raster;
  // One column needs no pitch; the format's is then the label's width.
  const double pitchX = r.nx > 1 ? r.dx : v.m_fBreite;
  const double pitchY = r.ny > 1 ? r.dy : v.m_fHoehe;
  // The counts are checked before the int32_t casts further down.
  if (r.nx < 1 || r.ny < 1 || r.nx > kMaxLaenge || r.ny > kMaxLaenge) return std::nullopt;
  for (double length : {r.x0, r.y0, pitchX, pitchY, v.m_fBreite, v.m_fHoehe})
    if (!inRange(length)) return std::nullopt;
  // Labels that overlap their neighbours are no sheet a format describes.
  if (tenths(pitchX) < tenths(v.m_fBreite) || tenths(pitchY) < tenths(v.m_fHoehe) ||
      tenths(v.m_fBreite) < 1 || tenths(v.m_fHoehe) < 1)
    return std::nullopt;
  CKatalogBogen b;
  b.m_strHersteller = v.m_strHersteller;
  b.m_strTeil = v.m_strTeil;
  b.m_strBeschreibung = v.m_strBeschreibung;
  b.m_nLabelsX = int32_t(r.nx);
  b.m_nLabelsY = int32_t(r.ny);
  b.m_nRandLinks = tenths(r.x0);
  b.m_nRandOben = tenths(r.y0);
  b.m_nPitchX = tenths(pitchX);
  b.m_nPitchY = tenths(pitchY);
  b.m_sizeEtikette = {tenths(v.m_fBreite), tenths(v.m_fHoehe)};
  return b;
}

// A length in millimetres, to the tenth, without trailing zeros.
QString mm(int32_t tenths, QChar decimal) {
  // Tenths are positive here (bogen refuses anything below 1), so 525 gives "52" plus decimal plus
  // "5", and 370 gives "37".
  QString text = QString::number(tenths / 10);
  if (tenths % 10) text += decimal + QString::number(std::abs(tenths % 10));
  return text;
}

// Reads "paper-sizes.xml": page id -> size in 0.1 mm.
QHash<QString, QSizeF> readPapier(const QString& path) {
  QHash<QString, QSizeF> sizes;
  QFile file(path);
  // A missing, oversized or unreadable page file gives an empty table, and every named page then
  // has an empty size.
  if (!QFileInfo(path).isFile() || file.size() > kMaxDateiGroesse || !file.open(QIODevice::ReadOnly))
    return sizes;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    // The local name is compared, so elements with or without a namespace are both taken.
    if (!xml.isStartElement() || xml.name() != QLatin1String("Paper-size")) continue;
    double w = 0, h = 0;
    // A page whose width or height is no length is not entered.
    if (KatalogLaenge(attribute(xml, "width"), w) && KatalogLaenge(attribute(xml, "height"), h))
      sizes.insert(attribute(xml, "id"), QSizeF(w, h));
  }
  return sizes;
}

}  // namespace

bool KatalogLaenge(const QString& text, double& tenths) {
  // Accepts forms such as "12", "12.", ".5" and "1e2" with an optional lower-case unit and blanks
  // around: "105mm" gives 1050, "8.5in" gives 2159.
  static const QRegularExpression pattern(
      QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(mm|cm|in|pt)?\\s*$"));
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch()) return false;
  bool ok = false;
  const double value = m.captured(1).toDouble(&ok);
  // A number too large for a double, such as "1e999", fails here.
  if (!ok || !std::isfinite(value)) return false;
  const QString unit = m.captured(2);
  const double perUnit = unit == QLatin1String("mm")   ? 10.0
                         : unit == QLatin1String("cm") ? 100.0
                         : unit == QLatin1String("in") ? 254.0
                                                       : 254.0 / 72.0;  // "pt" or none
  tenths = value * perUnit;
  return std::isfinite(tenths);
}

bool ReadKatalogDatei(QIODevice& file, std::vector<CKatalogVorlage>& vorlagen, QString& fehler) {
  // `tiefe` counts the open elements of the current template, so the template ends when it falls
  // back to 0; `labelTiefe` lets only the <Layout>s directly inside the first label be taken.
  QXmlStreamReader xml(&file);
  CKatalogVorlage* vorlage = nullptr;  // the <Template> being read
  int tiefe = 0;                       // of elements, while inside a template
  int labelTiefe = -1;                 // of its first <Label-...>
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) {
      if (!vorlage) continue;
      // Closing the label resets labelTiefe, so a <Layout> after it or inside a later label is
      // ignored.
      if (tiefe == labelTiefe) labelTiefe = -1;
      if (--tiefe == 0) vorlage = nullptr;
      continue;
    }
    if (!xml.isStartElement()) continue;
    // Some files put their elements into glabels' namespace, others not.
    const QStringView name = xml.name();
    if (!vorlage) {
      if (name != QLatin1String("Template")) continue;
      // The pointer stays valid, since the vector only grows while no template is open.
      vorlage = &vorlagen.emplace_back();
      tiefe = 1;
      vorlage->m_nZeile = xml.lineNumber();
      vorlage->m_strHersteller = attribute(xml, "brand").trimmed();
      vorlage->m_strTeil = attribute(xml, "part").trimmed();
      vorlage->m_strBeschreibung = attribute(xml, "_description");
      if (vorlage->m_strBeschreibung.isEmpty()) vorlage->m_strBeschreibung = attribute(xml, "description");
      vorlage->m_strPapier = attribute(xml, "size");
      vorlage->m_strEquiv = attribute(xml, "equiv").trimmed();
      // Only size="Other" carries its own page size; any other page is looked up by id in Load.
      if (vorlage->m_strPapier == QLatin1String("Other"))
        vorlage->m_Papier = QSizeF(length(xml, "width", *vorlage), length(xml, "height", *vorlage));
      continue;
    }
    ++tiefe;
    if (name.startsWith(QLatin1String("Label-"))) {
      // A template describes one kind of label; a second is not read.
      if (vorlage->m_nForm != CKatalogVorlage::keine) continue;
      labelTiefe = tiefe;
      if (name == QLatin1String("Label-rectangle")) {
        vorlage->m_nForm = CKatalogVorlage::rechteckig;
        vorlage->m_fBreite = length(xml, "width", *vorlage);
        vorlage->m_fHoehe = length(xml, "height", *vorlage);
      } else {
        vorlage->m_nForm = CKatalogVorlage::andere;
      }
    } else if (name == QLatin1String("Layout") && labelTiefe > 0 && tiefe == labelTiefe + 1) {
      CKatalogVorlage::Raster& r = vorlage->m_Raster.emplace_back();
      r.nx = count(xml, "nx", *vorlage);
      r.ny = count(xml, "ny", *vorlage);
      r.x0 = length(xml, "x0", *vorlage);
      r.y0 = length(xml, "y0", *vorlage);
      r.dx = length(xml, "dx", *vorlage);
      r.dy = length(xml, "dy", *vorlage);
    }
  }
  // Templates finished before the damage stay in `vorlagen`, as the caller keeps reading them.
  if (xml.hasError()) {
    // The template the damage cut short is not taken half read.
    if (vorlage) vorlagen.pop_back();
    fehler = QStringLiteral("Zeile %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return false;
  }
  return true;
}

QString CKatalog::Folder() {
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                QStringLiteral("libglabels-3.0/templates"), QStandardPaths::LocateDirectory);
}

bool CKatalog::Load() {
  return Load(Folder());
}

bool CKatalog::Load(const QString& folder) {
  // Everything is cleared first, so a refused folder leaves an empty catalogue rather than the
  // last one.
  m_Boegen.clear();
  m_Probleme.clear();
  m_Unregelmaessig.clear();
  m_nNichtRechteckig = 0;
  if (folder.isEmpty()) return false;
  const QDir dir(folder);
  const QStringList dateien =
      dir.entryList({QStringLiteral("*-templates.xml")}, QDir::Files | QDir::Readable, QDir::Name);
  if (dateien.isEmpty()) return false;
  const QHash<QString, QSizeF> papiere = readPapier(dir.filePath(QStringLiteral("paper-sizes.xml")));

  std::vector<CKatalogVorlage> vorlagen;
  std::vector<QString> herkunft;  // the file of each template
  for (const QString& name : dateien) {
    QFile file(dir.filePath(name));
    // The size is asked before opening; a file too large is reported and the next file is read.
    if (file.size() > kMaxDateiGroesse) {
      m_Probleme << QStringLiteral("%1: größer als %2 MB").arg(name).arg(kMaxDateiGroesse >> 20);
      continue;
    }
    if (!file.open(QIODevice::ReadOnly)) {
      m_Probleme << QStringLiteral("%1: %2").arg(name, file.errorString());
      continue;
    }
    QString fehler;
    if (!ReadKatalogDatei(file, vorlagen, fehler)) m_Probleme << QStringLiteral("%1 %2").arg(name, fehler);
    // Every template this file added, including those before a fault, is given this file's name
    // for its messages.
    herkunft.resize(vorlagen.size(), name);
  }

  // Equivalents name a part of their own maker.
  std::map<std::pair<QString, QString>, const CKatalogVorlage*> nachTeil;
  // emplace keeps the first template of a maker and part; a later one with the same pair is never
  // found as an equivalent.
  for (const CKatalogVorlage& v : vorlagen) nachTeil.emplace(std::pair(v.m_strHersteller, v.m_strTeil), &v);
  for (size_t i = 0; i < vorlagen.size(); ++i) {
    const CKatalogVorlage& eigene = vorlagen[i];
    const CKatalogVorlage* v = &eigene;
    // A template without a label of its own is the sheet its equivalent is.
    for (int tiefe = 0; v && v->m_nForm == CKatalogVorlage::keine && !v->m_strEquiv.isEmpty(); ++tiefe) {
      const auto it = nachTeil.find(std::pair(v->m_strHersteller, v->m_strEquiv));
      v = tiefe < kMaxEquivTiefe && it != nachTeil.end() ? it->second : nullptr;
    }
    const QString wo = QStringLiteral("%1 Zeile %2: %3 %4")
                           .arg(herkunft[i])
                           .arg(eigene.m_nZeile)
                           .arg(eigene.m_strHersteller, eigene.m_strTeil);
    if (!v) {
      m_Probleme << wo + QStringLiteral(": entspricht \"%1\", das es nicht gibt").arg(eigene.m_strEquiv);
      continue;
    }
    // A fault of the equivalent is reported under the template that names it.
    if (!v->m_strFehler.isEmpty()) {
      m_Probleme << wo + QStringLiteral(": ") + v->m_strFehler;
      continue;
    }
    if (v->m_nForm == CKatalogVorlage::keine) {
      m_Probleme << wo + QStringLiteral(": beschreibt kein Etikett");
      continue;
    }
    if (v->m_nForm != CKatalogVorlage::rechteckig) {
      ++m_nNichtRechteckig;
      continue;
    }
    std::optional<CKatalogBogen> b = bogen(*v);
    if (!b) {
      m_Unregelmaessig << eigene.m_strHersteller + QLatin1Char(' ') + eigene.m_strTeil;
      continue;
    }
    // The sheet takes the geometry of the equivalent but the maker, part and, when given,
    // description of the template itself.
    b->m_strHersteller = eigene.m_strHersteller;
    b->m_strTeil = eigene.m_strTeil;
    if (!eigene.m_strBeschreibung.isEmpty()) b->m_strBeschreibung = eigene.m_strBeschreibung;
    // An equivalent may name its own page.
    const CKatalogVorlage& seite = eigene.m_strPapier.isEmpty() ? *v : eigene;
    b->m_strPapier = seite.m_strPapier;
    b->m_Papier =
        seite.m_strPapier == QLatin1String("Other") ? seite.m_Papier : papiere.value(seite.m_strPapier);
    m_Boegen.push_back(*b);
  }

  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Numeric mode puts part "8160" before "18160"; the stable sort keeps file order for equal maker
  // and part, so Find returns the first of them.
  std::stable_sort(m_Boegen.begin(), m_Boegen.end(), [&](const CKatalogBogen& a, const CKatalogBogen& b) {
    const int byMaker = collator.compare(a.m_strHersteller, b.m_strHersteller);
    return byMaker != 0 ? byMaker < 0 : collator.compare(a.m_strTeil, b.m_strTeil) < 0;
  });
  return true;
}

std::vector<const CKatalogBogen*> CKatalog::Search(const QString& text) const {
  // A text without words leaves the list empty, all_of is then true, and every sheet is found.
  const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  std::vector<const CKatalogBogen*> found;
  for (const CKatalogBogen& b : m_Boegen) {
    const QString all =
        b.m_strHersteller + QLatin1Char(' ') + b.m_strTeil + QLatin1Char(' ') + b.m_strBeschreibung;
    if (std::all_of(words.begin(), words.end(),
                    [&](const QString& w) { return all.contains(w, Qt::CaseInsensitive); }))
      found.push_back(&b);
  }
  return found;
}

const CKatalogBogen* CKatalog::Find(const QString& hersteller, const QString& teil) const {
  // The sheets are sorted, so of two with the same maker and part the earlier one is found.
  for (const CKatalogBogen& b : m_Boegen)
    if (b.m_strHersteller.compare(hersteller, Qt::CaseInsensitive) == 0 &&
        b.m_strTeil.compare(teil, Qt::CaseInsensitive) == 0)
      return &b;
  return nullptr;
}

QString CKatalogBogen::LabelSize(QChar decimal) const {
  return mm(m_sizeEtikette.cx, decimal) + QStringLiteral(" x ") + mm(m_sizeEtikette.cy, decimal) +
         QStringLiteral(" mm");
}

QString CKatalogBogen::FormatName() const {
  // The comma is fixed so that the name stays the same as the one FindKatalogFormat and
  // KatalogPapier compare.
  return m_strTeil + QStringLiteral(" (") + LabelSize(QLatin1Char(',')) + QLatin1Char(')');
}

CPapierFormat* FindKatalogFormat(const CFormatList& formats, const CKatalogBogen& bogen) {
  const std::string gruppe = fromQString(bogen.m_strHersteller);
  const std::string name = fromQString(bogen.FormatName());
  // Matching is by group and name only, so a format renamed after it was added is no longer found.
  const auto it = std::find_if(formats.begin(), formats.end(), [&](const CPapierFormat* f) {
    return f->m_strGruppe == gruppe && f->m_strName == name;
  });
  return it == formats.end() ? nullptr : *it;
}

CPapierFormat* AddKatalogFormat(CFormatList& formats, CLayoutList& layouts, const CKatalogBogen& bogen) {
  const std::string basis = fromQString(bogen.m_strHersteller + QLatin1Char(' ') + bogen.m_strTeil);
  const auto taken = [&layouts](const std::string& name) {
    return std::any_of(layouts.begin(), layouts.end(),
                       [&](const CLayout* l) { return l->m_strName == name; });
  };
  std::string name = basis;
  // The first taken name gets " (2)", then " (3)" and so on until a name is free.
  for (int n = 2; taken(name); ++n) name = basis + " (" + std::to_string(n) + ")";

  // The new template points at the new layout and both get the same name, so the layout can be
  // found from the template.
  auto* layout = new CLayout;
  layout->m_strName = name;
  layouts.push_back(layout);
  auto* vorlage = new CVorlage;
  vorlage->m_pLayout = layout;
  vorlage->m_strName = name;

  auto* format = new CPapierFormat;
  format->m_Vorlagen.push_back(vorlage);
  format->m_nID = FreeFormatId(formats);
  format->m_strGruppe = fromQString(bogen.m_strHersteller);
  format->m_strName = fromQString(bogen.FormatName());
  format->m_nLabelsX = bogen.m_nLabelsX;
  format->m_nLabelsY = bogen.m_nLabelsY;
  format->m_nRandLinks = bogen.m_nRandLinks;
  format->m_nRandOben = bogen.m_nRandOben;
  format->m_nPitchX = bogen.m_nPitchX;
  format->m_nPitchY = bogen.m_nPitchY;
  format->m_sizeEtikette = bogen.m_sizeEtikette;
  InsertIntoGroup(formats, format);
  return format;
}

// This is a linear search by the same key as FindKatalogFormat; the first sheet that matches gives
// the page.
QSizeF KatalogPapier(const CKatalog& katalog, const CPapierFormat& format) {
  for (const CKatalogBogen& b : katalog.Boegen())
    if (fromQString(b.m_strHersteller) == format.m_strGruppe &&
        fromQString(b.FormatName()) == format.m_strName)
      return b.m_Papier;
  return QSizeF();
}

}  // namespace label
