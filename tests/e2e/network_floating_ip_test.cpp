// velmora_floating_ip under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Takes one floating IP through create, a tag change, import, a planned replacement and destroy.
// Fip wraps the given attribute lines in an otherwise fixed resource block, so each step differs
// from the last only in those lines. The id saved after the first apply is what the later steps
// compare, import and look up.
std::string Fip(std::string_view extra) {
  return fmt::format(R"(resource "velmora_floating_ip" "edge" {{
{}
}}
)",
                     extra);
}

class FloatingIPE2E : public VelmoraTest {};

TEST_F(FloatingIPE2E, TagsInPlaceRegionReplacesImportDestroy) {
  Configure(Fip(R"(  tags = {})"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_floating_ip.edge");
  const std::string id = created["id"];
  EXPECT_EQ(created["region"], "region-1");
  EXPECT_EQ(created["tags"], nlohmann::json::object());

  Configure(Fip(R"(  tags = { use = "ingress" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_floating_ip.edge")["id"], id);
  EXPECT_EQ(State("velmora_floating_ip.edge")["tags"]["use"], "ingress");

  ASSERT_TRUE(StateRemove("velmora_floating_ip.edge")) << LastOutput();
  ASSERT_TRUE(Import("velmora_floating_ip.edge", std::string(kProject) + "/" + id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  Configure(Fip(R"(  region = "region-9"
  tags   = { use = "ingress" })"));
  // Planned but never applied, so the original address survives for the destroy check.
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();

  Configure(Fip(R"(  tags = { use = "ingress" })"));
  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(fmt::format("/v1/projects/{}/network/floating-ips/{}", kProject, id));
  // The outer value says the query worked, the inner one whether the object exists.
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

}  // namespace
}  // namespace e2e
