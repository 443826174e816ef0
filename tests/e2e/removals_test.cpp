// Optional inputs removed from the configuration, under the real CLI against
// the fake platform in both of its modes: the apply must clear each on the
// platform (or give it back its default, or replace the object where no
// update clears it), and the next plan must find nothing to do.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// One resource whose `attribute` is set, then removed. `hcl` is the
// resource with "{set}" where the attribute's lines go; the platform's
// record is the object of the resource's id whose path holds `path_part`,
// and after the removal its `field` is absent or empty, or the value of the
// state's `fallback_from` (the platform's default).
struct Removal {
  // Key into the Terraform state: Record() reads the resource's id through it. It has to match the
  // type and label written in `hcl`.
  std::string_view address;
  // Printed in failure messages only and never looked up, which is why the alarm condition case
  // can name three inputs here.
  std::string_view attribute;
  // HCL text, not a bare value; it may span several lines, as the three inputs of the alarm
  // condition do.
  std::string_view set;
  // The key in the platform's JSON, which can differ from the HCL name: `alarm_actions` is read
  // back as `alarmActions`. One key is checked per case, so the alarm condition is judged by
  // `threshold` alone.
  std::string_view field;
  // Narrows the match by id. A plain "/" leaves the choice to the id.
  std::string_view path_part;
  // Needs one "{set}"; Config() replaces the first it finds. What the block refers to must be
  // declared in kAround.
  std::string_view hcl;
  // Names a state attribute, not a value. Left empty, the field must be empty after the removal;
  // "id" for the route table means the platform's name must then equal the resource's own id.
  std::string_view fallback_from = "";
};

// What the resources below need around them.
constexpr std::string_view kAround = R"(
resource "velmora_notification_channel" "oncall" {
  name        = "oncall-email"
  type        = "email"
  config_json = jsonencode({ address = "oncall@example.com" })
}

resource "velmora_vpc" "orders" {
  name       = "orders"
  cidr_block = "10.34.0.0/16"
}

resource "velmora_subnet" "orders_a" {
  name              = "orders-a"
  vpc_id            = velmora_vpc.orders.id
  availability_zone = "region-1a"
}

resource "velmora_subnet" "orders_b" {
  name              = "orders-b"
  vpc_id            = velmora_vpc.orders.id
  availability_zone = "region-1b"
}

resource "velmora_db_subnet_group" "orders" {
  name       = "orders"
  subnet_ids = [velmora_subnet.orders_a.id, velmora_subnet.orders_b.id]
}

resource "velmora_volume" "golden" {
  name          = "golden-root"
  size_bytes    = 10737418240
  storage_class = "standard"
}

resource "velmora_storage_pool" "ssd" {
  name  = "ssd"
  disks = ["/dev/sdb", "/dev/sdc"]
}

resource "velmora_compute_snapshot" "golden" {
  name             = "golden-root"
  source_volume_id = velmora_volume.golden.id
}
)";

// The one list behind both the configuration and the checks, so a case added here is applied and
// verified with no other change. Addresses must be distinct, since all the cases share one
// configuration. The views point at string literals and so stay valid for the whole run.
const std::vector<Removal>& Cases() {
  static const std::vector<Removal> removals = {
      {"velmora_vpc.web", "tags", "tags = { env = \"production\" }", "tags", "/vpcs/",
       R"(resource "velmora_vpc" "web" {
  name       = "web"
  cidr_block = "10.10.0.0/16"
  {set}
})"},
      {"velmora_security_group.web", "description", "description = \"HTTPS from anywhere\"", "description",
       "/security-groups/", R"(resource "velmora_security_group" "web" {
  name = "web-servers"
  {set}
})"},
      {"velmora_floating_ip.ingress", "tags", "tags = { role = \"ingress\" }", "tags", "/floating-ips/",
       R"(resource "velmora_floating_ip" "ingress" {
  {set}
})"},
      {"velmora_asg_launch_template.web", "description", "description = \"Web servers\"", "description", "/",
       R"(resource "velmora_asg_launch_template" "web" {
  name = "web"
  {set}
  version = {
    image_id      = "img-ubuntu-24-04-amd64"
    instance_type = "m1.small"
  }
})"},
      {"velmora_secrets_secret.db", "description", "description = \"Credentials of the orders database\"",
       "description", "/", R"(resource "velmora_secrets_secret" "db" {
  name = "orders-db"
  {set}
})"},
      {"velmora_iam_service_account.ci", "description", "description = \"Deploys from the CI pipeline\"",
       "description", "/", R"(resource "velmora_iam_service_account" "ci" {
  display_name = "ci-deployer"
  {set}
})"},
      {"velmora_dns_zone.web", "comment", "comment = \"Public zone of the web site\"", "comment", "/",
       R"(resource "velmora_dns_zone" "web" {
  name = "example.com"
  {set}
})"},
      {"velmora_instance.web", "tags", "tags = { role = \"web\" }", "tags", "/instances/",
       R"(resource "velmora_instance" "web" {
  name          = "web-1"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
  {set}
})"},
      {"velmora_db_instance.orders", "tags", "tags = { service = \"orders\" }", "tags", "/", R"(resource "velmora_db_instance" "orders" {
  name                 = "orders"
  engine               = "postgres"
  engine_version       = "16"
  instance_class       = "db.m5.large"
  allocated_storage    = 20
  master_username      = "app"
  db_subnet_group_name = velmora_db_subnet_group.orders.name
  skip_final_snapshot  = true
  {set}
})"},
      {"velmora_compute_image_from_snapshot.golden", "tags", "tags = { tier = \"base\" }", "tags", "/images/",
       R"(resource "velmora_compute_image_from_snapshot" "golden" {
  name               = "golden-base"
  source_snapshot_id = velmora_compute_snapshot.golden.id
  {set}
})"},
      {"velmora_alarm.notifying", "alarm_actions", "alarm_actions = [velmora_notification_channel.oncall.id]",
       "alarmActions", "/", R"(resource "velmora_alarm" "notifying" {
  name                = "cpu-high"
  metric_namespace    = "compute"
  metric_name         = "cpu_percent"
  statistic           = "Average"
  comparison_operator = "GreaterThanThreshold"
  threshold           = 80
  period_seconds      = 60
  evaluation_periods  = 5
  datapoints_to_alarm = 3
  {set}
})"},
      {"velmora_network_route_table.edge", "name", "name = \"edge\"", "name", "/route-tables/",
       R"(resource "velmora_network_route_table" "edge" {
  vpc_id = velmora_vpc.orders.id
  {set}
})",
       "id"},
      {"velmora_organization.acme", "display_name", "display_name = \"Acme Corporation\"", "displayName",
       "/organizations/", R"(resource "velmora_organization" "acme" {
  name = "acme"
  {set}
})",
       "name"},
      {"velmora_storage_class.ssd", "display_name", "display_name = \"SSD, three replicas\"", "displayName", "/",
       R"(resource "velmora_storage_class" "ssd" {
  name   = "ssd-replicated"
  driver = "ceph-rbd"
  pool   = velmora_storage_pool.ssd.name
  {set}
})",
       "name"},
      {"velmora_storage_class.options", "options", "options = { replicas = \"3\" }", "options", "/",
       R"(resource "velmora_storage_class" "options" {
  name         = "ssd-options"
  display_name = "SSD with options"
  driver       = "ceph-rbd"
  pool         = velmora_storage_pool.ssd.name
  {set}
})"},
      // No update clears an input of an alarm's condition: the removal
      // replaces the alarm, whose new record holds none of them.
      {"velmora_alarm.condition", "comparison_operator, statistic and threshold",
       "comparison_operator = \"LessThanThreshold\"\n  statistic = \"Maximum\"\n  threshold = 5", "threshold", "/",
       R"(resource "velmora_alarm" "condition" {
  name                = "disk-low"
  metric_namespace    = "compute"
  metric_name         = "disk_free_percent"
  period_seconds      = 60
  evaluation_periods  = 5
  datapoints_to_alarm = 3
  {set}
})"},
  };
  return removals;
}

// Builds one configuration out of kAround and every case, so a single apply covers them all. The
// two results differ only in the `set` lines: with `set` false each resource is still declared,
// which makes the change a removed input and not a removed resource.
std::string Config(bool set) {
  std::string hcl(kAround);
  for (const Removal& r : Cases()) {
    std::string block(r.hcl);
    // 5 is the length of "{set}". A block without the marker makes find() return npos, and
    // replace() then throws std::out_of_range. With `set` false only the line's indentation is
    // left, which HCL ignores.
    block.replace(block.find("{set}"), 5, set ? std::string(r.set) : std::string());
    hcl += "\n" + block + "\n";
  }
  return hcl;
}

// Null, "", {} and [] count as cleared; a number or a boolean never does, so a threshold of 0
// would still be a value. Strings are tested by their text because the JSON library's own empty()
// is false for any string.
bool Empty(const nlohmann::json& v) {
  return v.is_null() || (v.is_string() && v.get<std::string>().empty()) || ((v.is_object() || v.is_array()) && v.empty());
}

// The parameter is the fake platform's terse mode, on or off.
class Removals : public VelmoraTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The platform's record of `removal`'s resource, by the id in the state;
  // null when there is none.
  nlohmann::json Record(const Removal& removal) {
    // Read from the state on each call and not kept between applies: a replaced resource, such as
    // the alarm, has a new id after the second one.
    const std::string id = State(removal.address).value("id", "");
    auto reply = fake().Control("GET", "objects");
    // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that yields a
    // value; the next line does the leaving.
    EXPECT_TRUE(reply && reply->status == 200);
    if (!reply || id.empty()) return nullptr;
    // Kept in a named variable because items() only refers to the object it walks.
    const nlohmann::json objects = reply->body.value("objects", nlohmann::json::object());
    for (const auto& [path, object] : objects.items()) {
      // Some records carry their id by another name: the path ends with it.
      const bool named = object.is_object() && (object.value("id", nlohmann::json()) == id || path.ends_with("/" + id));
      // The first object that passes both tests is the answer.
      if (named && path.find(removal.path_part) != std::string::npos) {
        return object;
      }
    }
    return nullptr;
  }
};

// Works in two rounds over the same resources. The first shows that each input reached the
// platform; without it, a field that was never sent would pass as cleared in the second.
TEST_P(Removals, ARemovedInputIsClearedOnThePlatformAndThePlanSettles) {
  // Set before the first apply, so both rounds run in the same mode.
  ASSERT_TRUE(fake().SetTerse(GetParam()));
  Configure(Config(true));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  for (const Removal& r : Cases()) {
    const nlohmann::json record = Record(r);
    // Fatal, because value() on the null that Record() returns for a missing record would throw.
    ASSERT_TRUE(record.is_object()) << r.address << ": no record on the platform";
    EXPECT_FALSE(Empty(record.value(std::string(r.field), nlohmann::json()))) << r.address << " holds no " << r.field;
  }

  Configure(Config(false));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  for (const Removal& r : Cases()) {
    const nlohmann::json record = Record(r);
    ASSERT_TRUE(record.is_object()) << r.address << ": no record on the platform";
    // An absent key becomes null here, which Empty() accepts as cleared.
    const nlohmann::json got = record.value(std::string(r.field), nlohmann::json());
    if (!r.fallback_from.empty()) {
      // Taken from the state after the second apply, as an id is not known beforehand. For the
      // organization this compares the record's `displayName` with the state's `name`, "acme".
      const nlohmann::json want = State(r.address).value(std::string(r.fallback_from), nlohmann::json());
      EXPECT_EQ(got, want) << r.address << ": " << r.attribute << " removed, the record holds " << got.dump();
    } else {
      EXPECT_TRUE(Empty(got)) << r.address << ": " << r.attribute << " removed, the record still holds " << got.dump();
    }
  }
}

// The names end in Normal and Terse in place of gtest's default index, so a failure shows which
// mode it came from.
INSTANTIATE_TEST_SUITE_P(Answers, Removals, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Terse" : "Normal"; });

}  // namespace
}  // namespace e2e
