/*
 * Drives the event bus through small scripted scenes and compares the full trace of calls with an
 * expected list, so a missing, extra or misplaced call fails alike. Each table entry gets a fresh
 * Scene; its run function registers listeners, dispatches and changes the bus from inside
 * callbacks, while listeners and Note append strings to the shared trace. The bus outlives the
 * listeners local to a case, so nothing may be dispatched after run returns. A separate test at
 * the end checks that event fields reach the callback.
 */
#include "foundation/kx_event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/events/answer_gdpr_event.h"
#include "foundation/events/dialogue_ended_event.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/events/show_dialogue_text_event.h"
#include "foundation/events/swipe_event.h"
#include "foundation/events/upgrade_multiplier_change_event.h"

namespace KXUnity::Events {
namespace {

using Plumvale2::AnswerGDPREvent;
using Plumvale2::Events::SwipeEvent;

struct PingEvent : KXEvent {
  explicit PingEvent(int value = 0) : Value(value) {}
  int Value;
};
// Gives the tests an event two levels below KXEvent, to show that dispatch matches the exact type
// and not its bases.
struct DerivedPingEvent : PingEvent {
  using PingEvent::PingEvent;
};

// One case's world: a bus and the trace of what happened, in order.
struct Scene {
  KXEventManager bus;
  std::vector<std::string> trace;

  // Records list state between the calls in the trace, for example "inside slots=3" or "after no
  // list". Nulled slots count, which lets a case tell a nulled slot from a compacted one.
  template <EventType T>
  void Note(const std::string& name) {
    trace.push_back(bus.HasList<T>() ? name + " slots=" + std::to_string(bus.SlotCount<T>()) : name + " no list");
  }
};

// A listener identified by (this, member function); `then` runs after it has noted its call.
struct Listener {
  Scene* scene;
  std::string name;
  // May stay empty. Cases assign it after construction, because the lambda often captures the
  // listener itself or its neighbours.
  std::function<void()> then;

  void OnPing(const PingEvent* e) {
    // A dispatch without an object passes null, so the pointer is tested before Value is read.
    scene->trace.push_back(name + (e ? ":" + std::to_string(e->Value) : ":null"));
    if (then) then();
  }
  void OnDerived(const DerivedPingEvent*) { scene->trace.push_back(name + ":derived"); }
  void OnSwipe(const SwipeEvent* e) { scene->trace.push_back(name + (e ? ":swipe" : ":swipe-null")); }
  void OnAny(const KXEvent*) { scene->trace.push_back(name + ":any"); }
};

struct Case {
  std::string name;
  std::function<void(Scene&)> run;
  std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KXEventManagerCases : public testing::TestWithParam<Case> {};

TEST_P(KXEventManagerCases, Trace) {
  Scene scene;
  GetParam().run(scene);
  EXPECT_EQ(scene.trace, GetParam().expected);
}

const Case kCases[] = {
    {"BaseTypeListenersGetNothingForDerivedEvents",
     [](Scene& s) {
       Listener any{&s, "any", {}}, ping{&s, "ping", {}}, derived{&s, "derived", {}};
       s.bus.AddEventListener<KXEvent>(&any, &Listener::OnAny);
       s.bus.AddEventListener(&ping, &Listener::OnPing);
       s.bus.AddEventListener(&derived, &Listener::OnDerived);
       s.bus.DispatchEvent<SwipeEvent>();
       s.bus.DispatchEvent(SwipeEvent{});
       s.bus.DispatchEvent(DerivedPingEvent{1});
       // Binding to a const reference keeps the temporary alive until the end of the lambda.
       const KXEvent& seenAsBase = DerivedPingEvent{2};
       s.bus.DispatchEvent(seenAsBase);  // the run-time type decides, not the static one
     },
     {"derived:derived", "derived:derived"}},

    {"AddTwiceCallsOnceAndOneRemovalRemoves",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}};
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnPing);
       // The second add changes nothing: the trace shows a once, still ahead of b.
       s.bus.AddEventListener(&a, &Listener::OnPing);  // keeps its place before b
       const ListenerToken token = s.bus.AddEventListener<PingEvent>([&](const PingEvent*) { s.trace.push_back("t"); });
       // The token is already registered for PingEvent, so this callback is dropped and "t-again"
       // never shows in the trace.
       s.bus.AddEventListener<PingEvent>(token, [&](const PingEvent*) { s.trace.push_back("t-again"); });
       s.bus.DispatchEvent(PingEvent{1});
       s.bus.RemoveEventListener(&a, &Listener::OnPing);
       s.bus.RemoveEventListener<PingEvent>(token);
       s.bus.DispatchEvent(PingEvent{2});
       s.bus.RemoveEventListener(&b, &Listener::OnPing);
       s.Note<PingEvent>("after");
       s.bus.AddEventListener(&a, &Listener::OnPing);  // removed identities can come back
       s.bus.DispatchEvent(PingEvent{3});
     },
     {"a:1", "b:1", "t", "b:2", "after no list", "a:3"}},

    {"OneIdentityUnderTwoTypesIsRemovedPerType",
     [](Scene& s) {
       // Tells the types apart by the pointer alone: pings are sent with an object and swipes
       // without one, so null means swipe here.
       const auto both = [&](const auto* e) { s.trace.push_back(e ? "ping" : "swipe"); };
       const ListenerToken token = s.bus.AddEventListener<PingEvent>(both);
       s.bus.AddEventListener<SwipeEvent>(token, both);
       s.bus.DispatchEvent(PingEvent{});
       s.bus.DispatchEvent<SwipeEvent>();
       // Only the swipe registration goes. The next ping still arrives, and the second swipe
       // leaves no trace.
       s.bus.RemoveEventListener<SwipeEvent>(token);
       s.bus.DispatchEvent(PingEvent{});
       s.bus.DispatchEvent<SwipeEvent>();
       s.Note<SwipeEvent>("swipe");
     },
     {"ping", "swipe", "ping", "swipe no list"}},

    {"RemovalUnderBaseTypeKeepsDerivedRegistration",
     [](Scene& s) {
       const ListenerToken token = s.bus.AddEventListener<DerivedPingEvent>([&](const DerivedPingEvent*) { s.trace.push_back("d"); });
       // Neither removal matches, since the token is registered under DerivedPingEvent alone; both
       // must leave that registration untouched.
       s.bus.RemoveEventListener<PingEvent>(token);
       s.bus.RemoveEventListener<KXEvent>(token);
       s.bus.DispatchEvent(DerivedPingEvent{});
     },
     {"d"}},

    {"LaterListenerRemovedDuringDispatchIsSkippedAndCompacted",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}}, c{&s, "c", {}};
       // Runs while slot 0 is being called. b in slot 1 becomes null, the walk passes over it to
       // c, and the count drops from 3 to 2 only after the dispatch.
       a.then = [&] {
         s.bus.RemoveEventListener(&b, &Listener::OnPing);
         s.Note<PingEvent>("inside");  // nulled, not erased, while the walk runs
       };
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnPing);
       s.bus.AddEventListener(&c, &Listener::OnPing);
       s.bus.DispatchEvent(PingEvent{1});
       s.Note<PingEvent>("after");
     },
     {"a:1", "inside slots=3", "c:1", "after slots=2"}},

    {"TypeEmptiedDuringDispatchLosesItsList",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}};
       // A listener may remove itself while it runs. With b gone too, both slots are null when the
       // walk ends, so compaction drops the whole list.
       a.then = [&] {
         s.bus.RemoveEventListener(&a, &Listener::OnPing);
         s.bus.RemoveEventListener(&b, &Listener::OnPing);
       };
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnPing);
       s.bus.DispatchEvent(PingEvent{1});
       s.Note<PingEvent>("after");
     },
     {"a:1", "after no list"}},

    {"ListenerAddedDuringDispatchRunsInIt",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}};
       // b joins behind a during the first dispatch and already gets event 1. In the second
       // dispatch the repeated add is ignored, so b:2 appears once.
       a.then = [&] { s.bus.AddEventListener(&b, &Listener::OnPing); };  // a no-op the second time
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.DispatchEvent(PingEvent{1});
       s.bus.DispatchEvent(PingEvent{2});
     },
     {"a:1", "b:1", "a:2", "b:2"}},

    {"DispatchWithoutObjectDeliversNull",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}};
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnPing);
       // One object may listen to two types with different member functions; the swipe must reach
       // a only through OnSwipe.
       s.bus.AddEventListener(&a, &Listener::OnSwipe);
       s.bus.DispatchEvent<PingEvent>();
       s.bus.DispatchEvent<SwipeEvent>();
       s.bus.DispatchEvent(PingEvent{5});
       s.bus.DispatchEvent<AnswerGDPREvent>();  // no listeners: nothing happens
     },
     {"a:null", "b:null", "a:swipe-null", "a:5", "b:5"}},

    {"NestedSameTypeDispatchDoesNotCompactUnderOuterWalk",
     [](Scene& s) {
       Listener first{&s, "first", {}}, second{&s, "second", {}}, third{&s, "third", {}};
       bool nested = false;
       second.then = [&] {
         // The nested dispatch calls this listener again; without the flag it would dispatch from
         // within itself without end.
         if (nested) return;
         nested = true;
         s.bus.RemoveEventListener(&first, &Listener::OnPing);  // a null slot before the walk
         // The nested walk skips the nulled slot 0 and gives event 2 to second and third.
         // Compacting here would move third from slot 2 to slot 1, and an outer walk going on at
         // slot 2 would miss it. Hence 3 slots after the nested dispatch and 2 after the outer
         // one.
         s.bus.DispatchEvent(PingEvent{2});
         s.Note<PingEvent>("after nested");
       };
       s.bus.AddEventListener(&first, &Listener::OnPing);
       s.bus.AddEventListener(&second, &Listener::OnPing);
       s.bus.AddEventListener(&third, &Listener::OnPing);
       s.bus.DispatchEvent(PingEvent{1});
       s.Note<PingEvent>("after outer");
     },
     {"first:1", "second:1", "second:2", "third:2", "after nested slots=3", "third:1", "after outer slots=2"}},

    {"ThrowingListenerEndsDispatchAndLeavesBusUsable",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}};
       // OnPing notes the call before it runs this, so "a:1" is in the trace although the listener
       // fails. b never sees event 1.
       a.then = [] { throw std::runtime_error("listener failed"); };
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnPing);
       try {
         s.bus.DispatchEvent(PingEvent{1});
       } catch (const std::runtime_error& e) {
         s.trace.push_back(e.what());
       }
       // The dispatch counts as finished: this removal compacts at once.
       s.bus.RemoveEventListener(&a, &Listener::OnPing);
       s.Note<PingEvent>("after removal");
       s.bus.DispatchEvent(PingEvent{2});
     },
     {"a:1", "listener failed", "after removal slots=1", "b:2"}},

    {"ThrowFromNestedDispatchUnwindsBothLevels",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}};
       bool nested = false;
       a.then = [&] {
         // Thrown on the second call, with two dispatches of the type open. The exception passes
         // through both, so b gets neither event.
         if (nested) throw std::runtime_error("nested failed");
         nested = true;
         s.bus.DispatchEvent(PingEvent{2});
       };
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnPing);
       try {
         s.bus.DispatchEvent(PingEvent{1});
       } catch (const std::runtime_error& e) {
         s.trace.push_back(e.what());
       }
       // Shows that the depth is back to zero: a level left open would only null the slot, and the
       // count would stay 2 instead of 1.
       s.bus.RemoveEventListener(&b, &Listener::OnPing);
       s.Note<PingEvent>("after removal");
     },
     {"a:1", "a:2", "nested failed", "after removal slots=1"}},

    {"ClearDuringDispatchSkipsTheRest",
     [](Scene& s) {
       Listener a{&s, "a", {}}, b{&s, "b", {}};
       // Clears every type, not just the one being dispatched: b is skipped for the ping, and the
       // swipe list is gone as well.
       a.then = [&] { s.bus.Clear(); };
       s.bus.AddEventListener(&a, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnPing);
       s.bus.AddEventListener(&b, &Listener::OnSwipe);
       s.bus.DispatchEvent(PingEvent{1});
       s.Note<PingEvent>("ping");
       s.Note<SwipeEvent>("swipe");
       // If b's old key had survived the clear, this add would count as a repeat and "b:2" would
       // be missing.
       s.bus.AddEventListener(&b, &Listener::OnPing);  // the cache was cleared too
       s.bus.DispatchEvent(PingEvent{2});
     },
     {"a:1", "ping no list", "swipe no list", "b:2"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EdgeCases, KXEventManagerCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(KXEventManagerEvents, EventsWithFieldsArriveWhole) {
  KXEventManager bus;
  double amount = 0;
  std::string text;
  // The event type must be spelled out, as it cannot be deduced from a generic lambda.
  bus.AddEventListener<Quests::Events::QuestActionEvent>([&](const auto* e) { amount = e->Amount; });
  bus.AddEventListener<BreakingNews::ShowDialogueTextEvent>([&](const auto* e) { text = e->DialogueText; });
  Quests::Events::QuestActionEvent quest;
  quest.Amount = 2.5;
  bus.DispatchEvent(quest);
  BreakingNews::ShowDialogueTextEvent dialogue;
  dialogue.DialogueText = "intro_line_1";
  bus.DispatchEvent(dialogue);
  // 2.5 is exact in binary, so comparing doubles for equality is sound here.
  EXPECT_EQ(amount, 2.5);
  EXPECT_EQ(text, "intro_line_1");
}

}  // namespace
}  // namespace KXUnity::Events
