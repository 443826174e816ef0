// The identity and access area's hand-written data source and hooks
// (velmora_iam_user and velmora_iam_role are generated whole from
// codegen/data_sources).
#ifndef VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_
#define VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_

#include <memory>

#include "api/gen/identity.models.gen.h"
#include "codegen/generated/data_source_iam_user.h"
#include "framework/datasource/datasource.h"
#include "framework/diag/diagnostics.h"

namespace iam {

std::unique_ptr<tf::datasource::DataSource> NewActionsDataSource();

// velmora_iam_user's state: the record's, with its address.
data_source_iam_user::IamUserModel userFromAPI(const gen::User& u, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_
