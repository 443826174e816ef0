// The blueprint of a launch template's `version` block towards the API and
// back, and the comparison that decides whether a template needs a new
// version.
#include "internal/resources/asg/launch_template.h"

#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_asg_launch_template_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/asg/test_support.h"

namespace asg {
namespace {

namespace types = tf::types;
using resource_asg_launch_template::MetadataOptionsValue;
using resource_asg_launch_template::ReadVersion;
using resource_asg_launch_template::VersionBody;
using resource_asg_launch_template::VersionValue;
using types::StringValue;

using testing::NullVersionBlock;

// The result is compared as text, so member order and left-out members count as well as values.
std::string RequestJSON(const gen::LaunchTemplateVersionSpec& request) {
  gen::JSONWriter w;
  EXPECT_TRUE(gen::EncodeJSON(w, request));
  return w.Take();
}

// Each member is taken as a general value, so a case can pass it known, null or unknown
// independently of the others.
types::ObjectValue Options(types::AnyValue endpoint, types::AnyValue hops, types::AnyValue tokens,
                           types::AnyValue tags) {
  return types::ObjectValue::Must(MetadataOptionsValue::AttributeTypes(), {{"http_endpoint", endpoint},
                                                                         {"http_put_response_hop_limit", hops},
                                                                         {"http_tokens", tokens},
                                                                         {"instance_metadata_tags", tags}});
}

// Three attributes are known, several are unknown and the rest stay null from the base block. A
// test can thus see unknown and null treated alike in a request but differently in a comparison.
VersionValue Planned() {
  VersionValue f = NullVersionBlock();
  f.AgentEnabled = types::BoolValue::Known(true);
  f.ImageId = StringValue::Known("img-1");
  f.InstanceType = StringValue::Known("m1.small");
  f.Description = StringValue::Unknown();
  f.FloatingIpPool = StringValue::Unknown();
  f.MetadataOptions = types::ObjectValue::Unknown(MetadataOptionsValue::AttributeTypes());
  f.SecurityGroupIds = types::ListValue::Unknown(types::StringType());
  f.TagsAtLaunch = types::MapValue::Unknown(types::StringType());
  return f;
}

// Each case edits the same starting block and states the exact request text expected. Together the
// cases separate a known empty value, which is sent, from an unknown or null one, which is left
// out.
TEST(VersionBody, SendsKnownValuesOnly) {
  const struct {
    const char* name;
    void (*edit)(VersionValue&);
    const char* want;
  } cases[] = {
      {"unknowns left out", [](VersionValue&) {},
       R"({"agentEnabled":true,"imageId":"img-1","instanceType":"m1.small"})"},
      {"empty texts, list and map sent",
       [](VersionValue& f) {
         // All five are known values, so "", [], {} and 0 each appear in the body instead of being
         // dropped as empty.
         f.Description = StringValue::Known("");
         f.SubnetIdStrategy = StringValue::Known("");
         f.SecurityGroupIds = stringList({});
         f.TagsAtLaunch = types::MapValue::Must(types::StringType(), {});
         f.RootVolumeSizeBytes = types::Int64Value::Known(0);
       },
       R"({"agentEnabled":true,"description":"","imageId":"img-1","instanceType":"m1.small",)"
       R"("rootVolumeSizeBytes":0,"securityGroupIds":[],"subnetIdStrategy":"","tagsAtLaunch":{}})"},
      {"required texts always, empty when not known",
       [](VersionValue& f) {
         // The null flag disappears from the body, but the two required texts are written as ""
         // whether they are unknown or null.
         f.AgentEnabled = types::BoolValue::Null();
         f.ImageId = StringValue::Unknown();
         f.InstanceType = StringValue::Null();
       },
       R"({"imageId":"","instanceType":""})"},
      {"metadata options with their known members",
       [](VersionValue& f) {
         // Two members are known and are sent, while the unknown token setting and the null tags
         // setting are both left out.
         f.MetadataOptions =
             Options(StringValue::Known("disabled"), types::Int64Value::Known(2), StringValue::Unknown(),
                     StringValue::Null());
       },
       R"({"agentEnabled":true,"imageId":"img-1","instanceType":"m1.small",)"
       R"("metadataOptions":{"httpEndpoint":"disabled","httpPutResponseHopLimit":2}})"},
      {"metadata options with no member known",
       [](VersionValue& f) {
         // The object itself is known even though its members are null, so it is sent as {} and
         // not omitted.
         f.MetadataOptions = Options(StringValue::Null(), types::Int64Value::Null(), StringValue::Null(),
                                     StringValue::Null());
       },
       R"({"agentEnabled":true,"imageId":"img-1","instanceType":"m1.small","metadataOptions":{}})"},
      {"lists, maps and texts",
       [](VersionValue& f) {
         // The groups are given out of alphabetical order to show that the list is sent in the
         // order it was planned.
         f.SecurityGroupIds = stringList({"sg-b", "sg-a"});
         f.TagsAtLaunch = types::MapValue::Must(types::StringType(), {{"k", StringValue::Known("v")}});
         f.UserData = StringValue::Known("#cloud-config\n");
         f.KeyPairName = StringValue::Known("ops");
         // A known false is sent, unlike the null flag in the earlier case.
         f.AgentEnabled = types::BoolValue::Known(false);
       },
       R"({"agentEnabled":false,"imageId":"img-1","instanceType":"m1.small","keyPairName":"ops",)"
       R"("securityGroupIds":["sg-b","sg-a"],"tagsAtLaunch":{"k":"v"},"userData":"#cloud-config\n"})"},
  };
  for (const auto& c : cases) {
    // A new block for each case keeps one edit from leaking into the next.
    VersionValue f = Planned();
    c.edit(f);
    tf::diag::Diagnostics diags;
    EXPECT_EQ(RequestJSON(VersionBody(f, diags)), c.want) << c.name;
    EXPECT_FALSE(diags.HasError()) << c.name;
  }
}

// Builds a record by decoding JSON, so members missing from the text are absent in the record,
// just as in an answer from the platform.
gen::LaunchTemplateVersion Stored(const char* json) {
  auto v = gen::ParseJSON(json);
  EXPECT_TRUE(v) << json;
  gen::LaunchTemplateVersion out;
  EXPECT_TRUE(gen::DecodeJSON(*v, out, ""));
  return out;
}

// Reads two records against different priors: a bare one with nothing before it, the same one
// against configured empty values, and a full one with nothing before it. What is absent from the
// record may thus end as null or as the prior's empty form.
TEST(ReadVersion, ReadsTheStoredVersionAgainstThePriorValues) {
  // The record leaves out every optional blueprint member, so whatever those attributes become is
  // decided by the prior alone.
  const gen::LaunchTemplateVersion bare = Stored(
      R"({"agentEnabled":false,"id":"ltv-1","imageId":"img-1","instanceType":"m1.small","templateId":"lt-1",)"
      R"("versionNumber":1,"createdAt":"2026-01-01T00:00:00Z","createdBy":"u"})");
  tf::diag::Diagnostics diags;

  // Nothing before (an import): absent values are null.
  VersionValue got = ReadVersion(VersionValue(), bare, diags);
  // False is present in the record and must not be confused with an absent value.
  EXPECT_EQ(got.AgentEnabled, types::BoolValue::Known(false));
  EXPECT_EQ(got.ImageId, StringValue::Known("img-1"));
  EXPECT_TRUE(got.Description.IsNull());
  EXPECT_TRUE(got.SubnetIdStrategy.IsNull());
  EXPECT_TRUE(got.RootVolumeSizeBytes.IsNull());
  EXPECT_TRUE(got.SecurityGroupIds.IsNull());
  EXPECT_TRUE(got.TagsAtLaunch.IsNull());
  EXPECT_TRUE(got.MetadataOptions.IsNull());
  // A null object still carries the types of its four members.
  EXPECT_EQ(got.MetadataOptions.AttributeTypes().size(), 4u);

  // A configured "" and empty collections, which the platform leaves out,
  // keep their planned form; any other prior text does not come back.
  VersionValue prior = NullVersionBlock();
  prior.Description = StringValue::Known("");
  prior.UserData = StringValue::Known("");
  // This prior is not empty, so its absence from the record is a real difference and must not be
  // hidden by keeping "old".
  prior.KeyPairName = StringValue::Known("old");
  prior.SubnetIdStrategy = StringValue::Known("");
  prior.SecurityGroupIds = stringList({});
  prior.TagsAtLaunch = types::MapValue::Must(types::StringType(), {});
  // The record is the same as before and only the prior differs, so each changed result below
  // comes from the prior.
  got = ReadVersion(prior, bare, diags);
  EXPECT_EQ(got.Description, StringValue::Known(""));
  EXPECT_EQ(got.UserData, StringValue::Known(""));
  EXPECT_TRUE(got.KeyPairName.IsNull());
  EXPECT_EQ(got.SubnetIdStrategy, StringValue::Known(""));
  EXPECT_EQ(got.SecurityGroupIds, stringList({}));
  EXPECT_EQ(got.TagsAtLaunch, types::MapValue::Must(types::StringType(), {}));

  const gen::LaunchTemplateVersion full = Stored(
      R"({"agentEnabled":true,"id":"ltv-2","imageId":"img-1","instanceType":"m1.small","templateId":"lt-1",)"
      R"("versionNumber":2,"createdAt":"2026-01-01T00:00:00Z","createdBy":"u","description":"",)"
      R"("subnetIdStrategy":"","rootVolumeSizeBytes":0,"securityGroupIds":["sg-1"],"tagsAtLaunch":{"a":"b"},)"
      R"("metadataOptions":{"httpTokens":"required"}})");
  got = ReadVersion(VersionValue(), full, diags);
  // With no prior, an answered empty description becomes null, while the empty subnet strategy
  // below stays "". The rule belongs to the attribute and not to empty texts in general.
  EXPECT_TRUE(got.Description.IsNull());
  EXPECT_EQ(got.SubnetIdStrategy, StringValue::Known(""));
  // An answered 0 is a value, whereas the bare record, which had no size, gave null.
  EXPECT_EQ(got.RootVolumeSizeBytes, types::Int64Value::Known(0));
  EXPECT_EQ(got.SecurityGroupIds, stringList({"sg-1"}));
  EXPECT_EQ(got.TagsAtLaunch, types::MapValue::Must(types::StringType(), {{"a", StringValue::Known("b")}}));
  // The record names one option, so the object is known and its other three members are null.
  EXPECT_EQ(got.MetadataOptions, Options(StringValue::Null(), types::Int64Value::Null(),
                                         StringValue::Known("required"), StringValue::Null()));
  // The same collection went through all three reads, so this one check covers them all.
  EXPECT_FALSE(diags.HasError());
}

// Starts from a plan that must count as unchanged, then applies one change at a time, each of
// which must be noticed.
TEST(SameConfiguredBlueprint, ComparesWhatTheConfigurationAsksFor) {
  VersionValue prior = NullVersionBlock();
  prior.AgentEnabled = types::BoolValue::Known(true);
  prior.ImageId = StringValue::Known("img-1");
  prior.InstanceType = StringValue::Known("m1.small");
  prior.SubnetIdStrategy = StringValue::Known("inherited");
  // The stored options are complete, including members the configuration will leave open.
  prior.MetadataOptions = Options(StringValue::Known("enabled"), types::Int64Value::Known(1),
                                  StringValue::Known("required"), StringValue::Known("disabled"));
  // The configuration sets the two required texts and the endpoint option;
  // agent_enabled takes its default.
  VersionValue config = NullVersionBlock();
  config.ImageId = prior.ImageId;
  config.InstanceType = prior.InstanceType;
  // One member is configured and three are null, so the comparison has to look inside the object.
  config.MetadataOptions = Options(StringValue::Known("enabled"), types::Int64Value::Null(), StringValue::Null(),
                                   StringValue::Null());
  // The plan an update makes: what the configuration leaves to the
  // platform is unknown.
  VersionValue plan = Planned();
  // The endpoint matches the stored one and the other members are open, so the hop limit of 1 and
  // the rest are never compared.
  plan.MetadataOptions = Options(StringValue::Known("enabled"), types::Int64Value::Unknown(),
                                 StringValue::Unknown(), StringValue::Unknown());
  // The stored "inherited" must not count as a change against this open value.
  plan.SubnetIdStrategy = StringValue::Unknown();

  // The known agent_enabled is compared although the configuration leaves it null, and it matches
  // the stored true.
  EXPECT_TRUE(sameConfiguredBlueprint(plan, prior, config));
  // A plan that already holds the stored values, with nothing unknown, must also count as
  // unchanged.
  EXPECT_TRUE(sameConfiguredBlueprint(prior, prior, config));

  const struct {
    const char* name;
    // Most edits change the plan and the configuration together, as a configured value would. The
    // default case edits the plan alone: agent_enabled stays null in the configuration, yet a
    // planned false against the stored true is still a difference.
    void (*edit)(VersionValue& plan, VersionValue& config);
  } changes[] = {
      {"another image", [](VersionValue& p, VersionValue& c) { p.ImageId = c.ImageId = StringValue::Known("img-2"); }},
      {"an image not known yet",
       [](VersionValue& p, VersionValue& c) { p.ImageId = c.ImageId = StringValue::Unknown(); }},
      {"the default against a stored false",
       [](VersionValue& p, VersionValue&) { p.AgentEnabled = types::BoolValue::Known(false); }},
      {"a newly configured text",
       [](VersionValue& p, VersionValue& c) { p.KeyPairName = c.KeyPairName = StringValue::Known("ops"); }},
      {"a configured empty list against none",
       [](VersionValue& p, VersionValue& c) { p.SecurityGroupIds = c.SecurityGroupIds = stringList({}); }},
      {"another metadata option",
       [](VersionValue& p, VersionValue& c) {
         // The endpoint is configured on both sides, so "disabled" against the stored "enabled"
         // decides the result.
         p.MetadataOptions = c.MetadataOptions = Options(StringValue::Known("disabled"), types::Int64Value::Null(),
                                                         StringValue::Null(), StringValue::Null());
       }},
      {"metadata options left out but planned",
       [](VersionValue& p, VersionValue& c) {
         // The planned object is null and not unknown, so it is not skipped as open. It is
         // compared with the stored options and differs from them.
         c.MetadataOptions = types::ObjectValue::Null(MetadataOptionsValue::AttributeTypes());
         p.MetadataOptions = types::ObjectValue::Null(MetadataOptionsValue::AttributeTypes());
       }},
  };
  for (const auto& c : changes) {
    // Both blocks are copied for each case, so every change is measured against the unchanged
    // starting point.
    VersionValue p = plan, cf = config;
    c.edit(p, cf);
    EXPECT_FALSE(sameConfiguredBlueprint(p, prior, cf)) << c.name;
  }
}

}  // namespace
}  // namespace asg
