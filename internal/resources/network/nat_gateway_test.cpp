/*
 * Checks the NAT gateway's rules on plain models and schema objects, with no HTTP call: how two
 * attribute names yield one floating IP, which of them the platform's answer is written to, what
 * makes up the creation key, and when a plan asks for replacement. Apart from the key test, each
 * test walks a table of cases. The replacement test takes its plan modifiers from the resource's
 * real schema, so it covers what the schema wires up as well as the modifiers.
 */
#include "internal/resources/network/nat_gateway.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_nat_gateway_resource.h"

namespace network {
namespace {

namespace types = tf::types;
using types::StringValue;
using tf::tftypes::Value;

TEST(NATGatewayResolve, EitherNameGivesTheFloatingIP) {
  struct Case {
    StringValue current;
    StringValue old;
    std::string want;  // "" for an error
    bool warning;
  };
  const std::vector<Case> cases = {
      {StringValue::Known("fip-a"), StringValue(), "fip-a", false},
      {StringValue(), StringValue::Known("fip-a"), "fip-a", false},
      // Beside the validation's warning at floating_ipid, the create's own
      // asks to remove it.
      {StringValue::Known("fip-a"), StringValue::Known("fip-a"), "fip-a", true},
      {StringValue::Known("fip-a"), StringValue::Known("fip-b"), "", false},
      {StringValue(), StringValue(), "", false},
      {StringValue::Known(""), StringValue(), "", false},
  };
  for (const Case& c : cases) {
    NatGatewayModel m;
    m.FloatingIpId = c.current;
    m.FloatingIpid = c.old;
    tf::diag::Diagnostics diags;
    StringValue got = resolveNATFloatingIP(m, diags);
    // On an error the returned value and the number of diagnostics are left unchecked, so the
    // row's warning flag has no bearing.
    if (c.want.empty()) {
      EXPECT_TRUE(diags.HasError());
      continue;
    }
    EXPECT_FALSE(diags.HasError());
    EXPECT_EQ(got.ValueString(), c.want);
    // With errors ruled out above, a single diagnostic stands for the warning about both names
    // being set.
    EXPECT_EQ(diags.size() == 1, c.warning);
  }
}

TEST(NATGatewaySync, TheCurrentNameIsWrittenUnlessOnlyTheOldOneIsUsed) {
  struct Case {
    const char* name;
    StringValue current, old;
    StringValue want_current, want_old;
  };
  const StringValue answer = StringValue::Known("fip-x");
  // The answer is fip-x while the models hold fip-a, so a field that shows fip-x was written and
  // not merely kept. With only floating_ipid set, floating_ip_id stays null; with both unknown,
  // the ID goes to floating_ip_id and floating_ipid becomes null.
  const std::vector<Case> cases = {
      {"current name", StringValue::Known("fip-a"), StringValue(), answer, StringValue()},
      {"old name only", StringValue(), StringValue::Known("fip-a"), StringValue(), answer},
      {"after an import", StringValue(), StringValue(), answer, StringValue()},
      {"unknown current", StringValue::Unknown(), StringValue::Unknown(), answer, StringValue()},
      {"both", StringValue::Known("fip-a"), StringValue::Known("fip-a"), answer, answer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NatGatewayModel m;
    m.FloatingIpId = c.current;
    m.FloatingIpid = c.old;
    gen::NATGateway g;
    g.Id = "nat-1";
    g.FloatingIPId = "fip-x";
    tf::diag::Diagnostics diags;
    syncNATGWState(m, g, diags);
    EXPECT_EQ(m.FloatingIpId, c.want_current);
    EXPECT_EQ(m.FloatingIpid, c.want_old);
  }
}

TEST(NATGatewayIdempotency, TheFingerprintHoldsEveryInputThatDecidesTheGateway) {
  NatGatewayModel m;
  m.ProjectId = StringValue::Known("p-1");
  m.VpcId = StringValue::Known("vpc-1");
  m.SubnetId = StringValue::Known("subnet-1");
  // An unknown region adds an empty field, which shows as the two separators in a row after fip-1.
  m.Region = StringValue::Unknown();
  m.AvailabilityZone = StringValue::Known("region-1a");
  m.Tags = types::MapValue::Must(types::StringType(), {{"k", StringValue::Known("v")}});
  auto key = natCreateIdempotency(m, "fip-1");
  EXPECT_EQ(key.scope, "velmora_nat_gateway/p-1/vpc-1/subnet-1");
  EXPECT_EQ(key.fingerprint, R"(vpc-1|subnet-1|fip-1||region-1a|{"k":"v"})");
}

// The floating IP's replacement: the value either name resolves to.
TEST(NATGatewayPlan, MovingTheFloatingIPBetweenNamesReplacesNothing) {
  auto r = resource_nat_gateway::NewResource();
  tf::resource::SchemaResponse schema;
  r->Schema(base::Context::Background(), {}, schema);
  const auto& s = schema.schema;
  auto object = [&](std::map<std::string, Value> set) {
    std::map<std::string, Value> attrs;
    // Each attribute starts as a typed null, because an object value needs all the attributes of
    // its type; the given ones then replace the nulls.
    for (const auto& [name, a] : s.attributes) attrs.emplace(name, Value::Null(a.GetType()));
    for (auto& [k, v] : set) attrs[k] = v;
    return Value::Object(s.GetType(), attrs);
  };
  struct Case {
    const char* name;
    std::map<std::string, Value> prior;
    std::map<std::string, Value> config;
    bool replace;
  };
  const Value a = Value::String("fip-a");
  const Value b = Value::String("fip-b");
  const std::vector<Case> cases = {
      {"old to current name", {{"floating_ipid", a}}, {{"floating_ip_id", a}}, false},
      {"current to old name", {{"floating_ip_id", a}}, {{"floating_ipid", a}}, false},
      {"another IP, current name", {{"floating_ip_id", a}}, {{"floating_ip_id", b}}, true},
      {"another IP, old name", {{"floating_ipid", a}}, {{"floating_ipid", b}}, true},
      {"unchanged", {{"floating_ip_id", a}}, {{"floating_ip_id", a}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tf::tfsdk::State state(&s, object(c.prior));
    tf::tfsdk::Config config(&s, object(c.config));
    // The plan repeats the configuration, so the modifiers see the change exactly as written, with
    // no computed values filled in.
    tf::tfsdk::Plan plan(&s, object(c.config));
    bool replace = false;
    // A move between names changes both attributes: from old to current, floating_ipid goes from
    // fip-a to null and floating_ip_id from null to fip-a. Neither may ask for replacement, so the
    // answers of both attributes' modifiers are combined.
    for (const char* name : {"floating_ip_id", "floating_ipid"}) {
      const auto path = tf::tftypes::AttributePath().WithAttributeName(name);
      tf::planmodifier::Request req{.path = path,
                                    .config_value = object(c.config).Attribute(name),
                                    .state_value = object(c.prior).Attribute(name),
                                    .plan_value = object(c.config).Attribute(name),
                                    .config = &config,
                                    .state = &state,
                                    .plan = &plan};
      for (const auto& m : s.attributes.at(name).options.plan_modifiers) {
        // A fresh response for each modifier keeps one's answer from hiding another's; a single
        // request is enough to replace the gateway.
        tf::planmodifier::Response resp{.plan_value = req.plan_value};
        m->PlanModify(base::Context::Background(), req, resp);
        replace = replace || resp.requires_replace;
      }
    }
    EXPECT_EQ(replace, c.replace);
  }
}

}  // namespace
}  // namespace network
