#pragma once
// The pages of the manual as the help window and its search see them: each
// page's title, its text, the links and pictures it names, and the contents
// list of the start page. The pages are XHTML files of one folder, so that
// they read with an XML reader and a page that is not well-formed is found
// (Error()).

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace label {

// One entry of the contents: a page (with an anchor, perhaps) and the entries below it.
struct CInhaltEintrag {
  QString titel;
  QString ziel;  // "stapel.html" or "stapel.html#anzahl"
  std::vector<CInhaltEintrag> unter;
};

// A page found by the search, the best first.
struct CTreffer {
  QString datei;
  QString titel;
  int anzahl = 0;  // how often the words occur
};

struct CHilfeSeite {
  QString titel;
  QString text;      // what the reader sees, without markup
  QStringList links;  // href of <a> and <link>, as written
  QStringList bilder;  // src of <img>
  QStringList anker;   // id and name attributes
  QString fehler;      // the reader's complaint when the page is not well-formed
};

class CHilfeSeiten {
 public:
  // The start page of every manual.
  static const QString kStartseite;

  // Reads every page (*.html) of `ordner`; a folder without pages gives none.
  explicit CHilfeSeiten(const QString& ordner);

  const QString& Ordner() const { return m_strOrdner; }
  const std::map<QString, CHilfeSeite>& Seiten() const { return m_Seiten; }
  const CHilfeSeite* Seite(const QString& datei) const;
  // The title of a page, or the file name when the page is unknown.
  QString Titel(const QString& datei) const;

  // The contents list of the start page (the list with the id "inhalt").
  const std::vector<CInhaltEintrag>& Inhalt() const { return m_Inhalt; }

  // Pages that hold every word of `suche` (letter case aside), the most
  // frequent first; a word in the title counts more than one in the text.
  std::vector<CTreffer> Suche(const QString& suche) const;

 private:
  QString m_strOrdner;
  std::map<QString, CHilfeSeite> m_Seiten;
  std::vector<CInhaltEintrag> m_Inhalt;
};

}  // namespace label
