/*
 * Drives Event through Subscribe, Unsubscribe, Clear and Raise, and checks the order handlers run
 * in, what a handler may change in the middle of a raise, and when captures are released. Handlers
 * write to a local vector, string or counter, and that record is compared after Raise returns.
 * Tokens returned by Subscribe are the handle for removing one handler later.
 */
#include "platform/Event.h"

#include "support/HeapCount.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Event, RaiseWithNoSubscriberDoesNothing) {
  Event<int> event;
  event.Raise(3);
  EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, SubscribersRunInOrderWithArguments) {
  Event<int, float> event;
  std::vector<int> calls;
  // Raise(4, 2.0f) gives 4 * 10 + 2 = 42 here and -4 below, so the record shows both the argument
  // values and the order.
  event.Subscribe([&](int a, float b) { calls.push_back(a * 10 + static_cast<int>(b)); });
  event.Subscribe([&](int a, float) { calls.push_back(-a); });
  event.Raise(4, 2.0f);
  EXPECT_EQ(calls, (std::vector<int>{42, -4}));
}

TEST(Event, HandlersMayUnsubscribeAndSubscribeWhileRaising) {
  Event<> event;
  std::vector<char> calls;
  // Declared ahead of the handlers because the first one captures them by reference before they
  // are assigned.
  EventToken second, third;
  event.Subscribe([&] {
    calls.push_back('a');
    event.Unsubscribe(second);                               // not called in this raise any more
    third = event.Subscribe([&] { calls.push_back('c'); });  // called from the next raise on
  });
  second = event.Subscribe([&] { calls.push_back('b'); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<char>{'a'}));
  calls.clear();
  // Drops the 'c' left by the first raise, which would otherwise run in the second. The 'a'
  // handler then passes the spent token `second` again.
  event.Unsubscribe(third);
  event.Raise();  // 'a' adds another 'c' that this raise does not reach
  EXPECT_EQ(calls, (std::vector<char>{'a'}));
}

TEST(Event, HandlerMayUnsubscribeItself) {
  Event<> event;
  int calls = 0;
  EventToken self;
  // The handler reads `self` only when it runs, after the assignment has finished.
  self = event.Subscribe([&] {
    ++calls;
    event.Unsubscribe(self);
  });
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, RemovedHandlersLetGoOfWhatTheyHoldAndReusedSlotsCallOnlyTheNewHandler) {
  Event<> event;
  auto held = std::make_shared<int>(0);
  EventToken first = event.Subscribe([held] { ++*held; });
  event.Subscribe([held] { ++*held; });
  // One reference is the local and one sits in each handler's capture. The count must fall as soon
  // as a handler is removed, without waiting for a raise.
  EXPECT_EQ(held.use_count(), 3);
  event.Unsubscribe(first);
  EXPECT_EQ(held.use_count(), 2);
  event.Clear();
  EXPECT_EQ(held.use_count(), 1);

  int calls = 0;
  event.Subscribe([&calls] { ++calls; });
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(*held, 0);
}

TEST(Event, ManySubscribersKeepTheirOrderThroughRemovalsAndReuse) {
  Event<> event;
  std::string calls;
  std::vector<EventToken> tokens;
  for (char c : std::string("abcde")) tokens.push_back(event.Subscribe([&calls, c] { calls += c; }));
  event.Unsubscribe(tokens[1]);
  event.Unsubscribe(tokens[4]);  // the last one
  event.Raise();
  EXPECT_EQ(calls, "acd");
  event.Subscribe([&] { calls += 'f'; });  // takes a freed slot, still runs last
  event.Subscribe([&] { calls += 'g'; });
  event.Subscribe([&] { calls += 'h'; });  // beyond every slot made so far
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, "acdfgh");
  event.Clear();
  event.Subscribe([&] { calls += 'i'; });
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, "i");
}

TEST(Event, ANewEventsFirstSubscribersTakeNothingFromTheHeap) {
  if (!testing_support::HeapCounting()) GTEST_SKIP() << "the sanitizer build keeps its own operator new";
  int calls = 0;
  // Read before the event is built and compared after it is destroyed, so construction and
  // destruction count too.
  const std::uint64_t before = testing_support::HeapAllocations();
  {
    // As a pooled piece's events live: a first life, cleared, and the next.
    Event<int> event;
    for (int life = 0; life < 3; ++life) {
      EventToken first = event.Subscribe([&calls](int n) { calls += n; });
      event.Subscribe([&calls](int) { ++calls; });
      event.Raise(2);
      event.Unsubscribe(first);
      event.Clear();
    }
  }
  EXPECT_EQ(testing_support::HeapAllocations(), before);
  // Each life adds 2 from the first handler and 1 from the second, so three lives give 9.
  EXPECT_EQ(calls, 9);
}

TEST(Event, UnknownTokenIsIgnored) {
  Event<> event;
  int calls = 0;
  event.Subscribe([&] { ++calls; });
  EventToken stale{999};
  event.Unsubscribe(stale);
  event.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform
