// The catalogue resources' calls against the fake platform over loopback
// HTTP: the bodies and idempotency keys of creates, reads of vanished
// objects, and deletes of objects already gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/compute/compute.h"
#include "internal/resources/compute/instance_type.h"
#include "internal/resources/compute/key_pair.h"
#include "internal/resources/compute/ssh_ca.h"
#include "internal/resources/compute/test_support.h"
#include "internal/velmoraclient/idempotency.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using nlohmann::json;

// The resources configured with the provider's Client, in the default
// project "p-1" unless given another.
class CatalogOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  common::testing::TestClientOptions ClientOptions() const override {
    return {.project = "", .retry_max = std::nullopt, .version = "0.0.1"};
  }
  Configured Make(std::unique_ptr<resource::Resource> r, std::string default_project = "p-1") {
    return MakeWithProject(std::move(r), std::move(default_project));
  }

  // The body and Idempotency-Key of the only POST to `path`.
  std::pair<json, std::string> OnlyPost(const std::string& path) {
    std::vector<fakeapi::Request> posts;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "POST" && r.path == path) posts.push_back(r);
    }
    EXPECT_EQ(posts.size(), 1u) << path;
    if (posts.empty()) return {};
    return {json::parse(posts[0].body), posts[0].Header("Idempotency-Key")};
  }
};

TEST_F(CatalogOverHTTP, InstanceTypeCreateSendsTheKnownInputsUnderItsKey) {
  struct Case {
    std::string name;
    void (*change)(resource_instance_type::InstanceTypeModel&);
    json want;
  };
  const std::vector<Case> cases = {
      {"only.required", [](auto&) {},
       json::parse(R"({"architecture":"amd64","hypervisorDriver":"libvirt-kvm","memoryBytes":4294967296,
                       "name":"only.required","vcpus":2})")},
      {"with.limits",
       [](auto& m) {
         m.DiskIops = types::Int64Value::Known(500);
         m.DisplayName = types::StringValue::Known("");
         m.Tags = types::MapValue::Must(types::StringType(), {});
       },
       json::parse(R"({"architecture":"amd64","diskIops":500,"displayName":"","hypervisorDriver":"libvirt-kvm",
                       "memoryBytes":4294967296,"name":"with.limits","tags":{},"vcpus":2})")},
  };
  auto c = Make(NewInstanceTypeResource());
  for (const Case& tc : cases) {
    auto m = PlannedInstanceType(tc.name);
    tc.change(m);
    resource::CreateResponse resp = Create(c, m);
    ASSERT_FALSE(resp.diagnostics.HasError()) << tc.name << ": " << resp.diagnostics[0].detail;
    auto [body, key] = OnlyPost("/v1/compute/instance-types");
    EXPECT_EQ(body, tc.want) << tc.name;
    const IdempotencyInputs in = instanceTypeIdempotency(m);
    EXPECT_EQ(key, velmoraclient::DeterministicKey(in.scope, in.fingerprint)) << tc.name;
    resource_instance_type::InstanceTypeModel state;
    ASSERT_FALSE(resp.state.Get(state).HasError());
    EXPECT_FALSE(state.Id.IsUnknown()) << tc.name;
    EXPECT_FALSE(state.Description.IsUnknown()) << tc.name;
    fake_.ClearRequests();
  }
}

TEST_F(CatalogOverHTTP, KeyPairCreateFillsTheProjectOrCallsNothing) {
  resource_key_pair::KeyPairModel m;
  m.Name = types::StringValue::Known("laptop");
  m.PublicKey = types::StringValue::Known(
      "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIGFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh me\n");
  m.ProjectId = types::StringValue::Unknown();
  m.Id = types::StringValue::Unknown();
  m.DisplayName = types::StringValue::Unknown();
  m.KeyType = types::StringValue::Unknown();
  m.Fingerprint = types::StringValue::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());

  auto none = Make(NewKeyPairResource(), "");
  resource::CreateResponse refused = Create(none, m);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Missing project");
  EXPECT_TRUE(fake_.Requests().empty());

  auto c = Make(NewKeyPairResource(), "p-1");
  resource::CreateResponse resp = Create(c, m);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  auto [body, key] = OnlyPost("/v1/projects/p-1/compute/key-pairs");
  EXPECT_EQ(body, json({{"name", "laptop"}, {"publicKey", m.PublicKey.ValueString()}}));
  m.ProjectId = types::StringValue::Known("p-1");
  const IdempotencyInputs in = keyPairIdempotency(m);
  EXPECT_EQ(key, velmoraclient::DeterministicKey(in.scope, in.fingerprint));
  resource_key_pair::KeyPairModel state;
  ASSERT_FALSE(resp.state.Get(state).HasError());
  EXPECT_EQ(state.PublicKey, m.PublicKey);
  EXPECT_EQ(state.KeyType.ValueString(), "ssh-ed25519");
  EXPECT_TRUE(state.Tags.IsNull());
}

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
  auto key_pairs = Make(NewKeyPairResource(), "p-1");
  auto types_ = Make(NewInstanceTypeResource());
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

TEST_F(CatalogOverHTTP, SSHCAPutSendsOnlyConfiguredSettings) {
  auto c = Make(NewSSHCAResource(), "p-1");
  resource_ssh_ca::SshCaModel m;
  for (auto* v : {&m.HostCaGeneration, &m.HostCertMaxValiditySeconds, &m.RotationGraceWindowSeconds,
                  &m.SignRatePerMinute, &m.UserCaGeneration, &m.UserCertDefaultValiditySeconds}) {
    *v = types::Int64Value::Unknown();
  }
  for (auto* v : {&m.HostCaPublicKey, &m.Id, &m.ProjectId, &m.UserCaPublicKey}) *v = types::StringValue::Unknown();
  m.UserCertMaxValiditySeconds = types::Int64Value::Known(7200);
  resource::CreateResponse resp = Create(c, m);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  const auto requests = fake_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[0].path, "/v1/projects/p-1/ssh-ca/config");
  EXPECT_EQ(json::parse(requests[0].body), json({{"userCertMaxValiditySeconds", 7200}}));
  EXPECT_EQ(requests[0].Header("Idempotency-Key"), "");
  resource_ssh_ca::SshCaModel state;
  ASSERT_FALSE(resp.state.Get(state).HasError());
  EXPECT_EQ(state.Id.ValueString(), "p-1");
  EXPECT_EQ(state.UserCertMaxValiditySeconds.ValueInt64(), 7200);
  EXPECT_FALSE(state.SignRatePerMinute.IsUnknown());
}

TEST_F(CatalogOverHTTP, VanishedObjectsAreDroppedOnReadAndDeleteSucceeds) {
  auto c = Make(NewInstanceTypeResource());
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
