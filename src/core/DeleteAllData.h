#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"

#include <string_view>
#include <tuple>

// A designer switch in the scene: when set, the store is wiped as the scene starts, for a run
// from a clean slate. Balances GameData has already cached in this run are not reloaded.
class DeleteAllData : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "DeleteAllData";
  static auto Fields() { return std::tuple{platform::Field{"IsDeleteData", &DeleteAllData::IsDeleteData}}; }

  bool IsDeleteData = false;

  void Start() override;
};
