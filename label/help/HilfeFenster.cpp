/*
 * Builds the help window: a contents tree with a hidden search-result list on the left, a
 * CHilfeBrowser on the right, and a row with back, forward, start page and the search field. Every
 * way of opening a page ends in QTextBrowser::setSource. Its sourceChanged signal drives
 * SeiteGewechselt, which marks the matching contents entry, and its backward/forwardAvailable
 * signals enable the buttons. Each change to the search text runs CHilfeSeiten::Suche again and
 * refills the list. Begleite moves the window to a new owner, and the event filter on that owner
 * hands it back to the owner's parent window once the owner is hidden.
 */
#include "HilfeFenster.h"

#include <QDir>
#include <QEvent>
#include <algorithm>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Hilfe.h"

namespace label {

const QString CHilfeFenster::kTitel = QStringLiteral("Tavik Sorvia - Hilfe");

namespace {

// Role under which tree and list items keep the page they open, anchor included.
constexpr int kZielRolle = Qt::UserRole;
// Pictures are not made smaller than this, however narrow the window.
constexpr int kMinBildBreite = 320;

// Only the title is escaped; the body is inserted as given, so callers escape any text they put
// into it.
QString Html(const QString& titel, const QString& inhalt) {
  return QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1>%2</body></html>")
      .arg(titel.toHtmlEscaped(), inhalt);
}

// The file of a page's address, without folder and anchor.
QString DateiVon(const QUrl& url) { return QFileInfo(url.path()).fileName(); }

}  // namespace

CHilfeBrowser::CHilfeBrowser(const QString& ordner, QWidget* parent) : QTextBrowser(parent), m_strOrdner(ordner) {}

// Space for a picture is the viewport width minus both document margins and 16 more pixels, but
// never under kMinBildBreite. Example: viewport 700, margin 4 gives 676, so a 900-pixel picture is
// scaled to 676 while a 600-pixel one is returned as loaded; a 300-pixel viewport still allows
// 320.
QVariant CHilfeBrowser::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::ImageResource) {
    // A picture wider than the page is shown as wide as the page.
    const QVariant geladen = QTextBrowser::loadResource(type, name);
    // The base class may hand back either a decoded QImage or raw bytes; both become an image so
    // that its width can be read.
    QImage bild = geladen.metaType() == QMetaType::fromType<QImage>() ? geladen.value<QImage>()
                                                                        : QImage::fromData(geladen.toByteArray());
    const int platz = std::max(kMinBildBreite, viewport()->width() - 2 * int(document()->documentMargin()) - 16);
    if (bild.isNull() || bild.width() <= platz) return geladen;
    return bild.scaledToWidth(platz, Qt::SmoothTransformation);
  }
  if (type != QTextDocument::HtmlResource) return QTextBrowser::loadResource(type, name);
  // An empty folder means no manual was found, and every page request then answers with a page
  // listing the folders that were searched.
  if (m_strOrdner.isEmpty()) {
    QString ordner;
    for (const QString& folder : HelpFolders()) ordner += QStringLiteral("<li>%1</li>").arg(folder.toHtmlEscaped());
    return Html(QStringLiteral("Die Hilfe ist nicht installiert"),
                QStringLiteral("<p>Die Seiten der Hilfe wurden in keinem dieser Ordner gefunden:</p><ul>%1</ul>"
                               "<p>Installieren Sie das Programm vollständig, dann ist die Hilfe dabei.</p>")
                    .arg(ordner));
  }
  // A relative link is resolved against the page shown now, so the check looks at the same file
  // the base class would load.
  const QUrl url = name.isRelative() ? source().resolved(name) : name;
  // Only local files are checked; other addresses go straight to the base class. The message page
  // links to the start page of the same folder.
  if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
    return Html(QStringLiteral("Seite nicht gefunden"),
                QStringLiteral("<p>Die Hilfeseite „%1“ fehlt im Ordner %2.</p>"
                               "<p>Die Hilfe ist nicht vollständig installiert. "
                               "<a href=\"%3\">Zur Startseite</a></p>")
                    .arg(DateiVon(url).toHtmlEscaped(), m_strOrdner.toHtmlEscaped(),
                         QUrl::fromLocalFile(QDir(m_strOrdner).filePath(CHilfeSeiten::kStartseite)).toString()));
  return QTextBrowser::loadResource(type, name);
}

// 1060 is the sum of the splitter's starting sizes below, 250 plus 810.
CHilfeFenster::CHilfeFenster(const QString& ordner, QWidget* owner) : QMainWindow(owner, Qt::Window), m_Seiten(ordner) {
  setWindowTitle(kTitel);
  resize(1060, 720);

  m_pZurueck = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Zurück"), this);
  m_pVorwaerts = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Vorwärts"), this);
  auto* start = new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Star&tseite"), this);
  // Both start disabled and are switched by the browser's backwardAvailable and forwardAvailable
  // signals once there is history.
  m_pZurueck->setEnabled(false);
  m_pVorwaerts->setEnabled(false);
  auto* suchenLabel = new QLabel(QStringLiteral("&Suchen:"), this);
  m_pSuche = new QLineEdit(this);
  m_pSuche->setAccessibleName(QStringLiteral("Suchen"));
  m_pSuche->setPlaceholderText(QStringLiteral("Wörter auf allen Seiten"));
  m_pSuche->setClearButtonEnabled(true);
  suchenLabel->setBuddy(m_pSuche);
  auto* leiste = new QHBoxLayout;
  for (QPushButton* b : {m_pZurueck, m_pVorwaerts, start}) {
    b->setAutoDefault(false);
    leiste->addWidget(b);
  }
  leiste->addSpacing(16);
  leiste->addWidget(suchenLabel);
  leiste->addWidget(m_pSuche, 1);

  auto* seite = new QWidget(this);
  auto* seitenSpalte = new QVBoxLayout(seite);
  seitenSpalte->setContentsMargins(0, 0, 0, 0);
  auto* inhaltLabel = new QLabel(QStringLiteral("&Inhalt"), seite);
  m_pInhalt = new QTreeWidget(seite);
  m_pInhalt->setHeaderHidden(true);
  m_pInhalt->setAccessibleName(QStringLiteral("Inhalt"));
  inhaltLabel->setBuddy(m_pInhalt);
  m_pTrefferTitel = new QLabel(QStringLiteral("Such&ergebnisse"), seite);
  m_pTreffer = new QListWidget(seite);
  m_pTreffer->setAccessibleName(QStringLiteral("Suchergebnisse"));
  m_pTrefferTitel->setBuddy(m_pTreffer);
  seitenSpalte->addWidget(inhaltLabel);
  seitenSpalte->addWidget(m_pInhalt, 2);
  seitenSpalte->addWidget(m_pTrefferTitel);
  seitenSpalte->addWidget(m_pTreffer, 1);
  // Label and list stay hidden until Suche gets text that is not blank.
  m_pTrefferTitel->hide();
  m_pTreffer->hide();

  m_pBrowser = new CHilfeBrowser(ordner, this);
  m_pBrowser->setAccessibleName(QStringLiteral("Hilfeseite"));
  // External links open outside the window; local pages load in the browser and so pass through
  // loadResource.
  m_pBrowser->setOpenExternalLinks(true);
  // Links are reached with Tab and followed with Enter.
  m_pBrowser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(seite);
  splitter->addWidget(m_pBrowser);
  // Extra width on resize goes mostly to the page, three parts to the contents' one.
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({250, 810});
  auto* mitte = new QWidget(this);
  setCentralWidget(mitte);
  auto* layout = new QVBoxLayout(mitte);
  layout->addLayout(leiste);
  layout->addWidget(splitter, 1);
  // Tab runs search, contents, hits, page, then back, forward and start.
  setTabOrder(m_pSuche, m_pInhalt);
  setTabOrder(m_pInhalt, m_pTreffer);
  setTabOrder(m_pTreffer, m_pBrowser);
  setTabOrder(m_pBrowser, m_pZurueck);
  setTabOrder(m_pZurueck, m_pVorwaerts);
  setTabOrder(m_pVorwaerts, start);

  // The contents come only from the start page's list, read once in CHilfeSeiten's constructor;
  // SetHelpFolder deletes the window so that a new folder is read anew.
  FuelleInhalt(nullptr, m_Seiten.Inhalt());
  m_pInhalt->expandAll();

  connect(m_pZurueck, &QPushButton::clicked, m_pBrowser, &QTextBrowser::backward);
  connect(m_pVorwaerts, &QPushButton::clicked, m_pBrowser, &QTextBrowser::forward);
  connect(start, &QPushButton::clicked, this, [this] { ZeigeSeite(CHilfeSeiten::kStartseite); });
  connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pZurueck, &QPushButton::setEnabled);
  connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pVorwaerts, &QPushButton::setEnabled);
  connect(m_pBrowser, &QTextBrowser::sourceChanged, this, &CHilfeFenster::SeiteGewechselt);
  // An entry whose <li> had no link keeps an empty target, and ZeigeSeite then opens the start
  // page.
  const auto oeffneEintrag = [this](QTreeWidgetItem* item) {
    if (item) ZeigeSeite(item->data(0, kZielRolle).toString());
  };
  connect(m_pInhalt, &QTreeWidget::itemClicked, this, oeffneEintrag);
  connect(m_pInhalt, &QTreeWidget::itemActivated, this, oeffneEintrag);
  connect(m_pSuche, &QLineEdit::textChanged, this, &CHilfeFenster::Suche);
  // With no hits, row 0 has no item and OeffneTreffer does nothing.
  connect(m_pSuche, &QLineEdit::returnPressed, this, [this] { OeffneTreffer(0); });
  connect(m_pTreffer, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { OeffneTreffer(m_pTreffer->row(i)); });
  connect(m_pTreffer, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* i) { OeffneTreffer(m_pTreffer->row(i)); });

  // Window-wide context lets these keys act whichever child has focus.
  const auto taste = [this](const QKeySequence& keys, auto handler) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, handler);
  };
  taste(QKeySequence::Back, [this] { m_pBrowser->backward(); });
  taste(QKeySequence::Forward, [this] { m_pBrowser->forward(); });
  taste(QKeySequence::Find, [this] {
    m_pSuche->setFocus(Qt::ShortcutFocusReason);
    m_pSuche->selectAll();
  });
  taste(QKeySequence::HelpContents, [this] { ZeigeSeite(CHilfeSeiten::kStartseite); });
  taste(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

// Detaches from the owner so that it no longer sends its events here.
CHilfeFenster::~CHilfeFenster() {
  if (m_pOwner) m_pOwner->removeEventFilter(this);
}

void CHilfeFenster::FuelleInhalt(QTreeWidgetItem* parent, const std::vector<CInhaltEintrag>& eintraege) {
  for (const CInhaltEintrag& eintrag : eintraege) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pInhalt);
    item->setText(0, eintrag.titel.simplified());
    item->setData(0, kZielRolle, eintrag.ziel);
    FuelleInhalt(item, eintrag.unter);
  }
}

void CHilfeFenster::ZeigeSeite(const QString& seite) {
  // The part before '#' is the file and the rest the anchor: "stapel.html#anzahl" gives
  // stapel.html with fragment "anzahl"; "" or "#x" open the start page.
  const QString datei = seite.section(QLatin1Char('#'), 0, 0);
  QUrl url = QUrl::fromLocalFile(QDir(m_Seiten.Ordner()).filePath(datei.isEmpty() ? CHilfeSeiten::kStartseite : datei));
  if (seite.contains(QLatin1Char('#'))) url.setFragment(seite.section(QLatin1Char('#'), 1));
  m_pBrowser->setSource(url);
}

QString CHilfeFenster::AktuelleSeite() const { return DateiVon(m_pBrowser->source()); }

void CHilfeFenster::SeiteGewechselt(const QUrl& url) {
  // The contents show where the reader is.
  const QString datei = DateiVon(url);
  QTreeWidgetItem* passend = nullptr;
  // The first entry whose target, anchor dropped, is the shown file wins, so "stapel.html#anzahl"
  // and "stapel.html" both match stapel.html.
  for (QTreeWidgetItemIterator it(m_pInhalt); *it && !passend; ++it)
    if ((*it)->data(0, kZielRolle).toString().section(QLatin1Char('#'), 0, 0) == datei) passend = *it;
  // The tree's signals are blocked while the mark follows the page, so no handler takes it for a
  // choice of the reader.
  const QSignalBlocker blocker(m_pInhalt);
  m_pInhalt->setCurrentItem(passend);
  // A page that is not in the contents leaves no entry marked.
  if (!passend) m_pInhalt->clearSelection();
}

void CHilfeFenster::Suche(const QString& text) {
  m_pTreffer->clear();
  // Blank or space-only text leaves the list empty and hides it with its label.
  const bool sucht = !text.trimmed().isEmpty();
  m_pTrefferTitel->setVisible(sucht);
  m_pTreffer->setVisible(sucht);
  if (!sucht) return;
  const std::vector<CTreffer> treffer = m_Seiten.Suche(text);
  for (const CTreffer& t : treffer) {
    auto* item = new QListWidgetItem(t.titel, m_pTreffer);
    item->setData(kZielRolle, t.datei);
  }
  // The '&' stays in both texts so that Alt+E still reaches the list.
  m_pTrefferTitel->setText(treffer.empty() ? QStringLiteral("Such&ergebnisse: keine Seite gefunden")
                                           : QStringLiteral("Such&ergebnisse: %1").arg(treffer.size()));
}

// A row out of range has no item, and then nothing happens.
void CHilfeFenster::OeffneTreffer(int row) {
  QListWidgetItem* item = m_pTreffer->item(row);
  if (!item) return;
  m_pTreffer->setCurrentRow(row);
  ZeigeSeite(item->data(kZielRolle).toString());
  // The first place where the first word stands is shown, marked.
  const QString wort = m_pSuche->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
  m_pBrowser->moveCursor(QTextCursor::Start);
  m_pBrowser->find(wort);
}

void CHilfeFenster::Begleite(QWidget* owner) {
  // Nothing changes for the same owner or for the window itself; otherwise the old owner's filter
  // is removed first.
  if (owner == this || owner == m_pOwner) return;
  if (m_pOwner) m_pOwner->removeEventFilter(this);
  // Changing the parent hides a widget, so visibility and position are saved here and restored
  // afterwards.
  const bool sichtbar = isVisible();
  const QRect rahmen = geometry();
  // Modal dialogs let only their own windows take input, so the help window becomes one of them.
  setParent(owner, Qt::Window);
  m_pOwner = owner;
  // A null owner makes it a plain top-level window with no owner to watch.
  if (owner) owner->installEventFilter(this);
  if (sichtbar) {
    setGeometry(rahmen);
    show();
  }
}

bool CHilfeFenster::eventFilter(QObject* watched, QEvent* event) {
  // A dialog that closes hands the window back to the window it was opened from.
  if (watched == m_pOwner && event->type() == QEvent::Hide && !event->spontaneous() && m_pOwner->parentWidget())
    Begleite(m_pOwner->parentWidget()->window());
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace label
