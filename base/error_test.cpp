/*
 * Checks that wrapping joins texts with a colon, passes on or replaces the kind, and leaves inner
 * errors reachable.
 */
#include "base/error.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Error, WrapJoinsTextsAndKeepsTheCauseReachable) {
  Error cause("no such file", ErrorKind::kIo);
  Error e = Wrapf(cause, "read ca_bundle_file {}", "x.pem");
  EXPECT_EQ(e.Text(), "read ca_bundle_file x.pem: no such file");
  ASSERT_NE(e.Cause(), nullptr);
  EXPECT_EQ(e.Cause()->Text(), "no such file");
  EXPECT_TRUE(e.Is(ErrorKind::kIo));
  EXPECT_FALSE(e.Is(ErrorKind::kCanceled));
}

TEST(Error, KindIsFoundAnywhereInTheChain) {
  Error inner("context canceled", ErrorKind::kCanceled);
  // The inner wrap inherits kCanceled and the outer one replaces it with kGeneric, so Kind() and
  // Is() give different answers here.
  Error outer = Error::Wrap("poll", Error::Wrap("get", inner), ErrorKind::kGeneric);
  EXPECT_EQ(outer.Kind(), ErrorKind::kGeneric);
  EXPECT_TRUE(outer.Is(ErrorKind::kCanceled));
  EXPECT_EQ(outer.Text(), "poll: get: context canceled");
}

}  // namespace
}  // namespace base
