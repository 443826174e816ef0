// velmora_iam_user: one platform user, by identifier.
#include <memory>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "codegen/generated/data_source_iam_user.h"
#include "codegen/generated/data_source_iam_user_api.h"
#include "framework/types/primitive.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace datasource = tf::datasource;
namespace types = tf::types;

namespace {

struct userShape {
  using Model = data_source_iam_user::IamUserModel;
  static constexpr const char* kTypeSuffix = "_iam_user";
  static constexpr auto Schema = data_source_iam_user::IamUserDataSourceSchema;

  static constexpr const char* kRead = "Read user";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.identity->GetUserWithResponse(ctx, config.Id.ValueString());
  }
  static Model Convert(const gen::User& u, tf::diag::Diagnostics& diags) {
    Model m;
    data_source_iam_user::Sync(m, u, diags);
    // The address is a type of the API's own, which no rule reads.
    m.Email = types::StringValue::Known(u.Email.value);
    return m;
  }
};

using userDataSource = common::dataSourceFrame<userShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewUserDataSource() { return std::make_unique<userDataSource>(); }

}  // namespace iam
