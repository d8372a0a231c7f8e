#pragma once

#include "core/GameData.h"
#include "core/MoneyType.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
namespace ui {
class Canvas;
}
}  // namespace platform

namespace UI {

// The on-screen counter of one currency, and the place where income announced with a position
// becomes part of the balance: for each announcement of its currency it flies a coin from where
// the money was earned to its picture and credits the amount when the coin arrives (or at once
// without animation or canvas). So each currency needs exactly one enabled display: with none the
// income is lost, with two it is credited twice.
//
// Coins come from the object pool (objects named "Money" under coinParent, else under the canvas,
// showing the counter's picture at its native size; a coin parent placed before the dialogs keeps
// the coins under them) and go back to it on arrival, so a steady stream of sales creates
// no objects. A coin in flight credits its own amount exactly once, even if the display is
// disabled meanwhile.
// What a flying coin carries to the counter; it rides on the pooled coin, so starting a flight
// needs no heap.
class FlyingCoin final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "FlyingCoin";
  static auto Fields() { return std::tuple{}; }
  float cost = 0;
  MoneyType moneyType = MoneyType::Money;
  float time = 0;
};

class MoneyController final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "MoneyController";
  static auto Fields() {
    return std::tuple{platform::Field{"moneyImage", &MoneyController::moneyImage},
                      platform::Field{"moneyText", &MoneyController::moneyText},
                      platform::Field{"moneyType", &MoneyController::moneyType},
                      platform::Field{"useMoneyAnimation", &MoneyController::useMoneyAnimation},
                      platform::Field{"animationMoveCurve", &MoneyController::animationMoveCurve},
                      platform::Field{"animationTime", &MoneyController::animationTime},
                      platform::Field{"coinParent", &MoneyController::coinParent}};
  }
  void Validate(platform::DataIssues& issues) const;

  // The counter's text for an amount: up to 1000 the whole number (halves to even), above it the
  // short form of the number abbreviation.
  static std::string FormatAmount(float amount);

  float Money() const { return money; }
  const platform::ui::Canvas* GetCanvas() const { return canvas.Get(); }

  void SetMoneyImage(platform::ui::Image* value);
  void SetMoneyText(platform::ui::Text* value);
  void SetMoneyType(MoneyType value) { moneyType = value; }
  void SetUseMoneyAnimation(bool value) { useMoneyAnimation = value; }
  void SetAnimationMoveCurve(platform::AnimationCurve value) { animationMoveCurve = std::move(value); }
  void SetAnimationTime(float value) { animationTime = value; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void SetMoney(float value);
  void FindCanvas();
  void OnMoneyChange(float newMoneyAmount, MoneyType type);
  void OnMoneyChangeWithAnimation(platform::Vector3 position, bool worldPos, float cost, float initialScale,
                                  MoneyType type);
  platform::ui::Image* CoinTemplate();
  // Adds an announced income to the balance, experience on.
  static void Credit(float cost, MoneyType type);
  // The MoneyIncrease sound; skipped when the catalogue has none.
  void PlayIncreaseSound();

  platform::Handle<platform::ui::Image> moneyImage;
  platform::Handle<platform::ui::Text> moneyText;
  MoneyType moneyType = MoneyType::Money;
  bool useMoneyAnimation = true;
  platform::AnimationCurve animationMoveCurve;  // no keys: straight timing
  float animationTime = 1;
  platform::Handle<platform::SceneObject> coinParent;  // none: the canvas

  platform::Handle<platform::ui::Canvas> canvas;
  float money = 0;
  platform::Handle<platform::ui::Image> coinTemplate;
  platform::EventToken moneyChangeToken;
  platform::EventToken animationToken;
};

}  // namespace UI
