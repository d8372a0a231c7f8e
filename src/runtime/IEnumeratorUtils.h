#pragma once

#include <concepts>
#include <cstddef>
#include <ranges>

namespace Utilities::AlphaAnimation {

// What MoveNextCycled steps: an enumerator that starts before the first element, moves to the
// next one with MoveNext (false past the end) and goes back before the first with Reset.
template <typename E>
concept Enumerator = requires(E& e) {
  { e.MoveNext() } -> std::convertible_to<bool>;
  e.Reset();
};

// An enumerator over a random-access container such as a std::vector, which must outlive it.
// It keeps an index, not an iterator, so the container may grow or shrink between steps.
template <std::ranges::random_access_range R>
requires std::ranges::sized_range<R>
class RangeEnumerator {
 public:
  explicit RangeEnumerator(R& range) : range(&range) {}

  bool MoveNext() {
    index = started ? index + 1 : 0;
    started = true;
    return index < std::ranges::size(*range);
  }
  void Reset() { started = false; }
  // The element MoveNext last moved to; only valid after it answered true.
  decltype(auto) Current() const { return std::ranges::begin(*range)[index]; }

 private:
  R* range;
  std::size_t index = 0;
  bool started = false;
};

struct IEnumeratorUtils {
  IEnumeratorUtils() = delete;

  // Advances, starting over from the first element after the last: cycles for ever. False only
  // for an empty collection.
  template <Enumerator E>
  static bool MoveNextCycled(E& enumerator) {
    if (enumerator.MoveNext()) return true;
    enumerator.Reset();
    return enumerator.MoveNext();
  }
};

}  // namespace Utilities::AlphaAnimation
