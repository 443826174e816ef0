// velmora_dns_record_set under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// A zone and one record set in it; `set` is the set's body.
std::string ZoneAndSet(std::string_view set) {
  // The doubled braces come out as single ones, and the lone pair takes `set` as it stands, so
  // braces inside `set` need no doubling. Taking zone_id from the zone resource makes Terraform
  // create the zone before the set and destroy it after.
  return fmt::format(R"(resource "velmora_dns_zone" "main" {{
  name = "example.com"
}}

resource "velmora_dns_record_set" "www" {{
  zone_id = velmora_dns_zone.main.id
  name    = "www"
  type    = "A"
{}
}}
)",
                     set);
}

constexpr std::string_view kWeighted = R"(  routing_policy = "weighted"
  records = [
    { content = "10.0.0.2", weight = 10 },
    { content = "10.0.0.1", weight = 20 },
  ])";

// The array's order is kept, so comparing the result also checks the order of the records.
std::vector<std::string> Contents(const nlohmann::json& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r["content"]);
  return out;
}

class DNSRecordSetE2E : public VelmoraTest {
 protected:
  // Works from a copy of the state, so the path can still be built after the set has been
  // destroyed.
  std::string SetPath(const nlohmann::json& set) {
    return fmt::format("/v1/projects/{}/dns/zones/{}/recordsets/{}", kProject, std::string(set["zone_id"]),
                       std::string(set["id"]));
  }
  // The Idempotency-Keys of the record set creates so far.
  std::vector<std::string> CreateKeys() {
    std::vector<std::string> keys;
    auto sent = fake().Requests("/v1/projects/");
    EXPECT_TRUE(sent);
    // ASSERT_TRUE returns void and cannot be used in a function with a result, hence the EXPECT
    // above and this explicit return.
    if (!sent) return keys;
    for (const auto& r : *sent) {
      // Only creates post to the collection; a path from SetPath ends in the set's id and does not
      // match.
      if (r["method"] == "POST" && std::string(r["path"]).ends_with("/recordsets")) {
        keys.push_back(r["headers"]["idempotency-key"][0]);
      }
    }
    return keys;
  }
};

// One set is carried through its whole life, and each step starts from the state the step before
// it left.
TEST_F(DNSRecordSetE2E, RecordsInPlaceReplacementsImportAndDestroy) {
  // The platform keeps the records ordered by content; the configured order
  // stays and plans nothing.
  Configure(ZoneAndSet(kWeighted));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_dns_record_set.www");
  const std::string id = created["id"];
  EXPECT_EQ(Contents(created["records"]), (std::vector<std::string>{"10.0.0.2", "10.0.0.1"}));
  // No ttl is configured here, so 60 is the default filled in for it.
  EXPECT_EQ(created["ttl"], 60);
  EXPECT_EQ(created["records"][0]["recordset_id"], id);
  auto stored = fake().Object(SetPath(created));
  // The outer optional says whether the fake answered, the inner one whether the object exists.
  ASSERT_TRUE(stored && stored->has_value());
  EXPECT_EQ((**stored)["records"][0]["content"], "10.0.0.1");

  // The new record goes in the middle, where neither appending nor sorting by content would put
  // it. The unchanged id below shows the update was made in place.
  Configure(ZoneAndSet(R"(  routing_policy = "weighted"
  records = [
    { content = "10.0.0.2", weight = 10 },
    { content = "10.0.0.3", weight = 5 },
    { content = "10.0.0.1", weight = 20 },
  ])"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_dns_record_set.www");
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(Contents(updated["records"]), (std::vector<std::string>{"10.0.0.2", "10.0.0.3", "10.0.0.1"}));

  // A new TTL is a new set, under a new key.
  Configure(ZoneAndSet(std::string(kWeighted) + "\n  ttl = 300"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // LastOutput belongs to the latest command, so the plan's text has to be checked before the
  // apply replaces it.
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto by_ttl = State("velmora_dns_record_set.www");
  EXPECT_NE(by_ttl["id"], id);
  EXPECT_EQ(by_ttl["ttl"], 300);
  auto keys = CreateKeys();
  // The first create and the TTL replacement make two; the in-place update between them must not
  // have posted a new set.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0], keys[1]);

  // So is one scoped to a VPC.
  Configure(ZoneAndSet(std::string(kWeighted) + "\n  ttl = 300\n  vpc_id = \"vpc-e2e\""));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto scoped = State("velmora_dns_record_set.www");
  EXPECT_NE(scoped["id"], by_ttl["id"]);
  EXPECT_EQ(scoped["vpc_id"], "vpc-e2e");

  // Terraform forgets the set while the platform keeps it, which leaves it there to be imported as
  // zone id, slash, set id.
  ASSERT_TRUE(StateRemove("velmora_dns_record_set.www")) << LastOutput();
  ASSERT_TRUE(Import("velmora_dns_record_set.www",
                     std::string(scoped["zone_id"]) + "/" + std::string(scoped["id"])))
      << LastOutput();
  // The import has no earlier state to take the order from, yet the configured order, the reverse
  // of the platform's, must still plan nothing.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(SetPath(scoped));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(DNSRecordSetE2E, AnAliasSetAndAnEmptyList) {
  // The second resource is appended after formatting, so its braces are single.
  Configure(ZoneAndSet(R"(  alias_target = { type = "fip", id = "fip-e2e" })") + R"(
resource "velmora_dns_record_set" "txt" {
  zone_id = velmora_dns_zone.main.id
  name    = "note"
  type    = "TXT"
  records = []
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto alias = State("velmora_dns_record_set.www");
  // An alias set has null records, while the set configured with [] below keeps an empty list;
  // mixing the two up would show as a change in a later plan.
  EXPECT_TRUE(alias["records"].is_null());
  EXPECT_EQ(alias["alias_target"]["id"], "fip-e2e");
  EXPECT_EQ(alias["alias_managed"], false);
  auto empty = State("velmora_dns_record_set.txt");
  EXPECT_EQ(empty["records"], nlohmann::json::array());
}

TEST_F(DNSRecordSetE2E, ASetGoneBehindTerraformsBackIsCreatedAgain) {
  Configure(ZoneAndSet(kWeighted));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_dns_record_set.www");
  // Deletes the set on the fake directly, so Terraform's state still names it until the next
  // refresh.
  ASSERT_TRUE(fake().RemoveObject(SetPath(created)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_dns_record_set.www will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_dns_record_set.www")["id"], created["id"]);
}

}  // namespace
}  // namespace e2e
