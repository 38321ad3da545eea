#pragma once
// A map that keeps its keys in first-insertion order: the info records write
// their maps in that order, and replacing a value keeps the key's place.
// Small maps are searched linearly; from kIndexThreshold entries on, an
// open-addressing index of entry positions is kept as well (no per-key
// allocation, keys are not copied). Value semantics; not thread-safe.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// FNV-1a for text keys (short keys hash faster than with std::hash); std::hash
// for the rest.
struct COrderedMapHash {
  std::size_t operator()(const std::string& a_oKey) const noexcept {
    std::uint64_t nHash = 14695981039346656037ull;
    for (unsigned char c : a_oKey) nHash = (nHash ^ c) * 1099511628211ull;
    return static_cast<std::size_t>(nHash ^ (nHash >> 32));
  }
  template <typename T>
  std::size_t operator()(const T& a_tKey) const noexcept {
    return std::hash<T>{}(a_tKey);
  }
};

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
  void reserve(std::size_t a_nSize) {
    m_oEntries.reserve(a_nSize);
    if (a_nSize >= kIndexThreshold && SlotsFor(a_nSize) > m_oSlots.size()) Rehash(SlotsFor(a_nSize));
  }
  void clear() {
    m_oEntries.clear();
    m_oSlots.clear();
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
  template <typename KK, typename VV>
  void Set(KK&& a_tKey, VV&& a_tValue) {
    auto [nIdx, nSlot] = Locate(a_tKey);
    if (nIdx != npos) {
      m_oEntries[nIdx].second = std::forward<VV>(a_tValue);
      return;
    }
    Insert(nSlot, std::forward<KK>(a_tKey), std::forward<VV>(a_tValue));
  }

  // Inserts only when the key is absent; false (and no change, the key is not
  // moved from) when present.
  template <typename KK, typename VV>
  bool TryAdd(KK&& a_tKey, VV&& a_tValue) {
    auto [nIdx, nSlot] = Locate(a_tKey);
    if (nIdx != npos) return false;
    Insert(nSlot, std::forward<KK>(a_tKey), std::forward<VV>(a_tValue));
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
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // A power of two with at most half of the slots in use.
  static std::size_t SlotsFor(std::size_t a_nSize) {
    std::size_t nSlots = 32;
    while (nSlots < a_nSize * 2) nSlots *= 2;
    return nSlots;
  }

  std::size_t IndexOf(const K& a_tKey) const { return Locate(a_tKey).first; }

  // The entry of the key (or npos) and, with an index, the slot where it is or
  // where it would go.
  std::pair<std::size_t, std::size_t> Locate(const K& a_tKey) const {
    if (m_oSlots.empty()) {
      for (std::size_t i = 0; i < m_oEntries.size(); ++i)
        if (m_oEntries[i].first == a_tKey) return {i, npos};
      return {npos, npos};
    }
    std::size_t nMask = m_oSlots.size() - 1;
    for (std::size_t nSlot = COrderedMapHash{}(a_tKey) & nMask;; nSlot = (nSlot + 1) & nMask) {
      std::uint32_t nIdx = m_oSlots[nSlot];
      if (nIdx == kEmpty) return {npos, nSlot};
      if (m_oEntries[nIdx].first == a_tKey) return {nIdx, nSlot};
    }
  }

  void Place(std::size_t a_nIdx) {
    std::size_t nMask = m_oSlots.size() - 1;
    std::size_t nSlot = COrderedMapHash{}(m_oEntries[a_nIdx].first) & nMask;
    while (m_oSlots[nSlot] != kEmpty) nSlot = (nSlot + 1) & nMask;
    m_oSlots[nSlot] = static_cast<std::uint32_t>(a_nIdx);
  }

  void Rehash(std::size_t a_nSlots) {
    m_oSlots.assign(a_nSlots, kEmpty);
    for (std::size_t i = 0; i < m_oEntries.size(); ++i) Place(i);
  }

  // Appends a new key; a_nSlot is its free slot from Locate (npos without an index).
  template <typename KK, typename VV>
  void Insert(std::size_t a_nSlot, KK&& a_tKey, VV&& a_tValue) {
    m_oEntries.emplace_back(std::forward<KK>(a_tKey), std::forward<VV>(a_tValue));
    if (m_oSlots.empty()) {
      if (m_oEntries.size() >= kIndexThreshold) Rehash(SlotsFor(m_oEntries.size()));
    } else if (m_oEntries.size() * 2 > m_oSlots.size()) {
      Rehash(SlotsFor(m_oEntries.size()));
    } else {
      m_oSlots[a_nSlot] = static_cast<std::uint32_t>(m_oEntries.size() - 1);
    }
  }

  void RebuildIndex() {
    if (m_oEntries.size() < kIndexThreshold) {
      m_oSlots.clear();
    } else {
      Rehash(SlotsFor(m_oEntries.size()));
    }
  }

  std::vector<value_type> m_oEntries;
  std::vector<std::uint32_t> m_oSlots;
};
