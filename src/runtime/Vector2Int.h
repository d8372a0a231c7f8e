#pragma once

namespace Utilities {

// A pair of integers; designer data uses it as an integer range (x = low end, y = high end).
struct Vector2Int {
  int x = 0, y = 0;
  friend bool operator==(Vector2Int a, Vector2Int b) = default;
};

}  // namespace Utilities
