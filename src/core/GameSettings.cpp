/*
 * Carries out the designer actions of the settings asset through GameData and the store, and
 * checks the asset's values.
 */
#include "core/GameSettings.h"

#include "core/GameData.h"
#include "platform/Engine.h"
#include "platform/data/DataIssues.h"

#include <cmath>

void GameSettings::AddMoney() const { GameData::IncreaseMoney(money, MoneyType::Money, true); }

void GameSettings::SetLevel() const { GameData::SetLevel(level); }

void GameSettings::EraseAll() const { platform::Engine::Current()->Store().DeleteAll(); }

void GameSettings::Validate(platform::DataIssues& issues) const {
  if (!std::isfinite(money)) issues.Add("money", "must be a finite number");
  if (level < 1) issues.Add("level", "a player level starts at 1");
  // Written as a negated comparison so that NaN, which fails every ordering test, is reported
  // along with negative times.
  if (!(logoShowTime >= 0)) issues.Add("logoShowTime", "must not be negative");
  if (!(logoAnimationTime >= 0)) issues.Add("logoAnimationTime", "must not be negative");
}
