// velmora_iam_user: one platform user, by identifier.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "codegen/generated/data_source_iam_user.h"
#include "framework/types/primitive.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace iam {

namespace datasource = tf::datasource;
namespace types = tf::types;

namespace {

struct userShape {
  using Model = data_source_iam_user::IamUserModel;
  static constexpr const char* kTypeSuffix = "_iam_user";
  static constexpr const char* kMarkdownDescription =
      "Looks up a Velmora user by identifier (SPEC-003). Lookup by e-mail waits for a get-by-email endpoint of "
      "the API.";
  static constexpr auto Schema = data_source_iam_user::IamUserDataSourceSchema;

  static constexpr const char* kRead = "Read user";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.identity->GetUserWithResponse(ctx, config.Id.ValueString());
  }
  static Model Convert(const gen::User& u, tf::diag::Diagnostics&) {
    Model m;
    m.Id = types::StringValue::Known(u.Id);
    m.Email = types::StringValue::Known(u.Email.value);
    m.DisplayName = types::StringValue::Known(u.DisplayName);
    m.State = types::StringValue::Known(u.State.Value());
    m.CreatedBy = types::StringValue::Known(u.CreatedBy);
    m.CreatedAt = types::StringValue::Known(common::stateTime(u.CreatedAt));
    m.UpdatedAt = types::StringValue::Known(common::stateTime(u.UpdatedAt));
    m.LastLoginAt = common::nullableTime(u.LastLoginAt);
    return m;
  }
};

using userDataSource = common::dataSourceFrame<userShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewUserDataSource() { return std::make_unique<userDataSource>(); }

}  // namespace iam
