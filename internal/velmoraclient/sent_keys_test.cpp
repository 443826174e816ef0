#include "internal/velmoraclient/sent_keys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace velmoraclient {
namespace {

TEST(SentKeys, AHoldCountsItsOwnAttemptsAndKnowsWhatAnEarlierCreateTook) {
  SentKeys keys;
  {
    SentKeys::Hold first = keys.HoldKey("k");
    EXPECT_FALSE(first.Earlier());
    keys.Sent("k");
    EXPECT_FALSE(first.SentAgain()) << "one attempt";
    keys.Sent("other");  // a key no create holds
    keys.Sent("k");
    EXPECT_TRUE(first.SentAgain()) << "an attempt before the last";
  }
  {
    // Nothing taken: nothing remembered.
    SentKeys::Hold again = keys.HoldKey("k");
    EXPECT_FALSE(again.Earlier());
    keys.Sent("k");
    EXPECT_FALSE(again.SentAgain()) << "the earlier create's attempts are not this one's";
    again.Took("obj-1");
  }
  SentKeys::Hold later = keys.HoldKey("k");
  EXPECT_EQ(later.Earlier(), "obj-1");
  EXPECT_FALSE(SentKeys::Hold().Earlier()) << "an empty hold knows of nothing";
}

TEST(SentKeys, ASecondHoldOfAKeyWaitsUntilTheFirstEnds) {
  SentKeys keys;
  std::atomic<bool> held{false};
  std::optional<std::string> seen;
  auto first = std::make_unique<SentKeys::Hold>(keys.HoldKey("k"));
  std::thread second([&] {
    SentKeys::Hold hold = keys.HoldKey("k");
    held = true;
    seen = hold.Earlier();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(held) << "held while the first holds the key";
  SentKeys::Hold other = keys.HoldKey("another key");  // not waiting for it
  first->Took("obj-1");
  first.reset();
  second.join();
  EXPECT_TRUE(held);
  EXPECT_EQ(seen, "obj-1");
}

}  // namespace
}  // namespace velmoraclient
