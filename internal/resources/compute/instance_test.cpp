/*
 * Checks the plan rules, create bodies, idempotency keys, state sync and import forms of
 * velmora_instance without a platform to talk to. The plan tests build raw objects from attribute
 * maps, pass them through PlanUpdate and look at the replacement paths and diagnostics that come
 * out. The create and sync tests start from BaseModel, set the few fields they are about and
 * compare the body, key or model that results. All of them share one schema, so tests that alter
 * attributes work on a copy.
 */
#include "internal/resources/compute/instance.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/server/plan_engine.h"
#include "framework/tfsdk/data.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/compute/test_support.h"

namespace compute {
namespace {

namespace types = tf::types;
using tf::tftypes::AttributePath;
using tf::tftypes::Number;
using tf::tftypes::Value;
using types::BoolValue;
using types::Int64Value;
using types::StringValue;

// Handed out by reference because Config, State and Plan below keep its address; a schema returned
// by value would be gone while they still point to it.
const tf::schema::Schema& Schema() { return InstanceSchema(); }

using Attrs = std::map<std::string, Value>;

// An object of the schema with every attribute null but those given.
Value Object(const Attrs& given) {
  std::map<std::string, Value> attrs;
  // An object value has to carry each attribute of its type, so the ones a test does not mention
  // are filled with a null of the right type.
  for (const auto& [name, a] : Schema().attributes) attrs.emplace(name, Value::Null(a.GetType()));
  // Every schema name is already in the map as null, so a plain insert would leave the null in
  // place; the given value has to overwrite it.
  for (const auto& [name, v] : given) attrs.insert_or_assign(name, v);
  return Value::Object(Schema().GetType(), attrs);
}

Value S(const char* s) { return Value::String(s); }
Value N(std::int64_t n) { return Value::Number(Number::FromInt64(n)); }
Value B(bool b) { return Value::Bool(b); }
// The type comes from the schema, since an unknown carries one too. A name the schema lacks makes
// at() throw, which exposes a typo in a test.
Value Unknown(const char* name) { return Value::Unknown(Schema().attributes.at(name).GetType()); }

// What the framework plans for an update of `prior` to `config`: the CLI's
// proposal (configured values, computed ones from the prior state), then
// computed attributes marked unknown and the plan modifiers run.
struct Planned {
  // Paths of the attributes that asked for a replacement, as text, so that a case can list them by
  // name.
  std::vector<std::string> replace;
  tf::diag::Diagnostics diags;
};
Planned PlanUpdate(const Attrs& prior_attrs, const Attrs& config_attrs) {
  const Value prior = Object(prior_attrs);
  const Value config = Object(config_attrs);
  Attrs proposed;
  for (const auto& [name, a] : Schema().attributes) {
    const Value c = config.Attribute(name);
    // An attribute left out of the configuration keeps its prior value only if it is computed; any
    // other becomes null. With kBase as prior and no vcpus configured, the proposal carries vcpus
    // 1.
    proposed[name] = c.IsNull() && a.IsComputed() ? prior.Attribute(name) : c;
  }
  Value plan = Object(proposed);
  // Marking happens only if the proposal differs from the prior state. Without this test an update
  // that changes nothing would turn computed attributes unknown, and the "nothing changes" case
  // would no longer describe an idle plan.
  if (!(plan == prior)) plan = tf::server::MarkComputedUnknown(Schema(), plan, config);
  Planned out;
  std::vector<AttributePath> paths;
  // The modifiers see configuration, prior state and marked plan together; replacement paths and
  // diagnostics are the two results the tests look at.
  tf::server::RunPlanModifiers(base::Context::Background(), Schema(), tf::tfsdk::Config(&Schema(), config),
                               tf::tfsdk::State(&Schema(), prior), tf::tfsdk::Plan(&Schema(), plan), paths,
                               out.diags);
  for (const auto& p : paths) out.replace.push_back(p.String());
  return out;
}

// The prior state of most plan cases. It is fully known for the attributes under test, and its
// volume of 20 GiB is the 21474836480 that the shrink error quotes.
const Attrs kBase = {{"id", S("i-1")},
                     {"project_id", S("p-one")},
                     {"name", S("web")},
                     {"image_id", S("img-a")},
                     {"instance_type", S("m1.small")},
                     {"vcpus", N(1)},
                     {"memory_bytes", N(2 * kGiB)},
                     {"root_volume_size_bytes", N(20 * kGiB)},
                     {"no_network", B(false)}};

// Takes its first map by value, so kBase and the shared config stay as they are from one case to
// the next. Where both maps have a name, the second one wins.
Attrs With(Attrs a, const Attrs& more) {
  for (const auto& [k, v] : more) a.insert_or_assign(k, v);
  return a;
}

TEST(InstancePlan, RulesDecideReplacement) {
  // Leaves out vcpus, memory and volume size on purpose: these then come from the prior state, and
  // a case that sets one of them changes just that one.
  const Attrs config = {{"name", S("web")}, {"image_id", S("img-a")}, {"instance_type", S("m1.small")}};
  struct Case {
    const char* name;
    Attrs prior;
    Attrs config;
    // Compared as a whole, so an extra replacement path fails the case as much as a missing one.
    std::vector<std::string> replace;
    const char* error;  // summary, or nullptr
  };
  // The tags case matters beyond tags: a changed plan marks unconfigured computed attributes
  // unknown, and vcpus or memory_bytes would ask for a replacement if the state's value were not
  // put back first. The pool cases cover a move between spellings, a real change under each
  // spelling and a removal, of which only the real changes replace. For no_network, null equals
  // false while unknown counts as a change.
  const Case cases[] = {
      {"nothing changes", kBase, config, {}, nullptr},
      {"image", kBase, With(config, {{"image_id", S("img-b")}}), {"image_id"}, nullptr},
      {"display name only", kBase, With(config, {{"display_name", S("x")}}), {}, nullptr},
      {"unconfigured shape keeps state", kBase, With(config, {{"tags", Value::Map(types::StringType().TerraformType(), {})}}), {}, nullptr},
      {"vcpus", kBase, With(config, {{"vcpus", N(2)}}), {"vcpus"}, nullptr},
      {"memory", kBase, With(config, {{"memory_bytes", N(4 * kGiB)}}), {"memory_bytes"}, nullptr},
      {"root volume name", kBase, With(config, {{"root_volume_name", S("disk")}}), {"root_volume_name"}, nullptr},
      {"root pool", kBase, With(config, {{"root_pool_id", S("pool-a")}}), {"root_pool_id"}, nullptr},
      {"pool moves spelling", With(kBase, {{"floating_ippool", S("default")}}),
       With(config, {{"floating_ip_pool", S("default")}}), {}, nullptr},
      {"pool changes (current spelling)", With(kBase, {{"floating_ip_pool", S("default")}}),
       With(config, {{"floating_ip_pool", S("region-2")}}), {"floating_ip_pool"}, nullptr},
      {"pool changes (old spelling)", With(kBase, {{"floating_ippool", S("default")}}),
       With(config, {{"floating_ippool", S("region-2")}}), {"floating_ippool"}, nullptr},
      {"pool removed", With(kBase, {{"floating_ip_pool", S("default")}}), config, {}, nullptr},
      {"no network null to false", With(kBase, {{"no_network", Value::Null(tf::tftypes::Type::Bool())}}),
       With(config, {{"no_network", B(false)}}), {}, nullptr},
      {"no network false to true", kBase, With(config, {{"no_network", B(true)}}), {"no_network"}, nullptr},
      {"no network unknown", kBase, With(config, {{"no_network", Unknown("no_network")}}), {"no_network"}, nullptr},
      {"root volume grows", kBase, With(config, {{"root_volume_size_bytes", N(30 * kGiB)}}), {}, nullptr},
      {"root volume shrinks", kBase, With(config, {{"root_volume_size_bytes", N(10 * kGiB)}}), {},
       "Root volume cannot shrink"},
      {"root volume from null", With(kBase, {{"root_volume_size_bytes", Value::Null(tf::tftypes::Type::Number())}}),
       With(config, {{"root_volume_size_bytes", N(10 * kGiB)}}), {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = PlanUpdate(c.prior, c.config);
    // Cases with an error check the diagnostic alone; the replacement paths are compared only
    // where the plan succeeds.
    if (c.error == nullptr) {
      EXPECT_FALSE(got.diags.HasError()) << (got.diags.empty() ? "" : got.diags[0].detail);
      EXPECT_EQ(got.replace, c.replace);
    } else {
      ASSERT_TRUE(got.diags.HasError());
      EXPECT_EQ(got.diags[0].summary, c.error);
      // The sizes appear in bytes: 20 GiB in state is 21474836480 and the 10 GiB asked for is
      // 10737418240.
      EXPECT_EQ(got.diags[0].detail,
                "root_volume_size_bytes is 21474836480 and the configuration asks for 10737418240. A volume never "
                "shrinks; to get a smaller root disk, replace the instance (terraform apply -replace=...).");
      // The path is optional, so its presence is asserted before it is dereferenced on the next
      // line.
      ASSERT_TRUE(got.diags[0].path.has_value());
      EXPECT_EQ(got.diags[0].path->String(), "root_volume_size_bytes");
    }
  }
}

// Sorts each attribute with the standard replace modifier into one of two lists, by whether the
// keep modifier is the first in its chain. The order matters because a replace rule that ran first
// would compare an unknown with the state and replace the instance.
TEST(InstancePlan, KeepGoesInFrontOfReplaceOnComputedAttributes) {
  const std::string keep = "Once set, the value of this attribute in state will not change.";
  const std::string replace = "If the value of this attribute changes, Terraform will destroy and recreate the resource.";
  std::vector<std::string> kept, replace_only;
  for (const auto& [name, a] : Schema().attributes) {
    const auto& mods = a.options.plan_modifiers;
    bool replaces = false;
    // Modifiers are recognised by their description text. The pool and no_network rules describe
    // themselves in other words, which is why those attributes are in neither list.
    for (const auto& m : mods) replaces = replaces || m->Description() == replace;
    if (!replaces) continue;
    (mods.front()->Description() == keep ? kept : replace_only).push_back(name);
  }
  // The full list is spelled out, so an attribute that gains or loses a replace rule in the
  // generated schema fails here and has to be considered. Names appear in the order the schema is
  // walked.
  EXPECT_EQ(kept, (std::vector<std::string>{"availability_zone", "instance_type", "key_pair_name", "memory_bytes",
                                            "placement_group_name", "project_id", "region", "root_pool_id",
                                            "root_storage_class", "root_volume_id", "root_volume_name",
                                            "subnet_ids", "user_data", "vcpus"}));
  // These two have a replace rule with no keep in front of it.
  EXPECT_EQ(replace_only, (std::vector<std::string>{"image_id", "name"}));

  // Once more changes nothing.
  auto attrs = Schema().attributes;
  // Works on a copy of the attributes, so the shared schema is not altered for the other tests. An
  // equal modifier count on region shows that no second keep was added.
  common::keepStateForReplaceOnlyComputed(base::Context::Background(), attrs);
  EXPECT_EQ(attrs.at("region").options.plan_modifiers.size(), Schema().attributes.at("region").options.plan_modifiers.size());
}

// A model with every field null except name, image and project. Decoding an all-null object gives
// each list, map and nested field the null of its own type, which a bare InstanceModel is not
// relied on to do here.
InstanceModel BaseModel() {
  InstanceModel m;
  tf::tfsdk::Plan plan(&Schema(), Object({}));
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
  // function that returns the model.
  EXPECT_FALSE(plan.Get(m).HasError());
  m.Name = StringValue::Known("web");
  m.ImageId = StringValue::Known("img-a");
  m.ProjectId = StringValue::Known("p-one");
  return m;
}

// Sets one field for each way of being left out or sent: an unknown type, a false no_network and
// an untouched display name are missing from the body, while an empty description and the desired
// state are in it.
TEST(InstanceCreate, BodyLeavesOutWhatIsNotSent) {
  InstanceModel m = BaseModel();
  m.InstanceType = StringValue::Unknown();
  m.Vcpus = Int64Value::Known(2);
  m.MemoryBytes = Int64Value::Known(2 * kGiB);
  m.NoNetwork = BoolValue::Known(false);
  m.Description = StringValue::Known("");
  m.DesiredState = StringValue::Known("stopped");
  // A configured block that must still be absent from the create body; its values have a body of
  // their own, built by MetadataOptionsBody.
  m.MetadataOptions = resource_instance::NewMetadataOptionsValueMust(
      MetadataOptionsValue::AttributeTypes(), {{"http_endpoint", StringValue::Known("disabled")},
                                               {"http_put_response_hop_limit", Int64Value()},
                                               {"http_tokens", StringValue()},
                                               {"instance_metadata_tags", StringValue()}});
  tf::diag::Diagnostics diags;
  auto body = instanceCreateBody(base::Context::Background(), m, diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_EQ(body.Name, "web");
  EXPECT_EQ(body.ImageId, "img-a");
  // An unknown instance type has no value to send, so the field is absent.
  EXPECT_FALSE(body.InstanceType);
  EXPECT_EQ(body.Vcpus, 2);
  // False is left out here, although it was set explicitly.
  EXPECT_FALSE(body.NoNetwork);
  EXPECT_EQ(body.Description, "");
  EXPECT_FALSE(body.DisplayName);
  EXPECT_FALSE(body.MetadataOptions);
  EXPECT_FALSE(body.FloatingIPPool);
  // Asserted first, since the next line dereferences the optional.
  ASSERT_TRUE(body.DesiredState);
  EXPECT_EQ(body.DesiredState->Value(), "stopped");
}

TEST(InstanceCreate, FloatingPoolSpellings) {
  struct Case {
    const char* current;
    const char* old;
    // No value means that the body must not carry a pool at all, as in the conflict case.
    std::optional<std::string> sent;
    std::optional<tf::diag::Severity> severity;
  };
  // Either spelling alone is sent silently. Both with the same pool are sent once, with a warning;
  // "default" against "region-2" is an error, and neither is picked.
  const Case cases[] = {
      {"default", nullptr, "default", std::nullopt},
      {nullptr, "default", "default", std::nullopt},
      {"default", "default", "default", tf::diag::Severity::kWarning},
      {"default", "region-2", std::nullopt, tf::diag::Severity::kError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current ? c.current : "-") + "/" + (c.old ? c.old : "-"));
    InstanceModel m = BaseModel();
    // A spelling without a value is not touched and stays null from BaseModel.
    if (c.current) m.FloatingIpPool = StringValue::Known(c.current);
    if (c.old) m.FloatingIppool = StringValue::Known(c.old);
    tf::diag::Diagnostics diags;
    auto body = instanceCreateBody(base::Context::Background(), m, diags);
    EXPECT_EQ(body.FloatingIPPool, c.sent);
    if (c.severity) {
      // One diagnostic exactly: the two spellings are reported together and not once for each
      // attribute.
      ASSERT_EQ(diags.size(), 1u);
      EXPECT_EQ(diags[0].severity, *c.severity);
    } else {
      EXPECT_TRUE(diags.empty());
    }
  }
}

// Pins the exact text of the keys. A create key must differ when an input that forces a new
// instance differs, and must stay the same for inputs that can be changed in place.
TEST(InstanceCreate, FingerprintsHoldTheNamedInputsThenWhatForcesANewInstance) {
  InstanceModel m = BaseModel();
  m.InstanceType = StringValue::Known("m1.small");
  EXPECT_EQ(resource_instance::CreateKey(m).scope, "velmora_instance/p-one/web");
  // The fingerprint starts with name, type and image in fixed places, separated by bars.
  EXPECT_EQ(resource_instance::CreateKey(m).fingerprint, "web|m1.small|img-a");
  m.InstanceType = StringValue();
  // A null type leaves its place empty, so the image does not move up into it.
  EXPECT_EQ(resource_instance::CreateKey(m).fingerprint, "web||img-a");

  // Goes through the request and takes its first key, so the comparison below covers scope and
  // fingerprint together. That is how a change of project, which is in the scope, shows up.
  const auto key = [](const InstanceModel& o) { return velmoraclient::FirstKeyOf(resource_instance::CreateRequest(o)); };
  struct Change {
    std::string name;
    std::function<void(InstanceModel&)> apply;
    bool changes_key;  // only inputs that force a new instance
  };
  // Each entry changes one field of a fresh model. The volume size belongs to the second group
  // because growth happens in place, and so do tags, description, display name, stop protection
  // and desired state.
  const std::vector<Change> changes = {
      {"availability_zone", [](auto& o) { o.AvailabilityZone = StringValue::Known("z2"); }, true},
      {"user_data", [](auto& o) { o.UserData = StringValue::Known("#cloud-config"); }, true},
      {"key_pair_name", [](auto& o) { o.KeyPairName = StringValue::Known("k"); }, true},
      {"root_volume_id", [](auto& o) { o.RootVolumeId = StringValue::Known("vol-1"); }, true},
      {"subnet_ids",
       [](auto& o) { o.SubnetIds = types::ListValue::Must(types::StringType(), {StringValue::Known("subnet-1")}); },
       true},
      {"vcpus", [](auto& o) { o.Vcpus = Int64Value::Known(2); }, true},
      {"no_network", [](auto& o) { o.NoNetwork = BoolValue::Known(true); }, true},
      {"project_id (scope)", [](auto& o) { o.ProjectId = StringValue::Known("p-two"); }, true},
      {"description", [](auto& o) { o.Description = StringValue::Known("d"); }, false},
      {"display_name", [](auto& o) { o.DisplayName = StringValue::Known("Web"); }, false},
      {"stop_protection", [](auto& o) { o.StopProtection = BoolValue::Known(true); }, false},
      {"tags",
       [](auto& o) { o.Tags = types::MapValue::Must(types::StringType(), {{"a", StringValue::Known("1")}}); },
       false},
      {"root_volume_size_bytes", [](auto& o) { o.RootVolumeSizeBytes = Int64Value::Known(kGiB * 20); }, false},
      {"desired_state", [](auto& o) { o.DesiredState = StringValue::Known("stopped"); }, false},
  };
  for (const auto& c : changes) {
    InstanceModel other = BaseModel();
    c.apply(other);
    // The left side is true when the key moved, so one comparison catches both a change that
    // should have altered the key and one that should not have.
    EXPECT_EQ(key(other) != key(BaseModel()), c.changes_key) << c.name;
  }
  InstanceModel pinned = BaseModel();
  pinned.Vcpus = Int64Value::Known(2);
  pinned.UserData = StringValue::Known("#!");
  // Inputs beyond the first three are added as name=value, and only when set. Here vcpus was set
  // first, yet user_data comes first in the text, so the order of assignment does not matter.
  EXPECT_EQ(resource_instance::CreateKey(pinned).fingerprint, "web||img-a|user_data=#!|vcpus=2");

  InstanceModel u = BaseModel();
  u.Id = StringValue::Known("i-1");
  u.DisplayName = StringValue::Known("Web");
  u.StopProtection = BoolValue::Known(true);
  u.Autostart = BoolValue::Known(true);
  u.Tags = types::MapValue::Must(types::StringType(), {{"b", StringValue::Known("2")}, {"a", StringValue::Known("1")}});
  // An update is scoped by the instance id, where a create has only the name to go by.
  EXPECT_EQ(resource_instance::UpdateKey(u).scope, "velmora_instance/update/p-one/i-1");
  // Tags given as b, a come out as a, b, so the order in which they are written does not alter the
  // key. Stop protection and autostart both appear as true, in separate places.
  EXPECT_EQ(resource_instance::UpdateKey(u).fingerprint, R"(Web||true|?||{"a":"1","b":"2"}|true)");
}

// Syncs an answer that leaves out most optional fields into models that hold planned, unknown or
// null values, and checks what each of them becomes after a write and after a read.
TEST(InstanceSync, DefaultsForWhatThePlatformLeavesOut) {
  gen::Instance in;
  in.Id = "i-1";
  in.ProjectId = "p-one";
  in.Name = "web";
  in.ImageId = "img-a";
  in.State = "running";
  in.IamInstanceProfileId = "";
  in.PrimaryPrivateIP = "10.0.0.5";
  // Carries a +02:00 offset so that the conversion is visible: 12:30 there has to be stored as
  // 10:30 UTC.
  in.AgentEnrolledAt = gen::ParseTime("2024-05-01T12:30:00+02:00").value();
  InstanceModel m = BaseModel();
  // The model mixes unknown, planned and empty values on purpose, because an absent answer is
  // treated differently for each.
  m.UserData = StringValue::Unknown();
  m.RootPoolId = StringValue::Known("pool-a");
  m.SecurityGroupIds = types::ListValue::Unknown(types::StringType());
  m.DesiredState = StringValue::Unknown();
  m.Tags = types::MapValue::Must(types::StringType(), {});
  m.Autostart = BoolValue::Known(false);
  ASSERT_FALSE(syncInstanceState(base::Context::Background(), m, in, common::AnswerTo::kWrite).HasError());
  EXPECT_EQ(m.AgentActivation, StringValue::Known("install-command"));
  EXPECT_EQ(m.StopForce, BoolValue::Known(false));
  EXPECT_EQ(m.AgentEnrollmentPending, BoolValue::Known(false));
  EXPECT_TRUE(m.AgentEnabled.IsNull());
  EXPECT_TRUE(m.PrimaryNicAutoProvisioned.IsNull());
  // The answer had an empty string here, which is stored as null.
  EXPECT_TRUE(m.IamInstanceProfileId.IsNull());
  // The model held no private address, so the primary one from the answer fills it.
  EXPECT_EQ(m.PrivateIp, StringValue::Known("10.0.0.5"));
  EXPECT_EQ(m.AgentEnrolledAt, StringValue::Known("2024-05-01T10:30:00Z"));
  // Unknown in the plan and absent from the answer to a write gives null, since nothing may stay
  // unknown after the sync. The known pool just below is kept instead.
  EXPECT_TRUE(m.UserData.IsNull());
  EXPECT_EQ(m.RootPoolId, StringValue::Known("pool-a"));
  EXPECT_TRUE(m.SecurityGroupIds.IsNull());
  EXPECT_TRUE(m.DesiredState.IsNull());
  EXPECT_EQ(m.NoNetwork, BoolValue::Known(false));
  EXPECT_TRUE(m.MetadataOptions.IsNull());
  // Left out, but the same as what was planned.
  EXPECT_EQ(m.Tags, types::MapValue::Must(types::StringType(), {}));
  EXPECT_EQ(m.Autostart, BoolValue::Known(false));

  // The planned agent flag and desired state stay when the answer to a
  // write does not report them; a read that finds none shows none.
  InstanceModel planned = BaseModel();
  planned.AgentEnabled = BoolValue::Known(true);
  planned.DesiredState = StringValue::Known("stopped");
  // Copied before the first sync, so the write and the read start from the same held values and
  // differ only in the AnswerTo they pass.
  InstanceModel refreshed = planned;
  ASSERT_FALSE(syncInstanceState(base::Context::Background(), planned, in, common::AnswerTo::kWrite).HasError());
  EXPECT_EQ(planned.AgentEnabled, BoolValue::Known(true));
  EXPECT_EQ(planned.DesiredState, StringValue::Known("stopped"));
  ASSERT_FALSE(syncInstanceState(base::Context::Background(), refreshed, in, common::AnswerTo::kRead).HasError());
  EXPECT_TRUE(refreshed.AgentEnabled.IsNull());
  EXPECT_TRUE(refreshed.DesiredState.IsNull());
  // Reuses the synced model with the flag set back to unknown: a write keeps a planned value, but
  // an unknown one with no answer still ends as null.
  planned.AgentEnabled = BoolValue::Unknown();
  ASSERT_FALSE(syncInstanceState(base::Context::Background(), planned, in, common::AnswerTo::kWrite).HasError());
  EXPECT_TRUE(planned.AgentEnabled.IsNull());

  // A held false, which the platform leaves out, is what it holds, after a
  // read too.
  InstanceModel disabled = BaseModel();
  disabled.AgentEnabled = BoolValue::Known(false);
  ASSERT_FALSE(syncInstanceState(base::Context::Background(), disabled, in, common::AnswerTo::kRead).HasError());
  EXPECT_EQ(disabled.AgentEnabled, BoolValue::Known(false));
}

TEST(InstanceSync, MetadataOptionsKeepPlannedDefaults) {
  auto options = [](StringValue endpoint, Int64Value hops, StringValue tokens, StringValue tags) {
    return resource_instance::NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(),
                                                          {{"http_endpoint", endpoint},
                                                           {"http_put_response_hop_limit", hops},
                                                           {"http_tokens", tokens},
                                                           {"instance_metadata_tags", tags}});
  };
  gen::MetadataOptions reported;
  // Only the tokens are reported; the other three fields have to come from the held values or
  // become null.
  reported.HttpTokens = "optional";
  // Two known values, one equal to its default and one not, and two unknowns. The unknown tokens
  // are overridden by the answer and the unknown tags end as null.
  const auto planned = options(StringValue::Known("enabled"), Int64Value::Known(2), StringValue::Unknown(),
                               StringValue::Unknown());
  tf::diag::Diagnostics diags;
  auto got = metadataOptionsWithDefaults(std::optional(reported), planned, diags);
  ASSERT_FALSE(diags.HasError());
  // "enabled" is what an absent endpoint means; a hop limit of 2 is not.
  EXPECT_TRUE(got.Equal(options(StringValue::Known("enabled"), Int64Value(), StringValue::Known("optional"), StringValue())));

  InstanceModel plan;
  plan.MetadataOptions = planned;
  // The same planned block, now on its way out: known values are put in the body as planned,
  // whether or not they equal a default.
  auto body = resource_instance::MetadataOptionsBody(plan, diags).MetadataOptions;
  EXPECT_EQ(body.HttpEndpoint, gen::MetadataOptionsHttpEndpoint("enabled"));
  EXPECT_EQ(body.HttpPutResponseHopLimit, 2);
  // An unknown field is left out of the body, so the platform decides it.
  EXPECT_FALSE(body.HttpTokens);
}

TEST(InstanceSync, SameMembers) {
  auto list = [](std::vector<const char*> items) {
    std::vector<types::AnyValue> v;
    for (auto* s : items) v.emplace_back(StringValue::Known(s));
    return types::ListValue::Must(types::StringType(), v);
  };
  struct Case {
    types::ListValue list;
    std::vector<std::string> strings;
    bool same;
  };
  // Order is ignored but repeats count: a, a, b against a, b, b has equal length and the same
  // distinct names and still differs. A known empty list matches no strings, while null and
  // unknown do not, so a caller replaces them with the answer.
  const Case cases[] = {
      {list({"a", "b"}), {"b", "a"}, true},
      {list({"a", "a", "b"}), {"a", "b", "b"}, false},
      {list({"a"}), {"a", "b"}, false},
      {list({}), {}, true},
      {types::ListValue::Null(types::StringType()), {}, false},
      {types::ListValue::Unknown(types::StringType()), {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::sameMembers(base::Context::Background(), c.list, c.strings), c.same) << c.list.String();
  }
}

TEST(InstanceImport, Forms) {
  struct Case {
    const char* id;
    const char* default_project;
    // Also tells the kinds of case apart: with null here, the next field holds the expected error
    // text in place of an id.
    const char* project;  // nullptr: the "Import" error
    const char* instance;  // or the error's detail
  };
  // A project in the id wins over the provider's default, and spaces around the id are dropped.
  // The bare "i-1" works only with a default project. An empty id after the slash and a second
  // slash are errors, and the text mentions the shorter form only when a default project is set.
  const Case cases[] = {
      {"p-one/i-1", "", "p-one", "i-1"},
      {" p-one/i-1 ", "p-def", "p-one", "i-1"},
      {"i-1", "p-def", "p-def", "i-1"},
      {"i-1", "", nullptr, R"(expected `<project_id>/<id>`, got "i-1")"},
      {"p-one/", "", nullptr, R"(expected `<project_id>/<id>`, got "p-one/")"},
      {"a/b/c", "p-def", nullptr,
       "expected `<project_id>/<id>` (or without the project part, which the provider's `project` supplies), got "
       "\"a/b/c\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // No server is started for this test, so the project and id have to come from the import
    // string and the provider's settings.
    auto inner = common::testing::NewTestClient("http://127.0.0.1:9",
                                                {.project = c.default_project, .retry_max = std::nullopt});
    ASSERT_TRUE(inner);
    auto r = resource_instance::NewResourceForTest(common::NewClientAPI(*inner), velmoraclient::SystemWaitClock());
    // The response starts with a null state, so the attributes checked below can only have been
    // set by the import.
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&Schema(), Value::Null(Schema().GetType())), nullptr, {}};
    // A cast to a reference throws if the resource does not support import, which fails the test
    // instead of going on with a null pointer.
    dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(base::Context::Background(), {c.id}, resp);
    if (c.project == nullptr) {
      ASSERT_TRUE(resp.diagnostics.HasError());
      EXPECT_EQ(resp.diagnostics[0].summary, "Import");
      EXPECT_EQ(resp.diagnostics[0].detail, c.instance);
      // A failed import has no project and id to compare, so the state checks are skipped.
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), S(c.project));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), S(c.instance));
  }
}

// Puts an unknown into a plain field, a list and the nested block, one for each kind of value that
// nullInstanceUnknowns has to clear.
TEST(InstanceSync, NullUnknownsLeavesNoUnknown) {
  InstanceModel m = BaseModel();
  m.Id = StringValue::Known("i-1");
  m.State = StringValue::Unknown();
  m.SecurityGroupIds = types::ListValue::Unknown(types::StringType());
  // A wholly unknown block takes the early return in nullInstanceUnknowns and becomes null,
  // without a look at its fields.
  m.MetadataOptions = resource_instance::NewMetadataOptionsValueUnknown();
  nullInstanceUnknowns(m);
  tf::tfsdk::State state(&Schema(), Value::Null(Schema().GetType()));
  // The model is written to a state first, because the check on the raw value then covers every
  // attribute, nested ones included, and not just those set above.
  ASSERT_FALSE(state.Set(m).HasError());
  EXPECT_TRUE(state.Raw().IsWhollyKnown());
  // Clearing unknowns must leave known values alone.
  EXPECT_EQ(state.Raw().Attribute("id"), S("i-1"));
}

}  // namespace
}  // namespace compute
