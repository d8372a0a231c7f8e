#pragma once

#include "platform/data/Record.h"

#include <string>

namespace platform {

// A settings asset: designer data in `<assets>/settings/<Name>.json`, loaded once and held for
// the whole run. A type declares `TypeName` and `Fields()` like a component; a file named after
// the type is an asset of that type, any other file names its type in `"type"`.
class SettingsAsset : public Record {
 public:
  const std::string& Name() const { return name; }

  // Runs once every asset and the scene have loaded without error, before the scene wakes.
  virtual void OnEnable() {}

 private:
  friend class SettingsStore;
  std::string name;
};

}  // namespace platform
