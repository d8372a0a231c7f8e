#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Texts;

// What a drawing component shows for the text it was given: translated again only when that
// text or the language changed, and the text itself, without a copy, when it needs none.
class TranslationCache {
 public:
  const std::string& Shown(const Texts& texts, const std::string& given) const;
  // The given text changed.
  void Reset() { generation = Unset; }

 private:
  static constexpr std::uint64_t Unset = ~std::uint64_t{0};
  mutable std::string translated;
  mutable std::uint64_t generation = Unset;
  mutable bool asGiven = true;
};

}  // namespace platform
