// The manual as it is built: every page reached from the start page, every
// link, anchor and picture there; and how pages are read (contents, search,
// a page that is not well-formed) on a small fixture.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QUrl>
#include <deque>
#include <set>

#include "HilfeSeiten.h"

namespace label {
namespace {

// The built manual is walked in the first test; the other tests read the small fixture, whose
// pages and their contents they name.
const QString kGebaut = QStringLiteral(TAVIK_HELP_BUILD_DIR);
const QString kFixture = QStringLiteral(TEST_FIXTURES_DIR "/label/hilfe");

// A breadth-first walk from the start page: each page is read once, and its links, anchors and
// pictures are checked as it leaves the queue.
TEST(HilfeSeiten, EveryPageIsReachedFromTheStartPageAndEveryLinkAndPictureResolves) {
  const CHilfeSeiten seiten(kGebaut);
  ASSERT_TRUE(seiten.Seite(CHilfeSeiten::kStartseite)) << "no manual in " << kGebaut.toStdString();
  const QDir ordner(kGebaut);
  QStringList probleme;
  // erreicht holds every page ever queued and offen the pages still to visit, so a page linked
  // from many places is visited only once.
  std::set<QString> erreicht{CHilfeSeiten::kStartseite};
  std::deque<QString> offen{CHilfeSeiten::kStartseite};
  while (!offen.empty()) {
    const QString datei = offen.front();
    offen.pop_front();
    // Dereferencing is safe here because a name is queued only after Seite returned a page for it,
    // at 24 for the start page or at 42 for the others.
    const CHilfeSeite& seite = *seiten.Seite(datei);
    if (!seite.fehler.isEmpty()) probleme << datei + QStringLiteral(": ") + seite.fehler;
    if (seite.titel.isEmpty()) probleme << datei + QStringLiteral(": no title");
    for (const QString& link : seite.links) {
      const QUrl url(link);
      // A link with a scheme leaves the manual and is never followed; only https passes, so an
      // http or mailto link is reported.
      if (!url.scheme().isEmpty()) {
        if (url.scheme() != QLatin1String("https")) probleme << datei + QStringLiteral(": outside link ") + link;
        continue;
      }
      // A bare fragment such as "#abstand" has an empty path and means the same page, so its
      // anchor is looked up on datei itself.
      const QString ziel = url.path().isEmpty() ? datei : url.path();
      const CHilfeSeite* zielSeite = seiten.Seite(ziel);
      // A target Seite does not know fails if it ends in ".html" (a missing page); any other
      // target passes only as an existing file in the folder.
      if (!zielSeite) {
        // Style sheets are files of the manual, not pages.
        if (ziel.endsWith(QLatin1String(".html")) || !QFileInfo(ordner.filePath(ziel)).isFile())
          probleme << datei + QStringLiteral(": link to missing ") + link;
        continue;
      }
      if (url.hasFragment() && !zielSeite->anker.contains(url.fragment()))
        probleme << datei + QStringLiteral(": no anchor for ") + link;
      // insert().second is true only the first time a target is seen, which keeps cycles between
      // pages from looping.
      if (erreicht.insert(ziel).second) offen.push_back(ziel);
    }
    for (const QString& bild : seite.bilder)
      if (QImage(ordner.filePath(bild)).isNull()) probleme << datei + QStringLiteral(": no picture ") + bild;
  }
  // Any page CHilfeSeiten read that the walk never reached is an orphan, reported after the walk.
  for (const auto& [datei, seite] : seiten.Seiten())
    if (!erreicht.count(datei)) probleme << datei + QStringLiteral(": not reached from the start page");
  // All problems are collected and shown in one failure, one per line.
  EXPECT_TRUE(probleme.isEmpty()) << probleme.join(QLatin1Char('\n')).toStdString();
}

TEST(HilfeSeiten, TheContentsAreTheNestedListOfTheStartPage) {
  const CHilfeSeiten seiten(kFixture);
  const std::vector<CInhaltEintrag>& inhalt = seiten.Inhalt();
  ASSERT_EQ(inhalt.size(), 2u);
  EXPECT_EQ(inhalt[0].titel, QStringLiteral("Bogen"));
  EXPECT_EQ(inhalt[0].ziel, QStringLiteral("bogen.html"));
  ASSERT_EQ(inhalt[0].unter.size(), 1u);
  EXPECT_EQ(inhalt[0].unter[0].titel, QStringLiteral("Der Abstand"));
  EXPECT_EQ(inhalt[0].unter[0].ziel, QStringLiteral("bogen.html#abstand"));
  EXPECT_EQ(inhalt[1].ziel, QStringLiteral("preis.html"));
  EXPECT_TRUE(inhalt[1].unter.empty());
}

TEST(HilfeSeiten, APageThatIsNotWellFormedSaysWhere) {
  const CHilfeSeiten seiten(kFixture);
  // ASSERT first, because the following lines dereference the result.
  ASSERT_TRUE(seiten.Seite(QStringLiteral("kaputt.html")));
  EXPECT_TRUE(seiten.Seite(QStringLiteral("kaputt.html"))->fehler.startsWith(QStringLiteral("Zeile 4")))
      << seiten.Seite(QStringLiteral("kaputt.html"))->fehler.toStdString();
  EXPECT_TRUE(seiten.Seite(QStringLiteral("bogen.html"))->fehler.isEmpty());
  EXPECT_EQ(seiten.Titel(QStringLiteral("preis.html")), QStringLiteral("Preise in Euro"));
}

TEST(HilfeSeiten, TheSearchFindsPagesWithEveryWordTheMostFrequentFirst) {
  const CHilfeSeiten seiten(kFixture);
  struct Fall {
    const char* suche;
    QStringList seiten;
  };
  // Words match without regard to case ("ABSTAND"), a page must hold all of them ("ABSTAND euro"
  // leaves only preis.html), and a blank query or an unknown word finds nothing.
  const Fall faelle[] = {
      {"Abstand", {"bogen.html", "index.html", "preis.html"}},
      {"ABSTAND euro", {"preis.html"}},
      // A word in the title counts more than one in the text.
      {"bogen", {"bogen.html", "index.html"}},
      {"  ", {}},
      {"Zollstock", {}},
  };
  for (const Fall& fall : faelle) {
    QStringList gefunden;
    // Only the file names are compared, in the order Suche ranks them.
    for (const CTreffer& t : seiten.Suche(QString::fromUtf8(fall.suche))) gefunden << t.datei;
    EXPECT_EQ(gefunden, fall.seiten) << fall.suche;
  }
}

}  // namespace
}  // namespace label
