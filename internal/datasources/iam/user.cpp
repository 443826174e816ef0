// velmora_iam_user: one platform user, by identifier.
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace iam {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

struct userModel {
  types::StringValue ID;
  types::StringValue Email;
  types::StringValue DisplayName;
  types::StringValue State;
  types::StringValue LastLoginAt;
  types::StringValue CreatedAt;
  types::StringValue UpdatedAt;
  types::StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &userModel::ID},           types::Field{"email", &userModel::Email},
      types::Field{"display_name", &userModel::DisplayName}, types::Field{"state", &userModel::State},
      types::Field{"last_login_at", &userModel::LastLoginAt}, types::Field{"created_at", &userModel::CreatedAt},
      types::Field{"updated_at", &userModel::UpdatedAt},   types::Field{"created_by", &userModel::CreatedBy}};
};

struct userShape {
  using Model = userModel;
  static constexpr const char* kTypeSuffix = "_iam_user";
  static constexpr const char* kMarkdownDescription =
      "Looks up a Velmora user by identifier (SPEC-003). Lookup by e-mail waits for a get-by-email endpoint of "
      "the API.";
  static schema::Attributes Attributes() {
    schema::Attributes a;
    a.emplace("id", schema::StringAttribute({.required = true,
                                             .description = "The user identifier (u-...).",
                                             .markdown_description = "The user identifier, such as `u-acme1`."}));
    for (const char* name : {"email", "display_name", "state", "last_login_at", "created_at", "updated_at", "created_by"}) {
      a.emplace(name, schema::StringAttribute({.computed = true}));
    }
    return a;
  }

  static constexpr const char* kRead = "Read user";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.identity->GetUserWithResponse(ctx, config.ID.ValueString());
  }
  static Model Convert(const gen::User& u, tf::diag::Diagnostics&) {
    userModel m;
    m.ID = types::StringValue::Known(u.Id);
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
