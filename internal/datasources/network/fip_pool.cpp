/*
 * Reduces a project's list of carve-outs to the model of a single one. The list is filtered by the
 * configured region, and the number left decides: exactly one is copied by the generated Sync,
 * while none or several add an error. It makes no request itself; the list arrives already read.
 */
#include "internal/datasources/network/fip_pool.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"
#include "codegen/generated/data_source_network_fip_pool_api.h"

namespace network {
namespace {

// " in region \"<region>\"" for a region that is not empty, else "".
std::string regionSuffix(const std::string& region) {
  return region.empty() ? std::string() : fmt::format(" in region {}", base::Quote(region));
}

}  // namespace

data_source_network_fip_pool::NetworkFipPoolModel fipPoolOfRegion(
    const gen::ProjectFipPoolList& pools, const data_source_network_fip_pool::NetworkFipPoolModel& config,
    tf::diag::Diagnostics& diags) {
  const std::string project = config.ProjectId.ValueString();
  // Matched byte for byte; no region selects every carve-out.
  const std::string region = config.Region.ValueString();
  // Points into pools.Items instead of copying, so pools must stay unchanged until Sync has run.
  std::vector<const gen::ProjectFipPool*> selected;
  for (const auto& pool : pools.Items) {
    if (region.empty() || pool.Region == region) selected.push_back(&pool);
  }
  data_source_network_fip_pool::NetworkFipPoolModel m;
  if (selected.empty()) {
    diags.AddError("FIP pool not found",
                   fmt::format("project {} has no FIP carve-out{}", base::Quote(project), regionSuffix(region)));
    // The model returned with an error is default-constructed, so callers must check diags before
    // using it.
    return m;
  }
  if (selected.size() > 1) {
    diags.AddError("Ambiguous FIP pool",
                   fmt::format("project {} has carve-outs in multiple regions; set `region` to disambiguate",
                               base::Quote(project)));
    return m;
  }
  data_source_network_fip_pool::Sync(m, *selected.front(), diags);
  return m;
}

}  // namespace network
