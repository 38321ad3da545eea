#pragma once
// Admission to the text caches: an entry is stored only when its key was asked
// for before (a string seen twice is likely to come back; a counter showing a new
// number every frame is not, and storing those only churns the cache). Keeps the
// hashes of recent misses in a fixed table; a collision at worst admits or
// skips one entry. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>

namespace eng {

class CacheAdmission {
 public:
  // True when `hash` missed before (recently); records it otherwise.
  bool SeenBefore(std::size_t hash) {
    std::uint64_t h = static_cast<std::uint64_t>(hash) | 1u;  // 0 marks an empty slot
    std::uint64_t& slot = slots_[hash % slots_.size()];
    if (slot == h) return true;
    slot = h;
    return false;
  }
  void Clear() { slots_.fill(0); }

 private:
  std::array<std::uint64_t, 4096> slots_{};
};

}  // namespace eng
