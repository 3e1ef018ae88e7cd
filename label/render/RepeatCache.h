#pragma once
// Results kept for keys met more than once. Labels repeat their texts (a
// price, a weight) in the same fields, while the texts met only once (an
// article's own name) would fill the memory of a long run: a key met the
// first time is remembered by its hash alone.

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace label {

template <typename Key, typename Value, typename Hash>
class RepeatCache {
 public:
  // The value of `key`, made by `make` unless kept. A value not kept lives
  // until the next call.
  template <typename Make>
  const Value& Get(const Key& key, Make make) {
    if (auto it = m_kept.find(key); it != m_kept.end()) return it->second;
    m_last = make();
    if (m_seen.insert(Hash{}(key)).second) {
      if (m_seen.size() > kMaxSeen) m_seen.clear();
      return m_last;
    }
    if (m_kept.size() >= kMaxKept) m_kept.clear();
    return m_kept.emplace(key, std::move(m_last)).first->second;
  }

 private:
  static constexpr size_t kMaxKept = 4096, kMaxSeen = size_t(1) << 20;
  std::unordered_map<Key, Value, Hash> m_kept;
  std::unordered_set<size_t> m_seen;
  Value m_last{};
};

}  // namespace label
