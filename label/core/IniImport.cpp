#include "IniImport.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <set>

#include "MessageSeam.h"
#include "TavikSorvia.h"
#include "Units.h"

namespace label {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trimmedRight(std::string_view s) {
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A data line cut into items: the first ends at the first '=', each further
// one at the next ','. Items that the line does not have read as empty.
class Items {
 public:
  explicit Items(std::string_view line) {
    const auto eq = line.find('=');
    items_.push_back(line.substr(0, eq));
    if (eq == std::string_view::npos) return;
    line.remove_prefix(eq + 1);
    for (;;) {
      const auto comma = line.find(',');
      items_.push_back(line.substr(0, comma));
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
  }
  // Item i (from 1), trimmed.
  std::string_view text(size_t i) const { return i <= items_.size() ? trimmed(items_[i - 1]) : std::string_view(); }
  int number(size_t i) const { return parseInteger(text(i)); }

 private:
  std::vector<std::string_view> items_;
};

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Calls handle(header, line) for every data line of every section whose
// header line isHeader accepts. A section runs to the next line that begins
// with '[' or to the end of the text; blank lines and comments are skipped.
template <class IsHeader, class Handle>
void forEachDataLine(const std::vector<std::string_view>& lines, IsHeader isHeader, Handle handle) {
  std::string_view header;
  bool inside = false;
  for (std::string_view line : lines) {
    if (!line.empty() && line.front() == '[') {
      inside = isHeader(line);
      header = line;
    } else if (inside && !trimmed(line).empty() && line.front() != ';') {
      handle(header, line);
    }
  }
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Sums and differences of numbers from the file wrap around like the 32-bit
// integers the file was made for, instead of overflowing.
int32_t wrapped(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

constexpr int kSymbolColour = -1;

const QString kFormatTaken = QStringLiteral(
    "Dieses Papierformat ist bereits definiert,\ngeben Sie einen neuen Namen ein, \noder brechen Sie den Vorgang ab.");
const QString kLayoutTaken = QStringLiteral(
    "Diese Vorlage ist bereits definiert,\ngeben Sie einen neuen Namen ein, \noder brechen Sie den Vorgang ab.");
const QString kSymbolTaken = QStringLiteral(
    "Dieses Symbol ist bereits definiert,\nweisen Sie einen neuen Namen zu, oder brechen Sie ab.\n"
    "Achten Sie darauf ggf. die neu importierten\nVorlagen anzupassen.");

}  // namespace

uint32_t ColourOfNumber(int number) {
  // COLORREF values (0x00BBGGRR).
  constexpr uint32_t kColours[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF0000, 0xFF00FF,
                                   0x770000, 0x007700, 0x777700, 0x000077, 0x770077, 0x007777, 0x777777};
  return number >= 0 && number < static_cast<int>(std::size(kColours)) ? kColours[number] : 0;
}

std::unique_ptr<CTavikObj> BuildIniField(std::string_view line) {
  const Items items(line);
  const int h = items.number(2);
  const int w = items.number(3);
  const int xl = items.number(8);
  const int xm = items.number(9);
  const int xr = items.number(10);
  const int y = items.number(11);
  const int colour = items.number(12);
  const bool symbol = colour == kSymbolColour;

  auto field = std::make_unique<CTavikObj>();
  field->m_strText = std::string(items.text(1));
  field->m_bAuto = w == 0;

  // Text fields span xl ... xr and end at y; symbols are centred on y and
  // placed by their alignment with their own width (or their height while
  // the width follows the picture).
  const int width = symbol ? w : wrapped(1LL * xr - xl);
  const int symbolWidth = w != 0 ? w : h;
  int left = xl;
  const int top = symbol ? wrapped(1LL * y - h / 2) : wrapped(1LL * y - h);
  const std::string_view align = items.text(7);
  if (!align.empty() && align.front() == 'z') {
    field->m_nAlign = ALIGN_CENTER;
    if (symbol) left = wrapped(1LL * xm - symbolWidth / 2);
  } else if (!align.empty() && align.front() == 'r') {
    field->m_nAlign = ALIGN_RIGHT;
    if (symbol) left = wrapped(1LL * xr - symbolWidth);
  } else {
    field->m_nAlign = ALIGN_LEFT;  // also for a letter the file does not know
  }
  field->m_rect = {left, top, wrapped(1LL * left + width), wrapped(1LL * top + h)};

  if (symbol) {
    field->m_nKind = FIELD_SYMBOL;
    field->m_strText = std::string(items.text(4));
  } else {
    const int style = items.number(6);
    const bool knownStyle = style >= 1 && style <= 7;
    field->m_cf.yHeight = h;
    field->m_cf.SetFaceName(std::string(items.text(4)));
    field->m_cf.bCharSet = items.number(5) == 1 ? CHARFORMAT::SYMBOL_CHARSET : CHARFORMAT::DEFAULT_CHARSET;
    field->m_cf.dwMask = CHARFORMAT::CFM_SIZE | CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET |
                         static_cast<uint32_t>(knownStyle ? style : 7);
    field->m_cf.dwEffects = knownStyle ? style : 0;
    field->m_bAuto = 1;
    field->m_nSchriftgroesse = AutoFontSize(field->m_rect);
    if (field->m_strText == "PreisDM" || field->m_strText == "Preis")
      field->m_nKind = FIELD_PRICE_DM;
    else if (field->m_strText == "PreisEuro")
      field->m_nKind = FIELD_PRICE_EURO;
    else
      field->m_nKind = FIELD_TEXT;
    field->m_crColor = ColourOfNumber(colour);
  }
  field->m_bSuchfeld = items.number(13) == 1;
  return field;
}

CIniImport::~CIniImport() {
  for (CPapierFormat* f : m_formats) delete f;  // a format does not own its templates
  for (CVorlage* t : m_templates) delete t;
  DeleteLayouts(m_layouts);
}

void CIniImport::Read(std::string_view text) {
  const std::vector<std::string_view> lines = splitLines(text);
  ReadFormats(lines);
  ReadTemplates(lines);
  ReadLayouts(lines);
  ReadSymbols(lines);
}

void CIniImport::ReadFormats(const std::vector<std::string_view>& lines) {
  std::string group;  // formats before the first group line have none
  forEachDataLine(
      lines, [](std::string_view header) { return header == "[format]"; },
      [&](std::string_view, std::string_view line) {
        if (line.back() == '=') {
          group = std::string(line.substr(0, line.size() - 1));
          return;
        }
        const Items items(line);
        auto* format = new CPapierFormat;
        format->m_nID = items.number(1);
        format->m_strName = std::string(items.text(2));
        format->m_sizeEtikette = {items.number(5), items.number(6)};
        format->m_nLabelsX = items.number(7);
        format->m_nLabelsY = items.number(8);
        format->m_nPitchX = items.number(9);
        format->m_nPitchY = items.number(10);
        format->m_nRandLinks = items.number(11);
        format->m_nRandOben = items.number(12);
        format->m_strGruppe = group;
        m_formats.push_back(format);
      });
}

CLayout* CIniImport::ImportLayout(const std::string& name) const {
  const auto it = std::find_if(m_layouts.begin(), m_layouts.end(),
                               [&](const CLayout* l) { return l->m_strName == name; });
  return it != m_layouts.end() ? *it : nullptr;
}

void CIniImport::ReadTemplates(const std::vector<std::string_view>& lines) {
  forEachDataLine(
      lines, [](std::string_view header) { return startsWith(header, "[vorlage"); },
      [&](std::string_view header, std::string_view line) {
        // "[vorlage12]": the number between the prefix and the closing bracket.
        std::string_view idText = trimmedRight(header).substr(8);
        if (!idText.empty()) idText.remove_suffix(1);
        const int formatId = parseInteger(idText);

        const Items items(line);
        auto* tmpl = new CVorlage;
        m_templates.push_back(tmpl);
        tmpl->m_strName = std::string(items.text(2));
        const std::string layoutName(items.text(1));
        tmpl->m_pLayout = ImportLayout(layoutName);
        if (!tmpl->m_pLayout) {
          tmpl->m_pLayout = new CLayout;
          tmpl->m_pLayout->m_strName = layoutName;
          m_layouts.push_back(tmpl->m_pLayout);
        }
        // The same template object in every format of that number.
        for (CPapierFormat* format : m_formats)
          if (format->m_nID == formatId) format->m_Vorlagen.push_back(tmpl);
      });
}

void CIniImport::ReadLayouts(const std::vector<std::string_view>& lines) {
  forEachDataLine(
      lines, [](std::string_view header) { return startsWith(header, "[layout"); },
      [&](std::string_view header, std::string_view line) {
        // "[layout7]" names the layout "layout7".
        std::string_view name = trimmed(header);
        name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string_view();
        // Fields of a layout that no template line names are not kept.
        if (CLayout* layout = ImportLayout(std::string(name))) layout->m_Objekte.push_back(BuildIniField(line).release());
      });
}

void CIniImport::ReadSymbols(const std::vector<std::string_view>& lines) {
  forEachDataLine(
      lines, [](std::string_view header) { return startsWith(header, "[symbol]"); },
      [&](std::string_view, std::string_view line) {
        const std::string_view pair = trimmed(line);
        const auto eq = pair.find('=');
        const std::string name(pair.substr(0, eq));
        m_symbols[name] = eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
      });
}

void CIniImport::Merge(CFormatList& formats, CLayoutList& layouts, CMapStringToString& symbols,
                       CNameVergeben& names) {
  MergeFormats(formats, names);
  MergeLayouts(formats, layouts, names);
  MergeSymbols(symbols, names);

  // Templates that no merged format holds (their format was dropped, their
  // layout was dropped, or their number matched no format) end here.
  std::set<const CVorlage*> held;
  for (const CPapierFormat* f : formats) held.insert(f->m_Vorlagen.begin(), f->m_Vorlagen.end());
  for (CVorlage* t : m_templates)
    if (!held.contains(t)) delete t;
  m_templates.clear();
}

void CIniImport::MergeFormats(CFormatList& formats, CNameVergeben& names) {
  std::set<int32_t> ids;
  for (const CPapierFormat* f : formats) ids.insert(f->m_nID);

  for (CPapierFormat* format : m_formats) {
    const auto takenInGroup = [&](const std::string& name) {
      return std::any_of(formats.begin(), formats.end(), [&](const CPapierFormat* f) {
        return f->m_strGruppe == format->m_strGruppe && f->m_strName == name;
      });
    };
    // The walk goes on after a renamed clash, so the new name meets the
    // formats still ahead of it.
    bool cancelled = false;
    for (size_t i = 0; i < formats.size() && !cancelled; ++i) {
      if (formats[i]->m_strGruppe != format->m_strGruppe || formats[i]->m_strName != format->m_strName) continue;
      if (auto name = names.AskName(NameConflict::PapierFormat, kFormatTaken, format->m_strName, takenInGroup))
        format->m_strName = *name;
      else
        cancelled = true;
    }
    if (cancelled) {
      delete format;
      continue;
    }
    while (ids.contains(format->m_nID)) format->m_nID = wrapped(1LL + format->m_nID);
    ids.insert(format->m_nID);

    const auto lastOfGroup = std::find_if(formats.rbegin(), formats.rend(), [&](const CPapierFormat* f) {
      return f->m_strGruppe == format->m_strGruppe;
    });
    formats.insert(lastOfGroup == formats.rend() ? formats.end() : lastOfGroup.base(), format);
  }
  m_formats.clear();
}

void CIniImport::MergeLayouts(CFormatList& formats, CLayoutList& layouts, CNameVergeben& names) {
  for (CLayout* layout : m_layouts) {
    const auto taken = [&](const std::string& name) {
      return std::any_of(layouts.begin(), layouts.end(), [&](const CLayout* l) { return l->m_strName == name; });
    };
    if (taken(layout->m_strName)) {
      if (auto name = names.AskName(NameConflict::Layout, kLayoutTaken, layout->m_strName, taken)) {
        layout->m_strName = *name;
      } else {
        // The templates on the dropped layout go with it (freed with the
        // other templates that no format holds).
        for (CPapierFormat* f : formats)
          std::erase_if(f->m_Vorlagen, [&](const CVorlage* t) { return t->m_pLayout == layout; });
        delete layout;
        continue;
      }
    }
    layouts.push_back(layout);
  }
  m_layouts.clear();
}

void CIniImport::MergeSymbols(CMapStringToString& symbols, CNameVergeben& names) {
  const auto taken = [&](const std::string& name) { return symbols.contains(name); };
  for (const auto& [name, file] : m_symbols) {
    const auto existing = symbols.find(name);
    if (existing == symbols.end()) {
      symbols[name] = file;
    } else if (existing->second != file) {
      if (auto newName = names.AskName(NameConflict::Symbol, kSymbolTaken, name, taken)) symbols[*newName] = file;
    }
  }
  m_symbols.clear();
}

bool ImportIni(const QString& path, CTavikSorviaApp& app, CNameVergeben& names) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    messages::inform(QStringLiteral("Tavik.ini nicht gefunden ") + path);
    return false;
  }
  const QByteArray text = file.readAll();
  CIniImport import;
  import.Read(std::string_view(text.constData(), static_cast<size_t>(text.size())));
  import.Merge(app.m_pFormate, app.m_pLayouts, app.m_mapSymbole, names);
  app.SaveConfiguration();
  return true;
}

}  // namespace label
