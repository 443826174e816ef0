// The owned front door's request from a planned block, and the block from what
// the group reports.
#include "internal/resources/asg/group.h"

#include <gtest/gtest.h>

#include <string>

#include "internal/resources/asg/frame.h"

namespace asg {
namespace {

namespace types = tf::types;
using resource_asg_auto_scaling_group::HealthCheckValue;
using resource_asg_auto_scaling_group::ListenerValue;
using types::StringValue;

// Builds a known object whose members are all unknown, as opposed to an unknown object. The
// difference matters to the request: a known listener is sent even when empty, an unknown one is
// left out.
types::ObjectValue UnknownMembers(const types::AttrTypes& t) {
  types::AttrValues v;
  for (const auto& [name, type] : t) {
    if (type.As<types::ListType>()) {
      // The element type is fixed to string, so `t` may only hold lists of strings.
      v[name] = types::ListValue::Unknown(types::StringType());
    } else {
      // value() throws if the type refuses the unknown, so a bad attribute type stops the test
      // here.
      v[name] = type.ValueFromTerraform(tf::tftypes::Value::Unknown(type.TerraformType())).value();
    }
  }
  return types::ObjectValue::Must(t, v);
}

// A block as planned for a new group with no settings: the defaults known,
// everything else open.
types::AttrValues PlannedBlock() {
  return {{"create", types::BoolValue::Unknown()},
          {"dns_name", StringValue::Unknown()},
          {"health_check", types::ObjectValue::Unknown(HealthCheckValue::AttributeTypes())},
          {"internal_ip", StringValue::Unknown()},
          {"listener", types::ObjectValue::Unknown(ListenerValue::AttributeTypes())},
          {"listener_id", StringValue::Unknown()},
          {"load_balancer_id", StringValue::Unknown()},
          {"port", types::Int64Value::Known(80)},
          {"protocol", StringValue::Known("HTTP")},
          {"reason", StringValue::Unknown()},
          {"scheme", StringValue::Known("internet-facing")},
          {"status", StringValue::Unknown()},
          {"target_group_id", StringValue::Unknown()}};
}

// Takes the attributes by value, so a case can go on changing its own map.
LoadBalancerValue Block(types::AttrValues attrs) {
  return resource_asg_auto_scaling_group::NewLoadBalancerValueMust(LoadBalancerValue::AttributeTypes(), attrs);
}

// Returns a changed copy and leaves the argument alone, which lets calls be nested and lets
// several cases start from the same `listener` or `health`.
types::ObjectValue With(types::ObjectValue object, const std::string& name, types::AnyValue value) {
  types::AttrValues attrs = object.Attributes();
  attrs[name] = std::move(value);
  return types::ObjectValue::Must(object.AttributeTypes(), attrs);
}

std::string RequestJSON(const std::optional<gen::AutoScalingGroupLoadBalancerSpec>& request) {
  // "none" keeps a missing request apart from one that encodes to an empty object.
  if (!request) return "none";
  gen::JSONWriter w;
  // EXPECT rather than ASSERT, since the ASSERT macros need a function that returns void.
  EXPECT_TRUE(gen::EncodeJSON(w, *request));
  return w.Take();
}

// Each case compares the whole encoded text, so a setting sent by mistake fails it just as a
// missing one does. The wanted texts also fix the order of the keys.
TEST(LbSpecFromPlan, SendsWhatIsKnown) {
  const types::ObjectValue listener = UnknownMembers(ListenerValue::AttributeTypes());
  const types::ObjectValue health = UnknownMembers(HealthCheckValue::AttributeTypes());
  const types::ListValue arns = stringList({"arn:velmora:acm:r:p:certificate/cert-a", "cert-b"});
  const struct {
    const char* name;
    LoadBalancerValue block;
    const char* want;
  } cases[] = {
      {"no block", LoadBalancerValue(), "none"},
      {"an unknown block", resource_asg_auto_scaling_group::NewLoadBalancerValueUnknown(), "none"},
      {"the defaults", Block(PlannedBlock()), R"({"port":80,"protocol":"HTTP","scheme":"internet-facing"})"},
      {"create false alone", [] {
         // Port, protocol and scheme stay known in this block, yet none of them may appear beside
         // `create`.
         auto a = PlannedBlock();
         a["create"] = types::BoolValue::Known(false);
         return Block(a);
       }(),
       R"({"create":false})"},
      {"create true and a health check", [&] {
         auto a = PlannedBlock();
         a["create"] = types::BoolValue::Known(true);
         // A known 0 is a setting and is sent; the health check's other members are unknown and
         // left out.
         a["health_check"] = With(With(health, "path", StringValue::Known("/healthz")), "interval_ms",
                                  types::Int64Value::Known(0));
         return Block(a);
       }(),
       R"({"create":true,"healthCheck":{"interval_ms":0,"path":"/healthz"},"port":80,"protocol":"HTTP",)"
       R"("scheme":"internet-facing"})"},
      {"a listener with both certificate forms sends the list", [&] {
         // The generated body may carry both forms; the single id is cleared when the list is
         // present. The ARN goes out as configured, not cut down to its id.
         auto a = PlannedBlock();
         a["listener"] = With(With(With(listener, "certificate_ids", arns), "certificate_id",
                                   StringValue::Known("cert-a")),
                              "protocol", StringValue::Known("HTTPS"));
         return Block(a);
       }(),
       R"({"listener":{"certificateIds":["arn:velmora:acm:r:p:certificate/cert-a","cert-b"],"protocol":"HTTPS"},)"
       R"("port":80,"protocol":"HTTP","scheme":"internet-facing"})"},
      {"an empty list leaves the single certificate", [&] {
         // The empty list is known but is not sent, so nothing clears the single id and it goes
         // out alone.
         auto a = PlannedBlock();
         a["listener"] = With(With(listener, "certificate_ids", stringList({})), "certificate_id",
                              StringValue::Known("cert-a"));
         return Block(a);
       }(),
       R"({"listener":{"certificateId":"cert-a"},"port":80,"protocol":"HTTP","scheme":"internet-facing"})"},
      {"a listener with nothing known", [&] {
         // The listener is known though its members are not, so the key is sent with an empty
         // object. In the defaults case the listener itself is unknown and the key is absent.
         auto a = PlannedBlock();
         a["listener"] = listener;
         return Block(a);
       }(),
       R"({"listener":{},"port":80,"protocol":"HTTP","scheme":"internet-facing"})"},
  };
  for (const auto& c : cases) {
    // Fresh diagnostics for each case, so that one case's error is not counted against the next.
    tf::diag::Diagnostics diags;
    EXPECT_EQ(RequestJSON(lbSpecFromPlan(c.block, diags)), c.want) << c.name;
    EXPECT_FALSE(diags.HasError()) << c.name;
  }
}

gen::AutoScalingGroupLoadBalancer Reported(const char* json) {
  auto v = gen::ParseJSON(json);
  EXPECT_TRUE(v) << json;
  gen::AutoScalingGroupLoadBalancer out;
  EXPECT_TRUE(gen::DecodeJSON(*v, out, ""));
  return out;
}

// The reference points into `o`, so it must not be used after the model's block is assigned again.
// A name that is absent makes at() throw.
const types::AnyValue& Attr(const types::ObjectValue& o, const std::string& name) {
  return o.Attributes().at(name);
}

// One model and one set of diagnostics run through all the steps, so their order matters: a step
// that does not set the block starts from what the previous sync left, and the last check covers
// every sync.
TEST(SyncOwnedLB, CopiesTheReportedFrontDoor) {
  tf::diag::Diagnostics diags;
  AsgAutoScalingGroupModel m;

  // Without a front door: null, whatever was planned...
  m.LoadBalancer = Block(PlannedBlock());
  // `create` is unknown in this plan, not false, so the block is not kept.
  syncOwnedLB(m, std::nullopt, diags);
  EXPECT_TRUE(m.LoadBalancer.IsNull());

  // ...but a block asking for none is kept, its open values null.
  auto teardown = PlannedBlock();
  teardown["create"] = types::BoolValue::Known(false);
  m.LoadBalancer = Block(teardown);
  syncOwnedLB(m, std::nullopt, diags);
  // An ASSERT, because the checks below read members that mean something only in a known block.
  ASSERT_TRUE(types::Known(m.LoadBalancer));
  EXPECT_EQ(m.LoadBalancer.Create, types::BoolValue::Known(false));
  EXPECT_EQ(m.LoadBalancer.Port, types::Int64Value::Known(80));
  EXPECT_TRUE(m.LoadBalancer.Status.IsNull());
  // The health check was unknown as a whole, so it is replaced by a null instead of being walked
  // member by member.
  EXPECT_TRUE(m.LoadBalancer.HealthCheck.IsNull());
  // The null still carries its attribute types, which the rebuilt block needs to match its schema.
  EXPECT_EQ(m.LoadBalancer.HealthCheck.AttributeTypes().size(), 8u);

  // A reported front door after an import: create true, absent members null.
  m.LoadBalancer = LoadBalancerValue();
  syncOwnedLB(m,
              Reported(R"({"listener":{"port":443,"protocol":"HTTPS","certificateId":"cert-a"},"port":8080,)"
                       R"("protocol":"HTTP","scheme":"internal","status":"creating","loadBalancerId":"lb-1"})"),
              diags);
  // With a null held block there is no `create` to keep, so a reported front door counts as asked
  // for.
  EXPECT_EQ(m.LoadBalancer.Create, types::BoolValue::Known(true));
  EXPECT_EQ(m.LoadBalancer.Status, StringValue::Known("creating"));
  EXPECT_EQ(m.LoadBalancer.LoadBalancerId, StringValue::Known("lb-1"));
  EXPECT_TRUE(m.LoadBalancer.DnsName.IsNull());
  EXPECT_TRUE(m.LoadBalancer.HealthCheck.IsNull());
  // Only the single id was reported; it fills the list as one element and also stays in
  // `certificate_id`.
  EXPECT_EQ(Attr(m.LoadBalancer.Listener, "certificate_ids"), types::AnyValue(stringList({"cert-a"})));
  EXPECT_EQ(Attr(m.LoadBalancer.Listener, "certificate_id"), types::AnyValue(StringValue::Known("cert-a")));

  // No certificate at all: a null list; a health check's absent members null.
  syncOwnedLB(m,
              Reported(R"({"listener":{"port":80,"protocol":"HTTP","certificateIds":[]},"port":80,"protocol":"HTTP",)"
                       R"("scheme":"internet-facing","status":"active","healthCheck":{"path":"","enabled":true}})"),
              diags);
  // The held list is ["cert-a"] from the step before, yet an empty answer gives null: the held
  // list only shapes references that were answered.
  EXPECT_TRUE(Attr(m.LoadBalancer.Listener, "certificate_ids").IsNull());
  // A reported empty text is a value and stays known; only members absent from the answer become
  // null.
  EXPECT_EQ(Attr(m.LoadBalancer.HealthCheck, "path"), types::AnyValue(StringValue::Known("")));
  EXPECT_EQ(Attr(m.LoadBalancer.HealthCheck, "enabled"), types::AnyValue(types::BoolValue::Known(true)));
  EXPECT_TRUE(Attr(m.LoadBalancer.HealthCheck, "timeout_ms").IsNull());

  // Certificates configured as ARNs keep that form where the ids match, and
  // a known create stays.
  auto planned = PlannedBlock();
  planned["create"] = types::BoolValue::Known(true);
  planned["listener"] = With(UnknownMembers(ListenerValue::AttributeTypes()), "certificate_ids",
                             stringList({"arn:velmora:acm:r:p:certificate/cert-a", "arn:velmora:acm:r:p:certificate/cert-x"}));
  m.LoadBalancer = Block(planned);
  syncOwnedLB(m,
              Reported(R"({"listener":{"port":443,"protocol":"HTTPS","certificateIds":["cert-a","cert-b"]},)"
                       R"("port":80,"protocol":"HTTP","scheme":"internet-facing","status":"active"})"),
              diags);
  // The answer decides which certificates are listed and the configuration only how they are
  // written: cert-x was not answered and drops out, cert-b was not configured and stays an id.
  EXPECT_EQ(Attr(m.LoadBalancer.Listener, "certificate_ids"),
            types::AnyValue(stringList({"arn:velmora:acm:r:p:certificate/cert-a", "cert-b"})));
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace asg
