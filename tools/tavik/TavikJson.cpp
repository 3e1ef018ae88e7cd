#include "TavikJson.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "Etikette.h"
#include "Text.h"

namespace label {

CStackContent::~CStackContent() {
  for (CEtikette* label : labels) delete label;
}

namespace {

// ---- model to JSON ----

QJsonArray rectToJson(const CRect& r) { return {r.left, r.top, r.right, r.bottom}; }

QJsonObject fieldToJson(const CTavikObj& f) {
  const CHARFORMAT& cf = f.m_cf;
  return {
      {"m_nKind", f.m_nKind},
      {"m_nAlign", f.m_nAlign},
      {"m_crColor", qint64(f.m_crColor)},
      {"m_rect", rectToJson(f.m_rect)},
      {"m_strText", toQString(f.m_strText)},
      {"m_strStandardText", toQString(f.m_strStandardText)},
      {"m_strDBLink", toQString(f.m_strDBLink)},
      {"m_bSuchfeld", f.m_bSuchfeld},
      {"m_bAuto", f.m_bAuto},
      {"m_nSchriftgroesse", f.m_nSchriftgroesse},
      {"m_cf",
       QJsonObject{{"cbSize", qint64(cf.cbSize)},
                   {"dwMask", qint64(cf.dwMask)},
                   {"dwEffects", qint64(cf.dwEffects)},
                   {"yHeight", cf.yHeight},
                   {"yOffset", cf.yOffset},
                   {"crTextColor", qint64(cf.crTextColor)},
                   {"bCharSet", cf.bCharSet},
                   {"bPitchAndFamily", cf.bPitchAndFamily},
                   {"szFaceName", toQString(cf.FaceName())}}},
  };
}

QJsonArray fieldsToJson(const std::vector<CTavikObj*>& fields) {
  QJsonArray out;
  for (const CTavikObj* f : fields) out.append(fieldToJson(*f));
  return out;
}

// ---- JSON to model ----

// Reads values with the place of each in its error messages.
class CJsonReader {
 public:
  explicit CJsonReader(bool& lossy) : m_lossy(lossy) {}

  // Names the place of what is read inside the scope.
  class Scope {
   public:
    Scope(CJsonReader& reader, const QString& name) : m_reader(reader) { reader.m_path.push_back(name); }
    ~Scope() { m_reader.m_path.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    CJsonReader& m_reader;
  };

  [[noreturn]] void Fail(const QString& what) const {
    QString place;
    for (const QString& p : m_path) place += (place.isEmpty() || p.startsWith('[') ? "" : ".") + p;
    throw CJsonError((place.isEmpty() ? what : place + ": " + what).toStdString());
  }

  QJsonObject Object(const QJsonValue& v) const {
    if (!v.isObject()) Fail(QStringLiteral("expected an object"));
    return v.toObject();
  }
  // Calls read(element) for each object of the array `key`, if there is one.
  template <class Read>
  void ForEach(const QJsonObject& o, const char* key, Read read) {
    Scope s(*this, key);
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return;
    if (!v.isArray()) Fail(QStringLiteral("expected an array"));
    const QJsonArray elements = v.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
      Scope at(*this, QStringLiteral("[%1]").arg(i));
      read(Object(elements[i]));
    }
  }

  // Each Get leaves `out` as it is when the key is missing.
  void Get(const QJsonObject& o, const char* key, std::string& out) {
    Scope s(*this, key);
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return;
    if (!v.isString()) Fail(QStringLiteral("expected a string"));
    out = Text(v);
  }
  template <class Int>
  void Get(const QJsonObject& o, const char* key, Int& out) {
    Get(o, key, out, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
  }
  template <class Int>
  void Get(const QJsonObject& o, const char* key, Int& out, Int min, Int max) {
    Scope s(*this, key);
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isUndefined()) out = Number<Int>(v, min, max);
  }
  void Get(const QJsonObject& o, const char* key, CRect& out) {
    Scope s(*this, key);
    if (const auto n = Numbers(o.value(QLatin1String(key)), 4)) out = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
  }
  void Get(const QJsonObject& o, const char* key, CSize& out) {
    Scope s(*this, key);
    if (const auto n = Numbers(o.value(QLatin1String(key)), 2)) out = {(*n)[0], (*n)[1]};
  }

  std::string Text(const QJsonValue& v) {
    bool lossy = false;
    std::string bytes = cp1252::fromUtf16(v.toString().toStdU16String(), &lossy);
    m_lossy = m_lossy || lossy;
    return bytes;
  }

 private:
  template <class Int>
  Int Number(const QJsonValue& v, Int min = std::numeric_limits<Int>::min(),
             Int max = std::numeric_limits<Int>::max()) const {
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || std::floor(d) != d || d < double(min) || d > double(max))
      Fail(QStringLiteral("expected a whole number from %1 to %2").arg(qint64(min)).arg(qint64(max)));
    return static_cast<Int>(d);
  }
  std::optional<std::vector<int32_t>> Numbers(const QJsonValue& v, qsizetype count) {
    if (v.isUndefined()) return std::nullopt;
    if (!v.isArray() || v.toArray().size() != count) Fail(QStringLiteral("expected an array of %1 numbers").arg(count));
    std::vector<int32_t> out;
    for (const QJsonValue& n : v.toArray()) out.push_back(Number<int32_t>(n));
    return out;
  }

  bool& m_lossy;
  std::vector<QString> m_path;
};

std::unique_ptr<CTavikObj> fieldFromJson(CJsonReader& r, const QJsonObject& o) {
  auto f = std::make_unique<CTavikObj>();
  // Kinds and alignments a file could not load as they are.
  r.Get(o, "m_nKind", f->m_nKind, int32_t(FIELD_TEXT), int32_t(FIELD_PRICE_EURO));
  r.Get(o, "m_nAlign", f->m_nAlign, int32_t(ALIGN_LEFT), int32_t(ALIGN_RIGHT));
  r.Get(o, "m_crColor", f->m_crColor);
  r.Get(o, "m_rect", f->m_rect);
  r.Get(o, "m_strText", f->m_strText);
  r.Get(o, "m_strStandardText", f->m_strStandardText);
  r.Get(o, "m_strDBLink", f->m_strDBLink);
  r.Get(o, "m_bSuchfeld", f->m_bSuchfeld);
  r.Get(o, "m_bAuto", f->m_bAuto);
  r.Get(o, "m_nSchriftgroesse", f->m_nSchriftgroesse);
  if (o.contains(QLatin1String("m_cf"))) {
    CJsonReader::Scope s(r, QStringLiteral("m_cf"));
    const QJsonObject cfJson = r.Object(o.value(QLatin1String("m_cf")));
    CHARFORMAT& cf = f->m_cf;
    r.Get(cfJson, "cbSize", cf.cbSize);
    r.Get(cfJson, "dwMask", cf.dwMask);
    r.Get(cfJson, "dwEffects", cf.dwEffects);
    r.Get(cfJson, "yHeight", cf.yHeight);
    r.Get(cfJson, "yOffset", cf.yOffset);
    r.Get(cfJson, "crTextColor", cf.crTextColor);
    r.Get(cfJson, "bCharSet", cf.bCharSet);
    r.Get(cfJson, "bPitchAndFamily", cf.bPitchAndFamily);
    std::string face = cf.FaceName();
    r.Get(cfJson, "szFaceName", face);
    cf.SetFaceName(face);
  }
  return f;
}

void fieldsFromJson(CJsonReader& r, const QJsonObject& o, const char* key, std::vector<CTavikObj*>& out) {
  r.ForEach(o, key, [&](const QJsonObject& field) { out.push_back(fieldFromJson(r, field).release()); });
}

}  // namespace

QJsonObject StoreToJson(const CStoreContent& store) {
  std::map<std::string, int> nameCount;
  for (const CLayout* l : store.layouts) ++nameCount[l->m_strName];
  const auto layoutRef = [&](const CLayout* layout) -> QJsonValue {
    if (!layout) return QJsonValue::Null;
    if (nameCount[layout->m_strName] == 1) return toQString(layout->m_strName);
    const auto it = std::find(store.layouts.begin(), store.layouts.end(), layout);
    return qint64(it - store.layouts.begin());
  };

  QJsonArray formats;
  for (const CPapierFormat* f : store.formats) {
    QJsonArray templates;
    for (const CVorlage* t : f->m_Vorlagen)
      templates.append(QJsonObject{{"m_strName", toQString(t->m_strName)}, {"layout", layoutRef(t->m_pLayout)}});
    formats.append(QJsonObject{
        {"m_nID", f->m_nID},
        {"m_strGruppe", toQString(f->m_strGruppe)},
        {"m_strName", toQString(f->m_strName)},
        {"m_nLabelsX", f->m_nLabelsX},
        {"m_nLabelsY", f->m_nLabelsY},
        {"m_nRandOben", f->m_nRandOben},
        {"m_nRandLinks", f->m_nRandLinks},
        {"m_nPitchX", f->m_nPitchX},
        {"m_nPitchY", f->m_nPitchY},
        {"m_sizeEtikette", QJsonArray{f->m_sizeEtikette.cx, f->m_sizeEtikette.cy}},
        {"m_Vorlagen", templates},
    });
  }
  QJsonArray layouts;
  for (const CLayout* l : store.layouts)
    layouts.append(QJsonObject{{"m_strName", toQString(l->m_strName)}, {"m_Objekte", fieldsToJson(l->m_Objekte)}});
  QJsonObject symbols;
  for (const auto& [name, file] : store.symbols) symbols.insert(toQString(name), toQString(file));
  return {{"formats", formats}, {"layouts", layouts}, {"symbols", symbols}};
}

QJsonObject StackToJson(const CStackContent& stack) {
  QJsonArray labels;
  for (const CEtikette* label : stack.labels) {
    QJsonArray symbols;
    for (const COLEObj* s : label->m_Symbole)
      symbols.append(QJsonObject{{"m_rect", rectToJson(s->m_rect)},
                                 {"m_bAuto", s->m_bAuto},
                                 {"m_bSuchfeld", s->m_bSuchfeld},
                                 {"m_strDBLink", toQString(s->m_strDBLink)},
                                 {"m_strSymbol", toQString(s->m_strSymbol)}});
    labels.append(QJsonObject{{"m_nAnzahl", label->m_nAnzahl},
                              {"m_nStatus", label->m_nStatus},
                              {"m_Symbole", symbols},
                              {"m_Texte", fieldsToJson(label->m_Texte)}});
  }
  return {{"labels", labels},
          {"formatId", stack.binding.formatId},
          {"template", toQString(stack.binding.templateName)},
          {"current", stack.binding.current}};
}

void StoreFromJson(const QJsonObject& json, CStoreContent& store, bool& lossy) {
  CJsonReader r(lossy);

  // Layouts first, so that templates can find theirs.
  r.ForEach(json, "layouts", [&](const QJsonObject& o) {
    auto* layout = new CLayout;
    store.layouts.push_back(layout);
    r.Get(o, "m_strName", layout->m_strName);
    fieldsFromJson(r, o, "m_Objekte", layout->m_Objekte);
  });
  const auto findLayout = [&](const QJsonValue& ref) -> CLayout* {
    if (ref.isNull() || ref.isUndefined()) return nullptr;
    if (ref.isString()) {
      const std::string name = r.Text(ref);
      for (CLayout* l : store.layouts)
        if (l->m_strName == name) return l;
      r.Fail(QStringLiteral("no layout is named \"%1\"").arg(ref.toString()));
    }
    const double i = ref.toDouble(-1);
    if (!ref.isDouble() || std::floor(i) != i || i < 0 || i >= double(store.layouts.size()))
      r.Fail(QStringLiteral("expected the name or the position of a layout"));
    return store.layouts[static_cast<size_t>(i)];
  };

  r.ForEach(json, "formats", [&](const QJsonObject& o) {
    auto* f = new CPapierFormat;
    store.formats.push_back(f);
    r.Get(o, "m_nID", f->m_nID);
    r.Get(o, "m_strGruppe", f->m_strGruppe);
    r.Get(o, "m_strName", f->m_strName);
    r.Get(o, "m_nLabelsX", f->m_nLabelsX);
    r.Get(o, "m_nLabelsY", f->m_nLabelsY);
    r.Get(o, "m_nRandOben", f->m_nRandOben);
    r.Get(o, "m_nRandLinks", f->m_nRandLinks);
    r.Get(o, "m_nPitchX", f->m_nPitchX);
    r.Get(o, "m_nPitchY", f->m_nPitchY);
    r.Get(o, "m_sizeEtikette", f->m_sizeEtikette);
    r.ForEach(o, "m_Vorlagen", [&](const QJsonObject& t) {
      auto* tmpl = new CVorlage;
      f->m_Vorlagen.push_back(tmpl);
      r.Get(t, "m_strName", tmpl->m_strName);
      CJsonReader::Scope at(r, QStringLiteral("layout"));
      tmpl->m_pLayout = findLayout(t.value(QLatin1String("layout")));
    });
  });

  const QJsonValue symbols = json.value(QLatin1String("symbols"));
  if (symbols.isUndefined()) return;
  CJsonReader::Scope ss(r, QStringLiteral("symbols"));
  const QJsonObject map = r.Object(symbols);
  for (auto it = map.begin(); it != map.end(); ++it) {
    CJsonReader::Scope at(r, it.key());
    if (!it.value().isString()) r.Fail(QStringLiteral("expected a file name"));
    store.symbols[r.Text(it.key())] = r.Text(it.value());
  }
}

void StackFromJson(const QJsonObject& json, CStackContent& stack, bool& lossy) {
  CJsonReader r(lossy);
  r.ForEach(json, "labels", [&](const QJsonObject& o) {
    auto* label = new CEtikette;
    stack.labels.push_back(label);
    r.Get(o, "m_nAnzahl", label->m_nAnzahl);
    r.Get(o, "m_nStatus", label->m_nStatus);
    r.ForEach(o, "m_Symbole", [&](const QJsonObject& so) {
      auto* symbol = new COLEObj;
      label->m_Symbole.push_back(symbol);
      r.Get(so, "m_rect", symbol->m_rect);
      r.Get(so, "m_bAuto", symbol->m_bAuto);
      r.Get(so, "m_bSuchfeld", symbol->m_bSuchfeld);
      r.Get(so, "m_strDBLink", symbol->m_strDBLink);
      r.Get(so, "m_strSymbol", symbol->m_strSymbol);
    });
    fieldsFromJson(r, o, "m_Texte", label->m_Texte);
  });
  r.Get(json, "formatId", stack.binding.formatId);
  r.Get(json, "template", stack.binding.templateName);
  r.Get(json, "current", stack.binding.current);
}

}  // namespace label
