// velmora_network_fip_pool's read: the project's floating-IP carve-outs,
// listed whole, and the one that the configured region (or, without one, the
// project alone) selects.
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "base/text.h"
#include "codegen/generated/data_source_network_fip_pool.h"
#include "codegen/generated/data_source_network_fip_pool_api.h"
#include "internal/datasources/network/network.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"

namespace network {

namespace datasource = tf::datasource;

std::string regionSuffix(const std::string& region) {
  return region.empty() ? std::string() : fmt::format(" in region {}", base::Quote(region));
}

void readFipPool(const common::clientAPI& client, const base::Context& ctx,
                 const data_source_network_fip_pool::NetworkFipPoolModel& config, datasource::ReadResponse& resp) {
  const std::string project = config.ProjectId.ValueString();
  auto answer = client.network->GetProjectFipPoolsWithResponse(ctx, project);
  const auto* got = common::Record(client, answer, "Read FIP pool", resp.diagnostics);
  if (!got) return;
  // Matched byte for byte; no region selects every carve-out.
  const std::string region = config.Region.ValueString();
  std::vector<const gen::ProjectFipPool*> selected;
  for (const auto& pool : got->Items) {
    if (region.empty() || pool.Region == region) selected.push_back(&pool);
  }
  if (selected.empty()) {
    resp.diagnostics.AddError("FIP pool not found", fmt::format("project {} has no FIP carve-out{}",
                                                                base::Quote(project), regionSuffix(region)));
    return;
  }
  if (selected.size() > 1) {
    resp.diagnostics.AddError(
        "Ambiguous FIP pool",
        fmt::format("project {} has carve-outs in multiple regions; set `region` to disambiguate",
                    base::Quote(project)));
    return;
  }
  const gen::ProjectFipPool& pool = *selected.front();
  data_source_network_fip_pool::NetworkFipPoolModel m;
  data_source_network_fip_pool::Sync(m, pool, resp.diagnostics);
  resp.diagnostics.Append(resp.state.Set(m));
}

}  // namespace network
