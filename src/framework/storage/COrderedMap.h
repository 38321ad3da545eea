#pragma once
// A map that keeps its keys in first-insertion order: the info records write
// their maps in that order, and replacing a value keeps the key's place.
// Small maps are searched linearly; from kIndexThreshold entries on, a hash index
// is kept as well. Value semantics; not thread-safe.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V>
class COrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  static constexpr std::size_t kIndexThreshold = 16;

  std::size_t size() const { return m_oEntries.size(); }
  bool empty() const { return m_oEntries.empty(); }
  const_iterator begin() const { return m_oEntries.begin(); }
  const_iterator end() const { return m_oEntries.end(); }
  void reserve(std::size_t a_nSize) { m_oEntries.reserve(a_nSize); }
  void clear() {
    m_oEntries.clear();
    m_oIndex.clear();
  }

  const V* Find(const K& a_tKey) const {
    std::size_t nIdx = IndexOf(a_tKey);
    return nIdx == npos ? nullptr : &m_oEntries[nIdx].second;
  }
  V* Find(const K& a_tKey) {
    std::size_t nIdx = IndexOf(a_tKey);
    return nIdx == npos ? nullptr : &m_oEntries[nIdx].second;
  }
  bool Contains(const K& a_tKey) const { return IndexOf(a_tKey) != npos; }

  // The value of the key, or a_tDefault when absent.
  V Get(const K& a_tKey, const V& a_tDefault) const {
    const V* pValue = Find(a_tKey);
    return pValue ? *pValue : a_tDefault;
  }

  // Inserts the key at the end, or replaces its value in place.
  void Set(const K& a_tKey, V a_tValue) {
    if (V* pValue = Find(a_tKey)) {
      *pValue = std::move(a_tValue);
      return;
    }
    Append(a_tKey, std::move(a_tValue));
  }

  // Inserts only when the key is absent; false (and no change) when present.
  bool TryAdd(const K& a_tKey, V a_tValue) {
    if (Contains(a_tKey)) return false;
    Append(a_tKey, std::move(a_tValue));
    return true;
  }

  bool Erase(const K& a_tKey) {
    std::size_t nIdx = IndexOf(a_tKey);
    if (nIdx == npos) return false;
    m_oEntries.erase(m_oEntries.begin() + static_cast<std::ptrdiff_t>(nIdx));
    RebuildIndex();
    return true;
  }

  // Equal when the same pairs appear in the same order.
  bool operator==(const COrderedMap& a_oOther) const { return m_oEntries == a_oOther.m_oEntries; }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t IndexOf(const K& a_tKey) const {
    if (m_oEntries.size() < kIndexThreshold) {
      for (std::size_t i = 0; i < m_oEntries.size(); ++i)
        if (m_oEntries[i].first == a_tKey) return i;
      return npos;
    }
    auto oItr = m_oIndex.find(a_tKey);
    return oItr == m_oIndex.end() ? npos : oItr->second;
  }

  void Append(const K& a_tKey, V a_tValue) {
    m_oEntries.emplace_back(a_tKey, std::move(a_tValue));
    if (m_oEntries.size() == kIndexThreshold) {
      RebuildIndex();
    } else if (m_oEntries.size() > kIndexThreshold) {
      m_oIndex.emplace(a_tKey, m_oEntries.size() - 1);
    }
  }

  void RebuildIndex() {
    m_oIndex.clear();
    if (m_oEntries.size() < kIndexThreshold) return;
    m_oIndex.reserve(m_oEntries.size());
    for (std::size_t i = 0; i < m_oEntries.size(); ++i) m_oIndex.emplace(m_oEntries[i].first, i);
  }

  std::vector<value_type> m_oEntries;
  std::unordered_map<K, std::size_t> m_oIndex;
};
