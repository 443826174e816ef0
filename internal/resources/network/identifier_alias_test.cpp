// The identifier aliases of the client VPN endpoint and its children at plan
// time: only the object's own identifier, or nothing, may be configured.
#include "internal/resources/common/identifier_alias.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_client_vpn_authorization_rule_resource.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "codegen/generated/resource_client_vpn_route_resource.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/resources/network/client_vpn_children.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

// Pairs a resource with the name of the attribute that repeats its id. The test below feeds each
// resource hand-built prior, configured and planned values through ModifyPlan, and checks whether
// the configured alias is accepted.
struct aliasedResource {
  const char* alias;
  std::unique_ptr<tf::resource::Resource> r;
};

// `base` with `name` set to `v`.
Value WithAttribute(const Value& base, const std::string& name, Value v) {
  // Works on a copy of the attributes, so `base` can be reused for further values; an attribute
  // already present is replaced.
  std::map<std::string, Value> attributes = base.Attributes();
  attributes[name] = std::move(v);
  return Value::Object(base.type(), std::move(attributes));
}

TEST(IdentifierAlias, OnlyTheObjectsOwnIdentifierMayBeConfigured) {
  std::vector<aliasedResource> resources;
  // No client is needed, because the test calls nothing but ModifyPlan and sends no request.
  resources.push_back({"client_vpn_endpoint_id",
                       resource_client_vpn_endpoint::NewResourceForTest(nullptr, velmoraclient::SystemWaitClock())});
  resources.push_back({"authorization_rule_id", resource_client_vpn_authorization_rule::NewResourceForTest(nullptr, velmoraclient::SystemWaitClock())});
  resources.push_back({"route_id", resource_client_vpn_route::NewResourceForTest(nullptr, velmoraclient::SystemWaitClock())});
  struct Case {
    const char* what;
    bool create;
    Value configured;
    bool refused;
  };
  // A known value is refused unless it equals the stored identifier. A create has no identifier
  // yet, so "x-mine" fails there, while on an update "x-1" passes and "x-2" fails. Null and
  // unknown pass in both.
  const std::vector<Case> cases = {
      {"create, unset", true, Value::Null(Type::String()), false},
      {"create, chosen", true, Value::String("x-mine"), true},
      {"create, not known yet", true, Value::Unknown(Type::String()), false},
      {"update, unset", false, Value::Null(Type::String()), false},
      {"update, the identifier (an import's configuration)", false, Value::String("x-1"), false},
      {"update, another identifier", false, Value::String("x-2"), true},
      {"update, not known yet", false, Value::Unknown(Type::String()), false},
  };
  for (auto& [alias, r] : resources) {
    // Ownership moves into the subject, which must outlive the `planner` pointer taken from it.
    auto subject = common::testing::MakeSubject(std::move(r));
    // Plan modification is an optional interface, so the cast also proves that the resource
    // implements it.
    auto* planner = dynamic_cast<tf::resource::ResourceWithModifyPlan*>(subject.r.get());
    ASSERT_NE(planner, nullptr) << alias;
    // The stored object holds x-1 under both `id` and the alias, as it would after a create.
    const Value stored = WithAttribute(WithAttribute(subject.Null(), "id", Value::String("x-1")), alias,
                                       Value::String("x-1"));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(alias) + ": " + c.what);
      const Value prior = c.create ? subject.Null() : stored;
      const Value config = WithAttribute(WithAttribute(subject.Null(), "id", Value::Null(Type::String())), alias,
                                         c.configured);
      // An alias left out of the configuration is planned as unknown, and a configured one is
      // planned as written. For "update, unset" the prior is x-1, the configuration null and the
      // plan unknown.
      const Value planned = WithAttribute(c.create ? subject.Null() : stored, alias,
                                          c.configured.IsNull() ? Value::Unknown(Type::String()) : c.configured);
      tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&subject.schema, config),
                                          tf::tfsdk::Plan(&subject.schema, planned),
                                          tf::tfsdk::State(&subject.schema, prior), nullptr};
      // The response starts out with the same planned value as the request.
      tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&subject.schema, planned), {}, nullptr, {}};
      planner->ModifyPlan(base::Context::Background(), req, resp);
      ASSERT_EQ(resp.diagnostics.HasError(), c.refused) << common::testing::FirstError(resp.diagnostics);
      if (!c.refused) continue;
      ASSERT_TRUE(resp.diagnostics[0].path.has_value());
      // The error must point at the alias attribute, not at the resource as a whole.
      EXPECT_EQ(*resp.diagnostics[0].path, common::Attr(alias));
      const std::string& detail = resp.diagnostics[0].detail;
      EXPECT_NE(detail.find(c.create ? "x-mine" : "x-2"), std::string::npos) << detail;
      if (!c.create) {
        // Only an update has a stored identifier that the message can suggest.
        EXPECT_NE(detail.find("Set " + std::string(alias) + " to x-1"), std::string::npos) << detail;
      }
    }
  }
}

}  // namespace
}  // namespace network
