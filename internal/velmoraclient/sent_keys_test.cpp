/*
 * Checks that holds of one key follow one another, and that what one hold records with Took
 * reaches the next through Earlier. Attempts reported through Sent count only for the current
 * hold. Scopes matter: a hold must end before the same thread asks for its key again, or HoldKey
 * would wait forever.
 */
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
    // Second attempt for "k"; the one for "other" did not count towards it.
    keys.Sent("k");
    EXPECT_TRUE(first.SentAgain()) << "an attempt before the last";
  }
  {
    // Nothing taken: nothing remembered.
    SentKeys::Hold again = keys.HoldKey("k");
    EXPECT_FALSE(again.Earlier());
    keys.Sent("k");
    EXPECT_FALSE(again.SentAgain()) << "the earlier create's attempts are not this one's";
    again.Took({.id = "obj-1", .answer = 7});
  }
  SentKeys::Hold later = keys.HoldKey("k");
  ASSERT_TRUE(later.Earlier());
  EXPECT_EQ(later.Earlier()->id, "obj-1");
  EXPECT_EQ(later.Earlier()->answer, 7u);
  EXPECT_FALSE(SentKeys::Hold().Earlier()) << "an empty hold knows of nothing";
}

TEST(SentKeys, ASecondHoldOfAKeyWaitsUntilTheFirstEnds) {
  SentKeys keys;
  std::atomic<bool> held{false};
  std::optional<SentKeys::Taken> seen;
  // On the heap so that reset() can end the hold mid-test.
  auto first = std::make_unique<SentKeys::Hold>(keys.HoldKey("k"));
  std::thread second([&] {
    SentKeys::Hold hold = keys.HoldKey("k");
    held = true;
    // Needs no atomic, unlike held: it is read only after join().
    seen = hold.Earlier();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(held) << "held while the first holds the key";
  SentKeys::Hold other = keys.HoldKey("another key");  // not waiting for it
  // Must precede reset(), which lets the second hold in.
  first->Took({.id = "obj-1", .answer = 7});
  first.reset();
  second.join();
  EXPECT_TRUE(held);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->id, "obj-1");
}

}  // namespace
}  // namespace velmoraclient
