#include "TavikJson.h"

#include <simdjson.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <type_traits>
#include <unordered_map>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "Cp1252.h"
#include "Etikette.h"
#include "InputFile.h"

namespace label {

namespace {

namespace sj = simdjson::ondemand;

// ---- member tables ----
//
// Each model class lists its members once; a writer visitor turns them into
// JSON, a reader visitor fills them from JSON, and the order of the table is
// the order of the keys in the text. A visitor is called as v(key, member)
// or v(key, member, min, max) for members whose values are limited,
// v.Object(key, member) for a member with a table of its own, v.List(key,
// list) for owned lists of objects, v.Face(key, cf) for a character format's
// face name, v.Layout(key, layout) for a template's reference to a layout of
// the store, v.Map(key, map) for the symbol table, and v.Optional(key,
// member, present, min, max) for a member that an object has only when
// `present` says so (the JSON holds its key then, and only then).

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
  v("m_nKind", f.m_nKind, int32_t(FIELD_TEXT), int32_t(FIELD_BARCODE));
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
  // As in the files: only barcode fields have a symbology.
  v.Optional("m_nStrichcode", f.m_nStrichcode, f.m_nKind == FIELD_BARCODE, int32_t(STRICHCODE_EAN13),
             int32_t(STRICHCODE_CODE128));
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

template <class V>
void Members(V& v, CVorlage& t) {
  v("m_strName", t.m_strName);
  v.Layout("layout", t.m_pLayout);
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
  v.List("m_Vorlagen", f.m_Vorlagen);
}

// The labels come last, after the three small items of the stack file.
template <class V>
void Members(V& v, CStackContent& s) {
  v("formatId", s.binding.formatId);
  v("template", s.binding.templateName);
  v("current", s.binding.current);
  v.List("labels", s.labels);
}

// Layouts after the formats whose templates name them: the reader settles
// the references at the end.
template <class V>
void Members(V& v, CStoreContent& s) {
  v.List("formats", s.formats);
  v.List("layouts", s.layouts);
  v.Map("symbols", s.symbols);
}

// The keys of a class's table, in order, and which of them are optional.
class CKeys {
 public:
  std::vector<std::string_view> keys;
  uint64_t optional = 0;  // bit i: keys[i] is an optional member's

  template <class T>
  static const CKeys& Of() {
    static const CKeys table = [] {
      T object;
      CKeys collect;
      Members(collect, object);
      return collect;
    }();
    return table;
  }

  template <class T, class... Limits>
  void operator()(std::string_view key, T&, Limits...) {
    keys.push_back(key);
  }
  template <class T, class... Limits>
  void Optional(std::string_view key, T&, bool, Limits...) {
    optional |= uint64_t(1) << keys.size();
    keys.push_back(key);
  }
  void Face(std::string_view key, CHARFORMAT&) { keys.push_back(key); }
  template <class T>
  void Object(std::string_view key, T&) {
    keys.push_back(key);
  }
  template <class Objects>
  void List(std::string_view key, Objects&) {
    keys.push_back(key);
  }
  void Layout(std::string_view key, CLayout*&) { keys.push_back(key); }
  void Map(std::string_view key, CMapStringToString&) { keys.push_back(key); }
};

// ---- model to JSON ----

// Writes the text through a buffer, indented by four blanks, with short
// arrays of numbers on one line.
class CJsonWriter {
 public:
  explicit CJsonWriter(std::ostream& out) : m_out(out), m_buffer(kChunk), m_pos(m_buffer.data()) {}

  // A template names its layout by name, or by position where the name is
  // not unique.
  void SetLayouts(const CLayoutList& layouts) {
    std::map<std::string, int> nameCount;
    for (const CLayout* l : layouts) ++nameCount[l->m_strName];
    for (size_t i = 0; i < layouts.size(); ++i)
      m_layoutPositions[layouts[i]] = nameCount[layouts[i]->m_strName] == 1 ? -1 : static_cast<int64_t>(i);
  }

  template <class T>
  void Document(T& object) {
    WriteObject(object);
    Put('\n');
    Flush();
  }

  // ---- the visitor of the member tables
  template <std::integral Int>
  void operator()(std::string_view key, Int value, Int = 0, Int = 0) {
    Key(key);
    Number(value);
  }
  void operator()(std::string_view key, const std::string& text) {
    Key(key);
    String(text);
  }
  void operator()(std::string_view key, const CRect& r) {
    Key(key);
    Numbers({r.left, r.top, r.right, r.bottom});
  }
  void operator()(std::string_view key, const CSize& s) {
    Key(key);
    Numbers({s.cx, s.cy});
  }
  void Face(std::string_view key, const CHARFORMAT& cf) { (*this)(key, cf.FaceName()); }
  template <class T, class... Limits>
  void Optional(std::string_view key, T& member, bool present, Limits... limits) {
    if (present) (*this)(key, member, limits...);
  }
  template <class T>
  void Object(std::string_view key, T& object) {
    Key(key);
    WriteObject(object);
  }
  template <class Objects>
  void List(std::string_view key, Objects& objects) {
    Key(key);
    Open('[');
    for (auto* o : objects) {
      NextLine();
      WriteObject(*o);
    }
    Close(']');
  }
  void Layout(std::string_view key, const CLayout* layout) {
    Key(key);
    const auto position = m_layoutPositions.find(layout);
    if (position != m_layoutPositions.end() && position->second >= 0)
      Number(position->second);
    else if (layout)
      String(layout->m_strName);
    else
      Put("null");
  }
  void Map(std::string_view key, const CMapStringToString& map) {
    Key(key);
    Open('{');
    for (const auto& [name, value] : map) {
      NextLine();
      String(name);
      Put(": ");
      String(value);
    }
    Close('}');
  }

 private:
  static constexpr size_t kChunk = 1 << 16;

  template <class T>
  void WriteObject(T& object) {
    Open('{');
    Members(*this, object);
    Close('}');
  }

  // Windows-1252 bytes as a JSON string in UTF-8.
  void String(std::string_view bytes) {
    Put('"');
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 && c != '"' &&
             c != '\\';
    });
    if (plain)
      Put(bytes);
    else
      Escaped(cp1252::toUtf8(bytes));
    Put('"');
  }
  void Escaped(std::string_view utf8) {
    for (const char c : utf8) {
      switch (c) {
        case '"':
          Put("\\\"");
          break;
        case '\\':
          Put("\\\\");
          break;
        case '\b':
          Put("\\b");
          break;
        case '\f':
          Put("\\f");
          break;
        case '\n':
          Put("\\n");
          break;
        case '\r':
          Put("\\r");
          break;
        case '\t':
          Put("\\t");
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            Put("\\u00");
            Put(kHex[c >> 4]);
            Put(kHex[c & 0xF]);
          } else {
            Put(c);
          }
      }
    }
  }

  template <std::integral Int>
  void Number(Int value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(value)).ptr;
    Put(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  void Numbers(std::initializer_list<int32_t> values) {
    Put('[');
    for (const int32_t* n = values.begin(); n != values.end(); ++n) {
      if (n != values.begin()) Put(", ");
      Number(*n);
    }
    Put(']');
  }

  void Key(std::string_view key) {
    NextLine();
    Put('"');
    Put(key);
    Put("\": ");
  }
  // Before a key or an element: the comma after the one before, a line
  // break and the indentation.
  void NextLine() {
    if (!m_first) Put(',');
    m_first = false;
    Put('\n');
    for (size_t i = 0; i < m_depth; ++i) Put("    ");
  }
  void Open(char bracket) {
    Put(bracket);
    ++m_depth;
    m_first = true;
  }
  void Close(char bracket) {
    --m_depth;
    if (!m_first) {
      Put('\n');
      for (size_t i = 0; i < m_depth; ++i) Put("    ");
    }
    Put(bracket);
    m_first = false;
  }

  void Put(char c) {
    if (m_pos == m_buffer.data() + kChunk) Flush();
    *m_pos++ = c;
  }
  void Put(std::string_view text) {
    if (text.size() > static_cast<size_t>(m_buffer.data() + kChunk - m_pos)) {
      Flush();
      if (text.size() > kChunk) {
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
      }
    }
    m_pos = std::copy(text.begin(), text.end(), m_pos);
  }
  void Flush() {
    m_out.write(m_buffer.data(), m_pos - m_buffer.data());
    m_pos = m_buffer.data();
  }

  std::ostream& m_out;
  std::vector<char> m_buffer;
  char* m_pos;
  size_t m_depth = 0;
  bool m_first = true;
  std::unordered_map<const CLayout*, int64_t> m_layoutPositions;  // -1: by name
};

// ---- JSON to model ----

// Reads values with the place of each in its error messages.
class CJsonReader {
 public:
  CJsonReader(const CJsonText& source, bool& lossy) : m_text(source.View()), m_pSource(&source), m_lossy(lossy) {}

  // Names the place of what is read inside the scope. The scopes of the
  // places being read are linked on the stack.
  class Scope {
   public:
    Scope(CJsonReader& reader, std::string_view key)
        : m_reader(reader), m_key(key), m_pOuter(reader.m_pScope) {
      reader.m_pScope = this;
    }
    Scope(CJsonReader& reader, size_t index) : m_reader(reader), m_index(index), m_pOuter(reader.m_pScope) {
      reader.m_pScope = this;
    }
    ~Scope() { m_reader.m_pScope = m_pOuter; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class CJsonReader;
    CJsonReader& m_reader;
    std::string_view m_key;  // empty data() for an array index
    size_t m_index = 0;
    const Scope* m_pOuter;
  };

  [[noreturn]] void Fail(const std::string& what) const {
    const std::string place = Place();
    throw CJsonError(place.empty() ? what : place + ": " + what);
  }

  // The value of a simdjson result; a value of another type fails with
  // `expected` where one is given, anything else as text that is no JSON.
  template <class T>
  T Get(simdjson::simdjson_result<T>&& result, const char* expected = nullptr) {
    T value;
    if (const simdjson::error_code error = std::move(result).get(value)) {
      if (expected && (error == simdjson::INCORRECT_TYPE || error == simdjson::NUMBER_OUT_OF_RANGE))
        Fail(expected);
      NotJson(error);
    }
    return value;
  }

  [[noreturn]] void NotJson(simdjson::error_code error) const {
    const char* at = nullptr;
    if (m_pDocument && m_pDocument->current_location().get(at) == simdjson::SUCCESS)
      throw CJsonError("not JSON at byte " + std::to_string(at - m_text.data()) + " (" +
                       simdjson::error_message(error) + ")");
    throw CJsonError(std::string("not JSON (") + simdjson::error_message(error) + ")");
  }

  // Fills `object` by its member table from the keys of `o`, in any order.
  template <class T>
  void ReadObject(sj::object o, T& object) {
    const CKeys& table = CKeys::Of<T>();
    const std::vector<std::string_view>& keys = table.keys;
    uint64_t seen = 0;
    size_t next = 0;
    for (auto member : o) {
      sj::field field = Get(std::move(member));
      const size_t i = KeyIndex(field, keys, next);
      if (seen & (uint64_t(1) << i)) Fail("repeated key " + std::string(keys[i]));
      seen |= uint64_t(1) << i;
      next = i + 1;
      Scope s(*this, keys[i]);
      CMemberReader read(*this, field.value(), i);
      Members(read, object);
    }
    if (const uint64_t missing = ~seen & ~table.optional & ((uint64_t(1) << keys.size()) - 1))
      Fail("missing key " + std::string(keys[static_cast<size_t>(std::countr_zero(missing))]));
    // An optional member's key is there exactly when the object has the member.
    COptionalCheck check(*this, seen);
    Members(check, object);
  }
  template <class T>
  void ReadObject(sj::value v, T& object) {
    ReadObject(Get(v.get_object(), "expected an object"), object);
  }

  // ---- members
  void Read(sj::value v, std::string& out) { out = Text(Get(v.get_string(), "expected a string")); }
  template <std::integral Int>
  void Read(sj::value v, Int& out, Int min = std::numeric_limits<Int>::min(),
            Int max = std::numeric_limits<Int>::max()) {
    out = Number(v, min, max);
  }
  void Read(sj::value v, CRect& out) {
    int32_t n[4];
    Numbers(v, n);
    out = {n[0], n[1], n[2], n[3]};
  }
  void Read(sj::value v, CSize& out) {
    int32_t n[2];
    Numbers(v, n);
    out = {n[0], n[1]};
  }
  void ReadFace(sj::value v, CHARFORMAT& cf) {
    std::string face;
    Read(v, face);
    cf.SetFaceName(face);
  }
  template <class Objects>
  void ReadList(sj::value v, Objects& objects) {
    using T = std::remove_pointer_t<typename Objects::value_type>;
    size_t index = 0;
    for (auto element : Get(v.get_array(), "expected an array")) {
      Scope at(*this, index++);
      sj::value e = Get(std::move(element));
      objects.push_back(new T);  // owned by the list at once, also when reading fails
      ReadObject(e, *objects.back());
      // A long list of labels leaves the text it was read from behind.
      const char* done = nullptr;
      if (m_pSource && index % 1024 == 0 && m_pDocument &&
          m_pDocument->current_location().get(done) == simdjson::SUCCESS)
        m_pSource->Read(done);
    }
  }
  void ReadMap(sj::value v, CMapStringToString& map) {
    for (auto member : Get(v.get_object(), "expected an object")) {
      sj::field field = Get(std::move(member));
      const std::string_view name = Get(field.unescaped_key());
      Scope at(*this, name);
      map[Text(name)] = Text(Get(field.value().get_string(), "expected a file name"));
    }
  }
  // The layout is known once all layouts are read.
  void ReadLayout(sj::value v, CLayout*& layout) {
    layout = nullptr;
    LayoutRef ref{&layout, Place(), {}, -1};
    bool null = false;
    if (v.is_null().get(null) == simdjson::SUCCESS && null) return;
    std::string_view name;
    if (v.get_string().get(name) == simdjson::SUCCESS) {
      ref.name = Text(name);
    } else {
      ref.index = Number(v, int64_t(0), std::numeric_limits<int64_t>::max(),
                         "expected the name or the position of a layout");
    }
    m_layoutRefs.push_back(std::move(ref));
  }

  // Points the templates at the layouts that their references name.
  void SettleLayouts(const CLayoutList& layouts) {
    for (const LayoutRef& ref : m_layoutRefs) {
      if (ref.index >= 0) {
        if (static_cast<size_t>(ref.index) >= layouts.size())
          throw CJsonError(ref.place + ": expected the name or the position of a layout");
        *ref.layout = layouts[static_cast<size_t>(ref.index)];
        continue;
      }
      const auto it = std::find_if(layouts.begin(), layouts.end(),
                                   [&](const CLayout* l) { return l->m_strName == ref.name; });
      if (it == layouts.end())
        throw CJsonError(ref.place + ": no layout is named \"" + cp1252::toUtf8(ref.name) + "\"");
      *ref.layout = *it;
    }
  }

  void SetDocument(sj::document* doc) { m_pDocument = doc; }

 private:
  // A template's reference to a layout, settled at the end.
  struct LayoutRef {
    CLayout** layout;
    std::string place;
    std::string name;
    int64_t index;  // -1 for a reference by name
  };

  // Fails when an optional member's key is there without the member, or
  // missing with it.
  class COptionalCheck {
   public:
    COptionalCheck(CJsonReader& reader, uint64_t seen) : m_reader(reader), m_seen(seen) {}
    template <class T, class... Limits>
    void Optional(std::string_view key, T&, bool present, Limits...) {
      const bool there = m_seen & (uint64_t(1) << m_index++);
      if (present && !there) m_reader.Fail("missing key " + std::string(key));
      if (!present && there) m_reader.Fail("unknown key " + std::string(key) + " (only barcode fields have it)");
    }
    template <class... Any>
    void operator()(Any&&...) {
      ++m_index;
    }
    template <class... Any>
    void Face(Any&&...) {
      ++m_index;
    }
    template <class... Any>
    void Object(Any&&...) {
      ++m_index;
    }
    template <class... Any>
    void List(Any&&...) {
      ++m_index;
    }
    template <class... Any>
    void Layout(Any&&...) {
      ++m_index;
    }
    template <class... Any>
    void Map(Any&&...) {
      ++m_index;
    }

   private:
    CJsonReader& m_reader;
    uint64_t m_seen;
    size_t m_index = 0;
  };

  // Reads the member of index `target` of a table.
  class CMemberReader {
   public:
    CMemberReader(CJsonReader& reader, sj::value value, size_t target)
        : m_reader(reader), m_value(value), m_target(target) {}

    template <class T, class... Limits>
    void operator()(std::string_view, T& member, Limits... limits) {
      if (m_index++ == m_target) m_reader.Read(m_value, member, limits...);
    }
    template <class T, class... Limits>
    void Optional(std::string_view key, T& member, bool, Limits... limits) {
      (*this)(key, member, limits...);
    }
    void Face(std::string_view, CHARFORMAT& cf) {
      if (m_index++ == m_target) m_reader.ReadFace(m_value, cf);
    }
    template <class T>
    void Object(std::string_view, T& object) {
      if (m_index++ == m_target) m_reader.ReadObject(m_value, object);
    }
    template <class Objects>
    void List(std::string_view, Objects& objects) {
      if (m_index++ == m_target) m_reader.ReadList(m_value, objects);
    }
    void Layout(std::string_view, CLayout*& layout) {
      if (m_index++ == m_target) m_reader.ReadLayout(m_value, layout);
    }
    void Map(std::string_view, CMapStringToString& map) {
      if (m_index++ == m_target) m_reader.ReadMap(m_value, map);
    }

   private:
    CJsonReader& m_reader;
    sj::value m_value;
    size_t m_target;
    size_t m_index = 0;
  };

  // The position of a key in the table; files written by the writer have
  // each key where the search starts.
  size_t KeyIndex(sj::field& field, const std::vector<std::string_view>& keys, size_t next) {
    const sj::raw_json_string raw = field.key();
    for (size_t n = 0; n < keys.size(); ++n) {
      const size_t i = (next + n) % keys.size();
      if (raw.unsafe_is_equal(keys[i])) return i;
    }
    // Not as written: perhaps with escapes.
    const std::string_view key = Get(field.unescaped_key());
    const auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) Fail("unknown key " + std::string(key));
    return static_cast<size_t>(it - keys.begin());
  }

  // "labels[2].m_Texte[0].m_nKind"
  std::string Place() const {
    std::vector<const Scope*> scopes;
    for (const Scope* s = m_pScope; s; s = s->m_pOuter) scopes.push_back(s);
    std::string place;
    for (auto s = scopes.rbegin(); s != scopes.rend(); ++s) {
      if ((*s)->m_key.data()) {
        if (!place.empty()) place += '.';
        place += (*s)->m_key;
      } else {
        place += '[' + std::to_string((*s)->m_index) + ']';
      }
    }
    return place;
  }

  std::string Text(std::string_view utf8) {
    // Plain ASCII is the same bytes in Windows-1252.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return std::string(utf8);
    bool lossy = false;
    std::string bytes = cp1252::fromUtf8(utf8, &lossy);
    m_lossy = m_lossy || lossy;
    return bytes;
  }

  template <class Int>
  Int Number(sj::value v, Int min, Int max, const char* expected = nullptr) {
    int64_t i = 0;
    double d = 0;
    if (v.get_int64().get(i) == simdjson::SUCCESS) {
      if (i >= int64_t(min) && i <= int64_t(max)) return static_cast<Int>(i);
    } else if (v.get_double().get(d) == simdjson::SUCCESS) {
      // 2.0 and 1e3 are whole numbers too.
      if (std::floor(d) == d && d >= double(min) && d <= double(max)) return static_cast<Int>(d);
    }
    if (expected) Fail(expected);
    Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  }

  template <size_t N>
  void Numbers(sj::value v, int32_t (&out)[N]) {
    static const std::string expected = "expected an array of " + std::to_string(N) + " numbers";
    size_t n = 0;
    for (auto element : Get(v.get_array(), expected.c_str())) {
      if (n == N) Fail(expected);
      out[n++] = Number(Get(std::move(element)), std::numeric_limits<int32_t>::min(),
                        std::numeric_limits<int32_t>::max());
    }
    if (n != N) Fail(expected);
  }

  std::string_view m_text;
  const CJsonText* m_pSource;
  bool& m_lossy;
  const Scope* m_pScope = nullptr;  // the innermost
  std::vector<LayoutRef> m_layoutRefs;
  sj::document* m_pDocument = nullptr;
};

// The reader may read this far beyond the text.
constexpr size_t kPadding = simdjson::SIMDJSON_PADDING;

}  // namespace

CJsonText::CJsonText() {
  Allocate(0);
}

CJsonText::CJsonText(std::string_view text) {
  Allocate(text.size());
  std::copy(text.begin(), text.end(), m_buffer.get());
}

CJsonText::~CJsonText() = default;
CJsonText::CJsonText(CJsonText&&) noexcept = default;
CJsonText& CJsonText::operator=(CJsonText&&) noexcept = default;

void CJsonText::Read(const char* upTo) const {
  constexpr size_t kPage = 4096;
  if (!m_mappedFile || upTo <= m_data) return;
  // The mapping starts on a page; only whole pages before `upTo` go.
  const size_t pages = static_cast<size_t>(upTo - m_data) / kPage * kPage;
  if (pages > 0) madvise(const_cast<char*>(m_data), pages, MADV_DONTNEED);
}

void CJsonText::Allocate(size_t size) {
  m_mappedFile.reset();
  m_buffer = std::make_unique_for_overwrite<char[]>(size + kPadding);
  std::fill_n(m_buffer.get() + size, kPadding, '\0');
  m_data = m_buffer.get();
  m_size = size;
  m_capacity = size + kPadding;
}

bool CJsonText::Load(const QString& path, QString& error) {
  if (!QFileInfo(path).isFile()) {  // a pipe ("/dev/stdin"): its size is known at its end
    QByteArray bytes;
    if (!ReadInputFile(path, kMaxStackFileBytes, bytes, error)) return false;
    *this = CJsonText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    return true;
  }
  auto file = std::make_unique<QFile>(path);
  if (!OpenInputFile(*file, kMaxStackFileBytes, error)) return false;
  const auto size = static_cast<size_t>(file->size());
  // Mapped pages are shared with the file cache and not copied. The bytes
  // after the end of a file up to the end of its last page read as zero;
  // pages are a multiple of 4 KiB.
  constexpr size_t kPage = 4096;
  const size_t rest = size % kPage == 0 ? 0 : kPage - size % kPage;
  if (rest >= kPadding) {
    if (uchar* mapped = file->map(0, static_cast<qint64>(size))) {
#ifdef MADV_POPULATE_READ
      madvise(mapped, size, MADV_POPULATE_READ);  // one call instead of a page fault per page
#endif
      m_buffer.reset();
      m_mappedFile = std::move(file);
      m_data = reinterpret_cast<const char*>(mapped);
      m_size = size;
      m_capacity = size + rest;
      return true;
    }
  }
  Allocate(size);
  if (file->read(m_buffer.get(), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
    error = file->errorString();
    return false;
  }
  return true;
}

void WriteStoreJson(std::ostream& out, const CStoreContent& store) {
  CJsonWriter w(out);
  w.SetLayouts(store.layouts);
  w.Document(const_cast<CStoreContent&>(store));  // the writer only reads
}

void WriteStackJson(std::ostream& out, const CStackContent& stack) {
  CJsonWriter w(out);
  w.Document(const_cast<CStackContent&>(stack));  // the writer only reads
}

JsonContent ReadJson(const CJsonText& json, CStackContent& stack, CStoreContent& store, bool& lossy) {
  CJsonReader r(json, lossy);
  sj::parser parser;
  sj::document doc = r.Get(parser.iterate(json.View(), json.Capacity()));
  r.SetDocument(&doc);

  // A stack has "labels"; without, any key of the store makes a store.
  bool isStack = false;
  bool isStore = false;
  sj::object top;
  const simdjson::error_code notObject = doc.get_object().get(top);
  if (notObject && notObject != simdjson::INCORRECT_TYPE) r.NotJson(notObject);
  if (!notObject) {
    for (auto member : top) {
      sj::field field = r.Get(std::move(member));
      const sj::raw_json_string key = field.key();
      if (key.unsafe_is_equal("labels")) {
        isStack = true;
        break;
      }
      isStore = isStore || key.unsafe_is_equal("formats") || key.unsafe_is_equal("layouts") ||
                key.unsafe_is_equal("symbols");
    }
  }
  if (!isStack && !isStore)
    throw CJsonError(R"(neither a stack ("labels") nor a store ("formats", "layouts", "symbols"))");

  doc.rewind();
  top = r.Get(doc.get_object());
  if (isStack) {
    r.ReadObject(top, stack);
  } else {
    r.ReadObject(top, store);
    r.SettleLayouts(store.layouts);
  }
  // Anything after the object is left over.
  const char* after = nullptr;
  if (doc.current_location().get(after) == simdjson::SUCCESS) r.NotJson(simdjson::TRAILING_CONTENT);
  return isStack ? JsonContent::stack : JsonContent::store;
}

}  // namespace label
