/*
 * Turns one stored level number into what a list row shows and what a click buys. Reads go through
 * CurrentLevelUpgrade(), which clamps the stored level to the table, interpolates a row and caches
 * it together with its price and value texts. A purchase or a jump to the last level stores the
 * new level first and rebuilds the cache after it, so later reads agree with the store. The money
 * and level events call InvokeUIRefresh() and leave the cache alone, and new generator inputs drop
 * it.
 */
#include "progression/UpgradeListItem.h"

#include "core/AbbrevationUtility.h"
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/data/DataIssues.h"
#include "runtime/StringUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace UI::ListItems {
namespace {

constexpr std::string_view LevelPrefix = "等级 ";
constexpr std::string_view MaxPriceText = "最大";
constexpr std::string_view FreePriceText = "Get";

// The invariant general form of a number: the shortest digits that read back to it, written out
// in full for decimal exponents from -5 to 14 and as "1.5E+20" / "1E-05" outside.
std::string GeneralText(double value) {
  if (value == 0) return "0";  // and so no "-0"
  char buffer[64];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string scientific(buffer, end);
  const std::size_t e = scientific.find('e');
  // The exponent is read with its sign: 1.5e+20 gives 20 and comes back as "1.5E+20", while 0.25
  // is first written 2.5e-01, gives -1 and is written in full.
  const int exponent = std::stoi(scientific.substr(e + 1));
  if (exponent < -5 || exponent >= 15) return scientific.substr(0, e) + "E" + scientific.substr(e + 1);
  end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  return std::string(buffer, end);
}

// Two decimals, halves to even, on the double the float widens to.
double RoundToHundredths(float value) {
  // Under the default rounding mode 0.125 becomes 12.5, goes to the even 12 and returns 0.12,
  // while 0.375 becomes 37.5 and returns 0.38. Without this step GeneralText() would print the
  // long tail a float shows once widened to a double.
  double v = value;
  // Beyond this a double has no hundredths left to round.
  if (std::abs(v) < 1e16) v = std::nearbyint(v * 100) / 100;
  return v;
}

}  // namespace

UpgradeListItem::UpgradeListItem() {
  // Items made outside a running game (a designer tool) listen to nothing.
  if (!platform::Engine::Current()) return;
  // The handlers keep a weak pointer and test it before they touch the item: once the item is
  // destroyed, its alive pointer has expired and the call does nothing.
  const std::weak_ptr<int> self = alive;
  GameData::MoneyChange().Subscribe([this, self](float, MoneyType moneyType) {
    if (!self.expired() && moneyType == MoneyType::Money) InvokeUIRefresh();
  });
  GameData::LevelChanged().Subscribe([this, self](int) {
    if (!self.expired()) InvokeUIRefresh();
  });
}

const std::vector<Upgrade>& UpgradeListItem::Table() const {
  // SetSettings() sets the same flag, so a table it made is not made again here. The flag is set
  // only after GenerateTable() has returned; if that throws, the next read tries again.
  if (useDeltaType && !tableGenerated) {
    upgrades =
        GenerateTable(defaultUpgradeOpened, defaultValue, deltaValue, defaultPrice, deltaPrice, maxLevel, deltaType);
    tableGenerated = true;
  }
  return upgrades;
}

// Both ends rely on the rows standing in rising level order. An empty table gives 0 for both, so
// an item without rows counts as being at its last level.
int UpgradeListItem::FirstLevel() const { return Table().empty() ? 0 : Table().front().Level(); }
int UpgradeListItem::LastLevel() const { return Table().empty() ? 0 : Table().back().Level(); }

const Upgrade* UpgradeListItem::GetUpgrade(int level) const {
  for (const Upgrade& row : Table())
    if (row.Level() == level) return &row;
  return nullptr;
}

// Takes the nearest row at or below the level and the nearest at or above it, and blends price and
// value linearly. With rows at levels 1 and 11 priced 10 and 110, a stored 6 gives t = 5 / 10 and
// a price of 60. The clamp ensures that both rows exist.
Upgrade UpgradeListItem::GetCurrentUpgrade() const {
  const std::vector<Upgrade>& rows = Table();
  if (rows.empty()) return Upgrade();
  const int level = std::clamp(GameData::GetUpgradeLevel(GetPrefsKey()), rows.front().Level(), rows.back().Level());
  const Upgrade* lower = &rows.front();
  for (const Upgrade& row : rows)
    if (row.Level() <= level) lower = &row;
  const Upgrade* upper = &rows.back();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (it->Level() >= level) upper = &*it;
  // On an exact hit both pointers meet at one row, and the division below would be by zero.
  if (lower->Level() == upper->Level()) return *lower;
  const float t = static_cast<float>(level - lower->Level()) / static_cast<float>(upper->Level() - lower->Level());
  return Upgrade(level, lower->PriceOfLevelUp() + (upper->PriceOfLevelUp() - lower->PriceOfLevelUp()) * t,
                 lower->Value() + (upper->Value() - lower->Value()) * t);
}

void UpgradeListItem::RecomputeCurrent() const {
  currentLevelUpgrade = GetCurrentUpgrade();
  RecomputeTexts();
}

void UpgradeListItem::RecomputeTexts() const {
  if (!currentLevelUpgrade) return;  // made with the row on first read
  const Upgrade& row = *currentLevelUpgrade;
  // The last level is tested before the price, so a price given in the last row is not shown.
  if (row.Level() >= LastLevel())
    currentPriceText = MaxPriceText;
  else if (row.PriceOfLevelUp() > 0)
    currentPriceText = Utilities::AbbrevationUtility::AbbreviateNumber(row.PriceOfLevelUp(), true);
  else
    currentPriceText = FreePriceText;
  // The text is left empty only when there is neither a value nor a unit; a value of 0 with a unit
  // still reads as "0" and the unit.
  if (row.Value() <= 0 && Utilities::StringUtils::IsBlank(ValueType()))
    currentValueText.clear();
  else
    currentValueText = NumberText(row.Value()) + " " + ValueType();
}

Upgrade UpgradeListItem::CurrentLevelUpgrade() const {
  // A blank row is never kept: it may stand for a cache that was never filled.
  if (!currentLevelUpgrade || *currentLevelUpgrade == Upgrade()) RecomputeCurrent();
  return *currentLevelUpgrade;
}

std::string_view UpgradeListItem::ButtonImage() const {
  return CurrentLevelUpgrade().PriceOfLevelUp() > 0 ? std::string_view(buttonImage) : std::string_view();
}

std::string_view UpgradeListItem::PriceImage() const {
  return CurrentLevelUpgrade().PriceOfLevelUp() > 0 ? std::string_view(priceImage) : std::string_view();
}

bool UpgradeListItem::IsEnabled() const {
  return !removeButtonOnMaxLevel || CurrentLevelUpgrade().Level() < LastLevel();
}

std::string UpgradeListItem::LevelText() const {
  // This is the clamped level, so a stored 0 under a table starting at level 1 shows as level 1.
  const int level = CurrentLevelUpgrade().Level();
  return level == 0 ? std::string() : std::string(LevelPrefix) + std::to_string(level);
}

std::string UpgradeListItem::ValueText() const {
  // Called for its side effect: it fills the cached texts if the row has not been read yet.
  CurrentLevelUpgrade();
  return currentValueText;
}

std::string UpgradeListItem::PriceText() const {
  CurrentLevelUpgrade();
  return currentPriceText;
}

bool UpgradeListItem::IsAvailable() const { return CurrentLevelUpgrade().Level() < LastLevel(); }

// Compares money with the price and nothing else; whether a next level exists is answered by
// IsAvailable().
bool UpgradeListItem::IsPurchasable() const {
  // The precise balance: the float one may round up to a price the player cannot quite pay.
  return GameData::GetMoneyPrecise(MoneyType::Money) >= CurrentLevelUpgrade().PriceOfLevelUp();
}

bool UpgradeListItem::IsLocked() const { return CurrentLevelUpgrade().Level() == 0; }

// Only an entry for exactly the current level counts, and the first such entry wins. 0 means that
// no entry matches.
int UpgradeListItem::CurrentLockLevel() const {
  const int level = CurrentLevelUpgrade().Level();
  for (const LevelLockSetting& lock : levelLockSettings)
    if (lock.UpgradeLevel() == level) return lock.RequiredLevel();
  return 0;
}

void UpgradeListItem::OnButtonClick() {
  const Upgrade current = CurrentLevelUpgrade();
  // At the last row a purchase would take the money and leave the level where it is.
  if (current.Level() >= LastLevel()) return;
  const float price = current.PriceOfLevelUp();
  if (GameData::GetMoneyPrecise(MoneyType::Money) < price) return;
  GameData::IncreaseMoney(-price, MoneyType::Money, false);
  const std::string key = GetPrefsKey();
  // One above the level shown: a stored 0 under a table from level 1 reads as 1, and a stored
  // level outside the table as the table's nearest end.
  GameData::SetUpgradeLevel(key, std::clamp(GameData::GetUpgradeLevel(key), FirstLevel(), LastLevel()) + 1);
  // The cache is rebuilt before LevelIncreased is raised, so its listeners already read the new
  // level and price.
  RecomputeCurrent();
  // Every purchase passes here, whoever clicked.
  if (platform::Engine* engine = platform::Engine::Current()) ++Game::PlayCounters::Of(*engine).purchases;
  levelIncreased.Raise();
}

void UpgradeListItem::SetMaxLevel() {
  // The level compared is the clamped one: a stored level beyond the table counts as the last and
  // is left as stored, and an empty table stores nothing.
  if (CurrentLevelUpgrade().Level() == LastLevel()) return;
  GameData::SetUpgradeLevel(GetPrefsKey(), LastLevel());
  RecomputeCurrent();
  InvokeUIRefresh();
}

void UpgradeListItem::SetSettings(bool defaultUpgradeOpened, float defaultValue, float deltaValue, float defaultPrice,
                                  float deltaPrice, int maxLevel, DeltaType deltaType) {
  this->defaultUpgradeOpened = defaultUpgradeOpened;
  this->defaultValue = defaultValue;
  this->deltaValue = deltaValue;
  this->defaultPrice = defaultPrice;
  this->deltaPrice = deltaPrice;
  this->maxLevel = maxLevel;
  this->deltaType = deltaType;
  // The old rows are replaced, so pointers obtained earlier from GetUpgrade() must not be used
  // after this call.
  upgrades =
      GenerateTable(defaultUpgradeOpened, defaultValue, deltaValue, defaultPrice, deltaPrice, maxLevel, deltaType);
  tableGenerated = true;
  // The cached row belongs to the old table.
  currentLevelUpgrade.reset();
}

void UpgradeListItem::GenerateUpgrades() {
  SetSettings(defaultUpgradeOpened, defaultValue, deltaValue, defaultPrice, deltaPrice, maxLevel, deltaType);
}

// Steps count from the first level, so the first row holds exactly the default price and value.
// With value 2 and deltaValue 1.5, three steps give 2 * (1 + 4.5) = 11 when additive and 2 * 1.5^3
// = 6.75 when multiplicative: the additive delta is a share of the default value, not an amount.
// Price 10 with deltaPrice 2 gives 80 at the same step.
std::vector<Upgrade> UpgradeListItem::GenerateTable(bool defaultUpgradeOpened, float defaultValue, float deltaValue,
                                                    float defaultPrice, float deltaPrice, int maxLevel,
                                                    DeltaType deltaType) {
  if (maxLevel > MaxGeneratedLevel)
    throw std::out_of_range(fmt::format("maxLevel: at most {}, got {}", MaxGeneratedLevel, maxLevel));
  const int first = defaultUpgradeOpened ? 1 : 0;
  std::vector<Upgrade> rows;
  // Without this return a negative maxLevel could make the row count below negative, and the cast
  // would turn it into a huge size.
  if (maxLevel < first) return rows;
  rows.reserve(static_cast<std::size_t>(maxLevel - first + 1));
  for (int level = first; level <= maxLevel; ++level) {
    const auto steps = static_cast<float>(level - first);
    const float valueFactor = deltaType == DeltaType::Multiplicative ? powf(deltaValue, steps) : 1 + deltaValue * steps;
    // The price grows geometrically whatever the value does.
    rows.emplace_back(level, defaultPrice * powf(deltaPrice, steps), defaultValue * valueFactor);
  }
  return rows;
}

// The limit of 1 is tested before rounding: 0.999 takes the first branch, rounds to 1 and prints
// as "1".
std::string UpgradeListItem::NumberText(float value) {
  if (value < 1) return GeneralText(RoundToHundredths(value));
  return Utilities::AbbrevationUtility::AbbreviateNumber(value, true);
}

void UpgradeListItem::Validate(platform::DataIssues& issues) const {
  if (useDeltaType) {
    // Looks at the field itself, because Table() would fill it with generated rows and the check
    // would then fail. The generator checks stop at the first problem, since GenerateTable()
    // further down throws on a maxLevel past the limit.
    if (!upgrades.empty()) return issues.Add("upgrades", "give the rows or the generator (useDeltaType), not both");
    if (maxLevel > MaxGeneratedLevel)
      return issues.Add("maxLevel", fmt::format("at most {} levels, got {}", MaxGeneratedLevel, maxLevel));
    const int first = defaultUpgradeOpened ? 1 : 0;
    if (maxLevel < first)
      return issues.Add("maxLevel", fmt::format("the generator makes no rows: maxLevel {} is below the first level {}",
                                                maxLevel, first));
    if (defaultPrice < 0)
      return issues.Add("defaultPrice", fmt::format("a price must not be negative, got {}", defaultPrice));
    if (deltaPrice < 0) return issues.Add("deltaPrice", fmt::format("must not be negative, got {}", deltaPrice));
    // Makes a table of its own and keeps none of it. Growth can leave the range of a float: price
    // 10 with deltaPrice 10 is infinite after 40 steps. An additive deltaValue of -0.5 gives a
    // negative factor after three.
    for (const Upgrade& row :
         GenerateTable(defaultUpgradeOpened, defaultValue, deltaValue, defaultPrice, deltaPrice, maxLevel, deltaType)) {
      if (!std::isfinite(row.PriceOfLevelUp()))
        return issues.Add("deltaPrice", fmt::format("the price of level {} is not a finite number", row.Level()));
      if (!std::isfinite(row.Value()))
        return issues.Add("deltaValue", fmt::format("the value of level {} is not a finite number", row.Level()));
      // An upgrade never takes away: a shrinking value must stop at nothing.
      if (row.Value() < 0)
        return issues.Add("deltaValue", fmt::format("the value of level {} is negative, {}", row.Level(), row.Value()));
    }
    return;
  }
  if (upgrades.empty())
    return issues.Add("upgrades", "no rows: give them here, or set useDeltaType and the generator's inputs");
  // Given rows are all checked, each against the one before it. Gaps between levels are allowed,
  // as interpolation fills them, but a repeated or falling level would break the search for
  // neighbouring rows and the use of the last row as the highest level.
  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    const Upgrade& row = upgrades[i];
    const std::string at = fmt::format("upgrades/{}/", i);
    if (row.Level() < 0)
      issues.Add(at + "level", fmt::format("a level must not be negative, got {}", row.Level()));
    else if (i > 0 && row.Level() <= upgrades[i - 1].Level())
      issues.Add(at + "level", fmt::format("level {} does not come after the previous row's {}", row.Level(),
                                           upgrades[i - 1].Level()));
    // Finiteness is tested first because a NaN would pass the comparison with 0.
    if (!std::isfinite(row.PriceOfLevelUp()))
      issues.Add(at + "priceOfLevelUp", "must be a finite number");
    else if (row.PriceOfLevelUp() < 0)
      issues.Add(at + "priceOfLevelUp", fmt::format("a price must not be negative, got {}", row.PriceOfLevelUp()));
    if (!std::isfinite(row.Value())) issues.Add(at + "value", "must be a finite number");
  }
}

}  // namespace UI::ListItems
