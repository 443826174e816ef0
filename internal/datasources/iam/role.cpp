// velmora_iam_role: one built-in role, by name, with a snapshot of the Cedar
// policy behind it.
#include <memory>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "codegen/generated/data_source_iam_role.h"
#include "codegen/generated/data_source_iam_role_api.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace datasource = tf::datasource;

namespace {

// Compile-time description handed to dataSourceFrame; it has no data members, so the frame alone
// would hold anything kept between calls.
struct roleShape {
  using Model = data_source_iam_role::IamRoleModel;
  static constexpr const char* kTypeSuffix = "_iam_role";
  static constexpr auto Schema = data_source_iam_role::IamRoleDataSourceSchema;

  static constexpr const char* kRead = "Read role";
  // The role is looked up by its configured name alone, with no project in the call. The return
  // type is deduced, so it follows whatever the generated operation returns.
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.identity->GetRolePolicyWithResponse(ctx, config.Name.ValueString());
  }
  // The generated copy is used unchanged; this shape adds no conversion step of its own.
  static constexpr auto Sync = data_source_iam_role::Sync;
};

using roleDataSource = common::dataSourceFrame<roleShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewRoleDataSource() { return std::make_unique<roleDataSource>(); }

}  // namespace iam
