#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The named sorting layers in drawing order, back to front (designer data). A renderer on a
// later layer is drawn over every renderer on an earlier one, whatever their orders.
class SortingLayers {
 public:
  SortingLayers() : names{"Default"} {}

  // Replaces the list. Returns an empty string on success, else why the list was refused
  // (empty, an empty name, a name twice); a refused list leaves the old one in place.
  std::string Set(std::vector<std::string> layers);
  const std::vector<std::string>& Names() const { return names; }
  int IndexOf(std::string_view name) const;  // -1 when unknown
  // Bumped by every accepted Set, so renderers know to look their layer up again.
  std::uint32_t Version() const { return version; }

 private:
  std::vector<std::string> names;
  std::uint32_t version = 1;
};

}  // namespace platform
