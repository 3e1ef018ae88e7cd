/*
 * Parses the tavik command line and runs each command against the label library, sending results
 * to an output stream and messages, each prefixed "tavik: ", to an error stream. runTavik creates
 * one CTavikRun, which installs itself as the message seam for the run, so the library's dialogs
 * become lines on the error stream and get cautious answers. runCommand picks the command by its
 * first word and checks its arguments before calling the matching CTavikRun method. Status is 0 on
 * success, 1 on failure and 2 on a usage error; stacks and stores are written through Save, and a
 * failed flush of the output turns any status into 1.
 */
#include "TavikCommand.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>

#include "ConfigStore.h"
#include "Cp1252.h"
#include "ImportFilter.h"
#include "IniImport.h"
#include "InputFile.h"
#include "Katalog.h"
#include "MessageSeam.h"
#include "SafeSave.h"
#include "StackFile.h"
#include "StackSearch.h"
#include "TavikJson.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "TavikPrint.h"
#include "Text.h"

namespace label {

namespace {

// Printed to the output for --help with status 0, and to the error stream after every usage error
// with status 2. It must agree with the argument checks in runCommand.
const char* const kUsage =
    "Usage:\n"
    "  tavik to-json [--store] FILE\n"
    "      Prints a stack (.et2) or a configuration store (.cfg, or any file with\n"
    "      --store) as JSON, as stored in the file, strings in UTF-8.\n"
    "  tavik from-json JSON OUT\n"
    "      Writes the stack or configuration store that JSON describes (a store has\n"
    "      \"formats\", \"layouts\" or \"symbols\", a stack \"labels\") to OUT, byte for\n"
    "      byte as the program saves it. Every object needs the keys of all its\n"
    "      members, as to-json writes them, and no other (a barcode field, kind 4,\n"
    "      has \"m_nStrichcode\": 0 EAN-13, 1 EAN-8, 2 Code 128).\n"
    "  tavik import-ini INI --app-path DIR [--rename]\n"
    "      Imports INI into DIR/Tavik.cfg (see tavik import-ini --help).\n"
    "  tavik fill OUT.et2 --app-path DIR [--format ID] [--template NAME] [--csv FILE.csv]\n"
    "      Builds a stack with one label per row of the columns that the template's\n"
    "      fields are bound to, as \"Mit Datenbank Verbinden\" does, and writes it to\n"
    "      OUT.et2. DIR holds Tavik.cfg (and symbols/); format and template default\n"
    "      to the start format and template. With --csv every binding reads FILE.csv\n"
    "      as its table (named after the file) instead of its data source.\n"
    "  tavik print STACK (--pdf OUT | --printer NAME) [--from N] [--to M]\n"
    "              [--copies K] [--start P] [--changed] [--strict]\n"
    "              [--app-path DIR]\n"
    "      Prints the stack onto its label sheets as \"Drucken\" does with \"Ganzer\n"
    "      Stapel\" (with --changed \"Alle geänderten\"): sheets N to M (default all;\n"
    "      a last sheet beyond the run is the run's last), K times (default 1), to\n"
    "      a PDF file (OUT is replaced only when complete) or a printer. With\n"
    "      --start the first label goes to place P of the first sheet (\"Beginnen\n"
    "      bei Etikette:\"; 1 is top left, counting row by row, up to the places of\n"
    "      a sheet) and the places before it stay empty. PDF pages are A4, or the\n"
    "      page of a sheet that came from the catalogue (see add-sheet). Labels\n"
    "      whose barcode can be no barcode (a wrong check digit, a letter in an\n"
    "      EAN) are listed on standard error and printed without it, as are\n"
    "      texts cut off at the edge of their field; with --strict nothing is\n"
    "      printed then (exit 1).\n"
    "  tavik render STACK --png OUT [--label N] [--dpi D] [--app-path DIR]\n"
    "      Draws label N (default 1) as it prints, at D dots per inch (default\n"
    "      254: one pixel is 0.1 mm), as a PNG picture.\n"
    "      Both take the configuration from the settings, or from DIR (Tavik.cfg,\n"
    "      symbols in DIR/symbols).\n"
    "  tavik import-ets OLD.ets OUT.et2 --app-path DIR [--template NAME --map OLDFIELD=NEWFIELD ...]\n"
    "      Imports the old stack OLD.ets into the new stack OUT.et2, as \"Alte Stapel\n"
    "      importieren\" does. Without --template every old label is rebuilt field by\n"
    "      field on the old stack's paper format (\"1:1 Import\"); with it each old\n"
    "      label fills a label of the template NAME of that paper format, each\n"
    "      --map taking the text of the old field OLDFIELD (its default text) into the\n"
    "      field NEWFIELD (\"Symbol1\", \"Symbol2\", ... for its symbol fields); several\n"
    "      old fields onto one new field are written one per line. On an error the\n"
    "      message is printed, nothing is written and the exit status is 1.\n"
    "  tavik search DIR|STACK... [--text TEXT]\n"
    "      Lists every label with a search field of the stacks named and of the\n"
    "      stack files (*.et2) of the folders named (by name), one line each:\n"
    "      stack file TAB label number TAB search text (line breaks and tabs of the\n"
    "      text as blanks). With --text only the labels whose search text contains\n"
    "      TEXT, letter case aside. Files that are no stack files are skipped with a\n"
    "      note; a STACK or DIR that cannot be read gives the exit status 1.\n"
    "  tavik sheets [--search TEXT]\n"
    "      Lists the label sheets of the makers' catalogue (libglabels-3.0/templates\n"
    "      in the data folders, from the package glabels-data) that can become paper\n"
    "      formats, one line each: maker TAB part number TAB description TAB labels\n"
    "      across x down TAB label width x height mm. With --search only the sheets\n"
    "      whose maker, part number and description hold every word of TEXT, letter\n"
    "      case aside (\"3474\", \"Zweckform 3474\"). Round, elliptical and CD labels,\n"
    "      and sheets whose labels lie in no single grid, are not listed. Without the\n"
    "      catalogue the exit status is 1.\n"
    "  tavik add-sheet MAKER PART --app-path DIR\n"
    "      Adds the catalogue's sheet PART of MAKER (letter case aside) to\n"
    "      DIR/Tavik.cfg (created when missing) as \"Papierformat\" / \"Aus Katalog...\"\n"
    "      does: a paper format in the group MAKER named \"PART (W x H mm)\", with one\n"
    "      template on a new empty layout \"MAKER PART\". Prints the format's number,\n"
    "      group and name, separated by tabs; a sheet added before is not added\n"
    "      again. A sheet that is not in the catalogue: the message, exit status 1,\n"
    "      nothing written.\n";

// Printed only for "import-ini --help", which is checked before any other argument of import-ini.
const char* const kImportHelp =
    "Usage: tavik import-ini INI --app-path DIR [--rename]\n"
    "\n"
    "Imports the paper formats, templates, layouts and symbols of INI into the\n"
    "configuration store DIR/Tavik.cfg (created when missing), as the program's\n"
    "button \"Tavik.ini importieren\" does, but without questions.\n"
    "\n"
    "Name conflicts are settled as the program's \"Name vergeben\" dialog would be\n"
    "with Cancel: a paper format whose group and name exist already, a layout\n"
    "whose name exists already (with the templates that use it) and a symbol\n"
    "whose name exists already with another file are not imported. With\n"
    "--rename they are imported under the first free name \"NAME (2)\",\n"
    "\"NAME (3)\", ... instead. Each conflict is reported on standard error.\n"
    "Paper format numbers already in use move on to the next free number.\n"
    "\n"
    "INI is read as UTF-8 when it is UTF-8 (with or without byte order mark), else\n"
    "as Windows-1252. A file without a [format], [vorlage...], [layout...] or\n"
    "[symbol] section is refused. Numbers outside their range are held within it\n"
    "and control characters become blanks; each is reported with its line.\n";

// One run of a command: where its output and its messages go.
class CTavikRun : public messages::MessageSeam {
 public:
  // install returns the seam that was in place before, and the destructor puts it back, so runs
  // may nest. Copies are deleted because two objects would restore the same seam twice.
  CTavikRun(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) { m_pPrevious = messages::install(this); }
  ~CTavikRun() override { messages::install(m_pPrevious); }
  CTavikRun(const CTavikRun&) = delete;
  CTavikRun& operator=(const CTavikRun&) = delete;

  // The program's own messages; questions get their cautious answer.
  messages::Answer show(const QString& text, messages::Buttons buttons, messages::Icon) override {
    m_err << "tavik: " << text.toStdString() << '\n';
    // A message with only Ok gets Ok, a yes/no question gets No, and every other set of buttons
    // gets Cancel.
    switch (buttons) {
      case messages::Buttons::Ok: return messages::Answer::Ok;
      case messages::Buttons::YesNo: return messages::Answer::No;
      default: return messages::Answer::Cancel;
    }
  }

  // Messages go to the error stream, one per line, so standard output holds only command results.
  void Say(const QString& text) { m_err << "tavik: " << text.toStdString() << '\n'; }
  // Reports the text and gives status 1, so callers can end with return Fail(...).
  int Fail(const QString& text) {
    Say(text);
    return 1;
  }
  // The usage text goes to the error stream with status 2.
  int Usage() {
    m_err << kUsage;
    return 2;
  }
  // Writes help text to the output; the caller decides the status.
  void Print(const char* text) { m_out << text; }

  int ToJson(const QString& path, bool store);
  int FromJson(const QString& jsonPath, const QString& outPath);
  int ImportIni(const QString& iniPath, const QString& appPath, bool rename);
  int Fill(const QString& outPath, const QString& appPath, const QString& formatId, const QString& templateName,
           const QString& csvFile);
  int ImportEts(const QString& etsPath, const QString& outPath, const QString& appPath, const QString& templateName,
                const QStringList& maps);
  int Search(const QStringList& places, const QString& text);
  int Sheets(const QString& text);
  int AddSheet(const QString& maker, const QString& part, const QString& appPath);

 private:
  bool LoadStore(const QString& storePath, CStoreContent& store, const QString& consequence);
  // The catalogue of label sheets; false after the reason when there is none.
  bool LoadKatalog(CKatalog& katalog) {
    if (katalog.Load()) return true;
    Say(QStringLiteral("no catalogue of label sheets found (libglabels-3.0/templates in the data folders; "
                       "Debian package glabels-data)"));
    return false;
  }
  // Saves through `write`, which throws CArchiveException when the file
  // refuses the bytes.
  int Save(const QString& path, const std::function<void(QIODevice&)>& write) {
    // SaveFileSafely takes a writer that reports success. This one reports true once `write` has
    // returned.
    const auto written = [&write](QIODevice& file) {
      write(file);
      return true;
    };
    QString why;
    // Gives 0 only when the save reports saved. Otherwise it gives the CannotWrite message with
    // the reason and status 1.
    return SaveFileSafely(path, written, &why) == SaveResult::saved ? 0 : Fail(CannotWrite(path, why));
  }

  // Receives command results: JSON, search hits, sheet lines and help text.
  std::ostream& m_out;
  // Receives every message, each on its own line.
  std::ostream& m_err;
  // The seam installed before this run, put back by the destructor.
  messages::MessageSeam* m_pPrevious;
};

// The answers of import-ini: Cancel, or with --rename the first free name.
class CCommandLineNames : public CNameVergeben {
 public:
  CCommandLineNames(CTavikRun& run, bool rename) : m_run(run), m_rename(rename) {}

  std::optional<std::string> AskName(NameConflict kind, const QString&, const std::string& proposed,
                                     const std::function<bool(const std::string&)>& taken) override {
    // The message names what clashes: a paper format, a layout (worded as a template), or a
    // symbol.
    const QString what = kind == NameConflict::PapierFormat ? QStringLiteral("a paper format of this group and name exists")
                         : kind == NameConflict::Layout     ? QStringLiteral("a template of this name exists")
                                                            : QStringLiteral("a symbol of this name exists with another file");
    // Without --rename each clash is reported and skipped, as Cancel would do.
    if (!m_rename) {
      m_run.Say(QStringLiteral("\"%1\": %2. Not imported.").arg(toQString(proposed), what));
      return std::nullopt;
    }
    std::string name;
    // Tries " (2)", then " (3)", and so on, until `taken` rejects the name. For "layout Regal"
    // with "layout Regal (2)" free, the result is "layout Regal (2)".
    for (int n = 2; taken(name = proposed + " (" + std::to_string(n) + ")"); ++n) {
    }
    m_run.Say(QStringLiteral("\"%1\": %2. Imported as \"%3\".").arg(toQString(proposed), what, toQString(name)));
    return name;
  }

 private:
  CTavikRun& m_run;
  bool m_rename;
};

// The program saves an empty store as a file without bytes.
void readStore(const QByteArray& bytes, CStoreContent& store) {
  // An empty file leaves `store` without formats, layouts or symbols instead of being parsed. So
  // to-json prints the empty store, and import-ini starts from it.
  if (!bytes.isEmpty()) ReadStoreBytes(bytes, store);
}

QString archiveError(const QString& path, const CArchiveException& e) {
  // Gives "PATH: damaged file (REASON)", after which callers may add what follows from it.
  return QStringLiteral("%1: damaged file (%2)").arg(path, QString::fromLatin1(e.what()));
}

int CTavikRun::ToJson(const QString& path, bool store) {
  QFile file(path);
  // The file is checked and opened before anything is read. As the tests show, devices, folders
  // and files over kMaxStackFileBytes are refused with a reason.
  if (QString why; !OpenInputFile(file, kMaxStackFileBytes, why)) return Fail(InputFileProblem(path, why));
  CStoreContent storeContent;
  CStackContent stackContent;
  try {
    if (store) {
      // A store is read whole from its bytes, while a stack is read through an archive.
      readStore(file.readAll(), storeContent);
    } else {
      CArchive ar(&file, CArchive::load);
      ReadStackFile(ar, stackContent.labels, stackContent.binding);
      // What follows the stack is no part of it: such a file is not what it claims to be.
      if (!ar.AtEnd()) return Fail(QStringLiteral("%1: damaged file (bytes after the stack)").arg(path));
    }
  } catch (const CArchiveException& e) {
    // An archive error of either kind becomes a damaged-file message. Nothing has been printed
    // yet, so a failed read leaves standard output empty.
    return Fail(archiveError(path, e));
  }
  // JSON is written only after the whole file has been read.
  if (store) WriteStoreJson(m_out, storeContent);
  else WriteStackJson(m_out, stackContent);
  return 0;
}

int CTavikRun::FromJson(const QString& jsonPath, const QString& outPath) {
  CJsonText json;
  QString error;
  // Load reads the file, or a pipe such as /dev/stdin, and gives the reason when it cannot.
  if (!json.Load(jsonPath, error)) return Fail(InputFileProblem(jsonPath, error));
  CStackContent stack;
  CStoreContent store;
  bool lossy = false;
  JsonContent content;
  try {
    // ReadJson fills either the stack or the store and says which. lossy becomes true when a
    // character had no Windows-1252 form. A CJsonError names the place, e.g. "labels[0]: missing
    // key m_nStatus", and is shown after the path.
    content = ReadJson(json, stack, store, lossy);
  } catch (const CJsonError& e) {
    return Fail(QStringLiteral("%1: %2").arg(jsonPath, QString::fromUtf8(e.what())));
  }
  json = CJsonText();  // not needed while the file is written

  // Save starts only after the JSON was read without error, so bad JSON leaves OUT as it was.
  const int status = Save(outPath, [&](QIODevice& file) {
    // A store goes out in the store format. A stack goes through an archive, which is closed
    // inside the writer while the file is still open.
    if (content == JsonContent::store) {
      WriteConfigStore(file, store.formats, store.layouts, store.symbols);
      return;
    }
    CArchive ar(&file, CArchive::store);
    WriteStackFile(ar, stack.labels, stack.binding);
    ar.Close();
  });
  // One notice however many characters were replaced, and only after the file was saved.
  if (status == 0 && lossy) Say(QStringLiteral("Some characters have no Windows-1252 form; they were written as '?'."));
  return status;
}

// The store DIR/Tavik.cfg into `store`, empty when there is no such file;
// false after the reason when it cannot be read.
bool CTavikRun::LoadStore(const QString& storePath, CStoreContent& store, const QString& consequence) {
  QFile storeFile(storePath);
  // A missing store is not an error: `store` stays empty, and a later save creates the file.
  if (!storeFile.exists()) return true;
  if (QString why; !OpenInputFile(storeFile, kMaxStackFileBytes, why)) {
    Fail(InputFileProblem(storePath, why));
    return false;
  }
  try {
    readStore(storeFile.readAll(), store);
  } catch (const CArchiveException& e) {
    // `consequence`, such as "; nothing imported", follows the damaged-file message.
    Fail(archiveError(storePath, e) + consequence);
    return false;
  }
  return true;
}

int CTavikRun::ImportIni(const QString& iniPath, const QString& appPath, bool rename) {
  // The folder must exist; only the store file inside it may be missing.
  if (!QFileInfo(appPath).isDir()) return Fail(QStringLiteral("%1: no such folder").arg(appPath));
  const QString storePath = QDir(appPath).filePath(QStringLiteral("Tavik.cfg"));
  CStoreContent store;
  // An unreadable store ends the import before the INI is read.
  if (!LoadStore(storePath, store, QStringLiteral("; nothing imported"))) return 1;

  CIniImport import;
  if (!ReadIniFile(iniPath, import)) return 1;  // the import has said why
  // Clashes are settled through `names`: skipped, or with --rename taken under a new name.
  CCommandLineNames names(*this, rename);
  import.Merge(store.formats, store.layouts, store.symbols, names);
  // An empty store is an empty file, which the program takes for a damaged one.
  if (store.formats.empty() && store.layouts.empty() && store.symbols.empty())
    return Fail(QStringLiteral("%1 holds no paper format, template or symbol; nothing written").arg(iniPath));
  // The store is saved only after the merge, and only when it holds something.
  return Save(storePath, [&store](QIODevice& file) {
    WriteConfigStore(file, store.formats, store.layouts, store.symbols);
  });
}

int CTavikRun::Fill(const QString& outPath, const QString& appPath, const QString& formatId,
                    const QString& templateName, const QString& csvFile) {
  // --app-path must name an existing folder. The format and template checks below work on the app
  // started from it.
  if (!QFileInfo(appPath).isDir()) return Fail(QStringLiteral("%1: no such folder").arg(appPath));
  CTavikSorviaApp app;
  app.StartUp(appPath);
  if (!formatId.isEmpty()) {
    bool number = false;
    // toInt leaves `number` false for text such as "eins", which fails like a format number that
    // does not exist.
    const int id = formatId.toInt(&number);
    const auto format = std::find_if(app.m_pFormate.begin(), app.m_pFormate.end(),
                                     [id](const CPapierFormat* f) { return f->m_nID == id; });
    if (!number || format == app.m_pFormate.end())
      return Fail(QStringLiteral("no paper format %1 in %2").arg(formatId, app.StorePath()));
    app.m_pAktFormat = *format;
    // The layout is cleared along with the format change, and --template below may set it again.
    app.m_pAktLayout = nullptr;
  }
  if (!templateName.isEmpty()) {
    CPapierFormat* format = app.m_pAktFormat;
    // Without a current format the first format is searched. With no formats at all the loop sees
    // an empty list, and the template is not found.
    if (!format && !app.m_pFormate.empty()) format = app.m_pFormate.front();
    const CVorlage* vorlage = nullptr;
    for (const CVorlage* v : format ? format->m_Vorlagen : std::vector<CVorlage*>())
      if (v->m_strName == fromQString(templateName)) vorlage = v;
    if (!vorlage) return Fail(QStringLiteral("no template \"%1\" on the paper format").arg(templateName));
    app.m_pAktFormat = format;
    app.m_pAktLayout = vorlage->m_pLayout;
  }
  CTavikSorviaDoc doc(app);
  doc.OnNewDocument();
  // Filling runs first, and the file is saved only if filling succeeded. Neither failure prints a
  // message here.
  if (!doc.FillFromDatabase(csvFile) || !doc.SaveStackFile(outPath)) return 1;
  return 0;
}

int CTavikRun::ImportEts(const QString& etsPath, const QString& outPath, const QString& appPath,
                         const QString& templateName, const QStringList& maps) {
  if (!QFileInfo(appPath).isDir()) return Fail(QStringLiteral("%1: no such folder").arg(appPath));
  CTavikSorviaApp app;
  app.StartUp(appPath);
  CImportFilter import(app);
  if (!import.Open(etsPath)) return 1;  // the import has said why
  if (!templateName.isEmpty()) {
    const CVorlage* vorlage = nullptr;
    // Only the templates of the old stack's paper format are searched, and again the last of equal
    // names wins.
    for (const CVorlage* v : import.m_pFormat->m_Vorlagen)
      if (v->m_strName == fromQString(templateName)) vorlage = v;
    if (!vorlage || !vorlage->m_pLayout)
      return Fail(QStringLiteral("no template \"%1\" on the paper format \"%2\"")
                      .arg(templateName, toQString(import.m_pFormat->m_strName)));
    import.m_nMode = CImportFilter::gefiltert;
    import.ChooseLayout(vorlage->m_pLayout);
    const auto& oldNames = import.m_Stapel.fieldNames;
    const auto& newNames = import.m_NeueFelder;
    for (const QString& map : maps) {
      // Old field names may be empty (symbols), new ones never are.
      const qsizetype eq = map.indexOf(QLatin1Char('='));
      // The first '=' splits the pair: "A=B=C" maps the old field "A" to the new field "B=C", and
      // "=Symbol1" maps the empty old field name.
      if (eq < 0) return Fail(QStringLiteral("--map %1: OLDFIELD=NEWFIELD expected").arg(map));
      const std::string alt = fromQString(map.left(eq));
      const std::string neu = fromQString(map.mid(eq + 1));
      // Each pair is checked against both name lists before Map is called. The first bad pair ends
      // the command before anything is written.
      if (std::find(oldNames.begin(), oldNames.end(), alt) == oldNames.end())
        return Fail(QStringLiteral("--map %1: the old stack has no field \"%2\"").arg(map, toQString(alt)));
      if (std::find(newNames.begin(), newNames.end(), neu) == newNames.end())
        return Fail(QStringLiteral("--map %1: the template has no field \"%2\"").arg(map, toQString(neu)));
      import.Map(alt, neu);
    }
  }
  CTavikSorviaDoc doc(app);
  // The stack is built from the import, and the status depends only on saving it.
  doc.ImportOldStack(import);
  return doc.SaveStackFile(outPath) ? 0 : 1;
}

// Tabs and line breaks of a text as blanks, so that it stays in its column.
std::string oneColumn(std::string line) {
  // "Milch\r\n1 l" becomes "Milch  1 l", with one blank for each of the two characters.
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  return line;
}

std::string oneColumn(const QString& text) { return oneColumn(text.toStdString()); }

int CTavikRun::Search(const QStringList& places, const QString& text) {
  const std::string part = fromQString(text);
  int status = 0;
  // `named` tells a path given on the command line from one found in a folder. Only a named path
  // that is not a stack file sets status 1; found ones are noted and skipped.
  const auto list = [&](const QString& path, bool named) {
    CStackContent stack;
    if (!ReadStackFileAt(path, stack)) {
      Say(QStringLiteral("%1: no stack file, skipped").arg(path));
      if (named) status = 1;
      return;
    }
    for (const CSearchHit& hit : SearchHits(stack.labels)) {
      // Matching ignores letter case and works on the Windows-1252 text. The text is turned into
      // UTF-8 only for output.
      if (!cp1252::containsNoCase(hit.text, part)) continue;
      m_out << path.toStdString() << '\t' << hit.number << '\t' << oneColumn(cp1252::toUtf8(hit.text)) << '\n';
    }
  };
  for (const QString& place : places) {
    const QFileInfo info(place);
    // A missing place is reported, and the other places are still searched.
    if (!info.exists()) {
      Say(QStringLiteral("%1: no such file or folder").arg(place));
      status = 1;
    } else if (info.isDir()) {
      const QDir dir(place);
      // Only the stack files StackFilesIn lists in the folder are read; subfolders are not
      // searched.
      for (const QString& name : StackFilesIn(place)) list(dir.filePath(name), false);
    } else {
      list(place, true);
    }
  }
  // The status is 1 if any named place failed, even when others gave hits.
  return status;
}

int CTavikRun::Sheets(const QString& text) {
  CKatalog katalog;
  if (!LoadKatalog(katalog)) return 1;
  // One line per sheet Search returns. The text columns go through oneColumn, and the size is
  // asked for with '.' as decimal separator.
  for (const CKatalogBogen* b : katalog.Search(text))
    m_out << oneColumn(b->m_strHersteller) << '\t' << oneColumn(b->m_strTeil) << '\t'
          << oneColumn(b->m_strBeschreibung) << '\t' << b->m_nLabelsX << " x " << b->m_nLabelsY << '\t'
          << b->LabelSize(QLatin1Char('.')).toStdString() << '\n';
  return 0;
}

int CTavikRun::AddSheet(const QString& maker, const QString& part, const QString& appPath) {
  if (!QFileInfo(appPath).isDir()) return Fail(QStringLiteral("%1: no such folder").arg(appPath));
  CKatalog katalog;
  // The catalogue is loaded and the sheet found before the store is touched, so an unknown sheet
  // writes nothing.
  if (!LoadKatalog(katalog)) return 1;
  const CKatalogBogen* bogen = katalog.Find(maker, part);
  if (!bogen)
    return Fail(QStringLiteral("the catalogue has no sheet %1 %2 (see tavik sheets --search)").arg(maker, part));
  const QString storePath = QDir(appPath).filePath(QStringLiteral("Tavik.cfg"));
  CStoreContent store;
  if (!LoadStore(storePath, store, QStringLiteral("; nothing added"))) return 1;
  const auto report = [this](const CPapierFormat& format) {
    m_out << format.m_nID << '\t' << cp1252::toUtf8(format.m_strGruppe) << '\t' << cp1252::toUtf8(format.m_strName)
          << '\n';
  };
  // A sheet already in the store is reported with its existing format and status 0, and is not
  // added again.
  if (const CPapierFormat* before = FindKatalogFormat(store.formats, *bogen)) {
    Say(QStringLiteral("%1 holds this sheet already; nothing added").arg(storePath));
    report(*before);
    return 0;
  }
  // The format and its new layout are added to the store in memory, and Save then writes the whole
  // store.
  const CPapierFormat* format = AddKatalogFormat(store.formats, store.layouts, *bogen);
  const int status = Save(storePath, [&store](QIODevice& file) {
    WriteConfigStore(file, store.formats, store.layouts, store.symbols);
  });
  // The format line is printed only after the store was saved.
  if (status == 0) report(*format);
  return status;
}

int runCommand(CTavikRun& run, const QStringList& arguments, std::ostream& err) {
  QStringList args = arguments;
  // No words at all is a usage error, status 2.
  if (args.isEmpty()) return run.Usage();
  // --help and -h count only as the first word; anywhere else they are left to the command's own
  // checks.
  if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
    run.Print(kUsage);
    return 0;
  }
  const QString command = args.takeFirst();
  // removeAll takes out every copy of the flag wherever it stands. So a flag may come before or
  // after the other words, and repeats count once.
  const auto flag = [&](const char* name) { return args.removeAll(QLatin1String(name)) > 0; };

  if (command == QLatin1String("to-json")) {
    const bool store = flag("--store");
    if (args.size() != 1) return run.Usage();
    // "TAVIK.CFG" is read as a store without --store, because the ending is compared without
    // letter case.
    return run.ToJson(args[0], store || args[0].endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive));
  }
  if (command == QLatin1String("from-json")) {
    if (args.size() != 2) return run.Usage();
    return run.FromJson(args[0], args[1]);
  }
  if (command == QLatin1String("import-ini")) {
    // import-ini --help prints its help whatever other words come with it.
    if (flag("--help")) {
      run.Print(kImportHelp);
      return 0;
    }
    const bool rename = flag("--rename");
    const qsizetype at = args.indexOf(QLatin1String("--app-path"));
    // at + 1 >= size means --app-path is the last word, with no folder after it.
    if (at < 0 || at + 1 >= args.size()) return run.Usage();
    const QString appPath = args[at + 1];
    // Removes the flag and its folder, so only the INI path may remain.
    args.remove(at, 2);
    if (args.size() != 1) return run.Usage();
    return run.ImportIni(args[0], appPath, rename);
  }
  if (command == QLatin1String("fill")) {
    // Each option takes the word after it.
    const auto option = [&](const char* name, QString& value) {
      const qsizetype at = args.indexOf(QLatin1String(name));
      // An absent option leaves its value empty and is accepted; an option that is the last word
      // fails.
      if (at < 0) return true;
      if (at + 1 >= args.size()) return false;
      value = args[at + 1];
      args.remove(at, 2);
      return true;
    };
    QString appPath, formatId, templateName, csvFile;
    // --app-path is required, and the other three stay empty when absent, in which case Fill keeps
    // the start format, the start template and the data source.
    if (!option("--app-path", appPath) || !option("--format", formatId) || !option("--template", templateName) ||
        !option("--csv", csvFile) || appPath.isEmpty() || args.size() != 1)
      return run.Usage();
    return run.Fill(args[0], appPath, formatId, templateName, csvFile);
  }
  if (command == QLatin1String("import-ets")) {
    QString appPath, templateName;
    QStringList maps;
    // i moves on only past ordinary words; after a removal the next word has moved to i. --map may
    // repeat, while a later --app-path or --template replaces an earlier one.
    for (qsizetype i = 0; i < args.size();) {
      const QString& a = args[i];
      if (a == QLatin1String("--app-path") || a == QLatin1String("--template") || a == QLatin1String("--map")) {
        if (i + 1 >= args.size()) return run.Usage();
        const QString value = args[i + 1];
        if (a == QLatin1String("--app-path")) appPath = value;
        else if (a == QLatin1String("--template")) templateName = value;
        else maps << value;
        args.remove(i, 2);
      } else {
        ++i;
      }
    }
    // --map without --template is a usage error, since maps need a template's fields.
    if (appPath.isEmpty() || args.size() != 2 || (!maps.isEmpty() && templateName.isEmpty())) return run.Usage();
    return run.ImportEts(args[0], args[1], appPath, templateName, maps);
  }
  if (command == QLatin1String("search")) {
    QString text;
    if (const qsizetype at = args.indexOf(QLatin1String("--text")); at >= 0) {
      if (at + 1 >= args.size()) return run.Usage();
      text = args[at + 1];
      args.remove(at, 2);
    }
    // At least one stack file or folder must be named.
    if (args.isEmpty()) return run.Usage();
    return run.Search(args, text);
  }
  if (command == QLatin1String("sheets")) {
    QString text;
    if (const qsizetype at = args.indexOf(QLatin1String("--search")); at >= 0) {
      if (at + 1 >= args.size()) return run.Usage();
      text = args[at + 1];
      args.remove(at, 2);
    }
    // sheets takes no word other than --search TEXT.
    if (!args.isEmpty()) return run.Usage();
    return run.Sheets(text);
  }
  if (command == QLatin1String("add-sheet")) {
    const qsizetype at = args.indexOf(QLatin1String("--app-path"));
    if (at < 0 || at + 1 >= args.size()) return run.Usage();
    const QString appPath = args[at + 1];
    args.remove(at, 2);
    if (args.size() != 2) return run.Usage();
    return run.AddSheet(args[0], args[1], appPath);
  }
  if (command == QLatin1String("print") || command == QLatin1String("render")) {
    // print and render read their own arguments and write messages to err directly. A 2 from
    // either is turned into the usage text here.
    const int status = command == QLatin1String("print") ? TavikPrint(args, err) : TavikRender(args, err);
    return status == 2 ? run.Usage() : status;
  }
  // An unknown command gives the usage text and status 2.
  return run.Usage();
}

}  // namespace

int runTavik(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  // The run stays the message seam for the whole command, and is replaced by the previous seam
  // when runTavik returns.
  CTavikRun run(out, err);
  const int status = runCommand(run, arguments, err);
  // Output lost on a full disk or a closed pipe must not pass for success.
  if (!out.flush()) return run.Fail(QStringLiteral("cannot write to standard output"));
  return status;
}

}  // namespace label
