/*
 * Runs a table of offered lists through NegotiateProtocolVersion, covering absent, empty, padded
 * and malformed entries as well as lists sharing no version.
 */
#include "framework/plugin/protocol_version.h"

#include <gtest/gtest.h>

namespace tf::plugin {
namespace {

TEST(ProtocolVersion, PicksTheHighestSharedVersionElseOurOwn) {
  struct Case {
    std::optional<std::string> offered;
    std::vector<int> supported;
    int want;
  };
  // In "6x,5" the answer is 5 although 6 is supported: a parser content with leading digits would
  // return 6.
  const Case kCases[] = {
      {"5,6", {6}, 6},       {"6,5", {6}, 6},        {std::nullopt, {6}, 6}, {"", {6}, 6},
      {"5", {6}, 6},         {"x,6", {6}, 6},        {" 6 , 5", {6}, 6},     {"5,6,7", {5, 6}, 6},
      {"6x,5", {5, 6}, 5},   {"4,5", {5, 6}, 5},     {",,", {6}, 6},         {"7", {5, 6}, 6},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NegotiateProtocolVersion(c.offered, c.supported), c.want) << c.offered.value_or("<unset>");
  }
}

}  // namespace
}  // namespace tf::plugin
