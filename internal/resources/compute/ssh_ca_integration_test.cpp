// velmora_ssh_ca against the fake platform over loopback HTTP: its create
// is a PUT of the configured settings alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "codegen/generated/resource_ssh_ca_api.h"
#include "codegen/generated/resource_ssh_ca_resource.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/compute/catalog_test_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using nlohmann::json;

TEST_F(CatalogOverHTTP, SSHCAPutSendsOnlyConfiguredSettings) {
  auto c = Make(resource_ssh_ca::NewResource(), "p-1");
  resource_ssh_ca::SshCaModel m;
  // What the configuration leaves out reaches a create as unknown, so these six and the four
  // strings below stand for settings nobody chose.
  for (auto* v : {&m.HostCaGeneration, &m.HostCertMaxValiditySeconds, &m.RotationGraceWindowSeconds,
                  &m.SignRatePerMinute, &m.UserCaGeneration, &m.UserCertDefaultValiditySeconds}) {
    *v = types::Int64Value::Unknown();
  }
  for (auto* v : {&m.HostCaPublicKey, &m.Id, &m.ProjectId, &m.UserCaPublicKey}) *v = types::StringValue::Unknown();
  m.UserCertMaxValiditySeconds = types::Int64Value::Known(7200);
  resource::CreateResponse resp = Create(c, m);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  const auto requests = fake_.Requests();
  // One request in all: the create neither reads before its PUT nor sends it twice. The assert
  // also guards the requests[0] reads below.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[0].path, "/v1/projects/p-1/ssh-ca/config");
  // The whole body is compared, so an unknown setting sent as null or 0 would fail here as well.
  EXPECT_EQ(json::parse(requests[0].body), json({{"userCertMaxValiditySeconds", 7200}}));
  EXPECT_EQ(requests[0].Header("Idempotency-Key"), "");
  resource_ssh_ca::SshCaModel state;
  ASSERT_FALSE(resp.state.Get(state).HasError());
  // Id went in unknown, so this value was filled in by the create; it equals the project the
  // resource was made with.
  EXPECT_EQ(state.Id.ValueString(), "p-1");
  EXPECT_EQ(state.UserCertMaxValiditySeconds.ValueInt64(), 7200);
  // Terraform rejects a value that is still unknown after an apply, so settings left open must be
  // resolved by now.
  EXPECT_FALSE(state.SignRatePerMinute.IsUnknown());
}

}  // namespace
}  // namespace compute
