#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace Utilities {

// A shared mutable cell: copies share one value, so several owners (a routine and the component
// that tunes it, the two sides of a funnel) see the same changing number or flag.
template <typename T>
class Reference {
 public:
  Reference() : cell(std::make_shared<T>()) {}
  explicit Reference(T initial) : cell(std::make_shared<T>(std::move(initial))) {}

  T& Value() { return *cell; }
  const T& Value() const { return *cell; }
  void SetValue(T value) { *cell = std::move(value); }

  std::string ToString() const {
    if constexpr (std::is_same_v<T, bool>) {
      return *cell ? "True" : "False";
    } else {
      std::ostringstream out;
      out << *cell;
      return out.str();
    }
  }

 private:
  std::shared_ptr<T> cell;
};

}  // namespace Utilities
