// The parameter steps of velmora_db_parameter_group against the fake
// platform over loopback HTTP.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/database.api.gen.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/db/parameter_group.h"
#include "tests/fakeapi/fake_platform.h"

namespace db {
namespace {

namespace types = tf::types;
using fakeapi::Json;

constexpr const char* kParameterGroupProject = "p-one";
// Both the PATCH that modifies and the GET that lists use this path, so the tests tell them apart
// by method.
constexpr const char* kParameters = "/v1/projects/p-one/db/parameter-groups/pg/parameters";

// Gives each test a fresh "pg" group on the fake platform. Tests put it in a starting condition
// with Seed, call a parameter step directly, and use Modified to see what went over the wire.
class ParametersAgainstFake : public common::testing::AgainstFake {
 protected:
  void SetUp() override {
    AgainstFake::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before `client_` is used.
    if (HasFatalFailure()) return;
    gen::DBParameterGroupCreateRequest body;
    body.Name = "pg";
    body.Family = "postgres16";
    auto created = client_->database->CreateDBParameterGroupWithResponse(ctx_, kParameterGroupProject, body);
    ASSERT_TRUE(created && created->JSON201);
  }

  // Sets parameters directly, as an earlier apply would have.
  void Seed(const ParameterMap& values) {
    // The empty previous map makes each value count as new and nothing as removed, so seeding
    // never needs the list of defaults.
    ASSERT_FALSE(applyParameters(ctx_, *client_, kParameterGroupProject, "pg", values, ParameterMap{}).HasError());
    // Drops the seeding PATCH, which Modified would otherwise count.
    fake_.ClearRequests();
  }

  // The `parameters` of the one ModifyDBParameters call, or nullopt when none was made.
  std::optional<Json> Modified() {
    std::optional<Json> out;
    int n = 0;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "PATCH" && r.path == kParameters) {
        // A body that does not parse becomes a null Json rather than nullopt, so a broken request
        // is not mistaken for no request.
        out = r.JsonBody().value_or(Json())["parameters"];
        ++n;
      }
    }
    // Holds applyParameters to its promise of at most one modifying call.
    EXPECT_LE(n, 1);
    return out;
  }

  base::Context ctx_ = base::Context::Background();
};

// Runs the cases in order against one group, so values set by one case are still there in the next
// unless it seeds them again.
TEST_F(ParametersAgainstFake, SendsChangesThenResetsInOneCall) {
  struct Case {
    const char* name;
    // What the platform holds, whereas `previous` is what the prior state claims. They differ in
    // the last case, where no_such_parameter is in the state but unknown to the platform.
    ParameterMap seeded;
    ParameterMap wanted;
    std::optional<ParameterMap> previous;
    // Compared as an array, so order counts: changed values come first and resets after them.
    // nullopt means that no call may be made.
    std::optional<Json> want_sent;
    std::vector<std::string> kept;  // names in "Parameter kept" warnings
  };
  const std::vector<Case> cases = {
      {"create sends every value", {}, {{"max_connections", "200"}}, std::nullopt,
       Json::array({{{"name", "max_connections"}, {"value", "200"}}}), {}},
      {"unchanged sends nothing", {{"max_connections", "200"}}, {{"max_connections", "200"}},
       ParameterMap{{"max_connections", "200"}}, std::nullopt, {}},
      {"a change of form is a change", {{"max_connections", "200"}}, {{"max_connections", "0200"}},
       ParameterMap{{"max_connections", "200"}}, Json::array({{{"name", "max_connections"}, {"value", "0200"}}}), {}},
      {"change and reset", {{"max_connections", "200"}, {"work_mem", "8MB"}}, {{"max_connections", "300"}},
       ParameterMap{{"max_connections", "200"}, {"work_mem", "8MB"}},
       Json::array({{{"name", "max_connections"}, {"value", "300"}}, {{"name", "work_mem"}, {"value", "4MB"}}}), {}},
      {"no default is kept", {{"shared_preload_libraries", "pg_cron"}}, {},
       ParameterMap{{"shared_preload_libraries", "pg_cron"}}, std::nullopt, {"shared_preload_libraries"}},
      {"unlisted is kept, the rest reset", {{"work_mem", "8MB"}}, {},
       ParameterMap{{"work_mem", "8MB"}, {"no_such_parameter", "1"}},
       Json::array({{{"name", "work_mem"}, {"value", "4MB"}}}), {"no_such_parameter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.seeded.empty()) Seed(c.seeded);
    // Needed for cases that seed nothing, which would otherwise still see the requests of the case
    // before.
    fake_.ClearRequests();
    tf::diag::Diagnostics diags = applyParameters(ctx_, *client_, kParameterGroupProject, "pg", c.wanted, c.previous);
    EXPECT_FALSE(diags.HasError()) << (diags.HasError() ? diags[0].detail : "");
    EXPECT_EQ(Modified(), c.want_sent);
    std::vector<std::string> kept;
    for (const auto& d : diags) {
      if (d.summary != "Parameter kept") continue;
      for (const auto& name : c.kept) {
        // The whole text is compared, so rewording the warning in applyParameters means changing
        // it here too.
        if (d.detail == "parameter " + name +
                            " was removed from the configuration but has no catalog default to return to; it "
                            "keeps its value") {
          kept.push_back(name);
        }
      }
    }
    EXPECT_EQ(kept, c.kept);
  }
}

// Dropping work_mem forces the read of the defaults, and that read is made to fail. The change of
// max_connections to 300 is already gathered by then and must not be sent on its own.
TEST_F(ParametersAgainstFake, AFailingListForDefaultsModifiesNothing) {
  Seed({{"max_connections", "200"}, {"work_mem", "8MB"}});
  // Limited to GET so that a PATCH, if one were wrongly sent, would still get through and be seen
  // by Modified.
  fake_.FailNext(1, 403, "", kParameters, "GET");
  tf::diag::Diagnostics diags = applyParameters(ctx_, *client_, kParameterGroupProject, "pg", {{"max_connections", "300"}},
                                                ParameterMap{{"max_connections", "200"}, {"work_mem", "8MB"}});
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Read db parameters");
  EXPECT_EQ(diags[0].detail, "listing the group's parameters to reset work_mem\u2026");
  EXPECT_EQ(Modified(), std::nullopt);
}

TEST_F(ParametersAgainstFake, ReadsBackOnlyTheUsersParameters) {
  parameterGroupModel model;
  model.ProjectId = types::StringValue::Known(kParameterGroupProject);
  model.Name = types::StringValue::Known("pg");
  // Starts unknown, as in a plan that leaves the map to the platform; with no user parameters the
  // read must resolve it to null.
  model.Parameters = types::MapValue::Unknown(types::StringType());
  ASSERT_FALSE(readParameters(ctx_, *client_, model).HasError());
  EXPECT_TRUE(model.Parameters.IsNull());

  Seed({{"max_connections", "200"}, {"work_mem", "4MB"}});  // the second is the default again
  ASSERT_FALSE(readParameters(ctx_, *client_, model).HasError());
  ParameterMap got;
  ASSERT_FALSE(model.Parameters.ElementsAs(got).HasError());
  // work_mem was sent as well, but at its default of 4MB the fake no longer reports it as the
  // user's, so one entry remains.
  EXPECT_EQ(got, (ParameterMap{{"max_connections", "200"}}));

  fake_.FailNext(1, 403, "", kParameters, "GET");
  tf::diag::Diagnostics diags = readParameters(ctx_, *client_, model);
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Read db parameters");
  // The failed read must leave the map of the read before it, with its single entry.
  EXPECT_EQ(model.Parameters.Elements().size(), 1u);
}

}  // namespace
}  // namespace db
