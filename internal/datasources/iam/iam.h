// The identity and access area's data source hooks (its data sources are
// generated from codegen/data_sources; velmora_iam_actions' read is in
// actions.h).
#ifndef VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_
#define VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_

#include "api/gen/identity.models.gen.h"
#include "codegen/generated/data_source_iam_user.h"
#include "framework/diag/diagnostics.h"

namespace iam {

// velmora_iam_user's state: the record's, with its address.
data_source_iam_user::IamUserModel userFromAPI(const gen::User& u, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_DATASOURCES_IAM_IAM_H_
