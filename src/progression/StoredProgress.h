#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class KeyValueStore;
}

namespace Game {

// A stored value the game could never have written: a balance or experience that is not a finite
// number, a level below 1, an upgrade level that is not a whole number of at least 0. Such a value
// is damage (another program, a bad disk), and playing on it would buy everything, stop income or
// lock every item.
struct ImpossibleValue {
  std::string key;
  std::string why;  // "holds inf, which is not a finite number", for messages
};

// The impossible values among the progress keys the game reads, in key order.
std::vector<ImpossibleValue> FindImpossibleValues(const platform::KeyValueStore& store);

// Whether the key holds an upgrade's level: the name of a game-wide, press or smelter upgrade, or
// an ore's "piecesUpgrades<N>" / "rarePiecesUpgrades<N>".
bool IsUpgradeLevelKey(std::string_view key);

}  // namespace Game
