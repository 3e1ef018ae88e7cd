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

// The colour of a colour number 0 ... 13 of the INI file (old stacks use the
// same table); black for a number the table does not have.
uint32_t ColourOfNumber(int number);

// One field of a [layout…] line ("Artikel=300,0,Arial,0,1,l,50,500,950,400,0,1").
std::unique_ptr<CTavikObj> BuildIniField(std::string_view line);

class CIniImport {
 public:
  CIniImport() = default;
  // Frees whatever was read and not merged.
  ~CIniImport();
  CIniImport(const CIniImport&) = delete;
  CIniImport& operator=(const CIniImport&) = delete;

  // Reads the four kinds of section of a file's text (Windows-1252 bytes).
  void Read(std::string_view text);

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
  void MergeFormats(CFormatList& formats, CNameVergeben& names);
  void MergeLayouts(CFormatList& formats, CLayoutList& layouts, CNameVergeben& names);
  void MergeSymbols(CMapStringToString& symbols, CNameVergeben& names);
  CLayout* ImportLayout(const std::string& name) const;

  CFormatList m_formats;                 // owned until merged
  CLayoutList m_layouts;                 // owned until merged
  std::vector<CVorlage*> m_templates;    // every template read; owned until a merged format holds it
  CMapStringToString m_symbols;
};

// The import of the settings dialog's button "Tavik.ini importieren": reads
// the file, merges it into the application's model and saves the
// configuration store. False, after the message "Tavik.ini nicht gefunden ",
// when the file cannot be opened; the model is then unchanged. Giving an
// open stack without paper format the first one is left to the caller.
bool ImportIni(const QString& path, CTavikSorviaApp& app, CNameVergeben& names);

}  // namespace label
