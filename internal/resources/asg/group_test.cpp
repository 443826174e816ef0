// The group's update request: what an update sends, and what it leaves to
// the platform.
#include "internal/resources/asg/group.h"

#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_asg_auto_scaling_group_api.h"
#include "internal/resources/asg/frame.h"

namespace asg {
namespace {

namespace types = tf::types;
using types::StringValue;

// A stored group without a front door.
AsgAutoScalingGroupModel Prior() {
  // LoadBalancer, Description and Tags are not set here, so a case that needs a stored front door
  // has to add the block to the prior itself.
  AsgAutoScalingGroupModel m;
  m.Id = StringValue::Known("asg-1");
  m.ProjectId = StringValue::Known("p-1");
  m.Name = StringValue::Known("web");
  m.LaunchTemplateId = StringValue::Known("lt-1");
  m.LaunchTemplateVersion = StringValue::Known("$LATEST");
  m.MinSize = types::Int64Value::Known(1);
  m.MaxSize = types::Int64Value::Known(4);
  m.DesiredSize = types::Int64Value::Known(1);
  m.DefaultCooldownSeconds = types::Int64Value::Known(300);
  m.HealthCheckGracePeriodSeconds = types::Int64Value::Known(300);
  m.HealthCheckType = StringValue::Known("instance");
  m.SubnetIds = stringList({"subnet-a"});
  m.TerminationPolicies = stringList({"Default"});
  // Null differs from any known list, so a plan that names target groups counts as a change
  // against this prior.
  m.TargetGroupIds = types::ListValue::Null(types::StringType());
  return m;
}

// The plan of an update that leaves description, tags, target groups and
// termination policies to the platform.
AsgAutoScalingGroupModel Plan() {
  // Starting from the prior keeps the launch template id equal on both sides, which is why it is
  // missing from the wanted bodies unless a case changes it.
  AsgAutoScalingGroupModel m = Prior();
  m.Description = StringValue::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());
  // Unknown also differs from the prior's null, so buildGroupUpdate does reach its target group
  // step, but an unknown list puts nothing in the body.
  m.TargetGroupIds = types::ListValue::Unknown(types::StringType());
  m.TerminationPolicies = types::ListValue::Unknown(types::StringType());
  // A default block is not known, so buildGroupUpdate looks at the prior's block to decide whether
  // there is a front door to tear down.
  m.LoadBalancer = LoadBalancerValue();
  return m;
}

LoadBalancerValue KnownBlock(bool create) {
  types::AttrValues a;
  // Gives each declared attribute an entry of its own type before `create` and `port` are filled
  // in. The wanted bodies show that the entries left as they are do not get sent.
  for (const auto& [name, type] : LoadBalancerValue::AttributeTypes()) a[name] = type.ValueType();
  a["create"] = types::BoolValue::Known(create);
  // A setting beside `create`, so that the cases can tell a full request, which carries the port,
  // from a teardown, which must drop it.
  a["port"] = types::Int64Value::Known(8080);
  return resource_asg_auto_scaling_group::NewLoadBalancerValueMust(LoadBalancerValue::AttributeTypes(), a);
}

// Each case edits a fresh plan and prior, then compares the complete encoded body, so a field sent
// by mistake fails as surely as one left out. The wanted keys stand in alphabetical order; a new
// field has to be placed accordingly.
TEST(BuildGroupUpdate, SendsKnownInputsAndTheFrontDoorRule) {
  const std::string sizes = R"("defaultCooldownSeconds":300,"desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
                            R"("healthCheckType":"instance","launchTemplateVersion":"$LATEST","maxSize":4,"minSize":1,)";
  const struct {
    const char* name;
    // A plain function pointer is enough because the cases' lambdas capture nothing.
    void (*edit)(AsgAutoScalingGroupModel& plan, AsgAutoScalingGroupModel& prior);
    std::string want;
  } cases[] = {
      {"open inputs are left to the platform", [](auto&, auto&) {},
       "{" + sizes + R"("subnetIds":["subnet-a"]})"},
      {"a configured empty description and tags clear",
       [](auto& p, auto&) {
         // A known "" or {} is a value to send, unlike the unknowns from Plan(), which leave the
         // field out.
         p.Description = StringValue::Known("");
         p.Tags = types::MapValue::Must(types::StringType(), {});
       },
       R"({"defaultCooldownSeconds":300,"description":"","desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
       R"("healthCheckType":"instance","launchTemplateVersion":"$LATEST","maxSize":4,"minSize":1,)"
       R"("subnetIds":["subnet-a"],"tags":{}})"},
      {"another launch template and known target groups",
       [](auto& p, auto&) {
         p.LaunchTemplateId = StringValue::Known("lt-2");
         // An empty list that is known is sent as [], which clears the bindings.
         p.TargetGroupIds = stringList({});
       },
       R"({"defaultCooldownSeconds":300,"desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
       R"("healthCheckType":"instance","launchTemplateId":"lt-2","launchTemplateVersion":"$LATEST","maxSize":4,)"
       R"("minSize":1,"subnetIds":["subnet-a"],"targetGroupIds":[]})"},
      {"a planned block sends its request and not the target groups as stored",
       [](auto& p, auto& s) {
         // With a known block the target groups go along only when they changed. Here both sides
         // hold tg-1, so the list stays out; the platform answers 400 to an owned front door
         // beside target groups.
         p.LoadBalancer = KnownBlock(true);
         p.TargetGroupIds = stringList({"tg-1"});
         s.TargetGroupIds = stringList({"tg-1"});
       },
       R"({"defaultCooldownSeconds":300,"desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
       R"("healthCheckType":"instance","launchTemplateVersion":"$LATEST","loadBalancer":{"create":true,"port":8080},)"
       R"("maxSize":4,"minSize":1,"subnetIds":["subnet-a"]})"},
      {"a block planned away tears the front door down",
       [](auto&, auto& s) { s.LoadBalancer = KnownBlock(true); },
       R"({"defaultCooldownSeconds":300,"desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
       R"("healthCheckType":"instance","launchTemplateVersion":"$LATEST","loadBalancer":{"create":false},)"
       R"("maxSize":4,"minSize":1,"subnetIds":["subnet-a"]})"},
      {"a block planned away binds the configured target groups with the teardown",
       [](auto& p, auto& s) {
         // The planned block is not known while the stored one is, which gives {"create":false}.
         // The list went from null to tg-1, so it travels in the same request and the group does
         // not stay unbound.
         s.LoadBalancer = KnownBlock(true);
         p.TargetGroupIds = stringList({"tg-1"});
       },
       R"({"defaultCooldownSeconds":300,"desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
       R"("healthCheckType":"instance","launchTemplateVersion":"$LATEST","loadBalancer":{"create":false},)"
       R"("maxSize":4,"minSize":1,"subnetIds":["subnet-a"],"targetGroupIds":["tg-1"]})"},
      {"the kept create false block sends changed target groups",
       [](auto& p, auto& s) {
         // A kept `create` false block is sent again on each update, so only the comparison of the
         // lists lets the target groups through. The new list is sent whole, not just tg-2.
         s.LoadBalancer = KnownBlock(false);
         p.LoadBalancer = KnownBlock(false);
         s.TargetGroupIds = stringList({"tg-1"});
         p.TargetGroupIds = stringList({"tg-1", "tg-2"});
       },
       R"({"defaultCooldownSeconds":300,"desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
       R"("healthCheckType":"instance","launchTemplateVersion":"$LATEST","loadBalancer":{"create":false},)"
       R"("maxSize":4,"minSize":1,"subnetIds":["subnet-a"],"targetGroupIds":["tg-1","tg-2"]})"},
      {"create false planned sends only that",
       [](auto& p, auto& s) {
         // The planned block still holds port 8080, yet the request carries `create` alone. The
         // target groups are unknown and stay out.
         s.LoadBalancer = KnownBlock(true);
         p.LoadBalancer = KnownBlock(false);
       },
       R"({"defaultCooldownSeconds":300,"desiredSize":1,"healthCheckGracePeriodSeconds":300,)"
       R"("healthCheckType":"instance","launchTemplateVersion":"$LATEST","loadBalancer":{"create":false},)"
       R"("maxSize":4,"minSize":1,"subnetIds":["subnet-a"]})"},
  };
  for (const auto& c : cases) {
    AsgAutoScalingGroupModel plan = Plan(), prior = Prior();
    c.edit(plan, prior);
    tf::diag::Diagnostics diags;
    gen::JSONWriter w;
    ASSERT_TRUE(gen::EncodeJSON(w, buildGroupUpdate(plan, prior, diags)));
    EXPECT_EQ(w.Take(), c.want) << c.name;
    EXPECT_FALSE(diags.HasError()) << c.name;
  }
}

// A create's key depends on the project and the name, not on the settings: raising the maximum
// from 4 to 9 and changing the launch template leaves the fingerprint as it was.
TEST(GroupIdempotency, TheNameAloneUnderTheProject) {
  AsgAutoScalingGroupModel a = Prior(), b = Prior();
  b.MaxSize = types::Int64Value::Known(9);
  b.LaunchTemplateId = StringValue::Known("lt-other");
  EXPECT_EQ(resource_asg_auto_scaling_group::CreateKey(a).scope, "velmora_asg_auto_scaling_group/p-1/web");
  EXPECT_EQ(resource_asg_auto_scaling_group::CreateKey(a).fingerprint, "web");
  EXPECT_EQ(resource_asg_auto_scaling_group::CreateKey(a).fingerprint, resource_asg_auto_scaling_group::CreateKey(b).fingerprint);
}

}  // namespace
}  // namespace asg
