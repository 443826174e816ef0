// A data source's read whose call takes parameters the configuration gives
// (`read: {call: ListX, query: {Engine: engine}, summary: ...}`), as
// codegen/README.md ("A data source's read of the configuration's filters")
// describes it: the shape's `Get` sends the call's `<Call>Params` by
// address, each member set to its string attribute's text while the
// configuration knows it, and left out while it is null or unknown; with
// `query: none` (a call whose parameters the data source never sets) it
// sends them with none set.
//
// DataSourceQueryLines gives the shape's `Get` (each line with its newline),
// "" for a read without a query. Pure.
#ifndef VELMORA_TOOLS_TFGEN_DATASOURCE_QUERY_H_
#define VELMORA_TOOLS_TFGEN_DATASOURCE_QUERY_H_

#include <string>

#include "tools/tfgen/model.h"

namespace tfgen {

std::string DataSourceQueryLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DATASOURCE_QUERY_H_
