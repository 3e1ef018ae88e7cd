#pragma once
// The catalogue of label sheets by their makers' part numbers: the XML files
// "*-templates.xml" of libglabels' "templates" folder (Debian's package
// glabels-data). A sheet of rectangular labels in one regular grid becomes a
// paper format; round, elliptical and CD labels, and sheets whose labels lie
// in no single grid, cannot and are left out.
//
// Lengths. The files give each length as a number with a unit: "mm", "cm",
// "in", "pt" (1/72 inch) or none, which means points. The paper format keeps
// whole tenths of a millimetre, so every length is converted and rounded to
// the nearest tenth (halves away from zero; the decimal numbers are not
// exact in binary, so one within a billionth of a half counts as the half):
// 1 mm = 10, 1 cm = 100, 1 in = 254 and 1 pt = 254/72 tenths. Rounding, not truncating, because
// makers who think in millimetres write their sheets in points too: 52 mm
// written as 147.4016pt is 519.9998 tenths and must stay 520. Each length is
// rounded on its own, so column j lies at most (j - 1) x 0.05 mm from where
// the catalogue puts it.
//
// Geometry. <Label-rectangle width height> is the label size; its
// <Layout nx ny x0 y0 dx dy> puts nx columns and ny rows, the first label's
// corner x0, y0 from the corner of the page, the next ones dx and dy further
// on: nx, ny, x0, y0, dx and dy are the format's labels across and down, left
// and top margin and horizontal and vertical pitch. With one column (or row)
// the pitch is the label's width (height), whatever dx (dy) says. Several
// <Layout>s of one label that together fill one regular grid (two blocks of
// columns side by side, a layout repeated) are that grid; others are left
// out. A <Template equiv="PART"> is the maker's sheet PART under another
// number. The page is <Template size="A4">, an id of "paper-sizes.xml", or
// size="Other" with the template's own width and height.

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "Archive.h"
#include "Layout.h"
#include "PapierFormat.h"

class QIODevice;

namespace label {

// One sheet of the catalogue, its lengths in tenths of a millimetre.
struct CKatalogBogen {
  QString m_strHersteller;
  QString m_strTeil;
  QString m_strBeschreibung;
  // The page ("A4", "US-Letter", "Other") and its size; an empty size when
  // the catalogue does not know the page.
  QString m_strPapier;
  QSizeF m_Papier;
  int32_t m_nLabelsX = 1;
  int32_t m_nLabelsY = 1;
  int32_t m_nRandLinks = 0;
  int32_t m_nRandOben = 0;
  int32_t m_nPitchX = 0;
  int32_t m_nPitchY = 0;
  CSize m_sizeEtikette;

  // "3474 (70 x 37 mm)": the name of the paper format made of it, the label
  // size in millimetres with a decimal comma.
  QString FormatName() const;
  // "70 x 37 mm", "52.5 x 29.7 mm": the label size with `decimal` as the
  // decimal point.
  QString LabelSize(QChar decimal) const;
};

// A <Template> as one file describes it, before equivalents are resolved.
struct CKatalogVorlage {
  struct Raster {
    double nx = 0, ny = 0, x0 = 0, y0 = 0, dx = 0, dy = 0;  // 0.1 mm
  };
  enum Form { keine, rechteckig, andere };

  QString m_strHersteller;
  QString m_strTeil;
  QString m_strBeschreibung;
  QString m_strPapier;
  QSizeF m_Papier;  // size="Other": the template's own page, 0.1 mm
  QString m_strEquiv;
  Form m_nForm = keine;
  double m_fBreite = 0, m_fHoehe = 0;  // 0.1 mm
  std::vector<Raster> m_Raster;
  int64_t m_nZeile = 0;
  // A length the reader could not take: why, else empty.
  QString m_strFehler;
};

// Reads the <Template>s of one catalogue file. False, with the reason and
// its line, when the file is no well-formed catalogue; the templates read
// completely before the damage stay in `vorlagen`.
bool ReadKatalogDatei(QIODevice& file, std::vector<CKatalogVorlage>& vorlagen, QString& fehler);

// A length of the catalogue ("105mm", "8.5in", "147.4016") in tenths of a
// millimetre, unrounded; false for anything else.
bool KatalogLaenge(const QString& text, double& tenths);

class CKatalog {
 public:
  // The catalogue folder: "libglabels-3.0/templates" in the first of the
  // user's and the system's data folders that has it (XDG_DATA_HOME, then
  // XDG_DATA_DIRS: ~/.local/share, /usr/local/share, /usr/share); empty when
  // none has.
  static QString Folder();

  // Reads every "*-templates.xml" of the folder (and its "paper-sizes.xml").
  // False when the folder has no catalogue file; damaged files and sheets that
  // cannot be read are listed in Problems().
  bool Load(const QString& folder);
  // Load(Folder()).
  bool Load();

  // The sheets that can become paper formats, by maker and part number.
  const std::vector<CKatalogBogen>& Boegen() const { return m_Boegen; }
  // The sheets whose maker, part number and description hold every word of
  // `text` (letter case aside); all of them for a text without words.
  std::vector<const CKatalogBogen*> Search(const QString& text) const;
  // The sheet of that maker and part number (letter case aside), or nullptr.
  const CKatalogBogen* Find(const QString& hersteller, const QString& teil) const;

  // Files that could not be read and sheets whose lengths could not be, one
  // line each ("avery-us-templates.xml Zeile 12: ...").
  const QStringList& Problems() const { return m_Probleme; }
  // Rectangular sheets left out because their labels lie in no single
  // regular grid, as "maker part".
  const QStringList& Unregelmaessig() const { return m_Unregelmaessig; }
  // Templates of other shapes (round, elliptical, CD), left out.
  int NichtRechteckig() const { return m_nNichtRechteckig; }

 private:
  std::vector<CKatalogBogen> m_Boegen;
  QStringList m_Probleme;
  QStringList m_Unregelmaessig;
  int m_nNichtRechteckig = 0;
};

// The paper format of the application's list made of the sheet (same group
// and name), or nullptr.
CPapierFormat* FindKatalogFormat(const CFormatList& formats, const CKatalogBogen& bogen);

// Adds the sheet as a paper format, as "Neues Papierformat anlegen" would:
// in the group of its maker (at the end of the group's run), named by
// FormatName(), with the smallest free number; its first template is a new
// empty layout named "<maker> <part>" ("... (2)" when that name is taken),
// appended to `layouts`. Returns the new format; the lists own what was made.
CPapierFormat* AddKatalogFormat(CFormatList& formats, CLayoutList& layouts, const CKatalogBogen& bogen);

// The page of a catalogue sheet that became the format (found by its group
// and name), in 0.1 mm; an empty size for other formats or without the
// catalogue.
QSizeF KatalogPapier(const CKatalog& katalog, const CPapierFormat& format);

}  // namespace label
