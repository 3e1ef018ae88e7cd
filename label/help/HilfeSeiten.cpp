/*
 * Reads every .html file in the help folder once into CHilfeSeite records keyed by file name,
 * holding title, plain body text, anchors, links, pictures and any parse error. The contents tree
 * is taken from the start page alone. Lies reads each file with QXmlStreamReader, so pages have to
 * be well-formed XML; a parse error ends the reading of that page and is kept in its fehler text.
 * Suche ranks the stored pages by how often the search words occur.
 */
#include "HilfeSeiten.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>

namespace label {

const QString CHilfeSeiten::kStartseite = QStringLiteral("index.html");

namespace {

// Pages are small; a file beyond this is not one of them.
constexpr qint64 kMaxSeite = 4 * 1024 * 1024;

// One page as read, with the contents list it holds, if any.
struct CLeser {
  CHilfeSeite seite;
  std::vector<CInhaltEintrag> inhalt;
};

// Reads one page; the contents list is taken from the element with the id
// "inhalt": every <li> is an entry, its first <a> names it, a list inside
// it holds the entries below.
CLeser Lies(const QByteArray& bytes) {
  CLeser leser;
  CHilfeSeite& seite = leser.seite;
  QXmlStreamReader xml(bytes);
  bool imTitel = false, imBody = false;
  int inhaltTiefe = 0;  // element depth inside the contents list, 0 outside
  std::vector<std::vector<CInhaltEintrag>*> ebenen;  // open lists of entries
  CInhaltEintrag* offen = nullptr;  // the entry whose <a> is being read
  bool imInhaltLink = false;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement: {
        const QStringView name = xml.name();
        const QXmlStreamAttributes attrs = xml.attributes();
        // Both id and name attributes count as anchors, except on <meta>, whose name is not one.
        for (const char* a : {"id", "name"})
          if (attrs.hasAttribute(QLatin1String(a)) && name != QLatin1String("meta"))
            seite.anker << attrs.value(QLatin1String(a)).toString();
        if ((name == QLatin1String("a") || name == QLatin1String("link")) && attrs.hasAttribute(QLatin1String("href")))
          seite.links << attrs.value(QLatin1String("href")).toString();
        if (name == QLatin1String("img")) seite.bilder << attrs.value(QLatin1String("src")).toString();
        if (name == QLatin1String("title")) imTitel = true;
        if (name == QLatin1String("body")) imBody = true;
        // Only the first element with id "inhalt" opens a contents list; the break keeps that
        // element itself from being taken as an entry.
        if (inhaltTiefe == 0 && attrs.value(QLatin1String("id")) == QLatin1String("inhalt")) {
          inhaltTiefe = 1;
          ebenen.push_back(&leser.inhalt);
          break;
        }
        if (inhaltTiefe > 0) {
          ++inhaltTiefe;
          if (name == QLatin1String("li")) {
            // Each <li> adds an entry to the innermost open list and opens its unter list for any
            // list nested inside it.
            ebenen.back()->push_back({});
            offen = &ebenen.back()->back();
            ebenen.push_back(&offen->unter);
          } else if (name == QLatin1String("a") && offen && offen->ziel.isEmpty()) {
            offen->ziel = attrs.value(QLatin1String("href")).toString();
            imInhaltLink = true;
          }
        }
        break;
      }
      case QXmlStreamReader::EndElement: {
        const QStringView name = xml.name();
        if (name == QLatin1String("title")) imTitel = false;
        if (name == QLatin1String("a")) imInhaltLink = false;
        if (inhaltTiefe > 0) {
          --inhaltTiefe;
          // Closing an <li>, or the element that opened the contents, closes one level of lists.
          if (name == QLatin1String("li") || inhaltTiefe == 0) ebenen.pop_back();
          if (name == QLatin1String("li")) offen = nullptr;
        }
        // Blocks end a word, as they do on the screen.
        if (imBody) seite.text += QLatin1Char(' ');
        break;
      }
      case QXmlStreamReader::Characters:
        if (imTitel) seite.titel += xml.text();
        if (imInhaltLink && offen) offen->titel += xml.text();
        if (imBody) seite.text += xml.text();
        break;
      default: break;
    }
  }
  // What was read before the error is kept, and the line number tells where reading stopped.
  if (xml.hasError())
    seite.fehler = QStringLiteral("Zeile %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
  seite.titel = seite.titel.simplified();
  seite.text = seite.text.simplified();
  return leser;
}

int Vorkommen(const QString& text, const QString& wort) {
  return int(text.count(wort, Qt::CaseInsensitive));
}

}  // namespace

CHilfeSeiten::CHilfeSeiten(const QString& ordner) : m_strOrdner(ordner) {
  const QDir dir(ordner);
  for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
    QFile file(dir.filePath(name));
    // Files over the limit or that cannot be opened are skipped, so Seite() returns nullptr for
    // them.
    if (file.size() > kMaxSeite || !file.open(QIODevice::ReadOnly)) continue;
    CLeser gelesen = Lies(file.readAll());
    // Only the start page supplies the contents tree; lists on other pages are read and dropped.
    if (name == kStartseite) m_Inhalt = std::move(gelesen.inhalt);
    m_Seiten[name] = std::move(gelesen.seite);
  }
}

const CHilfeSeite* CHilfeSeiten::Seite(const QString& datei) const {
  auto it = m_Seiten.find(datei);
  return it == m_Seiten.end() ? nullptr : &it->second;
}

QString CHilfeSeiten::Titel(const QString& datei) const {
  const CHilfeSeite* seite = Seite(datei);
  // Falls back to the file name when the page is unknown or has no title.
  return seite && !seite->titel.isEmpty() ? seite->titel : datei;
}

std::vector<CTreffer> CHilfeSeiten::Suche(const QString& suche) const {
  const QStringList woerter = suche.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  std::vector<CTreffer> treffer;
  // Input made only of spaces finds nothing.
  if (woerter.isEmpty()) return treffer;
  for (const auto& [datei, seite] : m_Seiten) {
    int anzahl = 0;
    bool alle = true;
    for (const QString& wort : woerter) {
      // A title hit weighs five body hits, case is ignored, and parts of words count. Example: for
      // "papier druck", "papier" once in the title and twice in the text gives 7, but if "druck"
      // is absent the page is dropped.
      const int n = 5 * Vorkommen(seite.titel, wort) + Vorkommen(seite.text, wort);
      if (n == 0) {
        alle = false;
        break;
      }
      anzahl += n;
    }
    if (alle) treffer.push_back({datei, Titel(datei), anzahl});
  }
  // Equal scores keep the order in which the pages were visited.
  std::stable_sort(treffer.begin(), treffer.end(),
                   [](const CTreffer& a, const CTreffer& b) { return a.anzahl > b.anzahl; });
  return treffer;
}

}  // namespace label
