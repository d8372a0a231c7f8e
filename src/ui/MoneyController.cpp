/*
 * Shows the balance of one currency and turns announced income into balance. MoneyChange leads
 * through SetMoney to the text, while MoneyChangeWithAnimation either credits at once or launches
 * a pooled coin whose arrival calls Credit. Credit changes GameData and the gem counter but not
 * the text, which is written only by SetMoney. What a coin is worth travels on its FlyingCoin
 * component, so the landing does not need the display that launched it.
 */
#include "ui/MoneyController.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "core/AbbrevationUtility.h"
#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runtime/CanvasUtils.h"
#include "runtime/ObjectPool.h"
#include "runtime/TransformUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace UI {

using platform::Vector3;
using Utilities::TransformUtils;

void MoneyController::Validate(platform::DataIssues& issues) const {
  if (!(animationTime >= 0)) issues.Add("animationTime", "the flight time must be 0 or more seconds");
}

std::string MoneyController::FormatAmount(float amount) {
  // NaN and minus infinity fail the first test, hence the second. Finite negative amounts are not
  // shortened: -5000 stays -5000. Of the small ones, 2.5 prints as 2, 3.5 as 4 and -0.4 as 0.
  if (amount > 1000 || !std::isfinite(amount)) return Utilities::AbbrevationUtility::AbbreviateNumber(amount, true);
  // nearbyint rounds halves to even in the default rounding mode; + 0.0 turns -0 into 0.
  return fmt::format("{:.0f}", std::nearbyint(static_cast<double>(amount)) + 0.0);
}

void MoneyController::SetMoneyImage(platform::ui::Image* value) {
  moneyImage = value;
  coinTemplate = nullptr;  // the next coin shows the new picture
}

void MoneyController::SetMoneyText(platform::ui::Text* value) { moneyText = value; }

// Static, so that a landing coin can call it without holding a pointer to the display.
void MoneyController::Credit(float cost, MoneyType type) {
  GameData::IncreaseMoney(cost, type, true);
  // Gems reach the balance only here, so this is where play's gems are counted.
  if (type == MoneyType::Gem && cost > 0)
    if (platform::Engine* engine = platform::Engine::Current()) Game::PlayCounters::Of(*engine).gemsEarned += cost;
}

void MoneyController::PlayIncreaseSound() {
  if (Game::Audio::AudioSourceListener* source =
          Game::Audio::SoundSettings::Source(Game::Audio::SoundType::MoneyIncrease))
    source->Play();
}

void MoneyController::SetMoney(float value) {
  // The comparison needs the old value, so it comes before the assignment; an equal or lower
  // balance makes no sound.
  if (value > money) PlayIncreaseSound();
  money = value;
  if (platform::ui::Text* text = moneyText.Get()) text->SetText(FormatAmount(value));
}

// Takes the nearest canvas, starting with this object itself and going up. With none found the
// handle stays empty, and income is then credited without a coin.
void MoneyController::FindCanvas() {
  canvas = nullptr;
  for (platform::SceneObject* o = &Object(); o; o = o->Parent())
    if (auto* c = o->GetComponent<platform::ui::Canvas>()) {
      canvas = c;
      return;
    }
}

void MoneyController::OnEnable() {
  if (!canvas.Get()) FindCanvas();
  moneyChangeToken =
      GameData::MoneyChange().Subscribe([this](float amount, MoneyType type) { OnMoneyChange(amount, type); });
  animationToken = GameData::MoneyChangeWithAnimation().Subscribe(
      [this](Vector3 position, bool worldPos, float cost, float initialScale, MoneyType type) {
        OnMoneyChangeWithAnimation(position, worldPos, cost, initialScale, type);
      });
}

void MoneyController::Start() {
  FindCanvas();
  SetMoney(GameData::GetMoney(moneyType));
}

void MoneyController::OnDisable() {
  GameData::MoneyChange().Unsubscribe(moneyChangeToken);
  GameData::MoneyChangeWithAnimation().Unsubscribe(animationToken);
}

void MoneyController::OnMoneyChange(float newMoneyAmount, MoneyType type) {
  if (type == moneyType) SetMoney(newMoneyAmount);
}

// The template is built on first use and again once SetMoneyImage has cleared the handle. Without
// a money image it gets an empty sprite name.
platform::ui::Image* MoneyController::CoinTemplate() {
  if (platform::ui::Image* existing = coinTemplate.Get()) return existing;
  platform::SceneObject& object = GetEngine().CreateTemplate("Money");
  platform::ui::RectTransform::Require(object);
  auto& image = object.AddComponent<platform::ui::Image>();
  image.SetSprite(moneyImage.Get() ? std::string_view(moneyImage->SpriteName()) : std::string_view());
  // A coin must not catch the taps meant for the play area under it.
  image.SetRaycastTarget(false);
  coinTemplate = &image;
  return &image;
}

void MoneyController::OnMoneyChangeWithAnimation(Vector3 position, bool worldPos, float cost, float initialScale,
                                                 MoneyType type) {
  if (type != moneyType) return;
  platform::ui::Canvas* target = canvas.Get();
  platform::ui::Image* picture = moneyImage.Get();
  if (!useMoneyAnimation || !target || !picture) {
    Credit(cost, type);
    return;
  }

  // A canvas position is used as it is, with z dropped; only a world position is converted.
  Vector3 start{position.x, position.y, 0};
  if (worldPos) {
    try {
      start = Utilities::CanvasUtils::PositionInCanvas(position, *target);
    } catch (const std::exception& e) {
      // Losing the income over a misplaced picture would be worse than crediting it unseen.
      platform::Log::Error("MoneyController: {} The income of {} is credited without its coin.", e.what(), cost);
      Credit(cost, type);
      return;
    }
  }

  platform::ui::Image* coinImage = Utilities::ObjectPool::PullOrCreate(CoinTemplate());
  platform::SceneObject& coin = coinImage->Object();
  platform::SceneObject* parent = coinParent.Get();
  // A pulled coin can still carry the state of its last flight, so parent, size, position, scale
  // and FlyingCoin values are all set again.
  coin.SetParent(parent ? parent : &target->Object(), false);
  coinImage->SetNativeSize();
  coin.GetTransform().SetPosition(start);
  coin.GetTransform().SetLocalScale({initialScale, initialScale, initialScale});

  // SetAnimationTime does not check its value, so a negative time becomes 0 here. NaN does too,
  // because std::max returns its first argument when the comparison fails.
  const float time = std::max(0.0f, animationTime);
  FlyingCoin* flight = coin.GetComponent<FlyingCoin>();
  if (!flight) flight = &coin.AddComponent<FlyingCoin>();
  // Both completions read these fields, so they are filled before the moves start.
  flight->cost = cost;
  flight->moneyType = type;
  flight->time = time;
  // The completions capture the coin's handle alone, small enough to be stored without heap.
  const platform::Handle<platform::SceneObject> coinHandle(&coin);
  // The coin grows to double size in the first quarter and shrinks back over the rest. With a time
  // of 1 that is 0.25 and 0.75 seconds, which together match the flight.
  TransformUtils::MoveScale(coin, {2, 2, 2}, time * 0.25f, [coinHandle] {
    platform::SceneObject* c = coinHandle.Get();
    if (const FlyingCoin* f = c ? c->GetComponent<FlyingCoin>() : nullptr)
      TransformUtils::MoveScale(*c, {1, 1, 1}, f->time * 0.75f);
  });

  TransformUtils::Curve curve;
  if (animationMoveCurve.Length() > 0) curve = animationMoveCurve;
  // The destination is read once at launch; a counter that moves later is not followed.
  const Vector3 destination = picture->Object().GetTransform().Position();
  TransformUtils::MovePosition(coin, destination, time, curve, [coinHandle] {
    platform::SceneObject* c = coinHandle.Get();
    const FlyingCoin* f = c ? c->GetComponent<FlyingCoin>() : nullptr;
    if (!f) return;
    // Credit comes before Push: once back in the pool, the coin may be pulled for another flight
    // that overwrites the amount f points to.
    Credit(f->cost, f->moneyType);
    if (auto* image = c->GetComponent<platform::ui::Image>()) Utilities::ObjectPool::Push(image);
  });
}

}  // namespace UI
