// The stack file: the worked example, round trips, the binding fallbacks
// and damaged files.

#include <QBuffer>
#include <QDir>

#include "DocFixture.h"
#include "FileSizeLimit.h"

using namespace label;

namespace {

using StackFileTest = DocFixture;

// TEST_FIXTURES_DIR is a string literal macro, so the folder part is joined to "/label/" at
// compile time.
QString fixturePath(const char* name) { return QStringLiteral(TEST_FIXTURES_DIR "/label/") + QLatin1String(name); }

// The example label: a symbol "Apfel" and one text field "Bananen".
void fillExample(CTavikSorviaDoc& doc) {
  // The document must already be bound to a format and layout; the test that saves this example
  // binds them first.
  auto* label = new CEtikette;
  auto* symbol = new COLEObj;
  symbol->SetSymbol("Apfel", &doc);
  symbol->m_bAuto = 1;
  label->m_Symbole.push_back(symbol);
  CTavikObj* text = makeTextField("Bananen", {50, 100, 950, 400});
  // These character-format values, together with the grey colour and the default text, are what
  // the worked-example file holds for the field.
  text->m_cf.dwMask = 0xE8000001;
  text->m_cf.yHeight = 0;
  text->m_cf.crTextColor = 0x888888;
  text->m_strStandardText = "Artikel";
  text->m_bSuchfeld = 1;
  label->m_Texte.push_back(text);
  // AddLabel receives the label through a unique_ptr, so the document owns it from here on.
  doc.AddLabel(doc.NoPosition(), std::unique_ptr<CEtikette>(label));
}

// The bytes are compared as hex strings so that a mismatch shows the differing bytes in the
// failure output. Saving also records the path as the most recent file.
TEST_F(StackFileTest, WritesTheWorkedExampleByteForByte) {
  doc->Bind(app->m_pFormate[0], app->m_pLayouts[0]);
  fillExample(*doc);
  const QString path = tmp.filePath(QStringLiteral("beispiel.et2"));
  ASSERT_TRUE(doc->OnSaveDocument(path));
  EXPECT_EQ(readFile(path).toHex().toStdString(), readFile(fixturePath("stack_example.et2")).toHex().toStdString());
  EXPECT_EQ(CTavikSorviaApp::ReadLru(), path);
}

// Opening must bind the stored format and layout without any message. It gives the title from the
// file name and loads the symbol "Apfel" into the cache exactly once.
TEST_F(StackFileTest, OpensTheWorkedExample) {
  ASSERT_TRUE(doc->OnOpenDocument(fixturePath("stack_example.et2")));
  EXPECT_TRUE(messages.texts().isEmpty());
  EXPECT_EQ(doc->PapierFormat(), app->m_pFormate[0]);
  EXPECT_EQ(doc->Layout(), app->m_pLayouts[0]);
  EXPECT_EQ(doc->Title(), QStringLiteral("stack_example.et2"));
  ASSERT_EQ(doc->Labels().size(), 1u);
  const CEtikette* l = doc->CurrentLabel();
  ASSERT_EQ(l->m_Symbole.size(), 1u);
  EXPECT_EQ(l->m_Symbole[0]->m_rect, (CRect{10, 10, 210, 210}));
  EXPECT_NE(l->m_Symbole[0]->m_pItem, nullptr);
  EXPECT_EQ(l->m_Texte[0]->m_strText, "Bananen");
  EXPECT_EQ(l->m_Texte[0]->m_cf.FaceName(), "Arial");
  EXPECT_EQ(l->m_Texte[0]->m_nSchriftgroesse, 230);
  EXPECT_EQ(cacheCount("Apfel"), 1);
}

// Three labels with distinct texts, with label 2 made current. Saving must clear every changed
// mark and store the current number. Reopening and saving again must give the same bytes.
TEST_F(StackFileTest, RoundTripKeepsTheCurrentLabelAndBytes) {
  doc->OnNewDocument();
  doc->AddLabel(doc->NoPosition());
  doc->AddLabel(doc->NoPosition());
  int n = 0;
  for (CEtikette* l : doc->Labels()) {
    l->m_Texte[0]->m_strText = "Etikett " + std::to_string(++n);
    l->m_bChanged = 1;
  }
  doc->GoTo(doc->LabelAt(2));
  const QString path = tmp.filePath(QStringLiteral("drei.et2"));
  ASSERT_TRUE(doc->OnSaveDocument(path));
  for (const CEtikette* l : doc->Labels()) EXPECT_EQ(l->m_bChanged, 0);
  const QByteArray first = readFile(path);

  CTavikSorviaDoc other(*app);
  ASSERT_TRUE(other.OnOpenDocument(path));
  EXPECT_EQ(other.CurrentNumber(), 2);
  EXPECT_EQ(other.CurrentLabel()->m_Texte[0]->m_strText, "Etikett 2");
  const QString again = tmp.filePath(QStringLiteral("nochmal.et2"));
  ASSERT_TRUE(other.OnSaveDocument(again));
  EXPECT_EQ(readFile(again), first);
  // Each class name is written once, even though the file holds three labels.
  EXPECT_EQ(first.count("CEtikette"), 1);
  EXPECT_EQ(first.count("COLEObj"), 1);
}

// Two templates on one layout: the file names the first.
TEST_F(StackFileTest, NamesTheFirstTemplateOfTheLayout) {
  // "Erste" is put in front of the existing template on the same layout, so it becomes the first
  // template for that layout.
  app->m_pFormate[0]->m_Vorlagen.insert(app->m_pFormate[0]->m_Vorlagen.begin(), makeTemplate("Erste", app->m_pLayouts[0]));
  doc->OnNewDocument();
  const QString path = tmp.filePath(QStringLiteral("s.et2"));
  ASSERT_TRUE(doc->OnSaveDocument(path));
  // The literal is split because "\x05E" would otherwise read as a single hex escape. The name
  // follows its length, 5 for "Erste".
  EXPECT_TRUE(readFile(path).contains("\x05""Erste"));
}

TEST_F(StackFileTest, SaveWithoutTemplateFailsAndKeepsTheFile) {
  const QString path = tmp.filePath(QStringLiteral("s.et2"));
  doc->OnNewDocument();
  ASSERT_TRUE(doc->OnSaveDocument(path));
  const QByteArray before = readFile(path);
  // This layout is known to the app but belongs to no format's templates, so the save cannot name
  // a template.
  CLayout* stray = makeLayout("Lose");
  app->m_pLayouts.push_back(stray);
  doc->Bind(doc->PapierFormat(), stray);
  doc->SetModifiedFlag();
  EXPECT_FALSE(doc->OnSaveDocument(path));
  EXPECT_EQ(messages.texts(),
            QStringList{QStringLiteral("Ein interner Fehler trat auf.\nLayout nicht als Vorlage im Papierformat definiert!")});
  EXPECT_EQ(readFile(path), before);
  EXPECT_TRUE(doc->IsModified());
}

// A disk that fills up while the stack is written: the old file stays, the
// user is told, and the stack stays modified. The configuration store alike.
TEST_F(StackFileTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  // The 50 extra labels make the new stack larger than the saved file. With the limit set to the
  // old size, the write must fail.
  const QString path = tmp.filePath(QStringLiteral("s.et2"));
  doc->OnNewDocument();
  ASSERT_TRUE(doc->OnSaveDocument(path));
  const QByteArray before = readFile(path);
  for (int i = 0; i < 50; ++i) doc->AddLabel(doc->NoPosition());
  doc->SetModifiedFlag();
  app->SaveConfiguration();
  const QByteArray store = readFile(app->StorePath());
  ASSERT_FALSE(store.isEmpty());
  // A new symbol changes the configuration, so the limited SaveConfiguration has different content
  // to write.
  app->m_mapSymbole["Neu"] = "neu.bmp";
  messages.clear();
  {
    const FileSizeLimit full(before.size());
    EXPECT_FALSE(doc->OnSaveDocument(path));
    app->SaveConfiguration();
  }
  // Both failures are reported in the order the saves ran, each with its path and the system's
  // reason.
  EXPECT_EQ(messages.texts(),
            (QStringList{QStringLiteral("Fehler beim Speichern des Dokuments.\n") + path + QStringLiteral("\nFile too large"),
                         QStringLiteral("Datei konnte nicht geschrieben werden,\n") + app->StorePath() +
                             QStringLiteral("\nFile too large")}));
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(readFile(app->StorePath()), store);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 2);  // no temporary file left behind
}

// Stack bytes with the given binding items, written by the stack writer.
QByteArray stackBytes(int labels, int32_t formatId, const std::string& templateName, int32_t current) {
  // Each label gets one text field, "T1", "T2" and so on, so a test can tell from the text which
  // label became current.
  CStackContent stack;
  for (int i = 0; i < labels; ++i) {
    stack.labels.push_back(new CEtikette);
    stack.labels.back()->m_Texte.push_back(makeTextField("T" + std::to_string(i + 1), {0, 0, 100, 100}));
  }
  stack.binding = {formatId, templateName, current};
  return StackBytes(stack);
}

// A second format, id 8, holds a template "Standard" on the layout "Anders", so a file naming 8
// and "Standard" finds both. Every case opens a fresh document, and the open succeeds even where a
// fallback is taken.
TEST_F(StackFileTest, BindingFallbacks) {
  CPapierFormat* second = makeFormat(8, "A4", "Zweites Format");
  CLayout* other = makeLayout("Anders");
  app->m_pLayouts.push_back(other);
  second->m_Vorlagen.push_back(makeTemplate("Standard", other));
  app->m_pFormate.push_back(second);
  const QString formatMissing = QStringLiteral(
      "Das Papierformat des Stapels ( ID = 99 ) wurde nicht gefunden,\nder Stapel wird mit dem aktuellen\nPapierformat geöffnet");
  const QString templateMissing = QStringLiteral(
      "Die Vorlage des Stapels ( Name = Fehlt ) wurde nicht gefunden,\nder Stapel wird mit der aktuellen\n Vorlage geöffnet");
  struct Case {
    const char* what;
    bool docBound;  // the document shows format 7 / "Regal" before the open
    int32_t formatId;
    std::string templateName;
    QStringList messages;
    CPapierFormat* wantFormat;
    CLayout* wantLayout;
  };
  // When the template is missing, the layout falls back to the document's layout, or to the first
  // layout if none was bound. That is why "template unknown, layout kept" pairs format 8 with
  // m_pLayouts[0].
  const Case cases[] = {
      {"both found", true, 8, "Standard", {}, second, other},
      {"format unknown", true, 99, "Standard", {formatMissing}, app->m_pFormate[0], app->m_pLayouts[0]},
      {"template unknown", false, 7, "Fehlt", {templateMissing}, app->m_pFormate[0], app->m_pLayouts[0]},
      {"template unknown, layout kept", true, 8, "Fehlt", {templateMissing}, second, app->m_pLayouts[0]},
      {"nothing bound before", false, 99, "Fehlt", {formatMissing, templateMissing}, app->m_pFormate[0], app->m_pLayouts[0]},
  };
  for (const Case& c : cases) {
    messages.clear();
    CTavikSorviaDoc d(*app);
    if (c.docBound) d.Bind(app->m_pFormate[0], app->m_pLayouts[0]);
    const QString path = tmp.filePath(QStringLiteral("b.et2"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(stackBytes(2, c.formatId, c.templateName, 2));
    f.close();
    EXPECT_TRUE(d.OnOpenDocument(path)) << c.what;
    EXPECT_EQ(messages.texts(), c.messages) << c.what;
    EXPECT_EQ(d.PapierFormat(), c.wantFormat) << c.what;
    EXPECT_EQ(d.Layout(), c.wantLayout) << c.what;
    EXPECT_EQ(d.Labels().size(), 2u) << c.what;
  }
}

TEST_F(StackFileTest, CurrentLabelAndEmptyStacks) {
  struct Case {
    int labels;
    int32_t current;
    int32_t wantAktuell;
    std::string wantText;
    QStringList messages;
  };
  // A stored current number outside 1 to 3 (4, 0 or -5) opens at label 1. A file without labels
  // still opens, but with no current label, number 0 and an error message.
  const Case cases[] = {
      {3, 3, 3, "T3", {}},
      {3, 4, 1, "T1", {}},
      {3, 0, 1, "T1", {}},
      {3, -5, 1, "T1", {}},
      {0, 1, 0, "", {QStringLiteral("Fehler in internen Strukturen, der Stapel wurde nicht geladen")}},
  };
  for (const Case& c : cases) {
    messages.clear();
    CTavikSorviaDoc d(*app);
    const QString path = tmp.filePath(QStringLiteral("c.et2"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(stackBytes(c.labels, 7, "Standard", c.current));
    f.close();
    EXPECT_TRUE(d.OnOpenDocument(path));
    EXPECT_EQ(d.CurrentNumber(), c.wantAktuell) << c.current;
    EXPECT_EQ(d.CurrentLabel() ? d.CurrentLabel()->m_Texte[0]->m_strText : "", c.wantText) << c.current;
    EXPECT_EQ(messages.texts(), c.messages);
  }
}

// A damaged file or one that nothing can be bound to does not open, and the
// stack that was open stays as it was.
TEST_F(StackFileTest, FailedOpenKeepsTheOpenStack) {
  doc->OnNewDocument();
  doc->CurrentLabel()->m_Texte[0]->m_strText = "bleibt";
  const QByteArray valid = stackBytes(2, 7, "Standard", 1);
  // This cuts off the bytes after item 1, so the file ends where the labels do.
  const int labelsEnd = valid.size() - 4 - 9 - 4;  // right after item 1
  struct Case {
    const char* what;
    QByteArray bytes;
    bool clearModel;
    QStringList messages;
  };
  const QString path = tmp.filePath(QStringLiteral("d.et2"));
  const QString damaged = QStringLiteral("Unerwartetes Dateiformat.\n") + path;
  const Case cases[] = {
      {"ends after the labels", valid.left(labelsEnd), false, {damaged}},
      {"ends inside a label", valid.left(40), false, {damaged}},
      {"a format where a label belongs", QByteArray::fromHex("0100ffff01000d00") + "CPapierFormat", false, {damaged}},
      {"no paper format at all", valid, true,
       {QStringLiteral("Das Papierformat des Stapels ( ID = 7 ) wurde nicht gefunden,\nder Stapel wird mit dem aktuellen\nPapierformat geöffnet")}},
  };
  for (const Case& c : cases) {
    messages.clear();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    // The format is kept so that it can be bound again after each case, since the last case
    // unbinds the document.
    CPapierFormat* format = doc->PapierFormat();
    if (c.clearModel) doc->Bind(nullptr, doc->Layout());
    CFormatList saved;
    // With the app's format list swapped out, neither the file's format nor any fallback exists.
    // The fallback message is shown, yet the open fails; the list is swapped back right after.
    if (c.clearModel) saved.swap(app->m_pFormate);
    EXPECT_FALSE(doc->OnOpenDocument(path)) << c.what;
    if (c.clearModel) saved.swap(app->m_pFormate);
    doc->Bind(format, doc->Layout());
    EXPECT_EQ(messages.texts(), c.messages) << c.what;
    // Whatever failed, the open stack still shows the text set before the loop.
    EXPECT_EQ(firstTexts(), std::vector<std::string>{"bleibt"}) << c.what;
  }
  // What is no stack file says what it is.
  const QString folder = tmp.filePath(QStringLiteral("Ordner.et2"));
  QDir().mkpath(folder);
  // Each message is the open-error prefix, the path, a space, then what the path is instead of a
  // stack file.
  for (const auto& [what, says] : {std::pair{tmp.filePath(QStringLiteral("fehlt.et2")), "ist nicht vorhanden"},
                                   std::pair{folder, "ist keine Datei, sondern ein Ordner"},
                                   std::pair{QStringLiteral("/dev/zero"), "ist keine Datei, sondern ein Gerät"}}) {
    messages.clear();
    EXPECT_FALSE(doc->OnOpenDocument(what));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Fehler beim Öffnen des Dokuments.\n") + what + QLatin1Char(' ') + QString::fromUtf8(says)});
    EXPECT_EQ(firstTexts(), std::vector<std::string>{"bleibt"});
  }
}

// Someone else wrote the file after it was opened (another program, a
// nightly "tavik fill"): it is not overwritten without asking.
TEST_F(StackFileTest, AFileChangedSinceItWasReadIsNotOverwrittenUnasked) {
  const QString path = tmp.filePath(QStringLiteral("s.et2"));
  doc->OnNewDocument();
  ASSERT_TRUE(doc->OnSaveDocument(path));
  CTavikSorviaDoc other(*app);
  // A second document opens the same file and saves its own change, so the file on disk is newer
  // than the one the first document read.
  ASSERT_TRUE(other.OnOpenDocument(path));
  other.CurrentLabel()->m_Texte[0]->m_strText = "anders";
  ASSERT_TRUE(other.OnSaveDocument(path));
  const QByteArray theirs = readFile(path);

  doc->SetModifiedFlag();
  messages.clear();
  // The scripted answers reply to the questions in order. "No" must leave their file untouched and
  // the stack modified.
  messages.script({messages::Answer::No});
  EXPECT_FALSE(doc->OnSaveDocument(path));
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Der Stapel wurde inzwischen geändert. Trotzdem speichern?")});
  EXPECT_EQ(readFile(path), theirs);
  EXPECT_TRUE(doc->IsModified());

  messages.script({messages::Answer::Yes});
  EXPECT_TRUE(doc->OnSaveDocument(path));
  EXPECT_NE(readFile(path), theirs);
  // Its own save is no change by someone else.
  messages.clear();
  // Once the document has written the file itself, the next save asks no question.
  EXPECT_TRUE(doc->OnSaveDocument(path));
  EXPECT_TRUE(messages.texts().isEmpty());
}

// A symbol the store does not know loads as "kein Symbol", and the user
// hears of it once however many labels name it.
TEST_F(StackFileTest, UnknownSymbolLoadsAsKeinSymbol) {
  // The new document's label and the three added labels all show the symbol "Apfel".
  doc->OnNewDocument();
  for (int i = 0; i < 3; ++i) doc->AddLabel(doc->NoPosition());
  const QString path = tmp.filePath(QStringLiteral("vier.et2"));
  ASSERT_TRUE(doc->SaveStackFile(path));
  // A fresh document opens the file, so that the open does not happen over the stack that was
  // saved.
  doc = std::make_unique<CTavikSorviaDoc>(*app);
  app->m_mapSymbole.erase("Apfel");
  ASSERT_TRUE(doc->OnOpenDocument(path));
  ASSERT_EQ(doc->Labels().size(), 4u);
  // An unknown symbol still gets a picture item; there are only two messages in all for the four
  // labels.
  EXPECT_EQ(doc->CurrentLabel()->m_Symbole[0]->m_strSymbol, "kein Symbol");
  EXPECT_NE(doc->CurrentLabel()->m_Symbole[0]->m_pItem, nullptr);
  EXPECT_EQ(messages.texts(), (QStringList{
                                  QStringLiteral("Das Symbol\nApfel\nist nicht definiert,\nfügen Sie es in Einstellungen->Symbole hinzu"),
                                  QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt.")}));
}

// Opening over a stack tells once that the stack was replaced, after the
// label shown was let go while it still existed; the file's fields stay as
// stored, so saving gives its bytes back.
TEST_F(StackFileTest, OpeningReplacesTheStackAndKeepsItsFieldsAsStored) {
  doc->OnNewDocument();
  SignalLog log(*doc);
  const QString path = fixturePath("stack_example.et2");
  ASSERT_TRUE(doc->OnOpenDocument(path));
  // The current label goes from 1 to none before the single "replaced". Saving a copy must then
  // give back the fixture's bytes unchanged.
  EXPECT_EQ(log.events, (QStringList{"current 1>0", "replaced"}));
  const QString copy = tmp.filePath(QStringLiteral("kopie.et2"));
  ASSERT_TRUE(doc->SaveStackFile(copy));
  EXPECT_EQ(readFile(copy), readFile(path));
}

}  // namespace
