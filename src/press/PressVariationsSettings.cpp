/*
 * Turns the press index kept in the engine's store into one of the loaded variants. GetTabItems
 * asks CurrentPressVariation, which asks CurrentPressIndex, so a bad stored index leads both to
 * the first variant.
 */
#include "press/PressVariationsSettings.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace Settings::UI::Tabs {

int PressVariationsSettings::CurrentPressIndex() const {
  platform::Engine* engine = platform::Engine::Current();
  const int stored = engine ? engine->Store().GetInt(CurrentPressIndexKey, 0) : 0;
  if (stored >= 0 && static_cast<std::size_t>(stored) < pressVariations.size()) return stored;
  // Repeated calls with the same bad index log once; a different bad index is logged again.
  if (reportedIndex != stored) {
    platform::Log::Warning(
        "PressVariationsSettings: the stored {} {} lies outside the {} press variants; using the "
        "first.",
        CurrentPressIndexKey, stored, pressVariations.size());
    reportedIndex = stored;
  }
  return 0;
}

const Game::Press::PressVariation* PressVariationsSettings::CurrentPressVariation() const {
  // CurrentPressIndex returns 0 even for an empty list, so emptiness must be ruled out before
  // indexing.
  if (pressVariations.empty()) return nullptr;
  return &pressVariations[static_cast<std::size_t>(CurrentPressIndex())];
}

std::vector<::UI::ListItems::ListItem*> PressVariationsSettings::GetTabItems() const {
  std::vector<::UI::ListItems::ListItem*> items;
  const Game::Press::PressVariation* variation = CurrentPressVariation();
  if (!variation) return items;
  items.reserve(variation->PressUpgrades().size());
  // The variant's unique_ptrs keep ownership; callers must not delete these pointers.
  for (const auto& item : variation->PressUpgrades()) items.push_back(item.get());
  return items;
}

void PressVariationsSettings::Validate(platform::DataIssues& issues) const { Tab::Validate(issues); }

}  // namespace Settings::UI::Tabs
