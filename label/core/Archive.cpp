/*
 * Reads and writes the archive stream through one byte buffer over a QIODevice: little-endian
 * integers, length-prefixed strings, counts, and object references. Writing numbers each class
 * record and each object from m_nMapCount in the order they appear, and reading appends entries to
 * m_loadTable in the same order, so an index written by one side means the same entry on the
 * other. Only the writer uses CObjectIndexMap, to turn a repeated object into a back-reference.
 * Damaged input throws CArchiveException, and ReadObject tracks which objects an owner claimed so
 * that UnclaimedObjects can hand the rest back.
 */
#include "Archive.h"

#include <QIODevice>
#include <algorithm>

#include "Cp1252.h"

namespace label {

namespace {

// Tag layout: 0 is null, 0xFFFF starts a new class record, high bit set marks an index of a known
// class, and lower values are object back-references. 0x7FFF escapes to a 32-bit tag whose bit 31
// plays the class role; 0xFFFE after a 0xFF length byte marks a UTF-16 string.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000;
constexpr uint16_t kWideStringTag = 0xFFFE;
constexpr size_t kMaxClassNameLength = 63;

}  // namespace

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // The chain starts at the class itself, so a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    if (c == base) return true;
  }
  return false;
}

const char* CArchiveException::what() const noexcept {
  switch (m_cause) {
    case endOfFile: return "archive: unexpected end of file";
    case badClass: return "archive: unknown or unexpected class";
    case badSchema: return "archive: schema mismatch";
    case badIndex: return "archive: bad object index";
    case writeFailed: return "archive: write failed";
  }
  return "archive error";
}

namespace {

size_t slotOf(const void* key, size_t mask) {
  // Fibonacci hashing of the address; the low bits are alignment.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mask;
}

}  // namespace

uint32_t& CObjectIndexMap::FindOrInsert(const void* key, bool& isNew) {
  // Growth keeps at most three quarters of the slots in use: with 64 slots, inserting the 49th key
  // would give 49*4 = 196 > 192 and doubles first. The first call grows an empty table to 64.
  // Because an empty slot therefore always exists, the probe loop ends.
  if ((m_count + 1) * 4 > m_slots.size() * 3) Grow();
  const size_t mask = m_slots.size() - 1;
  for (size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
    Slot& slot = m_slots[i];
    if (slot.key == key) {
      isNew = false;
      return slot.value;
    }
    if (!slot.key) {
      slot.key = key;
      ++m_count;
      isNew = true;
      return slot.value;
    }
  }
}

void CObjectIndexMap::Grow() {
  std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
  // After the swap m_slots is the new, larger array and `old` holds the entries, which are placed
  // again by linear probing.
  old.swap(m_slots);
  const size_t mask = m_slots.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.key) continue;
    size_t i = slotOf(slot.key, mask);
    while (m_slots[i].key) i = (i + 1) & mask;
    m_slots[i] = slot;
  }
}

CArchive::CArchive(QIODevice* file, Mode mode, size_t bufferSize)
    : m_file(file), m_mode(mode), m_buffer(std::max<size_t>(bufferSize, 16)) {
  // Entry 0 stands for null and is marked dead, so a back-reference to index 0 is rejected as
  // badIndex.
  if (mode == load) AddEntry(nullptr, isDead);
}

CArchive::~CArchive() = default;

void CArchive::Close() {
  if (IsStoring()) Flush();
}

void CArchive::Flush() {
  // A short write is an error as well as a failed one; the buffer is only emptied after a complete
  // write.
  if (m_pos > 0 && m_file->write(m_buffer.data(), static_cast<qint64>(m_pos)) != static_cast<qint64>(m_pos)) {
    throw CArchiveException(CArchiveException::writeFailed);
  }
  m_pos = 0;
}

CArchive& CArchive::PutSlow(const void* data, size_t n) {
  auto* p = static_cast<const char*>(data);
  while (n > 0) {
    // Data larger than the buffer goes through several flushes, one full buffer at a time.
    if (m_pos == m_buffer.size()) Flush();
    const size_t chunk = std::min(n, m_buffer.size() - m_pos);
    std::memcpy(m_buffer.data() + m_pos, p, chunk);
    m_pos += chunk;
    p += chunk;
    n -= chunk;
  }
  return *this;
}

bool CArchive::Fill() {
  // Keep the unread tail, then read behind it.
  const size_t rest = m_end - m_pos;
  std::memmove(m_buffer.data(), m_buffer.data() + m_pos, rest);
  m_pos = 0;
  m_end = rest;
  const qint64 got = m_file->read(m_buffer.data() + m_end, static_cast<qint64>(m_buffer.size() - m_end));
  // Zero or a negative count (error) both end the input; the kept tail stays readable.
  if (got <= 0) return false;
  m_end += static_cast<size_t>(got);
  return true;
}

CArchive& CArchive::GetSlow(void* data, size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    if (m_pos == m_end && !Fill()) throw CArchiveException(CArchiveException::endOfFile);
    const size_t chunk = std::min(n, m_end - m_pos);
    std::memcpy(p, m_buffer.data() + m_pos, chunk);
    m_pos += chunk;
    p += chunk;
    n -= chunk;
  }
  return *this;
}

CArchive& CArchive::operator<<(uint16_t w) {
  const uint8_t b[2] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
  // Low byte first: 0x1234 is written as 34 12.
  return Put(b, 2);
}

CArchive& CArchive::operator<<(uint32_t u) {
  const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                        static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  return Put(b, 4);
}

CArchive& CArchive::operator>>(uint16_t& w) {
  uint8_t b[2];
  Get(b, 2);
  w = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return *this;
}

CArchive& CArchive::operator>>(uint32_t& u) {
  uint8_t b[4];
  Get(b, 4);
  u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
      (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return *this;
}

CArchive& CArchive::operator>>(int32_t& i) {
  uint32_t u;
  *this >> u;
  i = static_cast<int32_t>(u);
  return *this;
}

CArchive& CArchive::operator<<(const std::string& s) {
  const size_t n = s.size();
  // Lengths below 255 take one byte; up to 0xFFFD take 0xFF and 16 bits, e.g. 300 gives FF 2C 01.
  // 0xFFFE and 0xFFFF are excluded there because the reader takes them as the wide-string tag and
  // the 32-bit escape.
  if (n < 0xFF) {
    *this << static_cast<uint8_t>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
  } else {
    *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(n);
  }
  return Put(s.data(), n);
}

// The length prefix of a counted string; `wide` tells whether the 16-bit
// character form was announced.
uint64_t CArchive::ReadStringLength(bool& wide) {
  wide = false;
  uint8_t b;
  *this >> b;
  if (b < 0xFF) return b;
  uint16_t w;
  *this >> w;
  if (w == kWideStringTag) {
    wide = true;
    *this >> b;
    if (b < 0xFF) return b;
    *this >> w;
  }
  if (w < 0xFFFF) return w;
  uint32_t u;
  *this >> u;
  return u;
}

// Reads `length` bytes into `s`. The string grows only with data actually
// present, so a damaged length cannot make the reader allocate gigabytes.
void CArchive::ReadChars(std::string& s, uint64_t length) {
  s.clear();
  // Fast path: the whole string is already buffered and is copied in one step.
  if (m_end - m_pos >= length) {
    s.assign(m_buffer.data() + m_pos, static_cast<size_t>(length));
    m_pos += static_cast<size_t>(length);
    return;
  }
  while (length > 0) {
    if (m_pos == m_end && !Fill()) throw CArchiveException(CArchiveException::endOfFile);
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(length, m_end - m_pos));
    s.append(m_buffer.data() + m_pos, chunk);
    m_pos += chunk;
    length -= chunk;
  }
}

CArchive& CArchive::operator>>(std::string& s) {
  bool wide = false;
  const uint64_t length = ReadStringLength(wide);
  if (!wide) {
    ReadChars(s, length);
    return *this;
  }
  std::string raw;
  // A wide string holds two little-endian bytes per character, so twice the announced length is
  // read.
  ReadChars(raw, length * 2);
  std::u16string utf16(length, u'\0');
  for (size_t i = 0; i < length; ++i) {
    utf16[i] = static_cast<char16_t>(static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
  }
  s = cp1252::fromUtf16(utf16);
  return *this;
}

void CArchive::WriteCount(uint32_t n) {
  // 0xFFFF escapes to a 32-bit count: 70000 is written as FF FF 70 11 01 00.
  if (n < 0xFFFF) {
    *this << static_cast<uint16_t>(n);
  } else {
    *this << static_cast<uint16_t>(0xFFFF) << n;
  }
}

uint32_t CArchive::ReadCount() {
  uint16_t w;
  *this >> w;
  if (w != 0xFFFF) return w;
  uint32_t n;
  *this >> n;
  return n;
}

void CArchive::WriteObject(const CObject* obj) {
  if (!obj) {
    *this << kNullTag;
    return;
  }
  // One look-up per object: a new object's slot is filled in below.
  uint32_t* objectIndex = nullptr;
  // When every object comes once no table entry is made, but m_nMapCount still advances below so
  // the indexes stay in step with the reader's table.
  if (!m_bEveryObjectOnce) {
    bool isNew = false;
    objectIndex = &m_storeMap.FindOrInsert(obj, isNew);
    if (!isNew) {
      // Object indexes up to 0x7FFE fit the 16-bit tag; larger ones are written as 0x7FFF followed
      // by the 32-bit index.
      if (*objectIndex < kBigObjectTag) {
        *this << static_cast<uint16_t>(*objectIndex);
      } else {
        *this << kBigObjectTag << *objectIndex;
      }
      return;
    }
  }
  const CRuntimeClass* cls = obj->GetRuntimeClass();
  auto known = std::find_if(m_storeClasses.begin(), m_storeClasses.end(),
                            [cls](const auto& entry) { return entry.first == cls; });
  if (known != m_storeClasses.end()) {
    if (known->second < kBigObjectTag) {
      *this << static_cast<uint16_t>(kClassTag | known->second);
    } else {
      *this << kBigObjectTag << (kBigClassTag | known->second);
    }
  } else {
    // A new class record is FFFF, schema, name length and name bytes, and takes the next index
    // itself, so the first object of a new class gets the index after it: class 1, object 2.
    const uint16_t length = static_cast<uint16_t>(std::strlen(cls->m_lpszClassName));
    *this << kNewClassTag << cls->m_wSchema << length;
    Put(cls->m_lpszClassName, length);
    m_storeClasses.emplace_back(cls, m_nMapCount++);
  }
  // The index is filled in before Serialize, so a nested reference back to this object finds it as
  // already written.
  if (objectIndex) *objectIndex = m_nMapCount;
  ++m_nMapCount;
  const_cast<CObject*>(obj)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* required, Claim claim) {
  uint16_t tag;
  *this >> tag;
  uint32_t obTag;
  if (tag == kBigObjectTag) {
    *this >> obTag;
  } else {
    // The high tag bit moves to bit 31: tag 0x8003 becomes 0x80000003, class index 3. A new class
    // tag 0xFFFF becomes 0x80007FFF and so also takes the class branch below.
    obTag = (static_cast<uint32_t>(tag & 0x8000) << 16) | (tag & 0x7FFF);
  }
  if (obTag == 0) return nullptr;

  if (!(obTag & kBigClassTag)) {
    // A back-reference to an object read before.
    if (obTag >= m_loadTable.size() || (m_loadFlags[obTag] & (isClass | isDead))) {
      throw CArchiveException(CArchiveException::badIndex);
    }
    auto* obj = static_cast<CObject*>(const_cast<void*>(m_loadTable[obTag]));
    if (required && !obj->IsKindOf(required)) throw CArchiveException(CArchiveException::badClass);
    // A second owning claim on the same object means a damaged file and is rejected.
    if (claim == owned) {
      if (m_loadFlags[obTag] & isClaimed) throw CArchiveException(CArchiveException::badIndex);
      m_loadFlags[obTag] |= isClaimed;
    }
    return obj;
  }

  const CRuntimeClass* cls = nullptr;
  if (tag == kNewClassTag) {
    uint16_t schema, length;
    *this >> schema >> length;
    // The name length is checked before reading, so a damaged record cannot read a long name.
    if (length > kMaxClassNameLength) throw CArchiveException(CArchiveException::badClass);
    std::string name;
    ReadChars(name, length);
    cls = CRuntimeClass::FromName(name);
    if (!cls) throw CArchiveException(CArchiveException::badClass);
    // The schema must match the registered one exactly; there is no reading of older schemas.
    if (schema != cls->m_wSchema) throw CArchiveException(CArchiveException::badSchema);
    AddEntry(cls, isClass);
  } else {
    const uint32_t index = obTag & ~kBigClassTag;
    if (index >= m_loadTable.size() || !(m_loadFlags[index] & isClass)) {
      throw CArchiveException(CArchiveException::badIndex);
    }
    cls = static_cast<const CRuntimeClass*>(m_loadTable[index]);
  }
  if (required && !cls->IsDerivedFrom(required)) throw CArchiveException(CArchiveException::badClass);

  CObject* obj = cls->m_pfnCreateObject();
  const size_t index = m_loadTable.size();
  // The entry is added before Serialize so that nested references to this object resolve to the
  // same index the writer used.
  AddEntry(obj, claim == owned ? isClaimed : 0);
  try {
    obj->Serialize(*this);
  } catch (...) {
    // Nobody holds the object yet; what it owns goes with it.
    m_loadFlags[index] |= isDead;
    delete obj;
    throw;
  }
  return obj;
}

std::vector<CObject*> CArchive::UnclaimedObjects() const {
  std::vector<CObject*> out;
  for (size_t i = 0; i < m_loadTable.size(); ++i) {
    // Entry 0 is dead, so null is never returned.
    if (!(m_loadFlags[i] & (isClass | isClaimed | isDead))) {
      out.push_back(static_cast<CObject*>(const_cast<void*>(m_loadTable[i])));
    }
  }
  return out;
}

void SerializeMap(CArchive& ar, CMapStringToString& map) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<uint32_t>(map.size()));
    // std::map iterates in key order, so pairs are stored sorted by key.
    for (const auto& [key, value] : map) ar << key << value;
  } else {
    const uint32_t n = ar.ReadCount();
    for (uint32_t i = 0; i < n; ++i) {
      std::string key, value;
      ar >> key >> value;
      map[std::move(key)] = std::move(value);
    }
  }
}

}  // namespace label
