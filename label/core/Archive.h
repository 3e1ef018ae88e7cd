#pragma once
// The archive stream: the byte convention of every binary file of the label
// program (configuration store, stack files, the label copy file).
//
// Little-endian numbers without padding, counted strings, counts, object
// references with class records and one object table per stream. A reader
// throws CArchiveException on damaged data; the owner of the stream catches
// it around the whole load and reports it in its own words.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <string>
#include <vector>

class QIODevice;

namespace label {

class CArchive;
class CDocument;
class CObject;

// Name, schema and creator of a serializable class.
struct CRuntimeClass {
  const char* m_lpszClassName;
  uint16_t m_wSchema;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  bool IsDerivedFrom(const CRuntimeClass* base) const;
  // The registered class of that name, or nullptr.
  static const CRuntimeClass* FromName(const std::string& name);
};

// Base of the six model classes.
class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const = 0;
  // One procedure for storing and loading; the base writes nothing.
  virtual void Serialize(CArchive&) {}
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

// In the class body of a serializable model class: its run-time class and
// creator. Model objects own lists of pointers, so they are not copyable.
#define DECLARE_SERIAL(class_name)                                                 \
 public:                                                                           \
  static const CRuntimeClass runtimeClass;                                         \
  static CObject* CreateObject() { return new class_name; }                        \
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; } \
  class_name(const class_name&) = delete;                                          \
  class_name& operator=(const class_name&) = delete;

// In the class's source file: its name in the archive and its schema.
#define IMPLEMENT_SERIAL(class_name, schema) \
  const CRuntimeClass class_name::runtimeClass = {#class_name, schema, &class_name::CreateObject, nullptr};

class CArchiveException : public std::exception {
 public:
  enum Cause { endOfFile, badClass, badSchema, badIndex, writeFailed };
  explicit CArchiveException(Cause cause) : m_cause(cause) {}
  const char* what() const noexcept override;
  Cause m_cause;
};

// Symbol table and other string maps of the files.
using CMapStringToString = std::map<std::string, std::string>;

struct CSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const CSize&) const = default;
};

struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  // Wrap around like the 32-bit arithmetic the files were made with, so
  // that a damaged rectangle cannot overflow.
  int32_t Width() const { return static_cast<int32_t>(static_cast<uint32_t>(right) - static_cast<uint32_t>(left)); }
  int32_t Height() const { return static_cast<int32_t>(static_cast<uint32_t>(bottom) - static_cast<uint32_t>(top)); }
  bool operator==(const CRect&) const = default;
};

// The writer's table from object to index: open addressing over one array,
// so a store of many objects costs no allocation per object.
class CObjectIndexMap {
 public:
  // The index slot of `key`; a new key gets a slot holding 0 and `isNew`.
  // The reference stays valid until the next insertion.
  uint32_t& FindOrInsert(const void* key, bool& isNew);

 private:
  struct Slot {
    const void* key = nullptr;
    uint32_t value = 0;
  };
  void Grow();
  std::vector<Slot> m_slots;
  size_t m_count = 0;
};

class CArchive {
 public:
  enum Mode { store, load };
  // How a loaded object reference is held. An owning list claims each object
  // it reads, so a damaged file cannot hand one object to two owners; a plain
  // reference (a template's layout) does not.
  enum Claim { owned, referenced };

  // The stream does not own the device. The buffer only affects speed: the
  // bytes are the same for every buffer size.
  CArchive(QIODevice* file, Mode mode, size_t bufferSize = 64 * 1024);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return m_mode == store; }
  bool IsLoading() const { return m_mode == load; }

  // Storing: writes what is buffered. Called once at the end of a store.
  void Close();
  // Loading: true when no byte is left to read.
  bool AtEnd() { return m_pos == m_end && !Fill(); }

  // The document that loading symbol fields take their pictures for.
  CDocument* m_pDocument = nullptr;

  // Primitive items.
  CArchive& operator<<(uint8_t b) { return Put(&b, 1); }
  CArchive& operator<<(uint16_t w);
  CArchive& operator<<(int32_t i) { return *this << static_cast<uint32_t>(i); }
  CArchive& operator<<(uint32_t u);
  CArchive& operator<<(const std::string& s);
  CArchive& operator<<(const CSize& s) { return *this << s.cx << s.cy; }
  CArchive& operator<<(const CRect& r) { return *this << r.left << r.top << r.right << r.bottom; }

  CArchive& operator>>(uint8_t& b) { return Get(&b, 1); }
  CArchive& operator>>(uint16_t& w);
  CArchive& operator>>(int32_t& i);
  CArchive& operator>>(uint32_t& u);
  CArchive& operator>>(std::string& s);
  CArchive& operator>>(CSize& s) { return *this >> s.cx >> s.cy; }
  CArchive& operator>>(CRect& r) { return *this >> r.left >> r.top >> r.right >> r.bottom; }

  void Write(const void* data, size_t n) { Put(data, n); }
  void Read(void* data, size_t n) { Get(data, n); }

  void WriteCount(uint32_t n);
  uint32_t ReadCount();

  // Object references with class records and the object table.
  void WriteObject(const CObject* obj);
  // Storing a tree in which every object has exactly one owner (a stack:
  // labels own their fields, nothing refers to them): no object can come a
  // second time, so written objects are not looked up. The bytes are the same.
  void SetEveryObjectOnce() { m_bEveryObjectOnce = true; }
  // Reads a reference; the object must be of `required` or derived from it.
  CObject* ReadObject(const CRuntimeClass* required, Claim claim);

  // Objects this stream created that no owning list claimed and that are
  // still alive (for example a layout only a template refers to). The owner
  // of the stream adopts or frees them after the load, also after an error.
  std::vector<CObject*> UnclaimedObjects() const;

 private:
  CArchive& Put(const void* data, size_t n) {
    if (m_pos + n <= m_buffer.size()) {
      std::memcpy(m_buffer.data() + m_pos, data, n);
      m_pos += n;
      return *this;
    }
    return PutSlow(data, n);
  }
  CArchive& Get(void* data, size_t n) {
    if (m_pos + n <= m_end) {
      std::memcpy(data, m_buffer.data() + m_pos, n);
      m_pos += n;
      return *this;
    }
    return GetSlow(data, n);
  }
  CArchive& PutSlow(const void* data, size_t n);
  CArchive& GetSlow(void* data, size_t n);
  void Flush();
  // Loading: reads more bytes behind those not consumed yet; false at the end.
  bool Fill();
  void ReadChars(std::string& s, uint64_t length);
  uint64_t ReadStringLength(bool& wide);

  // Loading table entry i: a class or an object, with flags. Two deques
  // keep it at 9 bytes an entry and never copy it while it grows.
  enum EntryFlags : uint8_t { isClass = 1, isClaimed = 2, isDead = 4 };
  void AddEntry(const void* p, uint8_t flags) {
    m_loadTable.push_back(p);
    m_loadFlags.push_back(flags);
  }

  QIODevice* m_file;
  Mode m_mode;
  std::vector<char> m_buffer;
  size_t m_pos = 0;
  size_t m_end = 0;  // loading: bytes valid in the buffer

  // Storing: the index of each written object and class. Index 0 is null.
  CObjectIndexMap m_storeMap;
  bool m_bEveryObjectOnce = false;
  std::vector<std::pair<const CRuntimeClass*, uint32_t>> m_storeClasses;
  uint32_t m_nMapCount = 1;
  // Loading: entry i is table index i; index 0 stands for null.
  std::deque<const void*> m_loadTable;
  std::deque<uint8_t> m_loadFlags;
};

// Object lists: a count, then each element as an object reference. Loading
// appends; null elements are dropped, so model lists never hold null.
template <class T, class List>
void SerializeList(CArchive& ar, List& list, CArchive::Claim claim = CArchive::owned) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<uint32_t>(list.size()));
    for (const T* obj : list) ar.WriteObject(obj);
  } else {
    const uint32_t n = ar.ReadCount();
    if constexpr (requires { list.reserve(0); }) {
      // A damaged count must not reserve what the data cannot hold.
      list.reserve(list.size() + std::min<uint32_t>(n, 1024));
    }
    for (uint32_t i = 0; i < n; ++i) {
      if (CObject* obj = ar.ReadObject(&T::runtimeClass, claim)) list.push_back(static_cast<T*>(obj));
    }
  }
}

// String-to-string maps: a count, then key and value of each pair. Loading
// adds to the map; a later pair replaces an earlier one with the same key.
void SerializeMap(CArchive& ar, CMapStringToString& map);

}  // namespace label
