#pragma once
// The application object of the label program, without its windows: the
// model roots, the settings, the symbol cache, the configuration store and
// the state that outlives one stack ("Änderungen übernehmen", the label
// clipboard). The program and the command-line tools each make one; stack
// documents are given it.

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Archive.h"
#include "Document.h"
#include "Etikette.h"
#include "Layout.h"
#include "PapierFormat.h"
#include "PictureItem.h"
#include "PreisFormat.h"

namespace label {

class CDocument;

// One entry of the symbol cache: how many fields show the picture.
struct CSymbolCacheEntry {
  int m_nRefs = 0;
  std::unique_ptr<CPictureItem> m_pItem;
};

// What "Standard wiederherstellen" needs from the open stack and its views.
class CStandardRestoreHost {
 public:
  virtual ~CStandardRestoreHost() = default;
  // Asks to save a modified stack; false when the user cancels.
  virtual bool SaveModified() = 0;
  // Forgets every reference into the model that is about to be freed (the
  // view's selected fields, the document's paper format and layout).
  virtual void ForgetModel() = 0;
  // Starts a new stack on the reloaded model and redraws; refreshes the
  // symbol list of the settings dialog.
  virtual void NewStack() = 0;
};

class CTavikSorviaApp : public CSymbolSource {
 public:
  CTavikSorviaApp() = default;
  ~CTavikSorviaApp() override;
  CTavikSorviaApp(const CTavikSorviaApp&) = delete;
  CTavikSorviaApp& operator=(const CTavikSorviaApp&) = delete;

  // Start-up without windows: machine-wide settings, configuration store,
  // start format and layout. The first stack comes next (see
  // label/stack StartUp.h). With `appPath` (command-line tools) that folder
  // holds the configuration store, the stacks and, in its subfolder
  // "symbols" when there is one, the symbol pictures, whatever the settings say.
  void StartUp(const QString& appPath = QString());
  // "Änderungen übernehmen" from the per-user "UseChanges"; read once the
  // first stack is open, so that stack asks no question about it.
  void ReadUseChanges();
  // Exit: writes "Format", "Layout" and "UseChanges" and frees the model.
  void ExitInstance();

  // Machine-wide settings (group "Path" and "Settings" of the system scope).
  void LoadSettings();
  void SaveSettings();
  // m_pAktFormat and m_pAktLayout from the per-user "Format" and "Layout".
  void ChooseStartFormat();
  // The per-user main window rectangle, (0, 0)-(640, 480) by default.
  CRect WindowRect() const;
  // Whether a window rectangle was saved (not so on a first start).
  bool HasWindowRect() const;
  // Writes the per-user "LRU" value (every successful stack save).
  static void WriteLru(const QString& path);
  static QString ReadLru();

  // Configuration store "Tavik.cfg" in m_strAppPath, after the settings.
  void LoadConfiguration();
  // The store alone, with the paths as they are: StorePath() or another file.
  void LoadStore() { LoadStore(StorePath()); }
  void LoadStore(const QString& path);
  void SaveConfiguration();
  // "als Standard festlegen" and "Standard wiederherstellen".
  void SetAsStandard();
  void RestoreStandard(CStandardRestoreHost& host);
  QString StorePath() const;
  QString StandardPath() const;

  // Frees every paper format (with its templates) and every layout, the
  // deleted ones too.
  void DeleteModel();

  // The picture of a symbol, shared by all fields that show it; nullptr
  // (after a message) when it cannot be had. Each successful acquire is
  // matched by one release.
  CPictureItem* AcquireSymbol(const std::string& name, CDocument* doc) override;
  void ReleaseSymbol(const std::string& name) override;
  // "Lokal ändern": copies the picture file of the symbol `name` ("leer.bmp"
  // for a name not in the table) to `file` in the symbol folder.
  bool CopySymbolPicture(const std::string& name, const std::string& file) const;
  // The symbol that shows the picture file `file` of the symbol folder
  // ("kein Symbol" for "leer.bmp"); empty when none does.
  std::string SymbolOfFile(const std::string& file) const;
  // The names of the symbol table, as the symbol lists offer them.
  QStringList SymbolNames() const;

  // Model roots.
  CFormatList m_pFormate;  // owned, with their templates
  CLayoutList m_pLayouts;  // owned
  CMapStringToString m_mapSymbole;  // symbol name -> picture file
  std::map<std::string, CSymbolCacheEntry> m_mapSymbolCache;
  CPapierFormat* m_pAktFormat = nullptr;
  CLayout* m_pAktLayout = nullptr;
  // Formats (with their templates) and layouts the user deleted: out of the
  // lists and the store at once, but kept, since the open stack may still
  // use them, and freed with the model.
  CFormatList m_AusgemusterteFormate;
  CLayoutList m_AusgemusterteLayouts;

  // Settings (Windows-1252 bytes; folders end with their separator).
  std::string m_strSavePath;
  std::string m_strSymbolPath;
  std::string m_strAppPath;
  float m_fEuroFactor = 0;
  int32_t m_bAutoSave = 0;
  int32_t m_bColorBkGd = 0;
  int32_t m_bODBC = 0;
  CPreisFormat m_Preise;

  // "Änderungen übernehmen": new labels take over the look of the current
  // label, or of the snapshot g_pMuster when there is none (a stack closed
  // in the window leaves it for the next).
  bool g_bUebernehmen = false;
  std::unique_ptr<CEtikette> g_pMuster;
  // The label clipboard. Declared after the symbol cache: its labels give
  // their pictures back to it when they go.
  std::vector<std::unique_ptr<CEtikette>> g_Ablage;
};

// The settings text of a Euro factor: 7 significant digits, a whole number
// ends with its point, exponential form when 7 digits do not suffice.
std::string FormatEuroFactor(float factor);
// The leading decimal number of a text, with a point whatever the locale;
// 0 when the text starts with no number.
float ParseEuroFactor(const std::string& text);

}  // namespace label
