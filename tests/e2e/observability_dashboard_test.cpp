// velmora_dashboard under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string Dashboard(std::string_view name, std::string_view extra) {
  return fmt::format(R"(resource "velmora_dashboard" "main" {{
  name = "{}"
{}
}}
)",
                     name, extra);
}

// A body as a person writes it: spaces, members out of order, 1.0 for 1, an
// integer a float64 cannot hold and a character the platform escapes.
constexpr std::string_view kWrittenBody = R"(  body_json = <<EOT
{ "title": "Compute overview",  "schemaVersion": 1.0,
  "limit": 9007199254740993,
  "widgets": [ { "id": "cpu", "type": "line_chart", "query": "a < b" } ] }
EOT)";

class DashboardE2E : public VelmoraTest {
 protected:
  static std::string Collection() { return fmt::format("/v1/projects/{}/observability/dashboards", kProject); }
};

TEST_F(DashboardE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(Dashboard("overview", kWrittenBody));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_dashboard.main");
  const std::string id = created["id"];
  EXPECT_EQ(created["body_json"].get<std::string>().find("{ \"title\": \"Compute overview\",  "), 0u);
  EXPECT_EQ(created["display_name"], "overview");
  EXPECT_EQ(created["origin"], "customer");
  EXPECT_TRUE(created["description"].is_null());
  EXPECT_TRUE(created["tags"].is_null());
  auto creates = Bodies("POST", Collection());
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0]["name"], "overview");
  EXPECT_EQ(creates[0]["body"]["limit"], 9007199254740993ULL) << creates[0].dump();
  EXPECT_EQ(creates[0]["body"]["schemaVersion"], 1);

  // In place: a new body and a description.
  Configure(Dashboard("overview", R"(  description = "Main"
  tags        = {}
  body_json   = jsonencode({ title = "CPU", schemaVersion = 1, widgets = [{ id = "cpu", type = "gauge" }] }))"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", Collection() + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0], nlohmann::json::parse(R"({"body":{"schemaVersion":1,"title":"CPU",
      "widgets":[{"id":"cpu","type":"gauge"}]},"description":"Main","tags":{}})"));
  auto updated = State("velmora_dashboard.main");
  EXPECT_EQ(updated["description"], "Main");
  EXPECT_EQ(updated["tags"], nlohmann::json::object());

  // The description removed: "" clears it on the platform, null in state.
  Configure(Dashboard("overview", R"(  body_json = jsonencode({ title = "CPU", schemaVersion = 1, widgets = [{ id = "cpu", type = "gauge" }] }))"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Bodies("PATCH", Collection() + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0]["description"], "");
  EXPECT_TRUE(State("velmora_dashboard.main")["description"].is_null());
  auto stored = fake().Object(Collection() + "/" + id);
  ASSERT_TRUE(stored && stored->has_value());
  EXPECT_FALSE((*stored)->contains("description"));

  // A new name replaces the dashboard.
  const std::string canonical =
      R"(  body_json = jsonencode({ title = "a < b", limit = 9007199254740993, widgets = [] }))";
  Configure(Dashboard("overview-2", canonical));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_dashboard.main");
  EXPECT_NE(replaced["id"], id);
  EXPECT_EQ(replaced["body_json"], R"({"limit":9007199254740993,"title":"a \u003c b","widgets":[]})");

  ASSERT_TRUE(StateRemove("velmora_dashboard.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_dashboard.main", fmt::format("{}/{}", kProject, replaced["id"].get<std::string>())))
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(Collection() + "/" + replaced["id"].get<std::string>());
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(DashboardE2E, AVanishedDashboardIsPlannedAgainAndBadBodiesAreRefused) {
  Configure(Dashboard("overview", R"(  body_json = "{}")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto creates = Bodies("POST", Collection());
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0]["body"], nlohmann::json::object()) << creates[0].dump();
  const std::string id = State("velmora_dashboard.main")["id"];
  ASSERT_TRUE(fake().RemoveObject(Collection() + "/" + id));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_dashboard.main will be created"), std::string::npos) << LastOutput();

  ASSERT_TRUE(fake().ClearRequests());
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"(  body_json = "  ")", "JSON is required"},
      {R"(  body_json = "[1, 2]")", "Invalid JSON"},
      {R"(  body_json = "{\"a\":")", "Invalid JSON"},
      {R"(  body_json = "null")", "Invalid JSON"},
  };
  for (const auto& [body, summary] : bad) {
    Configure(Dashboard("overview", body));
    EXPECT_FALSE(Apply()) << body;
    EXPECT_NE(LastOutput().find(summary), std::string::npos) << LastOutput();
  }
  EXPECT_TRUE(Bodies("POST", Collection()).empty());
}

}  // namespace
}  // namespace e2e
