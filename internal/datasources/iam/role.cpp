// velmora_iam_role: one built-in role, by name, with a snapshot of the Cedar
// policy behind it.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "codegen/generated/data_source_iam_role.h"
#include "framework/types/primitive.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace datasource = tf::datasource;
namespace types = tf::types;

namespace {

struct roleShape {
  using Model = data_source_iam_role::IamRoleModel;
  static constexpr const char* kTypeSuffix = "_iam_role";
  static constexpr const char* kMarkdownDescription =
      "Looks up a built-in Velmora role by name (such as `project-admin` or `org-owner`): its scope, whether it "
      "can be assigned, and a snapshot of its Cedar policy source (SPEC-003 D-IAM-5).";
  static constexpr auto Schema = data_source_iam_role::IamRoleDataSourceSchema;

  static constexpr const char* kRead = "Read role";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.identity->GetRolePolicyWithResponse(ctx, config.Name.ValueString());
  }
  static Model Convert(const gen::RolePolicyView& v, tf::diag::Diagnostics&) {
    Model m;
    m.Name = types::StringValue::Known(v.Role.Name);
    m.Scope = types::StringValue::Known(v.Role.Scope.Value());
    m.Assignable = types::BoolValue::Known(v.Role.Assignable);
    m.Description = types::StringValue::Known(v.Role.Description);
    m.PolicyId = types::StringValue::Known(v.Policy.Id);
    m.PolicySource = types::StringValue::Known(v.Policy.Source);
    return m;
  }
};

using roleDataSource = common::dataSourceFrame<roleShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewRoleDataSource() { return std::make_unique<roleDataSource>(); }

}  // namespace iam
