/*
 * Writes the C++ text of a data source's `Get` from its read: path parts become arguments, and
 * query filters become guarded assignments.
 */
#include "tools/tfgen/datasource_query.h"

#include <fmt/format.h>

namespace tfgen {

std::string DataSourceQueryLines(const Api& api) {
  if (!api.read || (api.read->query.empty() && !api.read->query_none)) return "";
  const ApiCall& read = *api.read;
  std::string args;
  // Each part brings its own comma, as `ctx` precedes it: `Id.ValueString()` gives `,
  // config.Id.ValueString()`.
  for (const auto& p : read.path) args += fmt::format(", config.{}", p);
  // Without filters or path, `Get` leaves its `Model` parameter unnamed, as it would go unused.
  const bool reads_config = !read.query.empty() || !read.path.empty();
  std::string o = fmt::format(
      "  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model&{}) {{\n",
      reads_config ? " config" : "");
  o += fmt::format("    ::gen::{}Params params;\n", read.call);
  // A filter the configuration leaves out is no parameter of the call.
  for (const auto& [member, field] : read.query) {
    o += fmt::format("    if (tf::types::Known(config.{0})) params.{1}.emplace(config.{0}.ValueString());\n", field,
                     member);
  }
  o += fmt::format("    return c.{}->{}WithResponse(ctx{}, &params);\n", api.file, read.call, args);
  o += "  }\n";
  return o;
}

}  // namespace tfgen
