// The catalogue resources' calls on objects gone behind Terraform's back,
// against the fake platform over loopback HTTP: a create again from the
// same configuration keeps neither the platform's replay of the first
// answer nor loses its object, and the read and delete of a vanished
// object succeed.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "codegen/generated/resource_instance_type_resource.h"
#include "codegen/generated/resource_key_pair.h"
#include "codegen/generated/resource_key_pair_resource.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/compute/catalog_test_fixture.h"
#include "internal/resources/compute/instance_type.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;

// The platform keeps the first answer of a key: an object deleted behind
// Terraform's back and created again from the same configuration gets the
// replay, names the gone object, and is created once more with a fresh key.
// A lost answer or an unreadable one never leaves the object untracked.
TEST_F(CatalogOverHTTP, CreatesNeverKeepAStaleAnswerNorLoseTheirObject) {
  resource_key_pair::KeyPairModel kp;
  kp.Name = types::StringValue::Known("laptop");
  kp.PublicKey = types::StringValue::Known(
      "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIGFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh me");
  for (auto* v : {&kp.ProjectId, &kp.Id, &kp.DisplayName, &kp.KeyType, &kp.Fingerprint}) *v = types::StringValue::Unknown();
  kp.Tags = types::MapValue::Unknown(types::StringType());
  resource_instance_type::InstanceTypeModel it = PlannedInstanceType("r1.large");

  struct Case {
    std::string name;
    std::string collection;  // where the fake keeps the objects
    std::function<resource::CreateResponse()> create;
  };
  auto key_pairs = Make(resource_key_pair::NewResource(), "p-1");
  auto types_ = Make(resource_instance_type::NewResource());
  const std::vector<Case> cases = {
      {"key pair", "/v1/projects/p-1/compute/key-pairs", [&] { return Create(key_pairs, kp); }},
      {"instance type", "/v1/compute/instance-types", [&] { return Create(types_, it); }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto ids = [&] {
      std::set<std::string> out;
      for (const auto& o : fake_.List(tc.collection)) out.insert(o["id"].get<std::string>());
      return out;
    };
    const auto seeded = ids();
    resource::CreateResponse first = tc.create();
    ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
    const std::string first_id = first.state.Raw().Attribute("id").AsString();
    for (const auto& o : fake_.List(tc.collection)) {
      if (o["id"] != first_id) continue;
      ASSERT_TRUE(fake_.Delete(tc.collection + "/" + (tc.name == "key pair" ? first_id : o["name"].get<std::string>())));
    }
    ASSERT_EQ(ids(), seeded);

    fake_.ClearRequests();
    resource::CreateResponse again = tc.create();
    ASSERT_FALSE(again.diagnostics.HasError()) << again.diagnostics[0].detail;
    const std::string again_id = again.state.Raw().Attribute("id").AsString();
    EXPECT_NE(again_id, first_id);
    std::vector<std::string> keys;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "POST" && r.path == tc.collection) keys.push_back(r.Header("Idempotency-Key"));
    }
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    auto now = ids();
    EXPECT_EQ(now.size(), seeded.size() + 1);
    EXPECT_TRUE(now.contains(again_id));

    // The platform makes the object but its answer cannot be read.
    ASSERT_TRUE(fake_.Delete(tc.collection + "/" + (tc.name == "key pair" ? again_id : "r1.large")));
    fake_.ClearIdempotencyRecords();
    fakeapi::Fault malformed;
    malformed.action = fakeapi::Fault::Action::kMalformedBody;
    malformed.method = "POST";
    malformed.path_prefix = tc.collection;
    malformed.times = 1;
    fake_.AddFault(malformed);
    resource::CreateResponse unreadable = tc.create();
    now = ids();
    ASSERT_EQ(now.size(), seeded.size() + 1);
    // The same request under the same key reads the answer the platform
    // kept: the one object, tracked.
    ASSERT_FALSE(unreadable.diagnostics.HasError()) << unreadable.diagnostics[0].detail;
    ASSERT_FALSE(unreadable.state.IsNull());
    EXPECT_TRUE(now.contains(unreadable.state.Raw().Attribute("id").AsString()));
    fake_.ClearFaults();
  }
}

TEST_F(CatalogOverHTTP, VanishedObjectsAreDroppedOnReadAndDeleteSucceeds) {
  auto c = Make(resource_instance_type::NewResource());
  resource::CreateResponse created = Create(c, PlannedInstanceType("gone.soon"));
  ASSERT_FALSE(created.diagnostics.HasError());
  fake_.Delete("/v1/compute/instance-types/gone.soon");
  resource::ReadResponse read{.state = created.state};
  c.r->Read(ctx_, {.state = created.state}, read);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.IsNull());
  resource::DeleteResponse deleted{.state = created.state};
  c.r->Delete(ctx_, {.state = created.state}, deleted);
  EXPECT_FALSE(deleted.diagnostics.HasError());
}

}  // namespace
}  // namespace compute
