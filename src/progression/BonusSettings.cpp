/*
 * Picks the bonus to offer and checks the designer's bonus table. Roll works only on the list and
 * the number source passed to it, so it keeps no state between rolls; Validate reports each
 * problem under the path of its field.
 */
#include "progression/BonusSettings.h"

#include "platform/data/DataIssues.h"
#include "runtime/OnePerMember.h"
#include "runtime/StringUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Game {

std::string Bonus::Name() const { return Utilities::StringUtils::AddSpaces(platform::EnumName(bonusType)); }

// Every entry reached takes its own draw, so the probabilities need not add up to 1. With entries
// of 0.5 and 0.4 and uniform draws, the second is offered in 0.5 * 0.4 = 0.2 of the rolls and
// nothing in 0.3.
const Bonus* BonusSettings::Roll(const std::vector<Bonus>& bonuses, const std::function<float()>& draw) {
  // Sorting pointers leaves the caller's list in its order. The result points into that list, so
  // it holds only while the vector is neither changed nor destroyed.
  std::vector<const Bonus*> order;
  order.reserve(bonuses.size());
  for (const Bonus& bonus : bonuses) order.push_back(&bonus);
  std::stable_sort(order.begin(), order.end(),
                   [](const Bonus* a, const Bonus* b) { return a->AppearProbability() > b->AppearProbability(); });
  // The comparison is strict, so an entry with probability 0 is not offered even on a draw of 0.
  for (const Bonus* bonus : order)
    if (draw() < bonus->AppearProbability()) return bonus;
  return nullptr;
}

namespace {

bool Positive(float value) { return value > 0 && std::isfinite(value); }

}  // namespace

void BonusSettings::Validate(platform::DataIssues& issues) const {
  if (!Positive(bonusAppearInterval)) issues.Add("bonusAppearInterval", "must be a number of seconds above 0");
  if (!Positive(buttonStayTime)) issues.Add("buttonStayTime", "must be a number of seconds above 0");
  Utilities::CheckOnePerMember<BonusType>(
      issues, "bonuses", "bonusType", bonuses, [](const Bonus& b) { return b.BonusType(); }, "entry");
  for (std::size_t i = 0; i < bonuses.size(); ++i) {
    const Bonus& b = bonuses[i];
    // Builds the path with a zero-based index: the third entry gives "bonuses/2/bonusDuration".
    auto field = [i](std::string_view name) { return fmt::format("bonuses/{}/{}", i, name); };
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(b.appearProbability >= 0 && b.appearProbability <= 1))
      issues.Add(field("appearProbability"), fmt::format("must be between 0 and 1, got {}", b.appearProbability));
    if (!Positive(b.bonusDuration)) issues.Add(field("bonusDuration"), "must be a number of seconds above 0");
    if (!Positive(b.bonusRewardedDuration))
      issues.Add(field("bonusRewardedDuration"), "must be a number of seconds above 0");
    const struct {
      std::string_view name;
      float value;
    } factors[] = {{"pressPowerMultiplier", b.pressPowerMultiplier},
                   {"spawnAmountMultiplier", b.spawnAmountMultiplier},
                   {"moneyMultiplier", b.moneyMultiplier}};
    for (const auto& f : factors)
      if (!Positive(f.value))
        issues.Add(field(f.name), fmt::format("must be a finite factor above 0, got {}", f.value));
  }
}

}  // namespace Game
