/*
 * Fits a list of sprites to the PressWidth upgrade of the active press variant. Enabling finds the
 * upgrade's list item and subscribes SetScale to its level event, Start applies the current level
 * once, and disabling drops the subscription. SetScale looks the variant up afresh on each call,
 * while the subscription stays with the item found at enabling.
 */
#include "press/PressScaler.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "press/PressVariationsSettings.h"

#include <algorithm>

namespace Game::Press {

using ::UI::ListItems::Upgrades::Piece::Press::PressUpgradeType;

void PressScaler::Configure(std::vector<ScalablePressPart> parts,
                            const Settings::UI::Tabs::PressVariationsSettings* settings) {
  const bool live = IsActiveAndEnabled();
  // The old subscription has to go first, because OnEnable overwrites listItem and levelToken
  // without unsubscribing. Nothing is rescaled here: new parts wait for Start or the next level
  // event.
  if (live) OnDisable();
  pressParts = std::move(parts);
  pressVariationsSettings = settings;
  if (live) OnEnable();
}

void PressScaler::OnEnable() {
  const PressVariation* variation =
      pressVariationsSettings ? pressVariationsSettings->CurrentPressVariation() : nullptr;
  listItem = variation ? variation->GetUpgradeListItem(PressUpgradeType::PressWidth) : nullptr;
  if (!listItem) {
    platform::Log::Warning("PressScaler on \"{}\": the active press variant has no PressWidth upgrade.",
                           Object().Name());
    return;
  }
  levelToken = listItem->LevelIncreased().Subscribe([this] { SetScale(); });
}

void PressScaler::Start() { SetScale(); }

void PressScaler::OnDisable() {
  if (listItem) listItem->LevelIncreased().Unsubscribe(levelToken);
  // A null item means nothing is subscribed, so a second OnDisable does nothing.
  listItem = nullptr;
}

void PressScaler::SetScale() {
  const PressVariation* variation =
      pressVariationsSettings ? pressVariationsSettings->CurrentPressVariation() : nullptr;
  const auto upgrade = variation ? variation->GetCurrentUpgrade(PressUpgradeType::PressWidth) : std::nullopt;
  if (!upgrade) return;
  const float width = upgrade->Value();
  for (const ScalablePressPart& part : pressParts) {
    platform::SpriteRenderer* sprite = part.Press();
    if (!sprite) continue;
    platform::Transform& transform = sprite->Object().GetTransform();
    // Limits that cross (only possible from code) give the lower one.
    const float scale = std::max(part.Min().XScale(), std::min(width, part.Max().XScale()));
    const platform::Vector3 s = transform.LocalScale();
    transform.SetLocalScale({scale, s.y, s.z});
    if (!part.NeedToChangePos()) continue;
    // The fraction counts from zero, not from the min scale: with limits 1 and 4, width 3 gives
    // 0.75 and the min scale itself gives 0.25. A max scale of 0 cannot be divided by and gives
    // the min position.
    const float along = part.Max().XScale() != 0 ? std::clamp(scale / part.Max().XScale(), 0.0f, 1.0f) : 0.0f;
    const platform::Vector2 pos = part.Min().Pos() + (part.Max().Pos() - part.Min().Pos()) * along;
    transform.SetLocalPosition({pos.x, pos.y, transform.LocalPosition().z});
  }
}

}  // namespace Game::Press
