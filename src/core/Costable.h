#pragma once

#include "core/MoneyType.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class PhysicsBody;
}

namespace Game {

// Everything that is sold (ore pieces, bars): a physics object with a sale value and a currency
// that leaves play through Push, into the object pool, optionally crediting its value on the
// way out. Abstract: only its derived types are components of the scene.
//
// Derived types that override OnEnable or OnDisable call these versions too.
class Costable : public platform::Component {
 public:
  // Raised by Push(true), before the costable moves away, so handlers read the sale position.
  platform::Event<Costable&> AddMoney;

  virtual float Cost() const { return cost; }
  virtual void SetCost(float value) { cost = value; }
  virtual MoneyType GetMoneyType() const { return moneyType; }
  virtual void SetMoneyType(MoneyType value) { moneyType = value; }

  // The body on this object, looked up on first use and again once the cached one is gone.
  platform::PhysicsBody* Body();

  platform::Vector3 Position() const;  // world position
  void SetPosition(platform::Vector3 value);

  // Retires the costable: raises AddMoney when addMoney is set, moves it at once to the
  // parking position, and hands it back to the pool after the next physics step. A costable
  // already retiring (or pooled) ignores further pushes, so it can never be sold twice.
  virtual void Push(bool addMoney = false);
  bool IsRetiring() const { return retiring; }

  static constexpr platform::Vector3 ParkingPosition{100, 100, 100};  // outside every play area and trigger

  void OnEnable() override;
  // Drops every AddMoney subscriber: a costable taken from the pool again is subscribed afresh.
  void OnDisable() override;

 protected:
  Costable() = default;

 private:
  platform::Routine ReturnToPool();

  float cost = 0;
  MoneyType moneyType = MoneyType::Money;
  platform::Handle<platform::PhysicsBody> body;
  bool retiring = false;
};

}  // namespace Game
