// The real program killed with SIGKILL at random moments, again and again on one data folder: the
// store must always read back whole, and nothing it had committed may be lost.
#include "app/Autoplay.h"
#include "core/GameData.h"
#include "core/MoneyType.h"
#include "progression/UpgradeListItem.h"
#include "scene/GameScene.h"
#include "support/ProgramProcess.h"
#include "support/Sanitizers.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ProgramProcess;

using Value = std::variant<std::int64_t, double, std::string>;

// What one look at the store found: whether it checked whole, and every key with its value.
struct Snapshot {
  std::string problem;  // empty when the file opened and passed the full integrity check
  std::map<std::string, Value, std::less<>> values;

  double Number(std::string_view key, double absent) const {
    const auto it = values.find(key);
    if (it == values.end()) return absent;
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    return absent;
  }
};

// Read-only, so the file and its write-ahead log are left as the kill left them for the game's
// own next start to recover.
Snapshot Read(const fs::path& file) {
  Snapshot snapshot;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    snapshot.problem = fmt::format("cannot open: {}", db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return snapshot;
  }
  const auto each = [&](const char* sql, auto&& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
      snapshot.problem = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
      return;
    }
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    if (code != SQLITE_DONE) snapshot.problem = fmt::format("{}: {}", sql, sqlite3_errmsg(db));
    sqlite3_finalize(statement);
  };
  const auto text = [](sqlite3_stmt* statement, int column) {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return chars ? std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
  };
  std::string check;
  each("PRAGMA integrity_check", [&](sqlite3_stmt* s) { check += text(s, 0) + ";"; });
  if (snapshot.problem.empty() && check != "ok;") snapshot.problem = "integrity_check: " + check;
  // A kill between the file's creation and its first table leaves an empty database, which the
  // game takes for a new store.
  int tables = 0;
  if (snapshot.problem.empty())
    each("SELECT count(*) FROM sqlite_schema", [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
  if (snapshot.problem.empty() && tables > 0) {
    each("SELECT key, value FROM kv", [&](sqlite3_stmt* s) {
      const std::string key = text(s, 0);
      switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER:
          snapshot.values[key] = sqlite3_column_int64(s, 1);
          break;
        case SQLITE_FLOAT:
          snapshot.values[key] = sqlite3_column_double(s, 1);
          break;
        default:
          snapshot.values[key] = text(s, 1);
          break;
      }
    });
  }
  sqlite3_close(db);
  return snapshot;
}

// The keys whose stored level only ever rises while the game plays: the level of every upgrade
// the automatic player can buy, taken from the game's own tabs.
std::vector<std::string> UpgradeKeys() {
  testing_support::TestWorld world(1);
  scene::GameScene::Load(world.Engine(), fs::path(OREWORKS_SOURCE_DIR) / "assets");
  const app::Autoplay autoplay(world.Engine());
  std::vector<std::string> keys;
  for (UI::ListItems::ListItem* item : autoplay.Items())
    if (dynamic_cast<UI::ListItems::UpgradeListItem*>(item) && !item->GetPrefsKey().empty())
      keys.push_back(item->GetPrefsKey());
  return keys;
}

// Everything `later` lost of what `earlier` had committed, one line each; empty when nothing.
// The player's level, then the experience at the same level, and every upgrade level only rise;
// a number once stored is never removed nor turned into another type (the game deletes only
// countdowns, which are text). Money is not among them: purchases spend it.
std::string Lost(const Snapshot& earlier, const Snapshot& later, const std::vector<std::string>& upgradeKeys) {
  std::string lost;
  const double levelBefore = earlier.Number(GameData::CurrentLevelKey, 1),
               levelAfter = later.Number(GameData::CurrentLevelKey, 1);
  const double xpBefore = earlier.Number(GameData::CurrentLevelXpKey, 0),
               xpAfter = later.Number(GameData::CurrentLevelXpKey, 0);
  if (levelAfter < levelBefore || (levelAfter == levelBefore && xpAfter < xpBefore))
    lost += fmt::format("level {} with {} experience went back to level {} with {}\n", levelBefore, xpBefore,
                        levelAfter, xpAfter);
  for (const std::string& key : upgradeKeys)
    if (later.Number(key, 0) < earlier.Number(key, 0))
      lost += fmt::format("upgrade {} went back from {} to {}\n", key, earlier.Number(key, 0), later.Number(key, 0));
  for (const auto& [key, value] : earlier.values) {
    if (std::holds_alternative<std::string>(value)) continue;
    const auto it = later.values.find(key);
    if (it == later.values.end()) {
      lost += fmt::format("{} disappeared\n", key);
    } else if (it->second.index() != value.index()) {
      lost += fmt::format("{} changed its type\n", key);
    }
  }
  return lost;
}

class KilledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "oreworks-killed-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
  }
  void TearDown() override { fs::remove_all(home); }

  fs::path home;
};

TEST_F(KilledProgram, NeverCorruptsTheStoreNorLosesWhatItCommitted) {
#if OREWORKS_ASAN
  // A killed child reports nothing to the sanitizers, and the slower program leaves too little
  // play between kills for the rounds to prove anything: the release build keeps this property.
  GTEST_SKIP() << "the release build checks the store under kills";
#endif
  // OREWORKS_KILL_SEED replays the kill moments of a failed run.
  std::uint64_t seed = std::random_device{}();
  if (const char* given = std::getenv("OREWORKS_KILL_SEED")) seed = std::strtoull(given, nullptr, 10);
  std::mt19937_64 random(seed);
  const fs::path data = home / "progress";
  const fs::path file = data / "progress.sqlite3";
  const std::vector<std::string> upgradeKeys = UpgradeKeys();
  ASSERT_FALSE(upgradeKeys.empty());

  // Start-up, the store's opening and recovery, the backup at start and the first commits all
  // fall in the first 200 ms; every third kill lands there, the others after some play.
  constexpr int Rounds = 30;
  std::uniform_int_distribution<int> early(0, 200), later(200, 1200);
  Snapshot acknowledged;  // the empty store: level 1, nothing bought
  for (int round = 0; round < Rounds; ++round) {
    const int delayMs = round % 3 == 0 ? early(random) : later(random);
    SCOPED_TRACE(fmt::format("round {} of {}, kill after {} ms; replay with OREWORKS_KILL_SEED={}", round + 1, Rounds,
                             delayMs, seed));
    // Far more game time than a round lasts, so the game plays at full speed until it is killed.
    ProgramProcess run(home,
                       {"--headless", "--autoplay", "--seconds", "100000", "--seed", std::to_string(random() % 1000),
                        "--data-dir", data.string()},
                       fmt::format("round{}", round + 1));
    // The game never ends by itself here: an exit means it refused the store the last kill left.
    const std::optional<int> ended = run.Wait(std::chrono::milliseconds(delayMs));
    ASSERT_FALSE(ended) << "the game exited with " << *ended << " before the kill:\n" << run.Stderr();
    if (!fs::exists(file)) continue;  // killed before it made the file

    Snapshot now = Read(file);
    ASSERT_EQ(now.problem, "") << "the store is damaged";
    const std::string lost = Lost(acknowledged, now, upgradeKeys);
    ASSERT_TRUE(lost.empty()) << "committed progress was lost:\n" << lost;
    acknowledged = std::move(now);
  }
  SCOPED_TRACE(fmt::format("the run after the kills; replay with OREWORKS_KILL_SEED={}", seed));
  // The kills must not have stopped the game from getting anywhere, or they proved nothing.
  EXPECT_GT(acknowledged.Number(GameData::CurrentLevelKey, 1), 1) << "the rounds never reached level 2";

  // A run to its end accepts what the last kill left and saves on the way out.
  const fs::path stats = home / "stats.json";
  ProgramProcess last(home,
                      {"--headless", "--autoplay", "--seconds", "30", "--seed", "1", "--data-dir", data.string(),
                       "--stats-json", stats.string()},
                      "last");
  ASSERT_EQ(last.Wait(60s), 0) << last.Stderr();
  const Snapshot saved = Read(file);
  ASSERT_EQ(saved.problem, "") << "the store is damaged";
  const std::string lost = Lost(acknowledged, saved, upgradeKeys);
  EXPECT_TRUE(lost.empty()) << "committed progress was lost:\n" << lost;
  const nlohmann::json json = nlohmann::json::parse(testing_support::ReadFile(stats), nullptr, false);
  ASSERT_TRUE(json.is_object()) << testing_support::ReadFile(stats);
  // What the run ended with is what the file holds.
  EXPECT_EQ(json["level"].get<double>(), saved.Number(GameData::CurrentLevelKey, 1));
  EXPECT_EQ(json["experience"].get<double>(), saved.Number(GameData::CurrentLevelXpKey, 0));
  EXPECT_EQ(json["money"].get<double>(), saved.Number(MoneyTypeName(MoneyType::Money), 0));
  // Every backup the game made at its starts is whole, however early it was killed.
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("progress-backup-") && entry.path().extension() == ".sqlite3") {
      EXPECT_EQ(Read(entry.path()).problem, "") << name;
    }
  }
}

}  // namespace
