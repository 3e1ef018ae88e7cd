#include "TavikJson.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "Cp1252.h"
#include "Etikette.h"
#include "Text.h"

namespace label {

namespace {

// ---- member tables ----
//
// Each model class lists its members once; a writer visitor turns them into
// JSON, a reader visitor fills them from JSON. A visitor is called as
// v(key, member) or v(key, member, min, max) for members whose values are
// limited, v.Object(key, member) for a member with a table of its own,
// v.List(key, vector) for owned lists of objects and v.Face(key, cf) for a
// character format's face name.

template <class V>
void Members(V& v, CHARFORMAT& cf) {
  v("cbSize", cf.cbSize);
  v("dwMask", cf.dwMask);
  v("dwEffects", cf.dwEffects);
  v("yHeight", cf.yHeight);
  v("yOffset", cf.yOffset);
  v("crTextColor", cf.crTextColor);
  v("bCharSet", cf.bCharSet);
  v("bPitchAndFamily", cf.bPitchAndFamily);
  v.Face("szFaceName", cf);
}

template <class V>
void Members(V& v, CTavikObj& f) {
  // Kinds and alignments a file could not load as they are.
  v("m_nKind", f.m_nKind, int32_t(FIELD_TEXT), int32_t(FIELD_PRICE_EURO));
  v("m_nAlign", f.m_nAlign, int32_t(ALIGN_LEFT), int32_t(ALIGN_RIGHT));
  v("m_crColor", f.m_crColor);
  v("m_rect", f.m_rect);
  v("m_strText", f.m_strText);
  v("m_strStandardText", f.m_strStandardText);
  v("m_strDBLink", f.m_strDBLink);
  v("m_bSuchfeld", f.m_bSuchfeld);
  v("m_bAuto", f.m_bAuto);
  v("m_nSchriftgroesse", f.m_nSchriftgroesse);
  v.Object("m_cf", f.m_cf);
}

template <class V>
void Members(V& v, COLEObj& s) {
  v("m_rect", s.m_rect);
  v("m_bAuto", s.m_bAuto);
  v("m_bSuchfeld", s.m_bSuchfeld);
  v("m_strDBLink", s.m_strDBLink);
  v("m_strSymbol", s.m_strSymbol);
}

template <class V>
void Members(V& v, CEtikette& l) {
  v("m_nAnzahl", l.m_nAnzahl);
  v("m_nStatus", l.m_nStatus);
  v.List("m_Symbole", l.m_Symbole);
  v.List("m_Texte", l.m_Texte);
}

template <class V>
void Members(V& v, CLayout& l) {
  v("m_strName", l.m_strName);
  v.List("m_Objekte", l.m_Objekte);
}

// A template's layout is a reference, not a member: the store handles it.
template <class V>
void Members(V& v, CVorlage& t) {
  v("m_strName", t.m_strName);
}

template <class V>
void Members(V& v, CPapierFormat& f) {
  v("m_nID", f.m_nID);
  v("m_strGruppe", f.m_strGruppe);
  v("m_strName", f.m_strName);
  v("m_nLabelsX", f.m_nLabelsX);
  v("m_nLabelsY", f.m_nLabelsY);
  v("m_nRandOben", f.m_nRandOben);
  v("m_nRandLinks", f.m_nRandLinks);
  v("m_nPitchX", f.m_nPitchX);
  v("m_nPitchY", f.m_nPitchY);
  v("m_sizeEtikette", f.m_sizeEtikette);
}

template <class V>
void Members(V& v, CStackBinding& b) {
  v("formatId", b.formatId);
  v("template", b.templateName);
  v("current", b.current);
}

// ---- model to JSON ----

class CJsonWriter {
 public:
  template <class T>
  static QJsonObject Write(const T& object) {
    CJsonWriter w;
    Members(w, const_cast<T&>(object));  // the writer only reads
    return w.m_json;
  }

  template <std::integral Int>
  void operator()(const char* key, Int value, Int = 0, Int = 0) {
    m_json.insert(QLatin1String(key), qint64(value));
  }
  void operator()(const char* key, const std::string& text) { m_json.insert(QLatin1String(key), toQString(text)); }
  void operator()(const char* key, const CRect& r) {
    m_json.insert(QLatin1String(key), QJsonArray{r.left, r.top, r.right, r.bottom});
  }
  void operator()(const char* key, const CSize& s) { m_json.insert(QLatin1String(key), QJsonArray{s.cx, s.cy}); }
  void Face(const char* key, const CHARFORMAT& cf) { (*this)(key, cf.FaceName()); }
  template <class T>
  void Object(const char* key, const T& object) {
    m_json.insert(QLatin1String(key), Write(object));
  }
  template <class T>
  void List(const char* key, const std::vector<T*>& objects) {
    QJsonArray array;
    for (const T* o : objects) array.append(Write(*o));
    m_json.insert(QLatin1String(key), array);
  }

  QJsonObject m_json;
};

// ---- JSON to model ----

// Reads values with the place of each in its error messages. Missing keys
// leave a member as it is.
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

  // Fills `object` from the JSON object `o` by its member table.
  template <class T>
  void Read(const QJsonObject& o, T& object) {
    const QJsonObject* outer = m_pObject;
    m_pObject = &o;
    Members(*this, object);
    m_pObject = outer;
  }

  [[noreturn]] void Fail(const QString& what) const {
    QString place;
    for (const QString& p : m_path) place += (place.isEmpty() || p.startsWith('[') ? "" : ".") + p;
    throw CJsonError((place.isEmpty() ? what : place + ": " + what).toStdString());
  }

  QJsonObject ToObject(const QJsonValue& v) const {
    if (!v.isObject()) Fail(QStringLiteral("expected an object"));
    return v.toObject();
  }

  // Calls read(element) for each object of the array `key` of `o`, if there is one.
  template <class Read>
  void ForEach(const QJsonObject& o, const char* key, Read read) {
    Scope s(*this, key);
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return;
    if (!v.isArray()) Fail(QStringLiteral("expected an array"));
    const QJsonArray elements = v.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
      Scope at(*this, QStringLiteral("[%1]").arg(i));
      read(ToObject(elements[i]));
    }
  }

  // ---- the visitor of the member tables
  void operator()(const char* key, std::string& out) {
    Scope s(*this, key);
    const QJsonValue v = Value(key);
    if (v.isUndefined()) return;
    if (!v.isString()) Fail(QStringLiteral("expected a string"));
    out = Text(v);
  }
  template <std::integral Int>
  void operator()(const char* key, Int& out, Int min = std::numeric_limits<Int>::min(),
                  Int max = std::numeric_limits<Int>::max()) {
    Scope s(*this, key);
    const QJsonValue v = Value(key);
    if (!v.isUndefined()) out = Number<Int>(v, min, max);
  }
  void operator()(const char* key, CRect& out) {
    Scope s(*this, key);
    if (const auto n = Numbers(Value(key), 4)) out = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
  }
  void operator()(const char* key, CSize& out) {
    Scope s(*this, key);
    if (const auto n = Numbers(Value(key), 2)) out = {(*n)[0], (*n)[1]};
  }
  void Face(const char* key, CHARFORMAT& cf) {
    std::string face = cf.FaceName();
    (*this)(key, face);
    cf.SetFaceName(face);
  }
  template <class T>
  void Object(const char* key, T& object) {
    const QJsonValue v = Value(key);
    if (v.isUndefined()) return;
    Scope s(*this, key);
    Read(ToObject(v), object);
  }
  template <class T>
  void List(const char* key, std::vector<T*>& objects) {
    ForEach(*m_pObject, key, [&](const QJsonObject& o) {
      objects.push_back(new T);  // owned by the list at once, also when reading fails
      Read(o, *objects.back());
    });
  }

  std::string Text(const QJsonValue& v) {
    bool lossy = false;
    std::string bytes = cp1252::fromUtf16(v.toString().toStdU16String(), &lossy);
    m_lossy = m_lossy || lossy;
    return bytes;
  }

 private:
  QJsonValue Value(const char* key) const { return m_pObject->value(QLatin1String(key)); }

  template <class Int>
  Int Number(const QJsonValue& v, Int min, Int max) const {
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || std::floor(d) != d || d < double(min) || d > double(max))
      Fail(QStringLiteral("expected a whole number from %1 to %2").arg(qint64(min)).arg(qint64(max)));
    return static_cast<Int>(d);
  }
  std::optional<std::vector<int32_t>> Numbers(const QJsonValue& v, qsizetype count) {
    if (v.isUndefined()) return std::nullopt;
    if (!v.isArray() || v.toArray().size() != count) Fail(QStringLiteral("expected an array of %1 numbers").arg(count));
    std::vector<int32_t> out;
    for (const QJsonValue& n : v.toArray())
      out.push_back(Number<int32_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return out;
  }

  bool& m_lossy;
  std::vector<QString> m_path;
  const QJsonObject* m_pObject = nullptr;
};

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
    for (const CVorlage* t : f->m_Vorlagen) {
      QJsonObject json = CJsonWriter::Write(*t);
      json.insert(QLatin1String("layout"), layoutRef(t->m_pLayout));
      templates.append(json);
    }
    QJsonObject json = CJsonWriter::Write(*f);
    json.insert(QLatin1String("m_Vorlagen"), templates);
    formats.append(json);
  }
  QJsonArray layouts;
  for (const CLayout* l : store.layouts) layouts.append(CJsonWriter::Write(*l));
  QJsonObject symbols;
  for (const auto& [name, file] : store.symbols) symbols.insert(toQString(name), toQString(file));
  return {{"formats", formats}, {"layouts", layouts}, {"symbols", symbols}};
}

QJsonObject StackToJson(const CStackContent& stack) {
  QJsonArray labels;
  for (const CEtikette* label : stack.labels) labels.append(CJsonWriter::Write(*label));
  QJsonObject json = CJsonWriter::Write(stack.binding);
  json.insert(QLatin1String("labels"), labels);
  return json;
}

void StoreFromJson(const QJsonObject& json, CStoreContent& store, bool& lossy) {
  CJsonReader r(lossy);

  // Layouts first, so that templates can find theirs.
  r.ForEach(json, "layouts", [&](const QJsonObject& o) {
    store.layouts.push_back(new CLayout);
    r.Read(o, *store.layouts.back());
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
    r.Read(o, *f);
    r.ForEach(o, "m_Vorlagen", [&](const QJsonObject& t) {
      auto* tmpl = new CVorlage;
      f->m_Vorlagen.push_back(tmpl);
      r.Read(t, *tmpl);
      CJsonReader::Scope at(r, QStringLiteral("layout"));
      tmpl->m_pLayout = findLayout(t.value(QLatin1String("layout")));
    });
  });

  const QJsonValue symbols = json.value(QLatin1String("symbols"));
  if (symbols.isUndefined()) return;
  CJsonReader::Scope ss(r, QStringLiteral("symbols"));
  const QJsonObject map = r.ToObject(symbols);
  for (auto it = map.begin(); it != map.end(); ++it) {
    CJsonReader::Scope at(r, it.key());
    if (!it.value().isString()) r.Fail(QStringLiteral("expected a file name"));
    store.symbols[r.Text(it.key())] = r.Text(it.value());
  }
}

void StackFromJson(const QJsonObject& json, CStackContent& stack, bool& lossy) {
  CJsonReader r(lossy);
  r.ForEach(json, "labels", [&](const QJsonObject& o) {
    stack.labels.push_back(new CEtikette);
    r.Read(o, *stack.labels.back());
  });
  r.Read(json, stack.binding);
}

}  // namespace label
