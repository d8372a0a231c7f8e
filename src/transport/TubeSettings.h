#pragma once

#include "platform/ComponentType.h"
#include "platform/data/DataIssues.h"
#include "platform/data/SettingsAsset.h"

#include <string_view>
#include <tuple>

namespace Game::Tube {

// How the tubes carry ore: the pieces a smelter's last node may hold before the line pauses, and
// how fast pieces travel between nodes.
class TubeSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "TubeSettings";

  int BufferSize() const { return bufferSize; }
  float PiecesSpeedInTube() const { return piecesSpeedInTube; }

  static auto Fields() {
    using platform::Field;
    return std::tuple{Field{"bufferSize", &TubeSettings::bufferSize},
                      Field{"piecesSpeedInTube", &TubeSettings::piecesSpeedInTube}};
  }
  void Validate(platform::DataIssues& issues) const;

  int bufferSize = 10;
  float piecesSpeedInTube = 6;
};

}  // namespace Game::Tube
