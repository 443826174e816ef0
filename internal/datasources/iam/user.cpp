// velmora_iam_user's state copy (the rest of the data source is generated
// from codegen/data_sources/iam_user.yaml).
#include "api/gen/identity.gen.h"
#include "codegen/generated/data_source_iam_user.h"
#include "codegen/generated/data_source_iam_user_api.h"
#include "framework/types/primitive.h"
#include "internal/datasources/iam/iam.h"

namespace iam {

data_source_iam_user::IamUserModel userFromAPI(const gen::User& u, tf::diag::Diagnostics& diags) {
  data_source_iam_user::IamUserModel m;
  data_source_iam_user::Sync(m, u, diags);
  // The address is a type of the API's own, which no rule reads.
  m.Email = tf::types::StringValue::Known(u.Email.value);
  return m;
}

}  // namespace iam
