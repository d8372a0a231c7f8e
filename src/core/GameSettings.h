#pragma once

#include "platform/ComponentType.h"
#include "platform/data/DataIssues.h"
#include "platform/data/SettingsAsset.h"

#include <string>

// The game-wide settings asset (`settings/GameSettings.json`).
class GameSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "GameSettings";

  bool IsLoggingEnabled() const { return isLoggingEnabled; }
  float LogoShowTime() const { return logoShowTime; }
  float LogoAnimationTime() const { return logoAnimationTime; }
  const std::string& OfflineEarningsText() const { return offlineEarningsText; }
  const std::string& OnLevelIncreaseReardText() const { return onLevelIncreaseReardText; }

  // The designer actions: nothing in the game calls them; designers and testers reach them
  // from the command line (--designer).
  void AddMoney() const;  // credits `money` with experience
  void SetLevel() const;  // sets the player level to `level`, clearing the experience
  void EraseAll() const;  // erases every key of the store

  float money = 0;
  int level = 1;

  static auto Fields() {
    using platform::Field;
    return std::tuple{Field{"isLoggingEnabled", &GameSettings::isLoggingEnabled},
                      Field{"logoShowTime", &GameSettings::logoShowTime},
                      Field{"logoAnimationTime", &GameSettings::logoAnimationTime},
                      Field{"offlineEarningsText", &GameSettings::offlineEarningsText},
                      Field{"onLevelIncreaseReardText", &GameSettings::onLevelIncreaseReardText},
                      Field{"money", &GameSettings::money},
                      Field{"level", &GameSettings::level}};
  }
  void Validate(platform::DataIssues& issues) const;

 private:
  bool isLoggingEnabled = false;
  float logoShowTime = 1;
  float logoAnimationTime = 0.5f;
  std::string offlineEarningsText;
  std::string onLevelIncreaseReardText;
};
