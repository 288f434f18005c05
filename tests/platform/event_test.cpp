#include "platform/event.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct Listener {
  void Hit() { ++hits; }
  void Other() { ++others; }
  int hits = 0;
  int others = 0;
};

int freeHits = 0;
void FreeHit() { ++freeHits; }

TEST(Delegate, IdentityIsTargetAndFunctionOrTheCopiedCallable) {
  Listener a, b;
  using D = Delegate<>;
  EXPECT_EQ((D::Bind<&Listener::Hit>(&a)), (D::Bind<&Listener::Hit>(&a)));
  EXPECT_NE((D::Bind<&Listener::Hit>(&a)), (D::Bind<&Listener::Hit>(&b)));
  EXPECT_NE((D::Bind<&Listener::Hit>(&a)), (D::Bind<&Listener::Other>(&a)));
  EXPECT_EQ(D::Bind<&FreeHit>(), D::Bind<&FreeHit>());
  EXPECT_NE(D::Bind<&FreeHit>(), (D::Bind<&Listener::Hit>(&a)));

  const auto lambda = [] {};
  const D once = D::From(lambda);
  const D copy = once;
  EXPECT_EQ(once, copy);
  EXPECT_NE(once, D::From(lambda));  // made twice from the same callable: two identities
}

TEST(Event, RemoveThenAddSubscribesOnce) {
  Listener listener;
  const Delegate<> lambda = Delegate<>::From([&listener] { ++listener.others; });
  const std::vector<Delegate<>> kinds = {Delegate<>::Bind<&Listener::Hit>(&listener),
                                         Delegate<>::Bind<&FreeHit>(), lambda};
  for (const Delegate<>& handler : kinds) {
    Event<> event;
    for (int i = 0; i < 3; ++i) {
      event.Remove(handler);
      event.Add(handler);
    }
    EXPECT_EQ(event.Count(), 1u);
    EXPECT_TRUE(event.Remove(handler));
    EXPECT_FALSE(event.Remove(handler));
    EXPECT_TRUE(event.Empty());
  }
  Event<> event;
  event.Add(Delegate<>::Bind<&Listener::Hit>(&listener));
  event.Remove(Delegate<>::Bind<&Listener::Hit>(&listener));  // a fresh but equal delegate
  EXPECT_TRUE(event.Empty());
}

TEST(Event, RaisingCallsTheHandlersSubscribedWhenItStarted) {
  Event<int> event;
  std::vector<std::string> calls;
  Delegate<int> second;
  Delegate<int> added = Delegate<int>::From([&](int) { calls.push_back("added"); });
  Delegate<int> first = Delegate<int>::From([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Remove(first);
    event.Remove(second);
    event.Add(added);
    if (v == 1) event.Raise(2);  // a nested raise sees the list as it is now
  });
  second = Delegate<int>::From([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Add(first);
  event.Add(second);

  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "added", "second 1"}));
  calls.clear();
  event.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

// Both kinds of event hand out the same tokens.
template <class E>
class SubscriptionTest : public ::testing::Test {};
using EventKinds = ::testing::Types<Event<int>, AtomicEvent<int>>;
TYPED_TEST_SUITE(SubscriptionTest, EventKinds);

TYPED_TEST(SubscriptionTest, ATokenRemovesItsHandlerOnceWhenItGoes) {
  TypeParam event;
  int sum = 0;
  const auto handler = Delegate<int>::From([&sum](int v) { sum += v; });
  {
    Subscription token = event.Subscribe(handler);
    EXPECT_TRUE(token.active());
    event.Raise(1);
    Subscription moved = std::move(token);
    EXPECT_FALSE(token.active());
    EXPECT_EQ(event.Count(), 1u);
    event.Raise(2);
  }
  EXPECT_TRUE(event.Empty());
  event.Raise(4);
  EXPECT_EQ(sum, 3);

  // Two tokens for equal handlers each take one of them away; assigning over a token removes
  // the handler it held.
  Subscription a = event.Subscribe(handler);
  Subscription b = event.Subscribe(handler);
  a.Unsubscribe();
  a.Unsubscribe();
  EXPECT_EQ(event.Count(), 1u);
  b = event.Subscribe(Delegate<int>::From([](int) {}));
  EXPECT_EQ(event.Count(), 1u);
  b = Subscription();
  EXPECT_TRUE(event.Empty());
}

TYPED_TEST(SubscriptionTest, ATokenMayOutliveItsEvent) {
  Subscription token;
  {
    TypeParam event;
    token = event.Subscribe(Delegate<int>::From([](int) {}));
  }
  EXPECT_FALSE(token.active());
  token.Unsubscribe();  // reaches nothing: the event is gone
}

TEST(Subscription, ACopiedEventKeepsItsHandlersButNotTheOriginalsTokens) {
  Event<> original;
  int hits = 0;
  Subscription token = original.Subscribe(Delegate<>::From([&hits] { ++hits; }));
  Event<> copy = original;
  token.Unsubscribe();
  EXPECT_TRUE(original.Empty());
  copy.Raise();
  EXPECT_EQ(hits, 1);
}

TEST(AtomicEvent, AddsAndRemovesFromManyThreads) {
  AtomicEvent<> event;
  Listener listener;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::vector<Delegate<>>> made(kThreads);
  for (auto& list : made)
    for (int i = 0; i < kPerThread; ++i)
      list.push_back(Delegate<>::From([&listener] { ++listener.hits; }));

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&event, &made, t] {
      for (const auto& d : made[static_cast<std::size_t>(t)]) event.Add(d);
      // Every other one leaves again.
      for (std::size_t i = 0; i < made[static_cast<std::size_t>(t)].size(); i += 2)
        event.Remove(made[static_cast<std::size_t>(t)][i]);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(event.Count(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  event.Raise();
  EXPECT_EQ(listener.hits, kThreads * kPerThread / 2);

  const Delegate<> member = Delegate<>::Bind<&Listener::Other>(&listener);
  event.Remove(member);
  event.Add(member);
  event.Remove(member);
  event.Add(member);
  event.Raise();
  EXPECT_EQ(listener.others, 1);
  event.Clear();
  EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace platform
