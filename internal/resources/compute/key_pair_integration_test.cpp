// velmora_key_pair against the fake platform over loopback HTTP: a create
// without a project calls nothing; one with the default project sends the
// key under its idempotency key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "codegen/generated/resource_key_pair_api.h"
#include "codegen/generated/resource_key_pair_resource.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/compute/catalog_test_fixture.h"
#include "internal/resources/compute/instance_type.h"
#include "internal/velmoraclient/idempotency.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using nlohmann::json;

TEST_F(CatalogOverHTTP, KeyPairCreateFillsTheProjectOrCallsNothing) {
  resource_key_pair::KeyPairModel m;
  m.Name = types::StringValue::Known("laptop");
  // The key ends in a newline, as a key read from a file does. It must reach the platform
  // unchanged and still be there in the state.
  m.PublicKey = types::StringValue::Known(
      "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIGFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh me\n");
  // Left unknown so that the provider's default project has to decide.
  m.ProjectId = types::StringValue::Unknown();
  m.Id = types::StringValue::Unknown();
  m.DisplayName = types::StringValue::Unknown();
  m.KeyType = types::StringValue::Unknown();
  m.Fingerprint = types::StringValue::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());

  auto none = Make(resource_key_pair::NewResource(), "");
  resource::CreateResponse refused = Create(none, m);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Missing project");
  // The refusal comes before any request, so a missing project leaves nothing behind on the
  // platform.
  EXPECT_TRUE(fake_.Requests().empty());

  auto c = Make(resource_key_pair::NewResource(), "p-1");
  resource::CreateResponse resp = Create(c, m);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  auto [body, key] = OnlyPost("/v1/projects/p-1/compute/key-pairs");
  // The whole body is compared, which shows that the unknown display name and tags are left out
  // rather than sent as null. The project appears in the path only.
  EXPECT_EQ(body, json({{"name", "laptop"}, {"publicKey", m.PublicKey.ValueString()}}));
  // The key's scope names the project, and `m` still holds it as unknown. It has to be filled in
  // by hand before the expected key is computed, as the create does with the default.
  m.ProjectId = types::StringValue::Known("p-1");
  const IdempotencyInputs in = resource_key_pair::CreateKey(m);
  EXPECT_EQ(key, velmoraclient::DeterministicKey(in.scope, in.fingerprint));
  resource_key_pair::KeyPairModel state;
  ASSERT_FALSE(resp.state.Get(state).HasError());
  EXPECT_EQ(state.PublicKey, m.PublicKey);
  EXPECT_EQ(state.KeyType.ValueString(), "ssh-ed25519");
  // Tags were unknown in the plan and the platform has none, so they settle as null; an unknown
  // value may not remain after an apply.
  EXPECT_TRUE(state.Tags.IsNull());
}

}  // namespace
}  // namespace compute
