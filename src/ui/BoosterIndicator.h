#pragma once

#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runtime/Timer.h"

#include <functional>
#include <string_view>
#include <tuple>

namespace UI {

// The badge of one running booster: its icon, its multiplier ("2x") and its countdown. Made
// from a template through the object pool; back in the pool its countdown stops.
class BoosterIndicator final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "BoosterIndicator";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"iconImage", &BoosterIndicator::iconImage, FieldUse::Required},
                      Field{"multiplierText", &BoosterIndicator::multiplierText, FieldUse::Required},
                      Field{"timer", &BoosterIndicator::timer, FieldUse::Required}};
  }

  // Counts `time` seconds down in minutes and seconds, then calls callback (if any).
  void StartBoosterIndicator(float time, float multiplier, std::string_view icon, std::function<void()> callback = {});

  // Its anchored position, z 0.
  platform::Vector3 Position() const;
  void SetPosition(platform::Vector3 value);
  platform::Vector2 Size() const;

  const Utilities::Timer* Timer() const { return timer.Get(); }
  const platform::ui::Text* MultiplierText() const { return multiplierText.Get(); }
  const platform::ui::Image* IconImage() const { return iconImage.Get(); }

  void SetParts(platform::ui::Image* icon, platform::ui::Text* multiplier, Utilities::Timer* countdown);

  void OnDisable() override;

 private:
  platform::Handle<platform::ui::Image> iconImage;
  platform::Handle<platform::ui::Text> multiplierText;
  platform::Handle<Utilities::Timer> timer;
  std::function<void()> elapsedCallback;
};

}  // namespace UI
