// Configured empty values the platform would not keep, under the real CLI:
// an empty text where the platform fills in a value of its own (a region, a
// zone, a default name or vault) or refuses the empty text, which a plan
// cannot foresee, is refused at validation, at its attribute, before
// anything is sent. And a change that no call makes (a snapshot's tags), or
// that the platform refuses unconfirmed (a move onto a production CA), is
// refused by the plan, not by the apply that would leave every later plan
// showing it again.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// One attribute set to "" in a resource of otherwise valid literals.
struct RefusedCase {
  const char* name;
  const char* type;
  const char* attribute;
  const char* summary;  // the validator's
  const char* rest;     // the resource's other attributes
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kDefault = "Invalid Attribute Value";
constexpr const char* kLength = "Invalid Attribute Value Length";

const RefusedCase kRefusedCases[] = {
    {"FloatingIPRegion", "velmora_floating_ip", "region", kDefault, ""},
    {"InstanceZone", "velmora_instance", "availability_zone", kDefault,
     R"(name = "web-1"
  image_id = "img-ubuntu-24-04-amd64")"},
    {"InstanceKeyPair", "velmora_instance", "key_pair_name", kLength,
     R"(name = "web-1"
  image_id = "img-ubuntu-24-04-amd64")"},
    {"LoadBalancerRegion", "velmora_load_balancer", "region", kDefault,
     R"(name = "front"
  vpc_id = "vpc-1"
  scheme = "internet-facing"
  subnet_ids = ["subnet-1"])"},
    {"NATGatewayZone", "velmora_nat_gateway", "availability_zone", kDefault,
     R"(vpc_id = "vpc-1"
  subnet_id = "subnet-1"
  floating_ip_id = "fip-1")"},
    {"NATGatewayRegion", "velmora_nat_gateway", "region", kDefault,
     R"(vpc_id = "vpc-1"
  subnet_id = "subnet-1"
  floating_ip_id = "fip-1")"},
    {"ProjectDisplayName", "velmora_project", "display_name", kDefault,
     R"(name = "genomics"
  organization_id = "org-1")"},
    {"StoragePoolNode", "velmora_storage_pool", "node_id", kDefault,
     R"(name = "nvme-fast"
  disks = ["/dev/nvme1n1"])"},
    {"StoragePoolID", "velmora_storage_pool", "pool_id", kDefault,
     R"(name = "nvme-fast"
  disks = ["/dev/nvme1n1"])"},
    {"SubnetZone", "velmora_subnet", "availability_zone", kDefault,
     R"(name = "app"
  vpc_id = "vpc-1"
  cidr_block = "10.0.1.0/24")"},
    {"VolumeZone", "velmora_volume", "availability_zone", kDefault,
     R"(name = "data"
  size_bytes = 1073741824
  storage_class = "standard")"},
    {"TargetGroupProtocol", "velmora_target_group", "protocol", kDefault,
     R"(name = "backend-http"
  vpc_id = "vpc-1"
  port = 8080
  target_type = "instance")"},
    {"BackupPlanVault", "velmora_backup_plan", "vault_id", kDefault,
     R"(name = "nightly"
  schedule_cron = "0 3 * * *"
  retention_count = 14)"},
    {"CertificateDomain", "velmora_certificate", "domain_name", kLength,
     R"(type = "private"
  name = "intranet")"},
    {"MetaFIPPoolRegion", "velmora_admin_meta_fip_pool", "region", kDefault, R"(cidr = "198.51.100.0/24")"},
    {"LifecycleHookMetadata", "velmora_asg_lifecycle_hook", "notification_metadata", kLength,
     R"(name = "drain"
  auto_scaling_group_id = "asg-1"
  transition = "autoscaling:EC2_INSTANCE_TERMINATING")"},
    {"ACMEDirectory", "velmora_acm_settings", "directory_url", kDefault, ""},
};

// The error diagnostics of `plan -json`'s output lines.
std::vector<nlohmann::json> ErrorDiagnostics(const std::string& out) {
  std::vector<nlohmann::json> errors;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    auto message = nlohmann::json::parse(line, nullptr, false);
    if (message.is_discarded() || message.value("type", "") != "diagnostic") continue;
    if (message["diagnostic"].value("severity", "") == "error") errors.push_back(message["diagnostic"]);
  }
  return errors;
}

class RefusedEmpty : public VelmoraTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedEmpty, AnEmptyTextThePlatformWouldReplaceIsRefusedAtItsAttributeBeforeAnythingIsSent) {
  const RefusedCase& c = GetParam();
  Configure(fmt::format("resource \"{}\" \"t\" {{\n  {} = \"\"\n  {}\n}}\n", c.type, c.attribute, c.rest));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  const RunResult plan = ws().Run({"plan", "-json", "-input=false", "-no-color"});
  EXPECT_EQ(plan.exit_code, 1) << plan.Describe();
  const auto errors = ErrorDiagnostics(plan.stdout_text);
  ASSERT_EQ(errors.size(), 1u) << plan.Describe();
  const nlohmann::json& d = errors[0];
  EXPECT_EQ(d.value("summary", ""), c.summary) << d.dump();
  EXPECT_NE(d.value("detail", "").find(fmt::format("Attribute {} ", c.attribute)), std::string::npos) << d.dump();
  // The CLI points at the attribute's own line of the configuration.
  EXPECT_EQ(d["snippet"].value("code", "").find(fmt::format("{} = \"\"", c.attribute)), 2u) << d.dump();
  EXPECT_EQ(d.value("address", ""), fmt::format("{}.t", c.type)) << d.dump();
  // Nothing reached the platform but reads.
  auto requests = fake().Requests();
  ASSERT_TRUE(requests);
  for (const auto& r : *requests) EXPECT_EQ(r.value("method", ""), "GET") << RequestLine(r);
}

INSTANTIATE_TEST_SUITE_P(Types, RefusedEmpty, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

class RefusedChangeE2E : public VelmoraTest {};

// A snapshot's tags are set at creation: a changed or emptied map is an
// error of the plan at `tags`, and the snapshot is left as it is.
TEST_F(RefusedChangeE2E, ASnapshotsTagsChangedAreRefusedByThePlan) {
  const auto config = [](std::string_view tags) {
    return fmt::format(R"(resource "velmora_db_instance" "main" {{
  name                 = "orders"
  engine               = "postgres"
  engine_version       = "16"
  instance_class       = "db.m5.large"
  master_username      = "app"
  db_subnet_group_name = "db-subnets"
  allocated_storage    = 20
  skip_final_snapshot  = true
}}
resource "velmora_db_snapshot" "s" {{
  name           = "before-upgrade"
  db_instance_id = velmora_db_instance.main.id
  tags           = {}
}}
)",
                       tags);
  };
  Configure(config(R"({ why = "upgrade" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  for (const char* tags : {"{}", R"({ why = "other" })"}) {
    SCOPED_TRACE(tags);
    Configure(config(tags));
    ASSERT_TRUE(fake().ClearRequests());
    const RunResult plan = ws().Run({"plan", "-json", "-input=false", "-no-color"});
    EXPECT_EQ(plan.exit_code, 1) << plan.Describe();
    const auto errors = ErrorDiagnostics(plan.stdout_text);
    ASSERT_EQ(errors.size(), 1u) << plan.Describe();
    EXPECT_EQ(errors[0].value("summary", ""), "Snapshot tags are immutable") << errors[0].dump();
    EXPECT_EQ(errors[0].value("address", ""), "velmora_db_snapshot.s") << errors[0].dump();
    EXPECT_EQ(errors[0]["snippet"].value("code", "").find("tags"), 2u) << errors[0].dump();
    auto requests = fake().Requests();
    ASSERT_TRUE(requests);
    for (const auto& r : *requests) EXPECT_EQ(r.value("method", ""), "GET") << RequestLine(r);
  }
  // The tags as created still plan nothing.
  Configure(config(R"({ why = "upgrade" })"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
}

// Moving public issuance from a staging CA onto a production one without
// confirm_production is what the platform refuses: the plan refuses it at
// `staging` and sends nothing; confirmed, it applies and settles.
TEST_F(RefusedChangeE2E, AMoveToAProductionCAWithoutConfirmationIsRefusedByThePlan) {
  const auto config = [](std::string_view staging, std::string_view confirm) {
    return fmt::format(R"(resource "velmora_acm_settings" "s" {{
  enabled       = true
  directory_url = "https://acme-staging-v02.api.letsencrypt.org/directory"
  staging       = {}
{}
}}
)",
                       staging, confirm);
  };
  Configure(config("true", ""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  Configure(config("false", ""));
  ASSERT_TRUE(fake().ClearRequests());
  const RunResult plan = ws().Run({"plan", "-json", "-input=false", "-no-color"});
  EXPECT_EQ(plan.exit_code, 1) << plan.Describe();
  const auto errors = ErrorDiagnostics(plan.stdout_text);
  ASSERT_EQ(errors.size(), 1u) << plan.Describe();
  EXPECT_EQ(errors[0].value("summary", ""), "Production issuance not confirmed") << errors[0].dump();
  EXPECT_EQ(errors[0]["snippet"].value("code", "").find("staging"), 2u) << errors[0].dump();
  auto requests = fake().Requests();
  ASSERT_TRUE(requests);
  for (const auto& r : *requests) EXPECT_EQ(r.value("method", ""), "GET") << RequestLine(r);
  Configure(config("false", "  confirm_production = true"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
}

}  // namespace
}  // namespace e2e
