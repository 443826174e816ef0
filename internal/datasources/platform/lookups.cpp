// velmora_project_quotas: the quotas of a project, by its identifier. Every
// answer without its body, a 404 included, is an error.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/tenancy.api.gen.h"
#include "codegen/generated/data_source_project_quotas.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/platform/platform.h"
#include "internal/datasources/platform/tenancy_models.h"
#include "internal/resources/common/client_api.h"

namespace platform {

namespace datasource = tf::datasource;

namespace {

// Compile-time parts for the dataSourceFrame template. Everything in it is static, so no instance
// holds data between reads. It supplies a Convert instead of naming a generated Sync, because the
// quotas go through quotasFromAPI.
struct projectQuotasShape {
  using Model = projectQuotasModel;
  static constexpr const char* kTypeSuffix = "_project_quotas";
  static constexpr auto Schema = data_source_project_quotas::ProjectQuotasDataSourceSchema;

  static constexpr const char* kRead = "Read project quotas";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.tenancy->GetProjectQuotasWithResponse(ctx, config.ProjectID.ValueString());
  }
  // The answer is only a list of quotas, so the model starts as a copy of the configuration: the
  // configured ProjectID stays and Quotas alone is replaced. The diagnostics parameter is unnamed
  // because this conversion reports nothing.
  static Model Convert(const gen::ProjectQuotaList& quotas, const Model& config, tf::diag::Diagnostics&) {
    Model model = config;
    model.Quotas = quotasFromAPI(quotas);
    return model;
  }
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewProjectQuotasDataSource() {
  return std::make_unique<common::dataSourceFrame<projectQuotasShape>>();
}

}  // namespace platform
