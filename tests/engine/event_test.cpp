/*
 * Checks that an event calls just the handlers still subscribed, each known by the id that Add
 * gave it, even when a handler removes itself while the event is being invoked.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

TEST(Event, SubscribersAddAndRemoveTheirOwnHandler) {
  engine::Event<bool> changed;
  changed.Invoke(true);  // nobody listens: nothing happens
  int a = 0, b = 0;
  auto idA = changed.Add([&](bool counting) { a += counting ? 10 : 1; });
  auto idB = changed.Add([&](bool) { ++b; });
  changed.Invoke(true);
  changed.Remove(idA);
  changed.Invoke(false);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 2);
  changed.Remove(idB);
  EXPECT_TRUE(changed.Empty());
}

TEST(Event, HandlerRemovingItselfDuringInvokeIsSafe) {
  engine::Event<> ping;
  int calls = 0;
  // Declared before Add because the handler captures it by reference; it holds the real id by the
  // time Invoke runs the handler.
  engine::Event<>::Id id = 0;
  id = ping.Add([&] {
    ++calls;
    ping.Remove(id);
  });
  ping.Add([&] { ++calls; });
  ping.Invoke();
  ping.Invoke();
  // The first Invoke runs both handlers, the second only the one that stayed: 2 + 1.
  EXPECT_EQ(calls, 3);
}
