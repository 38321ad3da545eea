// The advertising-id stand-in: answers from its own thread, or as a test switch says.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/sdk/AdvertisingId.h"

namespace {

struct Answers {
  std::mutex mutex;
  std::vector<eng::AdvertisingIdReply> replies;
  std::vector<std::thread::id> threads;
  eng::AdvertisingId::Callback Callback() {
    return [this](const eng::AdvertisingIdReply& reply) {
      std::lock_guard lock(mutex);
      replies.push_back(reply);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

class AdvertisingIdTest : public ::testing::Test {
 protected:
  void SetUp() override { service_.Reset(); }
  void TearDown() override { service_.Reset(); }
  eng::AdvertisingId service_;
};

TEST_F(AdvertisingIdTest, AnswersLaterFromAnotherThread) {
  Answers answers;
  service_.SetAnswer("id-1", true);
  service_.Request(answers.Callback());
  service_.Request(answers.Callback());
  service_.WaitIdle();
  ASSERT_EQ(answers.replies.size(), 2u);
  EXPECT_EQ(answers.replies[0].id, "id-1");
  EXPECT_TRUE(answers.replies[0].trackingEnabled);
  EXPECT_TRUE(answers.replies[0].error.empty());
  EXPECT_NE(answers.threads[0], std::this_thread::get_id());
  EXPECT_EQ(service_.NumRequests(), 2);
}

TEST_F(AdvertisingIdTest, TestSwitches) {
  Answers answers;
  service_.SetMode(eng::AdvertisingId::Mode::Sync);
  service_.Request(answers.Callback());
  ASSERT_EQ(answers.replies.size(), 1u);  // before Request returned
  EXPECT_EQ(answers.replies[0].id, eng::AdvertisingId::kDefaultId);
  EXPECT_FALSE(answers.replies[0].trackingEnabled);
  EXPECT_EQ(answers.threads[0], std::this_thread::get_id());

  service_.SetMode(eng::AdvertisingId::Mode::Fail);
  service_.Request(answers.Callback());
  service_.WaitIdle();
  ASSERT_EQ(answers.replies.size(), 2u);
  EXPECT_FALSE(answers.replies[1].error.empty());
  EXPECT_TRUE(answers.replies[1].id.empty());

  service_.SetMode(eng::AdvertisingId::Mode::Silent);
  service_.Request(answers.Callback());
  service_.WaitIdle();
  EXPECT_EQ(answers.replies.size(), 2u);
  EXPECT_EQ(service_.NumRequests(), 3);
}

TEST_F(AdvertisingIdTest, DestructionWaitsForAnswersUnderWay) {
  std::atomic<int> calls{0};
  {
    eng::AdvertisingId service;
    service.SetDelay(std::chrono::milliseconds(30));
    service.Request([&](const eng::AdvertisingIdReply&) { ++calls; });
  }
  EXPECT_EQ(calls.load(), 1);
}

}  // namespace
