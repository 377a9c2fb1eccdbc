/*
 * Pins down the rules of events, subscriptions and add-only views. Handlers append to a string log
 * or add to a counter, and the exact result is compared after each raise, so order and number of
 * calls both count. The harder cases change things from inside a raise: a handler adds or removes
 * others, frees the object another is bound to, or destroys the event itself. Raises are plain
 * synchronous calls, so no frame or harness is involved.
 */
#include "engine/event.h"

#include "engine/owned_event.h"
#include "engine/subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Each method writes its own suffix, so the log tells which object and which member ran. The log
// is borrowed and must outlive the listener.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
  void OnConst(int v) const { log->push_back(name + "-const:" + std::to_string(v)); }
};

// Adds nothing; it only makes the object's type differ from the class that the member pointers
// belong to.
struct DerivedListener : Listener {};

TEST(EventTest, HandlerAddedTwiceRunsTwiceAndRemovalTakesTheLastMatch) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  Event<int> event;
  event.Add(&a, &Listener::OnValue);
  event.Add([&](int v) { log.push_back("lambda:" + std::to_string(v)); });
  event.Add(&b, &Listener::OnValue);
  event.Add(&a, &Listener::OnValue);
  event.Add(&a, &Listener::OnOther);
  event(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "lambda:1", "b:1", "a:1", "a-other:1"}));

  // Only the same object with the same member matches, and the last such entry goes.
  EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
  log.clear();
  event.Invoke(2);
  // Had the first match been removed, "a:2" would come after "b:2".
  EXPECT_EQ(log, (std::vector<std::string>{"a:2", "lambda:2", "b:2", "a-other:2"}));
  EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
  // Both entries for this pair are gone by now; the lambda, b and a's OnOther make up the three
  // left.
  EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));
  EXPECT_EQ(event.Count(), 3u);
  log.clear();
  event(3);
  EXPECT_EQ(log, (std::vector<std::string>{"lambda:3", "b:3", "a-other:3"}));
}

TEST(EventTest, MemberIdentityCoversConstAndBaseMembers) {
  std::vector<std::string> log;
  DerivedListener d{{&log, "d"}};
  const Listener c{&log, "c"};
  Event<int> event;
  event.Add(&d, &Listener::OnValue);  // a base member through a derived object
  event.Add(&c, &Listener::OnConst);
  // OnOther has the same type as OnValue, so only comparing the member pointers themselves tells
  // the two apart.
  EXPECT_FALSE(event.Remove(&d, &Listener::OnOther));
  EXPECT_TRUE(event.Remove(&c, &Listener::OnConst));
  EXPECT_FALSE(event.Remove(&c, &Listener::OnConst));
  // Matches although added through a derived pointer, because both calls convert to the member's
  // class before the address is kept or compared.
  EXPECT_TRUE(event.Remove(static_cast<Listener*>(&d), &Listener::OnValue));
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, HandlerAddedDuringARaiseWaitsForTheNextRaise) {
  Event<> event;
  std::vector<std::string> log;
  // Captured by reference and filled in below, before the raise, so the first handler sees the
  // real token. Until then it is 0, which no handler ever gets.
  Event<>::Token second = 0;
  event.Add([&] {
    log.push_back("first");
    event.Remove(second);
    event.Add([&] { log.push_back("added"); });
  });
  second = event.Add([&] { log.push_back("second"); });
  event();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  event();
  // This raise calls the handler added by the first one. It also adds another, which waits in
  // turn, and its removal of `second` finds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

// An earlier handler removes a later one and frees the later one's object, as a view destroyed
// by an earlier handler would be: the later one must not run from the raise's snapshot.
TEST(EventTest, HandlerRemovedDuringARaiseIsNotCalledAfterItsRemoval) {
  struct Case {
    const char* how;
    // A plain function pointer: the lambdas in the table capture nothing and get all they need as
    // arguments.
    void (*remove)(Event<int>& event, Listener* doomed, Event<int>::Token token);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"by token", [](Event<int>& event, Listener*, Event<int>::Token token) { EXPECT_TRUE(event.Remove(token)); },
       {"survivor:1"}},
      {"by object and member",
       [](Event<int>& event, Listener* doomed, Event<int>::Token) {
         EXPECT_TRUE(event.Remove(doomed, &Listener::OnValue));
       },
       {"survivor:1"}},
      {"by clearing", [](Event<int>& event, Listener*, Event<int>::Token) { event.Clear(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::vector<std::string> log;
    Listener survivor{&log, "survivor"};
    // Held by pointer so that the first handler can free it in the middle of the raise.
    auto doomed = std::make_unique<Listener>(Listener{&log, "doomed"});
    Event<int> event;
    Event<int>::Token token = 0;
    event.Add([&](int) {
      c.remove(event, doomed.get(), token);
      // Must follow the removal. A call to the doomed entry after this would use freed memory, not
      // just add a wrong log line.
      doomed.reset();
    });
    token = event.Add(doomed.get(), &Listener::OnValue);
    event.Add(&survivor, &Listener::OnValue);
    event(1);
    // Clearing takes the survivor out as well, so that case expects an empty log.
    EXPECT_EQ(log, c.expected);
  }
}

TEST(EventTest, HandlerMayDestroyTheEventItIsRaisedFrom) {
  auto event = std::make_unique<Event<int>>();
  int seen = 0;
  // Uses its capture after destroying the event, which works because the raise's snapshot still
  // owns this handler.
  event->Add([&](int v) { event.reset(); seen += v; });
  event->Add([&](int v) { seen += v * 10; });
  event->Invoke(1);
  // 1 from the first handler and 10 from the second: destroying the event doesn't mark its
  // handlers as removed, so the raise runs to its end.
  EXPECT_EQ(seen, 11);
  EXPECT_EQ(event, nullptr);
}

TEST(EventTest, ExceptionStopsTheRaiseAndReachesTheCaller) {
  Event<const std::string&> event;
  std::vector<std::string> log;
  event.Add([&](const std::string& s) { log.push_back("before " + s); });
  const auto thrower = event.Add([](const std::string&) { throw std::runtime_error("boom"); });
  event.Add([&](const std::string& s) { log.push_back("after " + s); });
  EXPECT_THROW(event("x"), std::runtime_error);
  EXPECT_EQ(log, std::vector<std::string>{"before x"});
  // Throwing doesn't take a handler off the list; it has to be removed like any other.
  EXPECT_TRUE(event.Remove(thrower));
  EXPECT_FALSE(event.Remove(thrower));
  event.Clear();
  EXPECT_TRUE(event.Empty());
  EXPECT_NO_THROW(event("y"));
}

// A holder of its own subscription, as components and services are.
struct Subscriber {
  std::vector<std::string>* log;
  std::string name;
  // Declared last, so it is destroyed first and takes the handler off the list while the other
  // members still exist.
  Subscription subscription;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

TEST(SubscriptionTest, RemovesItsOwnHandlerWhenDestroyedResetOrAssignedOver) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Event<int> event;
  {
    // Binds the same pair as the token below. Leaving the scope must remove this entry by its own
    // token, not by a search for the last match.
    const Subscription scoped = event.Add(&a, &Listener::OnValue);
    const Event<int>::Token kept = event.Add(&a, &Listener::OnValue);
    EXPECT_NE(kept, 0u);
    event.Add([&](int v) { log.push_back("dropped:" + std::to_string(v)); });  // a dropped result stays
    event(1);
  }
  event(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1", "dropped:1", "a:2", "dropped:2"}));
  // The subscription took its own entry; the token's is still there for member removal.
  EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
  EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));

  event.Clear();
  log.clear();
  Subscription replaced = event.Add([&](int) { log.push_back("first"); });
  // Assigning over the old subscription removes "first" before the next raise.
  replaced = event.Add([&](int) { log.push_back("second"); });
  event(3);
  replaced.Reset();
  replaced.Reset();
  event(4);
  EXPECT_EQ(log, std::vector<std::string>{"second"});
  EXPECT_TRUE(event.Empty());
}

TEST(SubscriptionTest, AHandlerRemovedByOtherMeansIsNotRemovedTwice) {
  Event<> event;
  int calls = 0;
  AddedHandler added = event.Add([&] { calls += 100; });
  // Read before the move, so the same entry can be removed by token while a subscription still
  // refers to it.
  const Event<>::Token token = added;
  Subscription subscription = std::move(added);
  EXPECT_TRUE(event.Remove(token));
  event.Add([&] { ++calls; });
  subscription.Reset();  // its token is gone; the newer handler stays
  event();
  // 1 means the old handler, worth 100, is gone and the newer one was left alone.
  EXPECT_EQ(calls, 1);
}

TEST(SubscriptionTest, MovingHandsTheHandlerOverWithoutRemovingIt) {
  std::vector<std::string> log;
  Event<int> event;
  Subscription first = event.Add([&](int v) { log.push_back("first:" + std::to_string(v)); });
  Subscription moved = std::move(first);
  first.Reset();  // moved from: holds nothing
  event(1);

  // Subscriptions in a growing vector are moved around, here by a handler before theirs.
  std::vector<Subscription> held;
  const Subscription grower = event.Add([&](int) {
    // The size test lets this push happen once: it makes nine, and after the clear below there are
    // none.
    if (held.size() == 8) held.push_back(event.Add([&](int) { log.push_back("late"); }));
  });
  // `i` is captured by value, so each handler keeps its own number.
  for (int i = 0; i < 8; ++i) held.push_back(event.Add([&, i](int) { log.push_back("held" + std::to_string(i)); }));
  held.shrink_to_fit();  // so the push during the raise reallocates
  log.clear();
  event(2);
  // "late" is missing because it was added during this raise.
  EXPECT_EQ(log.size(), 9u);  // "first:2" and the eight held, none removed by the moves
  EXPECT_EQ(log.front(), "first:2");
  EXPECT_EQ(log.back(), "held7");

  moved = Subscription();
  // Drops nine subscriptions, the late one included. With "first" removed above, 10 of the 11
  // entries are gone.
  held.clear();
  log.clear();
  event(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(event.Count(), 1u);  // only the grower
}

TEST(SubscriptionTest, OutlivingItsEventDoesNothing) {
  int calls = 0;
  auto event = std::make_unique<Event<>>();
  Subscription outlives = event->Add([&] { ++calls; });
  Subscription followsTheMove = event->Add([&] { calls += 10; });
  // The list itself moves, so destroying the old event next affects neither subscription.
  Event<> movedTo = std::move(*event);
  event.reset();
  movedTo();
  EXPECT_EQ(calls, 11);
  followsTheMove.Reset();
  movedTo();
  // Only the handler worth 1 is left after the reset, taking 11 to 12.
  EXPECT_EQ(calls, 12);
  movedTo = Event<>();  // the list the subscription holds is freed here
  outlives.Reset();
  EXPECT_EQ(calls, 12);
}

// A holder freed by an earlier handler of the same raise, its handler bound to `this`.
TEST(SubscriptionTest, HolderDestroyedDuringARaiseIsNotCalled) {
  struct Case {
    const char* how;
    bool destroyEventFirst;
  };
  for (const Case c : {Case{"event kept", false}, Case{"event destroyed first", true}}) {
    SCOPED_TRACE(c.how);
    std::vector<std::string> log;
    auto event = std::make_unique<Event<int>>();
    // Created before it subscribes, because the handler needs its final address.
    auto doomed = std::make_unique<Subscriber>(Subscriber{&log, "doomed", {}});
    event->Add([&](int) {
      // With the event gone, the subscription must still mark its entry as removed. It can,
      // because the running raise holds the list.
      if (c.destroyEventFirst) event.reset();
      doomed.reset();
    });
    doomed->subscription = event->Add(doomed.get(), &Subscriber::OnValue);
    event->Add([&](int v) { log.push_back("after:" + std::to_string(v)); });
    event->Invoke(1);
    EXPECT_EQ(log, std::vector<std::string>{"after:1"});
  }
}

TEST(SubscriptionTest, HandlerResettingItsOwnSubscriptionFinishesAndIsNotCalledAgain) {
  Event<> event;
  std::vector<std::string> log;
  // Declared ahead of the assignment so that the handler can capture it by reference.
  Subscription once;
  once = event.Add([&, text = std::string("once")] {
    once.Reset();
    log.push_back(text);  // the handler's captures live to the end of the raise
  });
  event();
  event();
  EXPECT_EQ(log, std::vector<std::string>{"once"});
}

// The add-only view, for a class that keeps its event private, and a public member event.
class Counter {
 public:
  // Returns a reference typed as the view, through which handlers can be added and removed but the
  // event can't be raised.
  EventView<int>& Changed() { return changed_; }
  OwnedEvent<Counter, int> Reached;
  void Increment() {
    // Raised after the increment, so handlers get the new value. The second call raises changed
    // with 2, then Reached with 2.
    changed_(++value_);
    if (value_ == 2) Reached(value_);
  }

 private:
  Event<int> changed_;
  int value_ = 0;
};

// True if any of the three calls compiles from outside the class; members that aren't accessible
// count as absent.
template <typename E>
concept Raisable = requires(E& e) { e.Invoke(1); } || requires(E& e) { e(1); } || requires(E& e) { e.Clear(); };
// Shows that the concept can be met, without which the two negative checks would prove little.
static_assert(Raisable<Event<int>>);
static_assert(!Raisable<EventView<int>>);
static_assert(!Raisable<OwnedEvent<Counter, int>>);
// A copy would give one entry two owners. The nothrow move lets a growing vector relocate
// subscriptions without a failure halfway.
static_assert(!std::is_copy_constructible_v<Subscription> && std::is_nothrow_move_constructible_v<Subscription>);

TEST(EventViewTest, OthersAddWhatOnlyTheOwnerRaises) {
  Counter counter;
  std::vector<std::string> log;
  const Subscription changed = counter.Changed().Add([&](int v) { log.push_back("changed:" + std::to_string(v)); });
  const Subscription reached = counter.Reached.Add([&](int v) { log.push_back("reached:" + std::to_string(v)); });
  counter.Increment();
  counter.Increment();
  EXPECT_EQ(log, (std::vector<std::string>{"changed:1", "changed:2", "reached:2"}));
}

}  // namespace
}  // namespace engine
