// Writes a data source generated whole, for a data source's description
// whose `api:` section names its `area:` and its `read:`: the header
// codegen/generated/data_source_<name>_datasource.h, which declares its
// factory `data_source_<name>::NewDataSource()`, and the unit
// data_source_<name>_datasource.cpp beside it, compiled into the area's
// library (velmora_datasources_<area>), which holds the data source's shape
// on common::dataSourceFrame (internal/datasources/common/datasource_frame.h):
// the read call filled from the configuration, its summary, and the state
// copy (the generated Sync, or the `Convert` hook the description names).
// Pure.
#ifndef VELMORA_TOOLS_TFGEN_DATASOURCE_EMITTER_H_
#define VELMORA_TOOLS_TFGEN_DATASOURCE_EMITTER_H_

#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

// The factory's header and the unit of the data source; `origin` as for
// Emit.
std::string DataSourceHeader(const Resource& resource, const std::string& origin);
std::string DataSourceUnit(const Resource& resource, const std::string& origin);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DATASOURCE_EMITTER_H_
