/*
 * Carries out one designer action on the game's store through the GameSettings asset, prints the
 * outcome and saves once at the end. An action that is refused or declined returns before the
 * save. The exit code is 0 on success or when the player declines the erase, 1 when the save
 * fails, and 2 when the settings asset is absent or no terminal can confirm the erase.
 */
#include "app/DesignerActions.h"

#include "core/GameData.h"
#include "core/GameSettings.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/data/SettingsStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace app {
namespace {

constexpr int Failure = 1;
constexpr int BadData = 2;
using platform::Log;

// Asks on the terminal; anything but "yes" (or "y") keeps the progress.
bool ConfirmErase(const platform::KeyValueStore& store) {
  std::printf("Erase all progress in %s? Type yes to confirm: ", store.Describe().c_str());
  // The prompt has no line end, so a line-buffered stdout would hold it back while fgets waits.
  std::fflush(stdout);
  char answer[16] = {};
  // End of input counts as a no. A reply longer than 15 characters is cut, and so matches neither
  // accepted word.
  if (!std::fgets(answer, sizeof answer, stdin)) return false;
  const std::string reply(answer, std::strcspn(answer, "\r\n"));
  return reply == "yes" || reply == "y";
}

}  // namespace

int RunDesignerAction(platform::Engine& engine, DesignerAction action, bool yes) {
  const auto* settings = platform::SettingsStore::Of(engine).Find<GameSettings>();
  if (!settings) {
    std::fprintf(stderr, "oreworks: --designer needs settings/GameSettings.json in the assets\n");
    return BadData;
  }
  switch (action) {
    case DesignerAction::AddMoney:
      settings->AddMoney();
      std::printf("oreworks: added %g money; the balance is now %.17g\n", static_cast<double>(settings->money),
                  GameData::GetMoneyPrecise(MoneyType::Money));
      break;
    case DesignerAction::SetLevel:
      settings->SetLevel();
      std::printf("oreworks: the player is now at level %d\n", GameData::CurrentLevel());
      break;
    case DesignerAction::EraseProgress:
      if (!yes) {
        if (isatty(STDIN_FILENO) != 1) {
          std::fprintf(stderr, "oreworks: erase-progress asks for confirmation: run it on a terminal or add --yes\n");
          return BadData;
        }
        if (!ConfirmErase(engine.Store())) {
          std::printf("oreworks: nothing erased\n");
          return 0;
        }
      }
      settings->EraseAll();
      std::printf("oreworks: all progress erased\n");
      break;
  }
  // The actions share this one save, and success is reported to the caller only once it has
  // worked.
  if (!engine.Store().Save()) {
    Log::Error("{}: progress could not be saved: {}", engine.Store().Describe(), engine.Store().LastError());
    return Failure;
  }
  return 0;
}

}  // namespace app
