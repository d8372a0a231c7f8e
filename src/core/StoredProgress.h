#pragma once

#include <string>
#include <vector>

namespace platform {
class KeyValueStore;
}

namespace Game {

// A stored value the game could never have written: a balance or experience that is not a finite
// number, a level below 1. Such a value is damage (another program, a bad disk), and playing on
// it would buy everything, stop income or lock every item.
struct ImpossibleValue {
  std::string key;
  std::string why;  // "holds inf, which is not a finite number", for messages
};

// The impossible values among the progress keys the game reads, in key order.
std::vector<ImpossibleValue> FindImpossibleValues(const platform::KeyValueStore& store);

}  // namespace Game
