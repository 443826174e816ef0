// velmora_dns_zone under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// `extra` is inserted as raw HCL lines after the name; left empty, it only leaves a blank line.
std::string Zone(std::string_view name, std::string_view extra = "") {
  return fmt::format(R"(resource "velmora_dns_zone" "main" {{
  name = "{}"
{}
}}
)",
                     name, extra);
}

std::string ZonePath(const std::string& id) { return fmt::format("/v1/projects/{}/dns/zones/{}", kProject, id); }

class DNSZoneE2E : public VelmoraTest {};

// Follows one zone from create to destroy. Later steps rely on the id and state of earlier ones,
// so failures that would make them meaningless are ASSERTs.
TEST_F(DNSZoneE2E, LifeInPlaceReplacementImportAndDestroy) {
  // Named without the final dot: planned as written, sent with the dot.
  Configure(Zone("example.com", R"(  comment = "")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_dns_zone.main");
  const std::string id = created["id"];
  EXPECT_EQ(created["name"], "example.com");
  // The configured empty comment must stay "" in the state; a null would not match the
  // configuration.
  EXPECT_EQ(created["comment"], "");
  // Neither the TTL nor the visibility is configured, so these two are defaults.
  EXPECT_EQ(created["default_ttl"], 3600);
  EXPECT_EQ(created["visibility"], "public");
  auto stored = fake().Object(ZonePath(id));
  ASSERT_TRUE(stored && stored->has_value());
  // The platform's name carries the final dot although the state's does not, so the two spellings
  // have to be treated as one name.
  EXPECT_EQ((**stored)["name"], "example.com.");

  // The final dot added later changes nothing.
  Configure(Zone("example.com.", R"(  comment = "")"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  Configure(Zone("example.com.", R"(  comment     = "edge"
  default_ttl = 300)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_dns_zone.main");
  // The same id shows that the comment and the TTL were changed in place.
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["comment"], "edge");
  EXPECT_EQ(updated["default_ttl"], 300);
  EXPECT_EQ(updated["generation"], 2);

  ASSERT_TRUE(StateRemove("velmora_dns_zone.main")) << LastOutput();
  // The zone was only dropped from the state and still exists on the platform, so it can be
  // imported by project and zone id.
  ASSERT_TRUE(Import("velmora_dns_zone.main", std::string(kProject) + "/" + id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  // The plan just above had the final dot and this one does not; after an import both spellings
  // must plan nothing.
  Configure(Zone("example.com", R"(  comment     = "edge"
  default_ttl = 300)"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A private zone is another zone.
  Configure(Zone("example.com", R"(  comment     = "edge"
  default_ttl = 300
  visibility  = "private"
  vpc_id      = "vpc-e2e")"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // Visibility and VPC cannot be changed in place, so the plan has to announce a replacement
  // before the apply makes one.
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_dns_zone.main");
  EXPECT_NE(replaced["id"], id);
  EXPECT_EQ(replaced["vpc_id"], "vpc-e2e");
  EXPECT_EQ(replaced["visibility"], "private");
  auto old = fake().Object(ZonePath(id));
  // The lookup itself must succeed first; only then does an empty inner value mean that the old
  // zone was deleted.
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->has_value());

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(ZonePath(replaced["id"]));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(DNSZoneE2E, AZoneGoneBehindTerraformsBackIsCreatedAgain) {
  Configure(Zone("gone.example"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_dns_zone.main")["id"];
  // Removes the zone on the fake only. Terraform still has it in its state, and the refresh of the
  // next plan finds it missing.
  ASSERT_TRUE(fake().RemoveObject(ZonePath(id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("will be created"), std::string::npos) << LastOutput();
  // The same inputs carry the same key: the platform's replay of the first
  // create names the deleted zone, and the create is sent again.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string again = State("velmora_dns_zone.main")["id"];
  EXPECT_NE(again, id);
  // A new id in the state is not enough: the zone it names must really exist, which an id taken
  // from the replayed answer would not.
  auto stored = fake().Object(ZonePath(again));
  ASSERT_TRUE(stored && stored->has_value());
}

TEST_F(DNSZoneE2E, ACommentClearedOnThePlatformIsPlannedBackAndRestored) {
  Configure(Zone("drift.example", R"(  comment     = "edge"
  default_ttl = 300)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_dns_zone.main")["id"];
  auto stored = fake().Object(ZonePath(id));
  ASSERT_TRUE(stored && stored->has_value());
  // PutObject stores a whole object, so the edit starts from a copy that keeps the zone's other
  // members.
  nlohmann::json cleared = **stored;
  cleared.erase("comment");
  // The TTL goes back to the default of 3600 rather than being erased, so the plan must notice a
  // changed value as well as a missing one.
  cleared["defaultTtl"] = 3600;
  ASSERT_TRUE(fake().PutObject(ZonePath(id), cleared));

  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // With the comment gone from the refreshed state, Terraform shows it as an addition, while
  // default_ttl goes from 3600 back to 300.
  EXPECT_NE(LastOutput().find("+ comment"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("default_ttl"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto restored = fake().Object(ZonePath(id));
  ASSERT_TRUE(restored && restored->has_value());
  // The platform's object is checked before the state, since a state that says "edge" would not
  // prove that the update was sent.
  EXPECT_EQ((**restored)["comment"], "edge");
  EXPECT_EQ((**restored)["defaultTtl"], 300);
  EXPECT_EQ(State("velmora_dns_zone.main")["comment"], "edge");
}

// Each configuration has one bad value, and the output must name its attribute, so that a plan
// failing for some other reason does not pass.
TEST_F(DNSZoneE2E, RefusedInputsStopThePlan) {
  Configure(Zone("bad.example", R"(  visibility = "internal")"));
  EXPECT_FALSE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("visibility"), std::string::npos) << LastOutput();
  Configure(Zone("bad.example", R"(  project_id = "P_upper")"));
  EXPECT_FALSE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("project_id"), std::string::npos) << LastOutput();
  // Asked without a path, so it covers both plans: the inputs were refused before any request went
  // out, reads included.
  auto sent = fake().Requests();
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->empty());
}

}  // namespace
}  // namespace e2e
