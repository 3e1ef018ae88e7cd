/*
 * Reads and writes the configuration store as one archive stream of formats, layouts and symbols,
 * and loads, saves and copies Tavik.cfg and Standard.cfg for the application. After reading, even
 * after an archive error, every unclaimed layout the stream created joins the layout list, and
 * unclaimed templates that no format holds are freed. Saving goes through SaveFileSafely; its
 * result and the target's state afterwards pick the message. RestoreStandard copies Standard.cfg
 * over Tavik.cfg, reloads, and makes the first format current.
 */
#include "ConfigStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <unordered_set>

#include "InputFile.h"
#include "MessageSeam.h"
#include "SafeSave.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

// Templates and layouts are held by plain references, so the stream may have
// read some that no list owns: a layout only a template names, or templates
// of a format dropped by an error.
void adoptUnclaimed(const CArchive& ar, CFormatList& formats, CLayoutList& layouts) {
  std::unordered_set<const CVorlage*> inFormats;
  for (const CPapierFormat* f : formats) inFormats.insert(f->m_Vorlagen.begin(), f->m_Vorlagen.end());
  for (CObject* obj : ar.UnclaimedObjects()) {
    if (obj->IsKindOf(&CLayout::runtimeClass)) {
      layouts.push_back(static_cast<CLayout*>(obj));
    } else if (obj->IsKindOf(&CVorlage::runtimeClass) && !inFormats.contains(static_cast<const CVorlage*>(obj))) {
      delete obj;
    }
  }
}

}  // namespace

void ReadConfigStore(QIODevice& file, CFormatList& formats, CLayoutList& layouts, CMapStringToString& symbols) {
  CArchive ar(&file, CArchive::load);
  try {
    SerializeList<CPapierFormat>(ar, formats);
    SerializeList<CLayout>(ar, layouts);
    SerializeMap(ar, symbols);
  } catch (const CArchiveException&) {
    // Runs before rethrowing so that the layouts read before the error are owned by the list and
    // stray templates are freed even when loading fails.
    adoptUnclaimed(ar, formats, layouts);
    throw;
  }
  adoptUnclaimed(ar, formats, layouts);
}

void WriteConfigStore(QIODevice& file, CFormatList& formats, CLayoutList& layouts, CMapStringToString& symbols) {
  CArchive ar(&file, CArchive::store);
  if (!formats.empty() || !layouts.empty() || !symbols.empty()) {
    SerializeList<CPapierFormat>(ar, formats);
    SerializeList<CLayout>(ar, layouts);
    SerializeMap(ar, symbols);
  }
  ar.Close();
}

QString CTavikSorviaApp::StorePath() const { return joinPath(m_strAppPath, "Tavik.cfg"); }

QString CTavikSorviaApp::StandardPath() const { return joinPath(m_strAppPath, "Standard.cfg"); }

QByteArray StoreBytes(CStoreContent& store) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  WriteConfigStore(device, store.formats, store.layouts, store.symbols);
  return bytes;
}

void ReadStoreBytes(const QByteArray& bytes, CStoreContent& store) {
  // QBuffer takes a non-const QByteArray, so the const input is copied before being opened
  // read-only.
  QByteArray copy = bytes;
  QBuffer device(&copy);
  device.open(QIODevice::ReadOnly);
  ReadConfigStore(device, store.formats, store.layouts, store.symbols);
}

void CTavikSorviaApp::LoadConfiguration() {
  LoadSettings();
  LoadStore();
}

void CTavikSorviaApp::LoadStore(const QString& path) {
  // The old model goes first, so a failed open leaves the lists empty and a failed read leaves
  // only what was read before the error.
  DeleteModel();
  QFile file(path);
  // A missing file asks for a Tavik.ini import; any other refusal, such as a size over
  // kMaxStackFileBytes, shows the reason OpenInputFile gave.
  if (QString why; !OpenInputFile(file, kMaxStackFileBytes, why)) {
    if (!file.exists())
      messages::inform(QStringLiteral("Datei konnte nicht geladen werden,\n importieren sie eine Tavik.ini"));
    else
      messages::inform(QStringLiteral("Ein kritischer Fehler trat auf!\n") + InputFileProblem(path, why));
    return;
  }
  try {
    ReadConfigStore(file, m_pFormate, m_pLayouts, m_mapSymbole);
  } catch (const CArchiveException&) {
    messages::inform(QStringLiteral("Ein kritischer Fehler trat auf!\n Tavik.cfg konnte nicht geladen werden."));
  }
}

void CTavikSorviaApp::SaveConfiguration() {
  const QString path = StorePath();
  QString why;
  const SaveResult result = SaveFileSafely(
      path,
      [this](QIODevice& file) {
        WriteConfigStore(file, m_pFormate, m_pLayouts, m_mapSymbole);
        return true;
      },
      &why);
  // A file or folder that is not there, or a file write-protected; otherwise
  // the reason after the path.
  const QFileInfo target(path);
  // The target is checked after the save: a write-protected existing file is reported first, then
  // a missing folder; any other failure gets the generic message with the reason.
  if (result == SaveResult::openFailed && target.exists() && !target.isWritable()) {
    messages::inform(QStringLiteral("Datei konnte nicht geschrieben werden,\n Sie ist schreibgeschützt.") + path);
  } else if (result == SaveResult::openFailed && !target.dir().exists()) {
    messages::inform(QStringLiteral("Datei konnte nicht geschrieben werden,\n Sie ist nicht vorhanden.") + path);
  } else if (result != SaveResult::saved) {
    messages::inform(SaveFailure(QStringLiteral("Datei konnte nicht geschrieben werden,"), path, why));
  }
  // Settings are saved even when the store could not be written.
  SaveSettings();
}

namespace {

// Copies `from` over the existing file `to` (which is never created). The
// messages name the file that could not be opened.
bool copyStore(const QString& from, const QString& to, const QString& fromMessage, const QString& toMessage) {
  QFile source(from);
  if (QString why; !OpenInputFile(source, kMaxStackFileBytes, why)) {
    messages::inform(fromMessage);
    return false;
  }
  const QByteArray bytes = source.readAll();
  QString why;
  // A missing target counts as failure without any write, so the file is never created; why stays
  // empty then and only toMessage is shown.
  if (!QFile::exists(to) ||
      SaveFileSafely(to, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, &why) !=
          SaveResult::saved) {
    messages::inform(why.isEmpty() ? toMessage : toMessage + QLatin1Char('\n') + why);
    return false;
  }
  return true;
}

const QString kCfgNotOpened = QStringLiteral("Die Datei Tavik.cfg konnte nicht geöffnet werden!");
const QString kStandardNotOpened = QStringLiteral("Die Datei Standard.cfg konnte nicht geöffnet werden!");

}  // namespace

void CTavikSorviaApp::SetAsStandard() {
  if (copyStore(StorePath(), StandardPath(), kCfgNotOpened, kStandardNotOpened)) {
    messages::inform(QStringLiteral("Aktuelle Konfiguration als Standard gesetzt"), messages::Icon::Information);
  }
}

void CTavikSorviaApp::RestoreStandard(CStandardRestoreHost& host) {
  // A false from SaveModified leaves the files and the model as they were.
  if (!host.SaveModified()) return;
  // A failed copy is only reported; the reload below still runs on whatever Tavik.cfg holds.
  copyStore(StandardPath(), StorePath(), kStandardNotOpened, kCfgNotOpened);
  host.ForgetModel();
  DeleteModel();
  LoadConfiguration();
  // An empty format list after reloading means the store did not load, so no current format is set
  // and no new stack is opened.
  if (m_pFormate.empty()) {
    messages::inform(QStringLiteral("Ein kritischer Fehler trat auf,\nTavik.cfg konnte nicht geladen werden!"));
    return;
  }
  m_pAktFormat = m_pFormate.front();
  host.NewStack();
}

}  // namespace label
