#pragma once
// Import of paper formats, templates, layouts and symbols from an INI-like
// text file, "Tavik.ini" by convention. A first installation gets its
// configuration this way.
//
// The file is read four times, once per kind of section ([format],
// [vorlage<N>], [layout<name>], [symbol]), into objects that the import owns;
// the merge then hands them to the application's model, asking for another
// name wherever a name is already taken.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Archive.h"
#include "Layout.h"
#include "PapierFormat.h"

namespace label {

class CTavikSorviaApp;

// What kind of name is taken.
enum class NameConflict { PapierFormat, Layout, Symbol };

// The "Name vergeben" question: the program shows a dialog, tests answer
// from a script, the command-line tool cancels or picks a free name.
class CNameVergeben {
 public:
  virtual ~CNameVergeben() = default;
  // Shows `text` with `proposed` (Windows-1252) in the name field and
  // returns the entered name, or nothing for Cancel. `taken` tells whether
  // a name is already in use where the new one has to fit.
  virtual std::optional<std::string> AskName(NameConflict kind, const QString& text, const std::string& proposed,
                                             const std::function<bool(const std::string&)>& taken) = 0;
};

// Told of every value the import corrects (the text names the item, not
// the line).
using CIniNotify = std::function<void(const QString&)>;

// The colour of a colour number 0 ... 13 of the INI file (old stacks use the
// same table); black for a number the table does not have.
uint32_t ColourOfNumber(int number);

// One field of a [layout…] line ("Artikel=300,0,Arial,0,1,l,50,500,950,400,0,1").
// Sizes and coordinates outside the label box are held within it, and a
// colour number the table does not have gives black, each with a notice.
std::unique_ptr<CTavikObj> BuildIniField(std::string_view line, const CIniNotify& notify = {});

class CIniImport {
 public:
  CIniImport() = default;
  // Frees whatever was read and not merged.
  ~CIniImport();
  CIniImport(const CIniImport&) = delete;
  CIniImport& operator=(const CIniImport&) = delete;

  // Reads the four kinds of section of a file's text: as UTF-8 (with or
  // without byte order mark) when it is valid UTF-8, else as Windows-1252.
  // Numbers outside their range are held within it and control characters
  // become blanks, each with a notice. False, with nothing read, when the
  // text holds no section of the four kinds. `fileName` names the file in
  // the notices.
  bool Read(std::string_view text, const QString& fileName = QStringLiteral("Tavik.ini"));
  // What the last Read corrected, in file order ("Tavik.ini Zeile 12: ...").
  QStringList Notices() const;

  // Hands formats, layouts and symbols to the model, in import order, with a
  // question for every name that is taken; Cancel drops the format, the
  // layout (with every template on it) or the symbol. Afterwards the import
  // holds nothing.
  void Merge(CFormatList& formats, CLayoutList& layouts, CMapStringToString& symbols, CNameVergeben& names);

  // What was read, before the merge.
  const CFormatList& Formats() const { return m_formats; }
  const CLayoutList& Layouts() const { return m_layouts; }
  const CMapStringToString& Symbols() const { return m_symbols; }

 private:
  void ReadFormats(const std::vector<std::string_view>& lines);
  void ReadTemplates(const std::vector<std::string_view>& lines);
  void ReadLayouts(const std::vector<std::string_view>& lines);
  void ReadSymbols(const std::vector<std::string_view>& lines);
  // The notices of one line (1 ...; 0 for the whole file).
  CIniNotify NotifyFor(size_t line);
  void MergeFormats(CFormatList& formats, CNameVergeben& names);
  void MergeLayouts(CFormatList& formats, CLayoutList& layouts, CNameVergeben& names);
  void MergeSymbols(CMapStringToString& symbols, CNameVergeben& names);
  CLayout* ImportLayout(const std::string& name) const;

  CFormatList m_formats;                 // owned until merged
  CLayoutList m_layouts;                 // owned until merged
  std::vector<CVorlage*> m_templates;    // every template read; owned until a merged format holds it
  CMapStringToString m_symbols;
  std::vector<std::pair<size_t, QString>> m_notices;  // line, text
  QString m_strDatei;                                  // the file's name, for the notices
};

// Reads an INI file for an import. False after the message "Tavik.ini nicht
// gefunden " when it cannot be opened, or after a refusal when it holds no
// section; the corrections of Read come in one message.
bool ReadIniFile(const QString& path, CIniImport& import);

// The import of the settings dialog's button "Tavik.ini importieren": reads
// the file, merges it into the application's model and saves the
// configuration store. False when ReadIniFile refused the file; the model is
// then unchanged. Giving an open stack without paper format the first one is
// left to the caller.
bool ImportIni(const QString& path, CTavikSorviaApp& app, CNameVergeben& names);

}  // namespace label
