/*
 * Checks the generated key and state-copy functions of the network interface on plain models,
 * without a platform. The first test pins the exact text of the creation and update keys, where
 * field order and empty fields matter because a changed text gives a different key. The second
 * shows that the copy keeps the configured order of security groups when only the order differs,
 * and that it settles an unknown throughput to null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_network_interface_api.h"
#include "internal/resources/common/test_values.h"

namespace network {
namespace {

using common::testing::Strings;
using resource_network_interface::NetworkInterfaceModel;
namespace types = tf::types;
using types::Int64Value;
using types::StringValue;

TEST(NICIdempotency, FingerprintsHoldTheInputsInTheirOrder) {
  NetworkInterfaceModel m;
  m.ProjectId = StringValue::Known("p-1");
  m.SubnetId = StringValue::Known("subnet-1");
  m.Name = StringValue::Known("eth1");
  m.Id = StringValue::Known("nic-1");
  m.ThroughputMbps = Int64Value::Unknown();
  m.SecurityGroupIds = types::ListValue::Null(types::StringType());
  m.SourceDestCheck = types::BoolValue::Known(true);
  m.Tags = types::MapValue::Unknown(types::StringType());
  auto create = resource_network_interface::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_network_interface/p-1/subnet-1/eth1");
  // An unknown throughput counts as 0 here, and not as an empty field.
  EXPECT_EQ(create.fingerprint, "eth1|subnet-1|0");
  m.ThroughputMbps = Int64Value::Known(500);
  EXPECT_EQ(resource_network_interface::CreateKey(m).fingerprint, "eth1|subnet-1|500");
  auto update = resource_network_interface::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_network_interface/update/nic-1");
  // Five fields give four separators: display name, description and security groups are empty,
  // then come true and the empty tags.
  EXPECT_EQ(update.fingerprint, "|||true|");
  m.SecurityGroupIds = Strings({"sg-b", "sg-a"});
  m.DisplayName = StringValue::Known("Eth1");
  EXPECT_EQ(resource_network_interface::UpdateKey(m).fingerprint, R"(Eth1||["sg-b","sg-a"]|true|)");
}

TEST(NICSync, KeepsTheConfiguredGroupOrderAndTheThroughput) {
  struct Case {
    const char* name;
    types::ListValue before;
    std::vector<std::string> platform;
    bool platform_null;
    types::ListValue want;
  };
  // Equal membership keeps the order held before; a different membership takes the platform's list
  // as answered. An empty array gives an empty list, while an absent one gives null.
  const std::vector<Case> cases = {
      {"same members, other order", Strings({"sg-b", "sg-a"}), {"sg-a", "sg-b"}, false, Strings({"sg-b", "sg-a"})},
      {"other members", Strings({"sg-b"}), {"sg-a", "sg-c"}, false, Strings({"sg-a", "sg-c"})},
      {"unknown before", types::ListValue::Unknown(types::StringType()), {"sg-a"}, false, Strings({"sg-a"})},
      {"empty array", types::ListValue::Unknown(types::StringType()), {}, false, Strings({})},
      {"absent", Strings({"sg-a"}), {}, true, types::ListValue::Null(types::StringType())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkInterfaceModel m;
    m.SecurityGroupIds = c.before;
    m.ThroughputMbps = Int64Value::Unknown();
    m.Description = StringValue::Known("");
    gen::NetworkInterface nic;
    nic.Id = "nic-1";
    if (!c.platform_null) nic.SecurityGroupIds = gen::List<std::string>(c.platform);
    tf::diag::Diagnostics diags;
    resource_network_interface::Sync(m, nic, diags);
    EXPECT_EQ(m.SecurityGroupIds, c.want);
    EXPECT_TRUE(m.ThroughputMbps.IsNull());
    EXPECT_EQ(m.Description, StringValue::Known(""));
    EXPECT_TRUE(m.InterfaceType.IsNull());
    EXPECT_TRUE(m.OwnerId.IsNull());
  }
  // A planned throughput that the answer leaves out is kept: 100 stays 100, where an unknown one
  // became null.
  NetworkInterfaceModel planned;
  planned.ThroughputMbps = Int64Value::Known(100);
  tf::diag::Diagnostics diags;
  resource_network_interface::Sync(planned, gen::NetworkInterface{}, diags);
  EXPECT_EQ(planned.ThroughputMbps, Int64Value::Known(100));
}

}  // namespace
}  // namespace network
