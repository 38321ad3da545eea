#pragma once
// A small, fast, seedable random generator (PCG32). The same seed gives the same
// sequence on every machine and build. One process-wide instance (Instance(),
// seeded from the system at first use unless Seed is called); make your own for
// an independent stream. Not thread-safe: one instance per thread.
#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

class Random {
 public:
  Random();  // seeded from the system
  explicit Random(std::uint64_t seed) { Seed(seed); }

  static Random& Instance();

  void Seed(std::uint64_t seed);

  // A whole number in [min, max): the upper bound is never returned. When
  // max <= min the result is min.
  int Range(int min, int max);
  // A real number in [min, max]: both bounds can come out. Bounds in either order.
  float Range(float min, float max);
  // A real number in [0, 1], both included.
  float Value();
  // A point inside (or on) the circle / sphere of radius 1.
  glm::vec2 InsideUnitCircle();
  glm::vec3 InsideUnitSphere();
  // A direction of length 1.
  glm::vec3 OnUnitSphere();

  std::uint32_t NextU32();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace eng
