#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "support/booted_engine.h"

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
  // Two separate binds compare equal, so a caller can unsubscribe with a newly made delegate and
  // need not keep the first one.
  EXPECT_EQ((D::Bind<&Listener::Hit>(&a)), (D::Bind<&Listener::Hit>(&a)));
  EXPECT_NE((D::Bind<&Listener::Hit>(&a)), (D::Bind<&Listener::Hit>(&b)));
  EXPECT_NE((D::Bind<&Listener::Hit>(&a)), (D::Bind<&Listener::Other>(&a)));
  EXPECT_EQ(D::Bind<&FreeHit>(), D::Bind<&FreeHit>());
  EXPECT_NE(D::Bind<&FreeHit>(), (D::Bind<&Listener::Hit>(&a)));

  const auto lambda = [] {};
  // A lambda has no target and function to compare, so identity comes from the copy made here;
  // copies of the delegate share it. To remove a lambda later, keep the delegate.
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
      // In the first round there is nothing to remove, and that must do no harm. In later rounds
      // it takes away the one handler before it is added again, so the count stays at 1 and
      // doesn't reach 3.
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
  // The body captures the delegates by reference, itself included, and runs only after both have
  // been assigned, so it sees their final values.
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
  // Raise(1) starts with first and second. The first handler removes both and adds another, so the
  // nested Raise(2) calls just "added". The outer raise then goes on with its starting list:
  // second still runs although it was removed, and "added" isn't called for 1.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "added", "second 1"}));
  calls.clear();
  event.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

// Both kinds of event hand out the same tokens.
template <class E>
class SubscriptionTest : public ::testing::Test {};
using EventKinds = ::testing::Types<Event<int>, AtomicEvent<int>>;
// Each typed test below runs once with Event<int> and once with AtomicEvent<int>, as TypeParam.
TYPED_TEST_SUITE(SubscriptionTest, EventKinds);

TYPED_TEST(SubscriptionTest, ATokenRemovesItsHandlerOnceWhenItGoes) {
  TypeParam event;
  int sum = 0;
  const auto handler = Delegate<int>::From([&sum](int v) { sum += v; });
  {
    Subscription token = event.Subscribe(handler);
    EXPECT_TRUE(token.active());
    event.Raise(1);
    // The move hands the handler over without removing it: the count stays at 1, and the emptied
    // token has nothing left to remove when the scope ends.
    Subscription moved = std::move(token);
    EXPECT_FALSE(token.active());
    EXPECT_EQ(event.Count(), 1u);
    event.Raise(2);
  }
  EXPECT_TRUE(event.Empty());
  event.Raise(4);
  // 1 and 2 arrived while a token held the handler; 4 came after the scope had ended.
  EXPECT_EQ(sum, 3);

  // Two tokens for equal handlers each take one of them away; assigning over a token removes
  // the handler it held.
  Subscription a = event.Subscribe(handler);
  Subscription b = event.Subscribe(handler);
  a.Unsubscribe();
  // The handlers are equal, so a second removal by equality would take away the one b holds. The
  // spent token does nothing, and one handler remains.
  a.Unsubscribe();
  EXPECT_EQ(event.Count(), 1u);
  // The new handler is subscribed before the assignment drops the old one, so the count goes from
  // 1 to 2 and back to 1.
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
  // The token belongs to the original event, so the copy still calls the handler and hits becomes
  // 1.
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
  // Of 4 × 200 handlers, indexes 0, 2, up to 198 leave again in each thread, so 400 of 800 stay.
  EXPECT_EQ(event.Count(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  // The threads are joined and the handlers run on this thread, so the plain int counter needs no
  // lock.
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

// A long-lived event subscribed to and left again and again (each launch of a process does)
// keeps no more copies of its handler lists than are in use.
struct CountedHandler {
  static inline int live = 0;  // copies alive
  CountedHandler() { ++live; }
  CountedHandler(const CountedHandler&) { ++live; }
  ~CountedHandler() { --live; }
  void operator()() const {}
};

TEST(AtomicEvent, ChangesMadeWhileNoOneReadsFreeTheReplacedLists) {
  using Counted = CountedHandler;
  AtomicEvent<> event;
  event.Add(Delegate<>::From(Counted{}));
  const int kept = Counted::live;
  for (int i = 0; i < 200; ++i) {
    const Delegate<> passing = Delegate<>::From([] {});
    event.Add(passing);
    event.Remove(passing);
  }
  EXPECT_EQ(Counted::live, kept) << "every replaced list still holds its copy";
  // A change made during a raise keeps the list the raise walks.
  int calls = 0;
  const Delegate<> adder = Delegate<>::From([&] {
    ++calls;
    event.Add(Delegate<>::From([] {}));
  });
  event.Add(adder);
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.Count(), 3u);
}

class OffThreadEventTest : public testing_support::BootedEngine {};

// A raise on another thread reaches the handlers on the main thread at the start of the next
// frame, with the arguments it was given, in the order the raises were made.
TEST_F(OffThreadEventTest, ARaiseFromAnotherThreadIsDeliveredOnTheMainThreadAtTheNextFrame) {
  AtomicEvent<int, std::string> event;
  std::vector<std::string> got;
  bool onMainThread = true;
  const std::thread::id main = std::this_thread::get_id();
  Subscription token = event.Subscribe(Delegate<int, std::string>::From([&](int n, std::string s) {
    got.push_back(std::to_string(n) + s);
    // Once false it stays false, so a single delivery on the wrong thread is enough to fail the
    // test.
    onMainThread = onMainThread && std::this_thread::get_id() == main;
  }));
  std::thread([&event] {
    std::string text = "a";
    event.Raise(1, text);
    text = "changed";  // the raise kept its own copy
    event.Raise(2, "b");
  }).join();
  EXPECT_TRUE(got.empty());
  RunFrames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"1a", "2b"}));
  EXPECT_TRUE(onMainThread);
  RunFrames(1);
  // A second frame must not deliver the same raises again.
  EXPECT_EQ(got.size(), 2u);

  // An event gone before the frame delivers nothing.
  int late = 0;
  auto gone = std::make_unique<AtomicEvent<>>();
  gone->Add(Delegate<>::From([&late] { ++late; }));
  std::thread([&gone] { gone->Raise(); }).join();
  gone.reset();
  RunFrames(1);
  EXPECT_EQ(late, 0);

  // Raises racing the frames on several threads: every one arrives once, each thread's in order.
  constexpr int kThreads = 3;
  constexpr int kRaises = 300;
  AtomicEvent<int, int> busy;
  std::vector<std::vector<int>> seen(kThreads);
  busy.Add(Delegate<int, int>::From(
      [&seen](int thread, int i) { seen[static_cast<std::size_t>(thread)].push_back(i); }));
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&busy, &done, t] {
      for (int i = 0; i < kRaises; ++i) busy.Raise(t, i);
      // Counted after the thread's last raise, so once the loop below sees all the threads done,
      // no raise is still to come.
      ++done;
    });
  while (done.load() < kThreads) RunFrames(1);
  for (auto& thread : threads) thread.join();
  // Raises made after the last frame in the loop had taken its share are delivered here.
  RunFrames(1);
  std::vector<int> all(kRaises);
  std::iota(all.begin(), all.end(), 0);
  // Comparing with 0 to 299 in order shows a lost, repeated or reordered raise alike.
  for (const auto& list : seen) EXPECT_EQ(list, all);
}

}  // namespace
}  // namespace platform
