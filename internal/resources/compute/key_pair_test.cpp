/*
 * Checks three parts of the key pair resource: the scope and fingerprint behind its create key,
 * the key text that syncKeyPair keeps, and the reading of import ids. The first two call their
 * functions directly on models built by hand. The third goes through Import, which takes a new
 * resource through Schema, Configure and ImportState in that order and returns the diagnostics
 * with the two attributes read from the state.
 */
#include "codegen/generated/resource_key_pair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_key_pair_api.h"
#include "codegen/generated/resource_key_pair_resource.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/compute/instance_type.h"
#include "internal/resources/compute/key_pair.h"

namespace compute {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_key_pair::KeyPairModel;
using tf::tftypes::AttributePath;

TEST(KeyPairIdempotency, ScopeNamesProjectAndNameAndFingerprintEveryInput) {
  KeyPairModel m;
  m.ProjectId = types::StringValue::Known("p-1");
  m.Name = types::StringValue::Known("laptop");
  m.PublicKey = types::StringValue::Known("ssh-ed25519 AAAA me");
  m.DisplayName = types::StringValue::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());
  IdempotencyInputs in = resource_key_pair::CreateKey(m);
  EXPECT_EQ(in.scope, "velmora_key_pair/p-1/laptop");
  // Unknown inputs add nothing, not even an empty part, so the fingerprint is just the name and
  // the key.
  EXPECT_EQ(in.fingerprint, "laptop|ssh-ed25519 AAAA me");
  m.DisplayName = types::StringValue::Known("Laptop");
  m.Tags = types::MapValue::Must(types::StringType(), {{"k", types::StringValue::Known("v")}});
  // Optional inputs follow with their names in front, and tags as JSON, so a display name cannot
  // be mistaken for another input. Any of them changing gives another fingerprint.
  EXPECT_EQ(resource_key_pair::CreateKey(m).fingerprint, R"(laptop|ssh-ed25519 AAAA me|display_name=Laptop|tags={"k":"v"})");
}

TEST(KeyPairSync, KeepsTheConfiguredKeyWhileItIsTheSameKey) {
  struct Case {
    std::string configured;
    std::string platform;
    std::string want;
  };
  // In the first two rows only the newline or the leading blanks differ, so the configured text
  // stays. In the third the key itself differs, so the platform's text wins and the newline goes
  // with the old key.
  const std::vector<Case> cases = {
      {"ssh-ed25519 AAAA me\n", "ssh-ed25519 AAAA me", "ssh-ed25519 AAAA me\n"},
      {"  ssh-ed25519 AAAA me", "ssh-ed25519 AAAA me", "  ssh-ed25519 AAAA me"},
      {"ssh-ed25519 AAAA me\n", "ssh-ed25519 BBBB me", "ssh-ed25519 BBBB me"},
  };
  for (const Case& c : cases) {
    KeyPairModel m;
    m.PublicKey = types::StringValue::Known(c.configured);
    gen::KeyPair kp;
    kp.Id = "kp-1";
    kp.PublicKey = c.platform;
    kp.KeyType = "ssh-ed25519";
    tf::diag::Diagnostics diags;
    compute::syncKeyPair(m, kp, diags);
    EXPECT_EQ(m.PublicKey.ValueString(), c.want) << c.configured;
    // Neither is set on `kp`, so both must come out null rather than as an empty text or map.
    EXPECT_TRUE(m.DisplayName.IsNull());
    EXPECT_TRUE(m.Tags.IsNull());
  }
}

// ImportState of a key pair resource configured with `default_project`.
struct Imported {
  tf::diag::Diagnostics diags;
  std::string project_id;
  std::string id;
};

Imported Import(const std::string& id, const std::string& default_project) {
  const base::Context ctx = base::Context::Background();
  auto r = resource_key_pair::NewResource();
  // Comes first because the state below needs the schema's type and keeps a pointer to it;
  // `schema` must stay alive as long as `resp` is used.
  tf::resource::SchemaResponse schema;
  r->Schema(ctx, {}, schema);
  auto client = common::testing::NewTestClient(
      "http://127.0.0.1:9",
      {.project = default_project, .retry_max = std::nullopt, .version = "0.0.1", .token = "t"});
  EXPECT_TRUE(client) << client.error().Text();
  auto shared = *client;
  resource::ConfigureResponse configured;
  r->Configure(ctx, {.provider_data = shared}, configured);
  EXPECT_FALSE(configured.diagnostics.HasError());
  // An import has no earlier values, so it starts from a null object of the schema's type.
  resource::ImportStateResponse resp{
      .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
  // The cast to a reference throws when the resource does not support import, which fails the test
  // instead of skipping the call.
  dynamic_cast<resource::ResourceWithImportState&>(*r).ImportState(ctx, {.id = id}, resp);
  Imported out{.diags = resp.diagnostics};
  types::StringValue project, key;
  // The attributes are read after a failed import too, but the test compares them only in the rows
  // that expect success.
  resp.state.GetAttribute(AttributePath().WithAttributeName("project_id"), project);
  resp.state.GetAttribute(AttributePath().WithAttributeName("id"), key);
  out.project_id = project.ValueString();
  out.id = key.ValueString();
  return out;
}

TEST(KeyPairImport, TakesProjectAndIdOrTheIdAloneWithADefaultProject) {
  struct Case {
    std::string id;
    std::string default_project;
    std::string want_project;  // "" for an "Import" error
    std::string want_id;
  };
  // A project in the id wins over the default, as the second row shows, where the blanks around
  // the id are dropped too. An id alone takes the default project and fails without one. Three
  // parts, an empty project before the slash, or an empty id fail even though a default project is
  // there.
  const std::vector<Case> cases = {
      {"p-1/kp-1", "", "p-1", "kp-1"},
      {" p-1/kp-1 ", "p-def", "p-1", "kp-1"},
      {"kp-1", "p-def", "p-def", "kp-1"},
      {"kp-1", "", "", ""},
      {"p-1/kp-1/x", "p-def", "", ""},
      {"/kp-1", "p-def", "", ""},
      {"", "p-def", "", ""},
  };
  for (const Case& c : cases) {
    Imported got = Import(c.id, c.default_project);
    if (c.want_project.empty()) {
      // Stops here on a missing error, because the next two lines read element 0.
      ASSERT_TRUE(got.diags.HasError()) << c.id;
      EXPECT_EQ(got.diags[0].summary, "Import") << c.id;
      EXPECT_THAT(got.diags[0].detail, ::testing::HasSubstr("expected `<project_id>/<id>`")) << c.id;
      continue;
    }
    EXPECT_FALSE(got.diags.HasError()) << c.id;
    EXPECT_EQ(got.project_id, c.want_project) << c.id;
    EXPECT_EQ(got.id, c.want_id) << c.id;
  }
}

}  // namespace
}  // namespace compute
