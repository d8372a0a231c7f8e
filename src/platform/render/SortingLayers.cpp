/*
 * Validates and stores the layer names, and finds a name's position by a linear, case-sensitive
 * search.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>

namespace platform {

std::string SortingLayers::Set(std::vector<std::string> layers) {
  if (layers.empty()) return "the sorting layer list is empty";
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].empty()) return "sorting layer " + std::to_string(i) + " has no name";
    // Only earlier entries are searched, so an entry never matches itself.
    if (std::find(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(i), layers[i]) !=
        layers.begin() + static_cast<std::ptrdiff_t>(i))
      return "sorting layer \"" + layers[i] + "\" is listed twice";
  }
  // Reached only after every name has passed, so a refusal changes neither names nor version.
  names = std::move(layers);
  ++version;
  return {};
}

int SortingLayers::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
