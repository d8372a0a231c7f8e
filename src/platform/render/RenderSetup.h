#pragma once

#include "platform/ComponentType.h"
#include "platform/data/DataIssues.h"
#include "platform/data/SettingsAsset.h"

#include <string>
#include <vector>

namespace platform {

// How the game is drawn, from `settings/Rendering.json`:
//   {"sortingLayers": ["Background", "Default", ...],   drawing order, back to front
//    "font": "fonts/Game.otf"}                          optional; relative to the assets
//                                                       folder; none: a system font with CJK
class RenderSetup : public SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "Rendering";

  std::vector<std::string> sortingLayers{"Default"};
  std::string font;

  static auto Fields() {
    return std::tuple{Field{"sortingLayers", &RenderSetup::sortingLayers, FieldUse::Required | FieldUse::NonEmpty},
                      Field{"font", &RenderSetup::font}};
  }
  void Validate(DataIssues& issues) const;
};

}  // namespace platform
