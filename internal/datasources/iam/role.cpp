// velmora_iam_role: one built-in role, by name, with a snapshot of the Cedar
// policy behind it.
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

struct roleModel {
  types::StringValue Name;
  types::StringValue Scope;
  types::BoolValue Assignable;
  types::StringValue Description;
  types::StringValue PolicyID;
  types::StringValue PolicySource;

  static constexpr auto kFields = std::tuple{
      types::Field{"name", &roleModel::Name},           types::Field{"scope", &roleModel::Scope},
      types::Field{"assignable", &roleModel::Assignable}, types::Field{"description", &roleModel::Description},
      types::Field{"policy_id", &roleModel::PolicyID},   types::Field{"policy_source", &roleModel::PolicySource}};
};

struct roleShape {
  using Model = roleModel;
  static constexpr const char* kTypeSuffix = "_iam_role";
  static constexpr const char* kMarkdownDescription =
      "Looks up a built-in Velmora role by name (such as `project-admin` or `org-owner`): its scope, whether it "
      "can be assigned, and a snapshot of its Cedar policy source (SPEC-003 D-IAM-5).";
  static schema::Attributes Attributes() {
    using common::ComputedBool;
    using common::ComputedString;
    using common::Described;
    schema::Attributes a;
    a.emplace("name", schema::StringAttribute(
                          {.required = true, .description = "The role name.", .markdown_description = "The role name."}));
    a.emplace("scope", Described(ComputedString(), "One of `organization`, `install`, `project`."));
    a.emplace("assignable", Described(ComputedBool(), "False for break-glass roles (such as `bootstrap-admin`)."));
    a.emplace("description", schema::StringAttribute({.computed = true}));
    a.emplace("policy_id", Described(ComputedString(), "The handle of the Cedar engine policy behind the role."));
    a.emplace("policy_source", Described(ComputedString(), "The human-readable Cedar source of that policy."));
    return a;
  }

  static constexpr const char* kRead = "Read role";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.identity->GetRolePolicyWithResponse(ctx, config.Name.ValueString());
  }
  static Model Convert(const gen::RolePolicyView& v, tf::diag::Diagnostics&) {
    roleModel m;
    m.Name = types::StringValue::Known(v.Role.Name);
    m.Scope = types::StringValue::Known(v.Role.Scope.Value());
    m.Assignable = types::BoolValue::Known(v.Role.Assignable);
    m.Description = types::StringValue::Known(v.Role.Description);
    m.PolicyID = types::StringValue::Known(v.Policy.Id);
    m.PolicySource = types::StringValue::Known(v.Policy.Source);
    return m;
  }
};

using roleDataSource = common::dataSourceFrame<roleShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewRoleDataSource() { return std::make_unique<roleDataSource>(); }

}  // namespace iam
