// The major part of an engine version, and the plan modifier of a bare
// major the running version meets.
#include "internal/resources/common/major_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/tfsdk/data.h"

namespace common {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

TEST(MajorOf, TheTextBeforeTheFirstDot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"16", "16"}, {"16.4", "16"}, {"16.4.1", "16"}, {".4", ".4"}, {"", ""}};
  for (const auto& [version, want] : cases) EXPECT_EQ(majorOf(version), want) << version;
}

// Only a configured bare major of the state's version plans that version;
// anything else is left as planned.
TEST(MajorMetByRunningVersion, ABareMajorOfTheStatesVersionPlansIt) {
  struct Case {
    const char* name;
    Value config;
    Value state;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"the running major", Value::String("16"), Value::String("16.4"), true},
      {"another major", Value::String("17"), Value::String("16.4"), false},
      {"an exact version", Value::String("16.3"), Value::String("16.4"), false},
      {"no prior version", Value::String("16"), Value::Null(Type::String()), false},
      {"an unknown prior version", Value::String("16"), Value::Unknown(Type::String()), false},
      {"not configured", Value::Null(Type::String()), Value::String("16.4"), false},
      {"unknown", Value::Unknown(Type::String()), Value::String("16.4"), false},
  };
  auto modifier = majorMetByRunningVersion();
  for (const Case& c : cases) {
    tf::planmodifier::Request req{.config_value = c.config, .state_value = c.state, .plan_value = c.config};
    tf::planmodifier::Response resp{.plan_value = c.config};
    modifier->PlanModify(base::Context::Background(), req, resp);
    EXPECT_TRUE(resp.plan_value == (c.kept ? c.state : c.config)) << c.name;
  }
}

}  // namespace
}  // namespace common
