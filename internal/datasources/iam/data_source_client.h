// The identity data sources' view of the provider's configured client: the
// operations they call, and nothing else. Only the operations' names are
// seen here; data_source_client.cpp adapts the generated client to it.
#ifndef VELMORA_INTERNAL_DATASOURCES_IAM_DATA_SOURCE_CLIENT_H_
#define VELMORA_INTERNAL_DATASOURCES_IAM_DATA_SOURCE_CLIENT_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_base.h"

namespace iam {

class dataSourceClientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  virtual base::Result<gen::GetUserResponse> GetUserWithResponse(const base::Context& ctx, std::string_view user_id,
                                                                 const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetRolePolicyResponse> GetRolePolicyWithResponse(const base::Context& ctx,
                                                                             std::string_view name,
                                                                             const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListIamActionsResponse> ListIamActionsWithResponse(
      const base::Context& ctx, const gen::ListIamActionsParams* params, const Editors& editors = {}) const = 0;
};

// The Configure of every identity data source: empty provider data leaves
// `client` alone, the provider's Client becomes an adapter in it, anything
// else adds "Internal" / "unexpected provider data type <T>".
void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client);

}  // namespace iam

#endif  // VELMORA_INTERNAL_DATASOURCES_IAM_DATA_SOURCE_CLIENT_H_
