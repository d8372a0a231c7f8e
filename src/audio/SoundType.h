/*
 * Numbers the game's sounds and pairs each number with its text name, so that data can refer to a
 * sound by name while code uses the enumerator. The enumeration and the name table are two
 * separate lists kept in step by hand: a new sound needs an entry in both.
 */
#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Game::Audio {

// Every sound of the game. The member names are designer data (the entries of SoundSettings
// name them), so they never change, misspellings included.
enum class SoundType : int {
  PressCrush = 0,
  UIElementClick = 1,
  UIBuyItemClick = 2,
  UIBoostRewardedItemClick = 3,
  UILevelUpClick = 4,
  UIBoostMoneyClick = 5,
  UIBoostSpeedClick = 6,
  UICollectMoneyClick = 7,
  UICollectMoneyRewardedClick = 8,
  ScreenTap = 9,
  OreBreak = 10,
  OreHitConveyor = 11,
  ConveyorWorkCycle1 = 12,
  MoneyIncrease = 13,
  BoostMoney = 14,
  BoostSpeed = 15,
  SmeltersWork1 = 16,
  SmeltersWork2 = 17,
  OreFallToSmelters1 = 18,
  OreFallToSmelters2 = 19,
  BarHitConveyour = 20,
  ConveyorWorkCycle2 = 21,
};

}  // namespace Game::Audio

// Stands outside Game::Audio because a template can only be specialized from a namespace that
// encloses it.
template <>
struct platform::EnumNames<Game::Audio::SoundType> {
  using T = Game::Audio::SoundType;
  // The size is written out and must match the enumeration's 22 members. A larger list does not
  // compile, but a shorter one does: the leftover slots are zero-filled and become PressCrush
  // paired with an empty name.
  static constexpr std::array<std::pair<T, std::string_view>, 22> Names{{
      {T::PressCrush, "PressCrush"},
      {T::UIElementClick, "UIElementClick"},
      {T::UIBuyItemClick, "UIBuyItemClick"},
      {T::UIBoostRewardedItemClick, "UIBoostRewardedItemClick"},
      {T::UILevelUpClick, "UILevelUpClick"},
      {T::UIBoostMoneyClick, "UIBoostMoneyClick"},
      {T::UIBoostSpeedClick, "UIBoostSpeedClick"},
      {T::UICollectMoneyClick, "UICollectMoneyClick"},
      {T::UICollectMoneyRewardedClick, "UICollectMoneyRewardedClick"},
      {T::ScreenTap, "ScreenTap"},
      {T::OreBreak, "OreBreak"},
      {T::OreHitConveyor, "OreHitConveyor"},
      {T::ConveyorWorkCycle1, "ConveyorWorkCycle1"},
      {T::MoneyIncrease, "MoneyIncrease"},
      {T::BoostMoney, "BoostMoney"},
      {T::BoostSpeed, "BoostSpeed"},
      {T::SmeltersWork1, "SmeltersWork1"},
      {T::SmeltersWork2, "SmeltersWork2"},
      {T::OreFallToSmelters1, "OreFallToSmelters1"},
      {T::OreFallToSmelters2, "OreFallToSmelters2"},
      {T::BarHitConveyour, "BarHitConveyour"},
      {T::ConveyorWorkCycle2, "ConveyorWorkCycle2"},
  }};
};
