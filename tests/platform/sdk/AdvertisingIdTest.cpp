// The stand-in base, through the advertising-id stand-in: answers reach the main
// thread only through the main-thread queue, as the mode says.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"
#include "platform/sdk/AdvertisingId.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using Mode = StandInService::Mode;

struct Answers {
  std::vector<AdvertisingIdReply> replies;
  std::vector<std::thread::id> threads;
  // The callback keeps a pointer to this object, so the object must stay in place until its last
  // answer has run or been dropped.
  AdvertisingId::Callback Callback() {
    return [this](const AdvertisingIdReply& reply) {
      replies.push_back(reply);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

// Derives from Object so that a Handle can tell when it has been destroyed.
struct Owner : Object {};

class AdvertisingIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetServices(); }
  void TearDown() override { ResetServices(); }
  // Bound before SetUp calls ResetServices and used afterwards, so a reset has to keep the same
  // queue object.
  MainThreadQueue& queue = MainThreadQueue::Instance();
};

// Immediate alone has its answer queued when Request returns. Fail still answers, with an error,
// an empty id and tracking off; Silent never does, though its request is counted.
TEST_F(AdvertisingIdTest, EachModeAnswersOnTheMainThreadAtADrain) {
  const struct {
    Mode mode;
    bool queuedAtOnce;  // in the queue before Request returns
    std::size_t answers;
    bool failed;
  } cases[] = {
      {Mode::Immediate, true, 1, false},
      {Mode::Delayed, false, 1, false},
      {Mode::Fail, false, 1, true},
      {Mode::Silent, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    AdvertisingId service;
    service.SetMode(c.mode);
    // Leaves time to check the queue before a delayed answer gets into it.
    service.SetDelay(5ms);
    service.SetAnswer("id-1", true);
    Answers answers;
    service.Request(answers.Callback());
    EXPECT_EQ(queue.Pending(), c.queuedAtOnce ? 1u : 0u);
    EXPECT_TRUE(answers.replies.empty()) << "answered inside Request";
    service.WaitIdle();
    // Drain returns how many queued calls it ran, and they run on the calling thread, as the
    // thread check below confirms.
    EXPECT_EQ(queue.Drain(), c.answers);
    ASSERT_EQ(answers.replies.size(), c.answers);
    EXPECT_EQ(service.NumRequests(), 1);
    // Silent has left no reply to index.
    if (c.answers == 0) continue;
    EXPECT_EQ(answers.threads[0], std::this_thread::get_id());
    EXPECT_EQ(answers.replies[0].error.empty(), !c.failed);
    EXPECT_EQ(answers.replies[0].id, c.failed ? "" : "id-1");
    EXPECT_EQ(answers.replies[0].trackingEnabled, !c.failed);
  }
}

TEST_F(AdvertisingIdTest, DelayedAnswersComeInDueOrderAndDeadOwnersGetNone) {
  AdvertisingId service;
  std::vector<std::string> order;
  // Takes the name by value, because the callback runs long after this call has returned.
  auto named = [&](std::string name) { return [&order, name](const AdvertisingIdReply&) { order.push_back(name); }; };
  auto owner = std::make_unique<Owner>();
  service.SetDelay(40ms);
  service.Request(named("slow"));
  // A request keeps the delay in force when it was made, so "slow" stays at 40 ms. Requests with
  // the same delay are answered in the order they were made.
  service.SetDelay(5ms);
  service.Request(named("fast 1"));
  service.Request(Handle<Object>(owner.get()), named("owned by the dead"));
  service.Request(named("fast 2"));
  // Callbacks run no earlier than Drain, so destroying the owner here is soon enough to silence
  // its answer.
  owner.reset();
  service.WaitIdle();
  queue.Drain();
  EXPECT_EQ(order, (std::vector<std::string>{"fast 1", "fast 2", "slow"}));
}

// Shutdown (and so ResetServices and the end of the process) does not wait for
// answers still due: they are destroyed unrun, and later requests stay silent.
TEST_F(AdvertisingIdTest, ShutdownWithAnswersInFlightDropsThemWithoutWaiting) {
  // Uses the shared instance, since that is the one ResetServices shuts down.
  auto& service = AdvertisingId::Instance();
  service.SetDelay(std::chrono::milliseconds(10s));
  auto token = std::make_shared<int>(0);
  int calls = 0;
  for (int i = 0; i < 3; ++i) service.Request([&calls, token](const AdvertisingIdReply&) { ++calls; });
  service.SetMode(Mode::Immediate);
  service.Request([&calls, token](const AdvertisingIdReply&) { ++calls; });  // already handed over
  // One reference here, three in delayed answers and one in the queued answer make 5. The count
  // falling back to 1 shows that both kinds were destroyed.
  EXPECT_EQ(token.use_count(), 5);

  const auto start = std::chrono::steady_clock::now();
  ResetServices();
  // Far below the 10 s delay, so waiting for the answers would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(token.use_count(), 1) << "answers outlived the shutdown";
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(AdvertisingId::Instance().NumRequests(), 0) << "the next access makes a fresh stand-in";

  // After Shutdown a request is still counted but never answered, even in Immediate mode, and
  // WaitIdle returns.
  AdvertisingId stopped;
  stopped.Shutdown();
  stopped.SetMode(Mode::Immediate);
  stopped.Request([&calls](const AdvertisingIdReply&) { ++calls; });
  stopped.WaitIdle();
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(stopped.NumRequests(), 1);
}

// The process default reaches every stand-in that has no mode of its own, also
// one made before it was set; an own mode wins, and ResetStandIn returns to the
// default.
TEST_F(AdvertisingIdTest, ProcessDefaultModeServesStandInsWithoutAModeOfTheirOwn) {
  // Puts the default back when the scope ends, however the test leaves it, so that later tests
  // start from Delayed.
  struct Restore {
    ~Restore() { StandInService::SetDefaultMode(Mode::Delayed); }
  } restore;
  AdvertisingId early;
  AdvertisingId own;
  own.SetMode(Mode::Silent);
  EXPECT_EQ(early.GetMode(), Mode::Delayed);
  StandInService::SetDefaultMode(Mode::Immediate);
  AdvertisingId late;
  Answers answers;
  // `early` and `late` follow the new default and queue one answer each; `own` stays Silent and
  // adds none, hence 2.
  for (AdvertisingId* service : {&early, &late, &own}) service->Request(answers.Callback());
  EXPECT_EQ(queue.Pending(), 2u) << "the default queues before Request returns";
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(answers.replies.size(), 2u);
  EXPECT_EQ(own.GetMode(), Mode::Silent);
  own.ResetStandIn();
  EXPECT_EQ(own.GetMode(), Mode::Immediate);
}

}  // namespace
}  // namespace eng
