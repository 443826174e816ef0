// The models of the region and zone lists (codegen/data_sources/regions and
// availability_zones, which generate the rest of the two data sources) and
// their copies of the platform's answers: every item
// in the platform's order, whatever its state; no items at all is a null
// list.
#ifndef VELMORA_INTERNAL_DATASOURCES_CATALOG_TOPOLOGY_H_
#define VELMORA_INTERNAL_DATASOURCES_CATALOG_TOPOLOGY_H_

#include "api/gen/tenancy.gen.h"
#include "codegen/generated/data_source_availability_zones.h"
#include "codegen/generated/data_source_regions.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"

namespace catalog {

using regionsModel = data_source_regions::RegionsModel;
using azsModel = data_source_availability_zones::AvailabilityZonesModel;

// The state of velmora_regions, and of velmora_availability_zones (the
// configured region kept).
regionsModel regionsFromAPI(const gen::RegionList& list, tf::diag::Diagnostics& diags);
azsModel zonesFromAPI(const gen::AvailabilityZoneList& list, const azsModel& config, tf::diag::Diagnostics& diags);

}  // namespace catalog

#endif  // VELMORA_INTERNAL_DATASOURCES_CATALOG_TOPOLOGY_H_
