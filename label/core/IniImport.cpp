#include "IniImport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <set>

#include "Cp1252.h"
#include "InputFile.h"
#include "MessageSeam.h"
#include "TavikSorvia.h"
#include "Text.h"
#include "Trim.h"
#include "Units.h"

namespace label {

namespace {

// An empty item reads as 0 like a missing one; anything else has to be
// digits with an optional sign.
bool isWholeNumber(std::string_view item) {
  if (item.empty()) return true;
  if (item.front() == '+' || item.front() == '-') item.remove_prefix(1);
  return !item.empty() && std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A data line cut into items: the first ends at the first '=', each further
// one at the next ','. Items that the line does not have read as empty.
class Items {
 public:
  Items(std::string_view line, CIniNotify notify) : notify_(std::move(notify)) {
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
  // Item i as a number held within min ... max, with a notice when it is
  // not, or when the item holds more than a whole number.
  int number(size_t i, const char* name, int min, int max) const {
    const int n = number(i);
    const int held = std::clamp(n, min, max);
    if (!notify_) return held;
    const QString shown = QStringLiteral("%1 = \"%2\"").arg(QString::fromUtf8(name), toQString(std::string(text(i))));
    if (!isWholeNumber(text(i)))
      notify_(QStringLiteral("%1 ist keine ganze Zahl; %2 wird verwendet.").arg(shown).arg(held));
    else if (n != held)
      notify_(QStringLiteral("%1 liegt nicht zwischen %2 und %3; %4 wird verwendet.").arg(shown).arg(min).arg(max).arg(held));
    return held;
  }

 private:
  std::vector<std::string_view> items_;
  CIniNotify notify_;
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

// Calls handle(header, line, number) for every data line of every section
// whose header line isHeader accepts; lines are numbered from 1. A section
// runs to the next line that begins with '[' or to the end of the text;
// blank lines and comments are skipped.
template <class IsHeader, class Handle>
void forEachDataLine(const std::vector<std::string_view>& lines, IsHeader isHeader, Handle handle) {
  std::string_view header;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (!line.empty() && line.front() == '[') {
      inside = isHeader(line);
      header = line;
    } else if (inside && !trimmed(line).empty() && line.front() != ';') {
      handle(header, line, i + 1);
    }
  }
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isFormatHeader(std::string_view line) { return line == "[format]"; }
bool isTemplateHeader(std::string_view line) { return startsWith(line, "[vorlage"); }
bool isLayoutHeader(std::string_view line) { return startsWith(line, "[layout"); }
bool isSymbolHeader(std::string_view line) { return startsWith(line, "[symbol]"); }
bool isSectionHeader(std::string_view line) {
  return isFormatHeader(line) || isTemplateHeader(line) || isLayoutHeader(line) || isSymbolHeader(line);
}

// A tab is white space like the blank; the other control characters have no
// place in names and texts.
bool isControl(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }

// The text as Windows-1252: UTF-8 (with or without byte order mark) is
// converted, any other text is taken as it is.
std::string windows1252(std::string_view text, bool& lossy) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = startsWith(text, kBom);
  if (bom) text.remove_prefix(kBom.size());
  if (!bom) {
    // Decoded only to find out whether the text is UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (utf8.hasError()) return std::string(text);
  }
  return cp1252::fromUtf8(text, &lossy);
}

// Control characters in the headers and data lines of the sections become
// blanks, which keeps the lines as they are cut and trimmed; noticed(number)
// is called for each line that had one.
template <class Noticed>
void blankControls(std::string& text, const std::vector<std::string_view>& lines, Noticed noticed) {
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool header = !line.empty() && line.front() == '[';
    if (header) inside = isSectionHeader(line);
    if (!inside || (!header && (trimmed(line).empty() || line.front() == ';'))) continue;
    bool found = false;
    const auto begin = static_cast<size_t>(line.data() - text.data());
    for (size_t at = begin; at < begin + line.size(); ++at) {
      if (isControl(text[at])) {
        text[at] = ' ';
        found = true;
      }
    }
    if (found) noticed(i + 1);
  }
}

// The paper-format editor's bounds for counts and lengths.
constexpr int kMaxSheet = 1000000;
// The label box of fields, in label thousandths.
constexpr int kLabelBox = 1000;

// A format number counted past the largest int wraps around like the 32-bit
// integers the file was made for, instead of overflowing.
int32_t wrapped(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// The file's colour numbers 0 ... 13 as COLORREF values (0x00BBGGRR).
constexpr uint32_t kColours[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF0000, 0xFF00FF,
                                 0x770000, 0x007700, 0x777700, 0x000077, 0x770077, 0x007777, 0x777777};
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
  return number >= 0 && number < static_cast<int>(std::size(kColours)) ? kColours[number] : 0;
}

std::unique_ptr<CTavikObj> BuildIniField(std::string_view line, const CIniNotify& notify) {
  const Items items(line, notify);
  const int colour = items.number(12);
  const bool symbol = colour == kSymbolColour;
  const int h = items.number(2, "Höhe", 0, kLabelBox);
  const int w = symbol ? items.number(3, "Breite", 0, kLabelBox) : items.number(3);
  const int xl = items.number(8, "x links", 0, kLabelBox);
  const int xm = items.number(9, "x Mitte", 0, kLabelBox);
  const int xr = items.number(10, "x rechts", 0, kLabelBox);
  const int y = items.number(11, "y", 0, kLabelBox);

  auto field = std::make_unique<CTavikObj>();
  field->m_strText = std::string(items.text(1));
  field->m_bAuto = w == 0;

  // Text fields span xl ... xr and end at y; symbols are centred on y and
  // placed by their alignment with their own width (or their height while
  // the width follows the picture).
  const int width = symbol ? w : xr - xl;
  const int symbolWidth = w != 0 ? w : h;
  int left = xl;
  const int top = symbol ? y - h / 2 : y - h;
  const std::string_view align = items.text(7);
  if (!align.empty() && align.front() == 'z') {
    field->m_nAlign = ALIGN_CENTER;
    if (symbol) left = xm - symbolWidth / 2;
  } else if (!align.empty() && align.front() == 'r') {
    field->m_nAlign = ALIGN_RIGHT;
    if (symbol) left = xr - symbolWidth;
  } else {
    field->m_nAlign = ALIGN_LEFT;  // also for a letter the file does not know
  }
  field->m_rect = {left, top, left + width, top + h};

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
    const bool known = colour >= 0 && colour < static_cast<int>(std::size(kColours));
    field->m_crColor = ColourOfNumber(colour);
    if (!known && notify)
      notify(QStringLiteral("Farbe %1 gibt es nicht (0 bis 13, -1 für ein Symbol); das Feld wird schwarz.")
                 .arg(toQString(std::string(items.text(12)))));
  }
  field->m_bSuchfeld = items.number(13) == 1;
  return field;
}

CIniImport::~CIniImport() {
  for (CPapierFormat* f : m_formats) delete f;  // a format does not own its templates
  for (CVorlage* t : m_templates) delete t;
  DeleteLayouts(m_layouts);
}

bool CIniImport::Read(std::string_view fileText, const QString& fileName) {
  m_notices.clear();
  m_strDatei = fileName;
  bool lossy = false;
  std::string text = windows1252(fileText, lossy);
  const std::vector<std::string_view> lines = splitLines(text);
  if (std::none_of(lines.begin(), lines.end(), isSectionHeader)) return false;
  if (lossy) NotifyFor(0)(QStringLiteral("Zeichen, die es in Windows-1252 nicht gibt, wurden durch '?' ersetzt."));
  blankControls(text, lines, [this](size_t line) {
    NotifyFor(line)(QStringLiteral("Steuerzeichen wurden durch Leerzeichen ersetzt."));
  });
  ReadFormats(lines);
  ReadTemplates(lines);
  ReadLayouts(lines);
  ReadSymbols(lines);
  return true;
}

CIniNotify CIniImport::NotifyFor(size_t line) {
  return [this, line](const QString& text) { m_notices.emplace_back(line, text); };
}

QStringList CIniImport::Notices() const {
  std::vector<std::pair<size_t, QString>> notices = m_notices;
  std::stable_sort(notices.begin(), notices.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList texts;
  for (const auto& [line, text] : notices)
    texts << (line == 0 ? QStringLiteral("%1: %2").arg(m_strDatei, text)
                        : QStringLiteral("%1 Zeile %2: %3").arg(m_strDatei).arg(line).arg(text));
  return texts;
}

void CIniImport::ReadFormats(const std::vector<std::string_view>& lines) {
  std::string group;  // formats before the first group line have none
  forEachDataLine(lines, isFormatHeader, [&](std::string_view, std::string_view line, size_t number) {
    if (line.back() == '=') {
      group = std::string(line.substr(0, line.size() - 1));
      return;
    }
    const Items items(line, NotifyFor(number));
    auto* format = new CPapierFormat;
    format->m_nID = items.number(1);
    format->m_strName = std::string(items.text(2));
    format->m_sizeEtikette = {items.number(5, "Breite", 0, kMaxSheet), items.number(6, "Höhe", 0, kMaxSheet)};
    format->m_nLabelsX = items.number(7, "nebeneinander", 1, kMaxSheet);
    format->m_nLabelsY = items.number(8, "untereinander", 1, kMaxSheet);
    // The pitch is the label size plus the gap, each up to the bound.
    format->m_nPitchX = items.number(9, "Abstand X", 0, 2 * kMaxSheet);
    format->m_nPitchY = items.number(10, "Abstand Y", 0, 2 * kMaxSheet);
    format->m_nRandLinks = items.number(11, "Rand links", 0, kMaxSheet);
    format->m_nRandOben = items.number(12, "Rand oben", 0, kMaxSheet);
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
  forEachDataLine(lines, isTemplateHeader, [&](std::string_view header, std::string_view line, size_t) {
    // "[vorlage12]": the number between the prefix and the closing bracket.
    std::string_view idText = trimmedRight(header).substr(8);
    if (!idText.empty()) idText.remove_suffix(1);
    const int formatId = parseInteger(idText);

    const Items items(line, {});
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
  forEachDataLine(lines, isLayoutHeader, [&](std::string_view header, std::string_view line, size_t number) {
    // "[layout7]" names the layout "layout7".
    std::string_view name = trimmed(header);
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string_view();
    // Fields of a layout that no template line names are not kept.
    if (CLayout* layout = ImportLayout(std::string(name)))
      layout->m_Objekte.push_back(BuildIniField(line, NotifyFor(number)).release());
  });
}

void CIniImport::ReadSymbols(const std::vector<std::string_view>& lines) {
  forEachDataLine(lines, isSymbolHeader, [&](std::string_view, std::string_view line, size_t) {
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

bool ReadIniFile(const QString& path, CIniImport& import) {
  QFile file(path);
  if (QString why; !OpenInputFile(file, kMaxTextFileBytes, why)) {
    if (!file.exists())
      messages::inform(QStringLiteral("Tavik.ini nicht gefunden ") + path);
    else
      messages::inform(InputFileProblem(path, why));
    return false;
  }
  const QByteArray text = file.readAll();
  if (!import.Read(std::string_view(text.constData(), static_cast<size_t>(text.size())), QFileInfo(path).fileName())) {
    messages::inform(path + QStringLiteral(" ist keine Tavik.ini: Die Datei hat keinen der Abschnitte [format], "
                                           "[vorlage…], [layout…] und [symbol]. Es wurde nichts importiert."));
    return false;
  }
  QStringList notices = import.Notices();
  if (notices.isEmpty()) return true;
  // A long list is cut short so that the message box stays on the screen.
  constexpr qsizetype kShown = 20;
  if (notices.size() > kShown) {
    const qsizetype more = notices.size() - kShown;
    notices.resize(kShown);
    notices << QStringLiteral("… und %1 weitere.").arg(more);
  }
  messages::inform(notices.join(QLatin1Char('\n')));
  return true;
}

bool ImportIni(const QString& path, CTavikSorviaApp& app, CNameVergeben& names) {
  CIniImport import;
  if (!ReadIniFile(path, import)) return false;
  import.Merge(app.m_pFormate, app.m_pLayouts, app.m_mapSymbole, names);
  app.SaveConfiguration();
  return true;
}

}  // namespace label
