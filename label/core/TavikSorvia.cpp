/*
 * Implements the window-free application object on top of Qt settings. Machine-wide system-scope
 * values (paths, Euro factor, flags) are read by LoadSettings and written back by SaveSettings
 * only into an existing file. Per-user values (start format and layout, window rectangle, LRU,
 * UseChanges) go through UserSettings. StartUp reads the settings, lets `appPath` override the
 * folders, then loads the store and only afterwards picks the start format from the loaded lists.
 * Symbol pictures are shared through a cache keyed by symbol name and counted per acquire.
 */
#include "TavikSorvia.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "MessageSeam.h"
#include "Text.h"
#include "Units.h"

namespace label {

namespace {

const QString kOrganization = QStringLiteral("DORX");
const QString kApplication = QStringLiteral("Tavik Sorvia");

// The machine-wide settings; written only where the file already exists.
QSettings machineSettings() { return QSettings(QSettings::SystemScope, kOrganization, kApplication); }

// The per-user section "Settings". It shares its name with the machine-wide
// group, so it must never fall back to those values.
class UserSettings : public QSettings {
 public:
  UserSettings() : QSettings(QSettings::UserScope, kOrganization, kApplication) {
    // By default QSettings would look up a key missing in the user scope in the system scope, e.g.
    // "AutoSave" of the machine-wide "Settings" group.
    setFallbacksEnabled(false);
    beginGroup(QStringLiteral("Settings"));
  }
};

// A settings value as the text it was written as. An INI file may hold a
// value with commas unquoted, which QSettings hands back as a list.
std::string settingText(const QVariant& v) {
  // Example: an unquoted value 1,5 comes back as the list ("1", "5"); joined with ',' it is "1,5"
  // again.
  if (v.typeId() == QMetaType::QStringList) return fromQString(v.toStringList().join(QLatin1Char(',')));
  return fromQString(v.toString());
}

}  // namespace

CTavikSorviaApp::~CTavikSorviaApp() {
  // Cleared before DeleteModel frees the formats and layouts, so these labels go while the model
  // and the symbol cache still exist.
  g_Ablage.clear();
  g_pMuster.reset();
  DeleteModel();
}

void CTavikSorviaApp::StartUp(const QString& appPath) {
  g_pMuster.reset();
  // LoadSettings sets it only when the "ODBC" key exists, so a missing key leaves it 0.
  m_bODBC = 0;
  LoadSettings();
  // Example: "/opt/x" gives "/opt/x/" as app and save path, and "/opt/x/symbols/" as symbol path
  // when that subfolder exists.
  if (!appPath.isEmpty()) {
    const QDir folder(appPath);
    m_strAppPath = fromQString(folder.absolutePath()) + '/';
    m_strSavePath = m_strAppPath;
    m_strSymbolPath = folder.exists(QStringLiteral("symbols")) ? m_strAppPath + "symbols/" : m_strAppPath;
  }
  LoadStore();
  // Must follow LoadStore, since it searches m_pFormate.
  ChooseStartFormat();
}

void CTavikSorviaApp::ReadUseChanges() {
  UserSettings user;
  // Only the exact text "TRUE" turns it on; a missing key or any other text gives false.
  g_bUebernehmen = user.value(QStringLiteral("UseChanges")).toString() == QStringLiteral("TRUE");
}

void CTavikSorviaApp::ExitInstance() {
  {
    // The inner scope ends this object, which writes its changes back, before DeleteModel clears
    // the pointers that supply the names.
    UserSettings user;
    // Without a current format or layout the value stored earlier stays.
    if (m_pAktFormat) user.setValue(QStringLiteral("Format"), toQString(m_pAktFormat->m_strName));
    if (m_pAktLayout) user.setValue(QStringLiteral("Layout"), toQString(m_pAktLayout->m_strName));
    user.setValue(QStringLiteral("UseChanges"), g_bUebernehmen ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  }
  DeleteModel();
}

void CTavikSorviaApp::DeleteModel() {
  m_pAktFormat = nullptr;
  m_pAktLayout = nullptr;
  // A deleted format may share templates with listed ones: freed together,
  // each template once.
  m_pFormate.insert(m_pFormate.end(), m_AusgemusterteFormate.begin(), m_AusgemusterteFormate.end());
  m_AusgemusterteFormate.clear();
  DeleteFormats(m_pFormate);
  DeleteLayouts(m_pLayouts);
  DeleteLayouts(m_AusgemusterteLayouts);
}

std::string FormatEuroFactor(float factor) {
  char buffer[64];
  // Examples: 2.0f prints "2" and becomes "2."; 1.95583f prints "1.95583" and stays; 1e10f prints
  // "1e+10" and becomes "1.e+010".
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(factor));
  std::string text = buffer;
  const size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // "nan" and "inf" get no point.
  if (mantissa.find('.') == std::string::npos && mantissa.find_first_of("ni") == std::string::npos) {
    mantissa += '.';
  }
  if (e == std::string::npos) return mantissa;
  // The exponent has three digits: "1.e+010".
  std::string exponent = text.substr(e + 2);
  while (exponent.size() < 3) exponent.insert(exponent.begin(), '0');
  // text[e + 1] is the exponent's sign: "1e-05" gives "1.e-005".
  return mantissa + 'e' + text[e + 1] + exponent;
}

float ParseEuroFactor(const std::string& text) { return static_cast<float>(parseDecimal(text)); }

void CTavikSorviaApp::LoadSettings() {
  QSettings s = machineSettings();
  const auto readPath = [&s](const char* key, std::string& member) {
    const QVariant v = s.value(QStringLiteral("Path/") + QLatin1String(key));
    // A missing key leaves the member as it was.
    if (v.isValid()) member = settingText(v);
  };
  readPath("AppPath", m_strAppPath);
  readPath("SavePath", m_strSavePath);
  readPath("SymbolPath", m_strSymbolPath);
  const QVariant euro = s.value(QStringLiteral("Settings/EuroFactor"));
  // A missing key keeps the current factor.
  if (euro.isValid()) m_fEuroFactor = ParseEuroFactor(settingText(euro));
  const auto readFlag = [&s](const char* key, const char* on, int32_t& member) {
    const QVariant v = s.value(QStringLiteral("Settings/") + QLatin1String(key));
    // Only the exact word counts: "TRUE" for AutoSave and ColorBkGd, lowercase "yes" for ODBC; any
    // other stored text gives 0.
    if (v.isValid()) member = settingText(v) == on ? 1 : 0;
  };
  readFlag("AutoSave", "TRUE", m_bAutoSave);
  readFlag("ColorBkGd", "TRUE", m_bColorBkGd);
  readFlag("ODBC", "yes", m_bODBC);
}

void CTavikSorviaApp::SaveSettings() {
  QSettings s = machineSettings();
  // Like the registry keys, nothing is created: the file and its groups
  // must exist already.
  if (!QFileInfo::exists(s.fileName()) || !s.isWritable()) return;
  const QStringList groups = s.childGroups();
  // Each group is written only if it exists, so a file holding just "Path" gets only the paths.
  if (groups.contains(QStringLiteral("Path"))) {
    s.beginGroup(QStringLiteral("Path"));
    // An empty path is not written, so the stored one stays.
    if (!m_strSymbolPath.empty()) s.setValue(QStringLiteral("SymbolPath"), toQString(m_strSymbolPath));
    if (!m_strSavePath.empty()) s.setValue(QStringLiteral("SavePath"), toQString(m_strSavePath));
    if (!m_strAppPath.empty()) s.setValue(QStringLiteral("AppPath"), toQString(m_strAppPath));
    s.endGroup();
  }
  if (groups.contains(QStringLiteral("Settings"))) {
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("EuroFactor"), QString::fromStdString(FormatEuroFactor(m_fEuroFactor)));
    s.setValue(QStringLiteral("AutoSave"), m_bAutoSave ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    s.setValue(QStringLiteral("ColorBkGd"), m_bColorBkGd ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    s.endGroup();
  }
}

void CTavikSorviaApp::ChooseStartFormat() {
  UserSettings user;
  const std::string format = fromQString(user.value(QStringLiteral("Format")).toString());
  const std::string layout = fromQString(user.value(QStringLiteral("Layout")).toString());
  m_pAktFormat = nullptr;
  m_pAktLayout = nullptr;
  for (CPapierFormat* f : m_pFormate) {
    if (f->m_strName == format) {
      m_pAktFormat = f;
      break;
    }
  }
  // Without the stored format no layout is chosen; the layout is sought only among that format's
  // templates, skipping templates without a layout.
  if (!m_pAktFormat) return;
  for (CVorlage* v : m_pAktFormat->m_Vorlagen) {
    if (v->m_pLayout && v->m_pLayout->m_strName == layout) {
      m_pAktLayout = v->m_pLayout;
      break;
    }
  }
}

CRect CTavikSorviaApp::WindowRect() const {
  UserSettings user;
  // Each side has its own default, so a rectangle stored in part mixes stored and default values.
  return CRect{user.value(QStringLiteral("Left"), 0).toInt(), user.value(QStringLiteral("Top"), 0).toInt(),
               user.value(QStringLiteral("Right"), 640).toInt(), user.value(QStringLiteral("Bottom"), 480).toInt()};
}

void CTavikSorviaApp::WriteLru(const QString& path) {
  UserSettings user;
  user.setValue(QStringLiteral("LRU"), path);
}

bool CTavikSorviaApp::HasWindowRect() const {
  UserSettings user;
  return user.contains(QStringLiteral("Right")) && user.contains(QStringLiteral("Bottom"));
}

QString CTavikSorviaApp::ReadLru() {
  UserSettings user;
  return user.value(QStringLiteral("LRU")).toString();
}

CPictureItem* CTavikSorviaApp::AcquireSymbol(const std::string& name, CDocument* doc) {
  // A hit only counts up; `doc` is used only when the picture is first created.
  if (auto it = m_mapSymbolCache.find(name); it != m_mapSymbolCache.end()) {
    ++it->second.m_nRefs;
    return it->second.m_pItem.get();
  }
  auto item = std::make_unique<CPictureItem>(doc);
  std::string file;
  // "kein Symbol" always maps to leer.bmp, whatever the symbol table holds.
  if (name == kKeinSymbol) {
    file = m_strSymbolPath + "leer.bmp";
    // On failure nothing is cached and the new item is freed; `file` is only the text the message
    // shows.
    if (!item->Link(joinPath(m_strSymbolPath, "leer.bmp"))) {
      messages::inform(QStringLiteral("Standart-Datei nicht gefunden!\n") + toQString(file));
      return nullptr;
    }
  } else if (auto sym = m_mapSymbole.find(name); sym != m_mapSymbole.end()) {
    file = m_strSymbolPath + sym->second;
    if (!item->Link(joinPath(m_strSymbolPath, sym->second))) {
      messages::inform(QStringLiteral("Datei nicht gefunden!\n") + toQString(file));
      return nullptr;
    }
  } else {
    messages::inform(QStringLiteral("Das Symbol\n") + toQString(name) +
                     QStringLiteral("\nist nicht definiert,\nfügen Sie es in Einstellungen->Symbole hinzu"));
    return nullptr;
  }
  // Entered only after a successful Link, so the cache holds only loaded pictures, counted from 1.
  CSymbolCacheEntry& entry = m_mapSymbolCache[name];
  entry.m_nRefs = 1;
  entry.m_pItem = std::move(item);
  return entry.m_pItem.get();
}

void CTavikSorviaApp::ReleaseSymbol(const std::string& name) {
  auto it = m_mapSymbolCache.find(name);
  if (it == m_mapSymbolCache.end()) return;
  // The last release erases the entry and frees the picture; a name not in the cache is ignored.
  if (--it->second.m_nRefs <= 0) m_mapSymbolCache.erase(it);
}

std::string CTavikSorviaApp::SymbolOfFile(const std::string& file) const {
  // The reverse of AcquireSymbol's file choice; when several names share a file, the first one
  // found wins.
  if (file == "leer.bmp") return kKeinSymbol;
  for (const auto& [name, symbolFile] : m_mapSymbole)
    if (symbolFile == file) return name;
  return std::string();
}

QStringList CTavikSorviaApp::SymbolNames() const {
  QStringList names;
  for (const auto& [name, file] : m_mapSymbole) names << toQString(name);
  return names;
}

bool CTavikSorviaApp::CopySymbolPicture(const std::string& name, const std::string& file) const {
  const auto known = m_mapSymbole.find(name);
  // A name not in the table copies leer.bmp, the picture "kein Symbol" shows.
  const std::string oldFile = known != m_mapSymbole.end() ? known->second : std::string("leer.bmp");
  // A file copied onto itself would be emptied first.
  if (oldFile == file) return true;
  return CopyPictureFile(joinPath(m_strSymbolPath, oldFile), joinPath(m_strSymbolPath, file));
}

}  // namespace label
