// The one unit of the identity data sources that sees the whole generated
// client: it forwards each operation of their view to it.
#include "internal/datasources/iam/data_source_client.h"

#include <utility>

#include "api/gen/identity.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace iam {
namespace {

// Adapts the provider's client to the narrow view by plain delegation: arguments go through as
// they come, and results and errors return untouched. An operation added to the interface needs an
// override here, or the class stays abstract and newAdapter no longer compiles.
class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The default for `editors` is declared in the interface alone, so callers going through that
  // may leave them out.
  base::Result<gen::GetUserResponse> GetUserWithResponse(const base::Context& ctx, std::string_view user_id,
                                                         const Editors& editors) const override {
    return inner_->API.GetUserWithResponse(ctx, user_id, editors);
  }
  base::Result<gen::GetRolePolicyResponse> GetRolePolicyWithResponse(const base::Context& ctx, std::string_view name,
                                                                     const Editors& editors) const override {
    return inner_->API.GetRolePolicyWithResponse(ctx, name, editors);
  }
  // `params` is passed on as a pointer, without a copy or a null check here.
  base::Result<gen::ListIamActionsResponse> ListIamActionsWithResponse(const base::Context& ctx,
                                                                       const gen::ListIamActionsParams* params,
                                                                       const Editors& editors) const override {
    return inner_->API.ListIamActionsWithResponse(ctx, params, editors);
  }

};

// Returns the interface type, so that the adapter class stays private to this unit.
std::shared_ptr<const dataSourceClientAPI> newAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

}  // namespace

void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client) {
  // Hands over newAdapter for ConfigureClient to call, as only that function looks at the provider
  // data and knows whether there is a client to wrap.
  common::ConfigureClient(req, resp, client, newAdapter);
}

}  // namespace iam
