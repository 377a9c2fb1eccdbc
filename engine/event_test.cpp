#include "engine/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
  void OnConst(int v) const { log->push_back(name + "-const:" + std::to_string(v)); }
};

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
  EXPECT_EQ(log, (std::vector<std::string>{"a:2", "lambda:2", "b:2", "a-other:2"}));
  EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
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
  EXPECT_FALSE(event.Remove(&d, &Listener::OnOther));
  EXPECT_TRUE(event.Remove(&c, &Listener::OnConst));
  EXPECT_FALSE(event.Remove(&c, &Listener::OnConst));
  EXPECT_TRUE(event.Remove(static_cast<Listener*>(&d), &Listener::OnValue));
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, RaiseWalksTheListAsItWasWhenTheRaiseBegan) {
  Event<> event;
  std::vector<std::string> log;
  Event<>::Token second = 0;
  event.Add([&] {
    log.push_back("first");
    event.Remove(second);
    event.Add([&] { log.push_back("added"); });
  });
  second = event.Add([&] { log.push_back("second"); });
  event();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  event();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, HandlerMayDestroyTheEventItIsRaisedFrom) {
  auto event = std::make_unique<Event<int>>();
  int seen = 0;
  event->Add([&](int v) { event.reset(); seen += v; });
  event->Add([&](int v) { seen += v * 10; });
  event->Invoke(1);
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
  EXPECT_TRUE(event.Remove(thrower));
  EXPECT_FALSE(event.Remove(thrower));
  event.Clear();
  EXPECT_TRUE(event.Empty());
  EXPECT_NO_THROW(event("y"));
}

}  // namespace
}  // namespace engine
