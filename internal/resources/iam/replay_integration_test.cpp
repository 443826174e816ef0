// The identity resources' creates against the fake platform over loopback
// HTTP, which keeps every answer under its Idempotency-Key: an object
// destroyed and created again from the same configuration is made anew
// (the replayed answer names the gone object), and an answer lost or
// unreadable after the platform acted never leaves the object untracked.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codegen/generated/resource_iam_custom_policy_resource.h"
#include "codegen/generated/resource_iam_custom_role_resource.h"
#include "codegen/generated/resource_iam_group_resource.h"
#include "codegen/generated/resource_iam_group_role_binding_resource.h"
#include "codegen/generated/resource_iam_instance_profile_resource.h"
#include "codegen/generated/resource_iam_oidc_provider_resource.h"
#include "codegen/generated/resource_iam_policy_attachment_resource.h"
#include "codegen/generated/resource_iam_service_account_key_resource.h"
#include "codegen/generated/resource_iam_service_account_resource.h"
#include "codegen/generated/resource_role_binding_resource.h"
#include "codegen/generated/resource_user_resource.h"
#include "internal/resources/common/over_http_test_support.h"

namespace iam {
namespace {

namespace resource = tf::resource;
using common::testing::ObjectOf;
using common::testing::Planned;
using common::testing::S;
using nlohmann::json;
using tf::tftypes::Value;

class CreatesOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  void SetUp() override {
    ResourcesOverHTTP::SetUp();
    // What the creates below refer to.
    fake_.Put("/v1/projects/p-1/iam/service-accounts/sa-1",
              {{"id", "sa-1"}, {"projectId", "p-1"}, {"displayName", "runner"}, {"state", "active"}});
    fake_.Put("/v1/iam/groups/g-1", {{"id", "g-1"}, {"name", "seeded"}, {"memberCount", 0},
                                     {"createdAt", "2026-01-01T00:00:00Z"}, {"updatedAt", "2026-01-01T00:00:00Z"}});
    fake_.Put("/v1/iam/custom-policies/cp-1", {{"id", "cp-1"}, {"name", "seeded"}, {"scopeType", "project"},
                                               {"scopeId", "p-1"}, {"statements", json::array()}});
  }
};

// One statement that lets its holder start instances anywhere in scope.
Value OneStatement(const tf::schema::Attribute& statements) {
  const tf::tftypes::Type statement = statements.GetType().ElementType();
  const tf::tftypes::Type resources = statement.AttributeTypes().at("resources");
  return Value::List(statement, {ObjectOf(statement, {{"effect", S("permit")},
                                                      {"actions", Value::List(tf::tftypes::Type::String(),
                                                                              {S("compute:StartInstance")})},
                                                      {"resources", ObjectOf(resources, {{"kind", S("scope")}})}})});
}

TEST_F(CreatesOverHTTP, ReCreateWithTheSameInputsMakesANewObjectAndLostAnswersKeepTheFirst) {
  struct Case {
    std::string name;
    std::function<std::unique_ptr<resource::Resource>()> make;
    std::map<std::string, Value> config;
    std::string collection;  // where the fake keeps the objects
  };
  const std::vector<Case> cases = {
      {"user", resource_user::NewResource, {{"email", S("ada@example.com")}, {"display_name", S("Ada")}}, "/v1/iam/users"},
      {"group", resource_iam_group::NewResource, {{"name", S("ops-team")}}, "/v1/iam/groups"},
      {"custom policy",
       resource_iam_custom_policy::NewResource,
       {{"name", S("readers")}, {"scope_type", S("project")}, {"scope_id", S("p-1")}},
       "/v1/iam/custom-policies"},
      {"custom role", resource_iam_custom_role::NewResource, {{"name", S("auditor")}, {"scope_type", S("project")}},
       "/v1/iam/custom-roles"},
      {"service account", resource_iam_service_account::NewResource, {{"display_name", S("ci")}},
       "/v1/projects/p-1/iam/service-accounts"},
      {"instance profile",
       resource_iam_instance_profile::NewResource,
       {{"name", S("web")},
        {"display_name", S("Web")},
        {"service_account_id", S("sa-1")},
        {"trust_policy", S("permit(principal, action, resource);")}},
       "/v1/projects/p-1/iam/instance-profiles"},
      {"OIDC provider",
       resource_iam_oidc_provider::NewResource,
       {{"name", S("corp")},
        {"display_name", S("Corp")},
        {"issuer_url", S("https://id.example.com")},
        {"client_id", S("velmora")},
        {"client_secret_ref", S("kv/data/oidc#secret")}},
       "/v1/iam/oidc-providers"},
      {"policy attachment",
       resource_iam_policy_attachment::NewResource,
       {{"policy_id", S("cp-1")}, {"target_kind", S("user")}, {"target_ref", S("u-1")}},
       "/v1/iam/custom-policies/cp-1/attachments"},
      {"role binding",
       resource_role_binding::NewResource,
       {{"user_id", S("u-1")}, {"role", S("project-admin")}, {"scope_type", S("project")}, {"scope_id", S("p-1")}},
       "/v1/iam/users/u-1/role-bindings"},
      {"group role binding",
       resource_iam_group_role_binding::NewResource,
       {{"group_id", S("g-1")}, {"role", S("project-admin")}, {"scope_type", S("project")}, {"scope_id", S("p-1")}},
       "/v1/iam/groups/g-1/role-bindings"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Configured c = Make(tc.make());
    std::map<std::string, Value> config = tc.config;
    if (auto it = c.schema.attributes.find("statements"); it != c.schema.attributes.end()) {
      config.emplace("statements", OneStatement(it->second));
    }
    const Value planned = Planned(c.schema, config);
    ASSERT_NO_FATAL_FAILURE(ExpectReplaysMakeOneObjectEach(c, planned, tc.collection, tc.collection));
  }
}

// A read-back that fails after the platform accepted the create keeps the
// object in state with the error, so that Terraform taints it.
TEST_F(CreatesOverHTTP, AFailedReadBackKeepsTheCreatedObjectTracked) {
  Configured c = Make(resource_iam_group::NewResource());
  const Value planned = Planned(c.schema, {{"name", S("on-call")}});
  fakeapi::Fault fault;
  fault.action = fakeapi::Fault::Action::kStatus;
  fault.status = 403;
  fault.method = "GET";
  fault.path_prefix = "/v1/iam/groups/";
  fault.times = 1;
  fake_.AddFault(fault);
  resource::CreateResponse resp = Create(c, planned);
  ASSERT_TRUE(resp.diagnostics.HasError());
  ASSERT_FALSE(resp.state.IsNull());
  const std::string id = resp.state.Raw().Attribute("id").AsString();
  EXPECT_TRUE(Live("/v1/iam/groups").contains(id));
  EXPECT_TRUE(resp.state.Raw().Attribute("created_at").IsKnown());
}

// A key's answer carries its private half once: an answer that cannot be
// read as the key is named by its status, never quoted into the error.
TEST_F(CreatesOverHTTP, AnUnreadableKeyAnswerIsNeverQuoted) {
  Configured c = Make(resource_iam_service_account_key::NewResource());
  const Value planned = Planned(c.schema, {{"service_account_id", S("sa-1")}, {"label", S("ci")}});
  const std::string secret = "-----BEGIN PRIVATE KEY-----MIIEvQIBADANBg-----END PRIVATE KEY-----";
  fakeapi::Fault fault;
  fault.action = fakeapi::Fault::Action::kStatus;
  fault.status = 201;
  fault.method = "POST";
  fault.path_prefix = "/v1/projects/p-1/iam/service-accounts/sa-1/keys";
  fault.body = "privateKey=" + secret;
  fault.content_type = "text/plain";
  fault.times = 2;  // the create is asked for once more under its key
  fake_.AddFault(fault);
  resource::CreateResponse resp = Create(c, planned);
  ASSERT_TRUE(resp.diagnostics.HasError());
  const std::string detail = resp.diagnostics[0].detail;
  EXPECT_EQ(detail.find("PRIVATE KEY"), std::string::npos) << detail;
  EXPECT_NE(detail.find("http 201"), std::string::npos) << detail;
}

}  // namespace
}  // namespace iam
