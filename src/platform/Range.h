#pragma once

#include <limits>
#include <string>

namespace platform {

// The numbers a designer field may hold: for a vector, a list or an optional, each number in
// it. The loader refuses any other with the field's pointer ("must be positive, got 0").
//   Field{"mass", &PhysicsBody::mass, Range::Positive(1e6)}
//   Field{"price", &Item::price, FieldUse::Required, Range::AtLeast(0)}
struct Range {
  static constexpr double Unbounded = std::numeric_limits<double>::infinity();

  double min = -Unbounded;
  double max = Unbounded;
  bool minExcluded = false;  // above min rather than at least min

  // Above 0 (and at most max): sizes, masses, times that must pass.
  static constexpr Range Positive(double max = Unbounded) { return {0, max, true}; }
  static constexpr Range AtLeast(double min) { return {min, Unbounded, false}; }
  static constexpr Range AtMost(double max) { return {-Unbounded, max, false}; }
  static constexpr Range Between(double min, double max) { return {min, max, false}; }

  constexpr bool IsUnbounded() const { return min == -Unbounded && max == Unbounded; }
  constexpr bool Holds(double value) const { return (minExcluded ? value > min : value >= min) && value <= max; }
  // "must be positive", "must be at least 0", "must be between 0 and 1", ...
  std::string Requirement() const;
};

}  // namespace platform
