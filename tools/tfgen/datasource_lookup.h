// A data source's lookup by filters, as a description's `api:` section names
// it (`lookup:`, codegen/README.md, "A data source's lookup by filters"):
// the list of a project's records the configuration's filters narrow, every
// page of it, and the choice of the one record whose texts equal the
// configured ones, with the texts of none and of several.
//
// ReadDataSourceLookup reads the form into the section's DataSourceLookup;
// DataSourceLookupHeader gives codegen/generated/<module>_lookup.h, which
// holds `List` and `Choose` for the area's Read hook, or for the read the
// lookup makes without one (DataSourceLookupReadLines). Pure.
#ifndef VELMORA_TOOLS_TFGEN_DATASOURCE_LOOKUP_H_
#define VELMORA_TOOLS_TFGEN_DATASOURCE_LOOKUP_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads the `lookup:` mapping `n` of the data source `r` (its attributes and
// its `api:` section so far) into `r.api->lookup`; the refusal's text (after
// "<file>: api: lookup: ") when it does not fit.
std::optional<std::string> ReadDataSourceLookup(const YAML::Node& n, Resource& r);

// The header's content; `origin` as for Emit.
std::string DataSourceLookupHeader(const Resource& r, const std::string& origin);

// The shape's `Read` of a lookup without a Read hook (each line with its
// newline): the project filled, then either every record listed, sorted,
// each given to the `Listed` hook, and their list copied onto the
// configuration as the state; or, with a choice, the one record read by
// its id (`by_id`) or chosen, given to the hook, and copied into an empty
// model as the state.
std::string DataSourceLookupReadLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DATASOURCE_LOOKUP_H_
