/*
 * Checks the secret resource's hooks and generated steps as plain function calls, with no client
 * and no server involved. A test fills a SecretsSecretModel, hands it to one step (encode a body,
 * copy a platform record back, split an identifier, derive the create key) and compares the
 * outcome with literal values. The table tests build a fresh model for each row, so no row depends
 * on the one before it. Null, unknown and known are distinct inputs here, because the steps answer
 * them differently.
 */
#include "internal/resources/secrets/secret.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_secrets_secret_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace secrets {
namespace {

namespace types = tf::types;
using types::StringValue;

// Wraps each plain string as a known value, since a MapValue holds typed elements and Must is
// given the element type. Map({}) is thus a known map without entries, which the cases below keep
// apart from NullMap() and UnknownMap().
types::MapValue Map(std::map<std::string, std::string> entries) {
  std::map<std::string, types::AnyValue> values;
  for (auto& [k, v] : entries) values.emplace(k, StringValue::Known(v));
  return types::MapValue::Must(types::StringType(), std::move(values));
}

types::MapValue NullMap() { return types::MapValue::Null(types::StringType()); }

// The description's copy of the platform's secret, in the form these cases
// call it: `description` null when the record has none or an empty one,
// unless the model holds a known "" (the configured or stored empty text
// stays); `tags` null when the record has none and the model's tags were
// null or unknown, else the record's map (empty when it has none).
void syncSecretState(const base::Context&, SecretsSecretModel& model, const gen::Secret& secret,
                     tf::diag::Diagnostics& diags) {
  resource_secrets_secret::Sync(model, secret, diags);
}
// Stands for tags the plan cannot tell yet. The body cases expect them to be left out, and the
// sync case that holds them expects null when the record has none.
types::MapValue UnknownMap() { return types::MapValue::Unknown(types::StringType()); }

TEST(SecretSchema, RecoveryWindowHasNoDefaultNoRangeAndKeepsItsState) {
  const tf::schema::Schema s = secretSchema(base::Context::Background());
  // A schema that fails its own validation ends the test here, before at() looks the attribute up.
  ASSERT_TRUE(s.Validate().has_value());
  const auto& window = s.attributes.at("recovery_window_days");
  // Optional and computed together let the configuration set the window or leave it to the
  // platform's answer. A default would put a number into plans that never asked for one, and the
  // create would then send it.
  EXPECT_TRUE(window.IsOptional() && window.IsComputed());
  EXPECT_FALSE(window.options.default_value.has_value());
  EXPECT_TRUE(window.options.validators.empty());
  EXPECT_EQ(window.options.plan_modifiers.size(), 1u);
  EXPECT_TRUE(window.options.description.empty());
  EXPECT_EQ(window.options.markdown_description, "Recovery window a destroy uses, 7–30 days (default 30).");
  EXPECT_TRUE(s.markdown_description.starts_with("Manages a secret's metadata"));
  EXPECT_TRUE(s.description.empty());
}

// Unknown fields are left out of both bodies, and so are null ones, except the description in the
// update. Known but empty values are sent: Map({}) becomes "tags":{}, while NullMap() gives no
// tags key. The windows 5 and 90 lie outside the 7–30 days of the attribute's description and
// still go out as they are.
TEST(SecretBodies, SendOnlyWhatThePlanKnows) {
  struct Case {
    std::string name;
    StringValue description;
    StringValue region;
    types::Int64Value window;
    types::MapValue tags;
    std::string create;  // the encoded create body
    std::string update;  // the encoded update body
  };
  const std::vector<Case> cases = {
      {"only the name", StringValue::Unknown(), StringValue::Unknown(), types::Int64Value::Unknown(), UnknownMap(),
       R"({"name":"db/password"})", "{}"},
      // A description left out is sent empty by the update, which clears one
      // the secret holds.
      {"unset in the configuration (null)", StringValue::Null(), StringValue::Null(), types::Int64Value::Null(),
       NullMap(), R"({"name":"db/password"})", R"({"description":""})"},
      {"empty description and tags", StringValue::Known(""), StringValue::Known("region-1"),
       types::Int64Value::Known(5), Map({}),
       R"({"description":"","name":"db/password","recoveryWindowDays":5,"region":"region-1","tags":{}})",
       R"({"description":"","recoveryWindowDays":5,"tags":{}})"},
      {"every input", StringValue::Known("db"), StringValue::Known("region-2"), types::Int64Value::Known(90),
       Map({{"team", "db"}}),
       R"({"description":"db","name":"db/password","recoveryWindowDays":90,"region":"region-2","tags":{"team":"db"}})",
       R"({"description":"db","recoveryWindowDays":90,"tags":{"team":"db"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretsSecretModel m;
    m.Name = StringValue::Known("db/password");
    m.Description = c.description;
    m.Region = c.region;
    m.RecoveryWindowDays = c.window;
    m.Tags = c.tags;
    tf::diag::Diagnostics diags;
    // Both bodies come from the same model, so a row shows where they differ: name and region
    // appear in the create alone, as with region-2 in the last row.
    auto create = gen::EncodeJSONBody(resource_secrets_secret::CreateBody(m, diags));
    auto update = gen::EncodeJSONBody(resource_secrets_secret::UpdateBody(m, diags));
    ASSERT_FALSE(diags.HasError());
    ASSERT_TRUE(create && update);
    // The comparison is on text, so the order of keys counts too; the expected strings have them
    // alphabetically.
    EXPECT_EQ(*create, c.create);
    EXPECT_EQ(*update, c.update);
  }
}

// What the model held before the copy decides how an absent answer is stored. With no tags on the
// record, held null or unknown tags end as null, but a held {"a":"1"} ends as an empty map. A held
// "old" description with no answer ends as null, whereas a held "" stays "".
TEST(SecretSync, DescriptionAndTagsAsTheModelHeldThem) {
  struct Case {
    std::string name;
    StringValue held_description;
    std::optional<std::string> description;
    StringValue want_description;
    types::MapValue held_tags;
    std::optional<gen::Tags> tags;
    types::MapValue want_tags;
  };
  const std::vector<Case> cases = {
      {"nothing held, nothing answered", StringValue::Unknown(), std::nullopt, StringValue::Null(), UnknownMap(),
       std::nullopt, NullMap()},
      {"an empty answer is no description", StringValue::Null(), "", StringValue::Null(), NullMap(), gen::Tags{},
       NullMap()},
      {"a configured empty text and map stay", StringValue::Known(""), std::nullopt, StringValue::Known(""), Map({}),
       std::nullopt, Map({})},
      {"the platform's values", StringValue::Known("old"), "new", StringValue::Known("new"), Map({{"a", "1"}}),
       gen::Tags{{"b", "2"}}, Map({{"b", "2"}})},
      {"removed on the platform", StringValue::Known("old"), std::nullopt, StringValue::Null(), Map({{"a", "1"}}),
       std::nullopt, Map({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretsSecretModel m;
    // The model is input and output at once: the held values must be in place before the sync,
    // which overwrites them.
    m.Description = c.held_description;
    m.Tags = c.held_tags;
    gen::Secret s;
    s.Id = "s-1";
    s.Arn = "arn:velmora:secrets:region-1:p-a:secret/s-1";
    s.ProjectId = "p-a";
    s.Name = "db";
    s.Region = "region-1";
    s.RecoveryWindowDays = 30;
    s.Description = c.description;
    s.Tags = c.tags;
    tf::diag::Diagnostics diags;
    syncSecretState(base::Context::Background(), m, s, diags);
    ASSERT_FALSE(diags.HasError());
    EXPECT_EQ(m.Description, c.want_description);
    EXPECT_EQ(m.Tags, c.want_tags);
    // The model started without an identifier, project or window, so these three can only have
    // come from the record.
    EXPECT_EQ(m.Id, StringValue::Known("s-1"));
    EXPECT_EQ(m.ProjectId, StringValue::Known("p-a"));
    EXPECT_EQ(m.RecoveryWindowDays, types::Int64Value::Known(30));
  }
}

// The project is split off only when the text before the first slash starts with "p-". So
// "p-a1/team/s-xyz" gives project p-a1 and secret team/s-xyz, while "team/s-xyz" stays whole and
// uses the stored project. A project inside the identifier wins over a stored one, as p-a1 does
// over p-other.
TEST(SecretAddress, AnIdentifierMayNameItsProject) {
  struct Case {
    std::string id;
    StringValue stored_project;
    std::string project;
    std::string secret;
    StringValue model_project;  // after the split
  };
  const std::vector<Case> cases = {
      {"p-a1/s-xyz", StringValue::Null(), "p-a1", "s-xyz", StringValue::Known("p-a1")},
      {"p-a1/s-xyz", StringValue::Known("p-other"), "p-a1", "s-xyz", StringValue::Known("p-a1")},
      {"s-xyz", StringValue::Null(), "", "s-xyz", StringValue::Null()},
      {"s-xyz", StringValue::Known("p-b"), "p-b", "s-xyz", StringValue::Known("p-b")},
      {"team/s-xyz", StringValue::Known("p-b"), "p-b", "team/s-xyz", StringValue::Known("p-b")},
      {"p-a1/team/s-xyz", StringValue::Null(), "p-a1", "team/s-xyz", StringValue::Known("p-a1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SecretsSecretModel m;
    m.Id = StringValue::Known(c.id);
    m.ProjectId = c.stored_project;
    // The model is passed by reference and may be changed by the call, which is why its ProjectId
    // is checked afterwards as well as the returned address.
    const secretAddress at = secretAddressOf(m);
    EXPECT_EQ(at.project, c.project);
    EXPECT_EQ(at.secret, c.secret);
    EXPECT_EQ(m.ProjectId, c.model_project);
  }
}

// The description and tags are set on purpose and must not show up in the key: they can change
// without a new secret. The scope joins the resource type, the project and the name, and the
// unknown region adds nothing to the fingerprint.
TEST(SecretIdempotency, TheNameThenTheRegionWhenSet) {
  SecretsSecretModel m;
  m.ProjectId = StringValue::Known("p-a");
  m.Name = StringValue::Known("db/password");
  m.Region = StringValue::Unknown();
  m.Description = StringValue::Known("changes in place");
  m.Tags = Map({{"team", "db"}});
  const common::IdempotencyInputs key = resource_secrets_secret::CreateKey(m);
  EXPECT_EQ(key.scope, "velmora_secrets_secret/p-a/db/password");
  EXPECT_EQ(key.fingerprint, "db/password");
  m.Region = StringValue::Known("region-2");
  // Only the region changed since the first key, so the added "|region=region-2" is its whole
  // effect on the fingerprint.
  EXPECT_EQ(resource_secrets_secret::CreateKey(m).fingerprint, "db/password|region=region-2");
}

}  // namespace
}  // namespace secrets
