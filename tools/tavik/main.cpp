// tavik: the label program's command-line companion, for users who script
// their labels. Converts stacks and configuration stores to and from JSON
// and imports a Tavik.ini without questions.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>

#include "ConfigStore.h"
#include "IniImport.h"
#include "SafeSave.h"
#include "TavikJson.h"
#include "Text.h"

using namespace label;

namespace {

const char* const kUsage =
    "Usage:\n"
    "  tavik to-json [--store] FILE\n"
    "      Prints a stack (.et2) or a configuration store (.cfg, or any file with\n"
    "      --store) as JSON, as stored in the file, strings in UTF-8.\n"
    "  tavik from-json JSON OUT\n"
    "      Writes the stack or configuration store that JSON describes (a store has\n"
    "      \"formats\", \"layouts\" or \"symbols\", a stack \"labels\") to OUT, byte for\n"
    "      byte as the program saves it.\n"
    "  tavik import-ini INI --app-path DIR [--rename]\n"
    "      Imports INI into DIR/Tavik.cfg (see tavik import-ini --help).\n";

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
    "Paper format numbers already in use move on to the next free number.\n";

void say(const QString& text) { std::fprintf(stderr, "tavik: %s\n", text.toLocal8Bit().constData()); }

int fail(const QString& text) {
  say(text);
  return 1;
}

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The answers of import-ini: Cancel, or with --rename the first free name.
class CCommandLineNames : public CNameVergeben {
 public:
  explicit CCommandLineNames(bool rename) : m_rename(rename) {}

  std::optional<std::string> AskName(const QString& text, const std::string& proposed,
                                     const std::function<bool(const std::string&)>& taken) override {
    // The dialog's first line names the kind: "Dieses Papierformat ist bereits definiert,".
    QString what = text.section(QLatin1Char('\n'), 0, 0);
    if (what.endsWith(QLatin1Char(','))) what.chop(1);
    if (!m_rename) {
      say(QStringLiteral("\"%1\": %2. Not imported.").arg(toQString(proposed), what));
      return std::nullopt;
    }
    std::string name;
    for (int n = 2; taken(name = proposed + " (" + std::to_string(n) + ")"); ++n) {
    }
    say(QStringLiteral("\"%1\": %2. Imported as \"%3\".").arg(toQString(proposed), what, toQString(name)));
    return name;
  }

 private:
  bool m_rename;
};

QString archiveError(const QString& path, const CArchiveException& e) {
  return QStringLiteral("%1: damaged file (%2)").arg(path, QString::fromLatin1(e.what()));
}

int toJson(const QString& path, bool store) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("%1: cannot open (%2)").arg(path, file.errorString()));
  QJsonObject json;
  try {
    if (store) {
      CStoreContent content;
      ReadConfigStore(file, content.formats, content.layouts, content.symbols);
      json = StoreToJson(content);
    } else {
      CStackContent content;
      CArchive ar(&file, CArchive::load);
      ReadStackFile(ar, content.labels, content.binding);
      json = StackToJson(content);
    }
  } catch (const CArchiveException& e) {
    return fail(archiveError(path, e));
  }
  const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
  std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
  return 0;
}

int fromJson(const QString& jsonPath, const QString& outPath) {
  QFile file(jsonPath);
  if (!file.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("%1: cannot open (%2)").arg(jsonPath, file.errorString()));
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError)
    return fail(QStringLiteral("%1: not JSON at byte %2 (%3)").arg(jsonPath).arg(parseError.offset).arg(parseError.errorString()));
  const QJsonObject json = doc.object();

  bool lossy = false;
  SaveResult result;
  try {
    if (json.contains(QLatin1String("labels"))) {
      CStackContent content;
      StackFromJson(json, content, lossy);
      result = SaveFileSafely(outPath, [&](QIODevice& out) {
        CArchive ar(&out, CArchive::store);
        WriteStackFile(ar, content.labels, content.binding);
        ar.Close();
        return true;
      });
    } else if (json.contains(QLatin1String("formats")) || json.contains(QLatin1String("layouts")) ||
               json.contains(QLatin1String("symbols"))) {
      CStoreContent content;
      StoreFromJson(json, content, lossy);
      result = SaveFileSafely(outPath, [&](QIODevice& out) {
        WriteConfigStore(out, content.formats, content.layouts, content.symbols);
        return true;
      });
    } else {
      return fail(QStringLiteral("%1: neither a stack (\"labels\") nor a store (\"formats\", \"layouts\", \"symbols\")")
                      .arg(jsonPath));
    }
  } catch (const CJsonError& e) {
    return fail(QStringLiteral("%1: %2").arg(jsonPath, QString::fromUtf8(e.what())));
  }
  if (result != SaveResult::saved) return fail(QStringLiteral("%1: cannot write").arg(outPath));
  if (lossy) say(QStringLiteral("Some characters have no Windows-1252 form; they were written as '?'."));
  return 0;
}

int importIni(const QString& iniPath, const QString& appPath, bool rename) {
  if (!QFileInfo(appPath).isDir()) return fail(QStringLiteral("%1: no such folder").arg(appPath));
  const QString storePath = QDir(appPath).filePath(QStringLiteral("Tavik.cfg"));
  CStoreContent store;
  QFile storeFile(storePath);
  if (storeFile.exists()) {
    if (!storeFile.open(QIODevice::ReadOnly))
      return fail(QStringLiteral("%1: cannot open (%2)").arg(storePath, storeFile.errorString()));
    try {
      ReadConfigStore(storeFile, store.formats, store.layouts, store.symbols);
    } catch (const CArchiveException& e) {
      return fail(archiveError(storePath, e) + QStringLiteral("; nothing imported"));
    }
  }

  QFile ini(iniPath);
  if (!ini.open(QIODevice::ReadOnly)) return fail(QStringLiteral("Tavik.ini nicht gefunden ") + iniPath);
  const QByteArray text = ini.readAll();
  CIniImport import;
  import.Read(std::string_view(text.constData(), static_cast<size_t>(text.size())));
  CCommandLineNames names(rename);
  import.Merge(store.formats, store.layouts, store.symbols, names);

  const SaveResult result = SaveFileSafely(storePath, [&](QIODevice& out) {
    WriteConfigStore(out, store.formats, store.layouts, store.symbols);
    return true;
  });
  if (result != SaveResult::saved) return fail(QStringLiteral("%1: cannot write").arg(storePath));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
    std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 2 : 0;
  }
  const QString command = args.takeFirst();
  const auto flag = [&](const char* name) { return args.removeAll(QLatin1String(name)) > 0; };

  if (command == QLatin1String("to-json")) {
    const bool store = flag("--store");
    if (args.size() != 1) return usage();
    return toJson(args[0], store || args[0].endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive));
  }
  if (command == QLatin1String("from-json")) {
    if (args.size() != 2) return usage();
    return fromJson(args[0], args[1]);
  }
  if (command == QLatin1String("import-ini")) {
    if (flag("--help")) {
      std::fputs(kImportHelp, stdout);
      return 0;
    }
    const bool rename = flag("--rename");
    const qsizetype at = args.indexOf(QLatin1String("--app-path"));
    if (at < 0 || at + 1 >= args.size()) return usage();
    const QString appPath = args[at + 1];
    args.remove(at, 2);
    if (args.size() != 1) return usage();
    return importIni(args[0], appPath, rename);
  }
  return usage();
}
