/*
 * Builds the text of a data source's factory header and of its unit, line by line into one string.
 * The unit defines a Shape struct and hands it to common::dataSourceFrame, and its read takes one
 * of three forms: the description's Read hook, the read a lookup makes, or a single API call. That
 * choice is made once at the top of DataSourceUnit and then steers the includes, the comment and
 * the members of Shape alike, so a new form has to be handled at each of those places.
 */
#include "tools/tfgen/datasource_emitter.h"

#include <string>

#include <fmt/format.h>

#include "tools/tfgen/forms.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/text_lines.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {
namespace {

// One helper for the three places the header writes the guard, so that #ifndef, #define and the
// closing comment agree.
std::string DataSourceGuard(const Resource& r) { return GeneratedGuard(r.module, "_DATASOURCE_H_"); }

}  // namespace

std::string DataSourceHeader(const Resource& r, const std::string& origin) {
  std::string o;
  const auto line = LineTo(o);
  line(GeneratedLine(origin));
  line(fmt::format("#ifndef {}", DataSourceGuard(r)));
  line(fmt::format("#define {}", DataSourceGuard(r)));
  line();
  line("#include <memory>");
  line();
  line("#include \"framework/datasource/datasource.h\"");
  line();
  line(fmt::format("namespace {} {{", r.module));
  line();
  line(fmt::format("// The data source {}, as its description reads it.", r.type_name));
  line("std::unique_ptr<tf::datasource::DataSource> NewDataSource();");
  line();
  line(fmt::format("}}  // namespace {}", r.module));
  line();
  line(fmt::format("#endif  // {}", DataSourceGuard(r)));
  return o;
}

std::string DataSourceUnit(const Resource& r, const std::string& origin) {
  const Api& api = *r.api;
  // A Read hook wins over a lookup: with both, Shape takes the hook and the unit does not include
  // the lookup's header itself.
  const std::string* own_read = HookNamed(api, "Read");
  // A lookup without a Read hook is the read (datasource_lookup.cpp).
  const bool looked_up = api.lookup && !own_read;
  std::string o;
  const auto line = LineTo(o);
  line(GeneratedLine(origin));
  line(fmt::format("#include \"codegen/generated/{}_datasource.h\"", r.module));
  line();
  if (looked_up) line("#include <algorithm>");
  line("#include <memory>");
  line();
  // Only the single call names the client's types with no other header to bring them; a lookup's
  // own header includes these two.
  if (!own_read && !looked_up) {
    line(fmt::format("#include \"api/gen/{}.api.gen.h\"", api.file));
    line(fmt::format("#include \"api/gen/{}.gen.h\"", api.file));
  }
  line(fmt::format("#include \"codegen/generated/{}.h\"", r.module));
  line(fmt::format("#include \"codegen/generated/{}_api.h\"", r.module));
  if (looked_up) line(fmt::format("#include \"codegen/generated/{}_lookup.h\"", r.module));
  line("#include \"internal/datasources/common/datasource_frame.h\"");
  if (looked_up) line("#include \"internal/projectscope/projectscope.h\"");
  line("#include \"internal/resources/common/client_api.h\"");
  if (looked_up && !api.lookup->by_id_call.empty()) line("#include \"internal/resources/common/answers.h\"");
  if (looked_up) line("#include \"internal/resources/common/model_values.h\"");
  for (const auto& h : api.includes) line(fmt::format("#include \"{}\"", h));
  line();
  line(fmt::format("namespace {} {{", r.module));
  line();
  line("namespace {");
  line();
  if (looked_up) {
    line("// The data source on common::dataSourceFrame, its read the records its");
    line("// lookup lists.");
  } else if (own_read) {
    line("// The data source on common::dataSourceFrame, its read the area's own.");
  } else {
    line("// The data source's read on common::dataSourceFrame: one call, its record");
    line("// the state.");
  }
  line("struct Shape {");
  // An own read's model is the one it takes.
  if (!own_read) line(fmt::format("  using Model = {}Model;", r.camel));
  // Drops the first seven characters and keeps the underscore: `velmora_set` gives `_set`. A type
  // name shorter than seven characters would make substr throw.
  line(fmt::format("  static constexpr const char* kTypeSuffix = {};", CppString(r.type_name.substr(7))));
  if (api.forgets_client) line("  static constexpr bool kForgetsClientWithoutData = true;");
  if (api.syncs_onto_config) line("  static constexpr bool kSyncsOntoConfig = true;");
  line(fmt::format("  static constexpr auto Schema = {};", r.schema_function));
  if (looked_up) {
    EachLine(DataSourceLookupReadLines(r), line);
  } else if (own_read) {
    line(fmt::format("  static constexpr auto Read = ::{};", *own_read));
  } else {
    // Reached with neither a Read hook nor a lookup, so the description must have a `read` here;
    // it is dereferenced unchecked.
    const ApiCall& read = *api.read;
    line(fmt::format("  static constexpr const char* kRead = {};", CppString(read.summary)));
    if (const std::string* get = HookNamed(api, "Get")) {
      line(fmt::format("  static constexpr auto Get = ::{};", *get));
    } else {
      // With no path the parameter is left unnamed, as the generated body would not use it.
      const bool reads_config = !read.path.empty();
      line(fmt::format("  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model&{}) {{",
                       reads_config ? " config" : ""));
      std::string args;
      // Each path entry is written as a member of the model, in the call's order: a path of
      // `ProjectId` gives `(ctx, config.ProjectId)`.
      for (const auto& p : read.path) args += fmt::format(", config.{}", p);
      line(fmt::format("    return c.{}->{}WithResponse(ctx{});", api.file, read.call, args));
      line("  }");
    }
    // A Convert hook takes the place of the generated Sync; Shape gets one or the other. Its name
    // is written as given, without the leading `::` the Read and Get hooks receive.
    if (const std::string* convert = HookNamed(api, "Convert")) {
      line(fmt::format("  static constexpr auto Convert = {};", *convert));
    } else {
      line(fmt::format("  static constexpr auto Sync = ::{}::Sync;", r.module));
    }
  }
  line("};");
  line();
  line("}  // namespace");
  line();
  line("std::unique_ptr<tf::datasource::DataSource> NewDataSource() {");
  line("  return std::make_unique<common::dataSourceFrame<Shape>>();");
  line("}");
  line();
  line(fmt::format("}}  // namespace {}", r.module));
  return o;
}

}  // namespace tfgen
