/*
 * Turns a delete's `wait: as` into an inline function template of the generated API header, for
 * callers that send the delete on their own. The name is read first, then checked against the read
 * call once that is known, and only then is the text built: the last step dereferences `api.read`
 * and relies on the check having passed.
 */
#include "tools/tfgen/delete_wait_function.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/state_waits.h"
#include "tools/tfgen/wait_steps.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadDeleteWaitFunction(const YAML::Node& n, ApiCall& c) {
  const YAML::Node as = n["as"];
  if (!as) return std::nullopt;
  c.wait_function = ScalarText(as);
  if (!IsUpperCamelName(c.wait_function)) return "wait: as names the wait's function (WaitSnapshotDeleted)";
  return std::nullopt;
}

std::optional<std::string> CheckDeleteWaitFunction(const Resource& r) {
  const Api& api = *r.api;
  if (!api.del || api.del->wait_function.empty()) return std::nullopt;
  if (!api.read || api.read->call.empty()) return "delete: wait: as reads by the read call: name the read";
  // The parameters of the generated function are `const std::string&`, so each path part has to be
  // a plain text read of an attribute; an expression with another ending has no such parameter.
  for (const auto& p : api.read->path) {
    if (!p.ends_with(".ValueString()")) return "delete: wait: as reads by the read call, whose path is of text attributes";
  }
  return std::nullopt;
}

std::string DeleteWaitFunction(const Resource& r) {
  const Api& api = *r.api;
  if (!api.del || api.del->wait_function.empty()) return "";
  const ApiCall& d = *api.del;
  std::string params, args;
  // Both lists start each item with a comma because they follow a fixed argument: for project_id
  // and id, `params` gives ", const std::string& projectId, const std::string& id" and `args`
  // gives ", projectId, id" after the context.
  for (const auto& p : api.read->path) {
    params += fmt::format(", const std::string& {}", ParameterOf(p));
    args += ", " + ParameterOf(p);
  }
  const std::string late = LateText(d.wait_late, d.wait_timeout);
  std::string o = "\n";
  o += "// The delete's wait, for a caller that sent the delete itself: reads the\n";
  o += fmt::format("// object by {} until it reads 404, in the delete's time; its error is\n", api.read->call);
  o += "// added with the delete's summary.\n";
  o += "template <class Client, class Clock>\n";
  o += fmt::format("inline void {}(const base::Context& ctx, const Client& client, const Clock& clock{},\n",
                   d.wait_function, params);
  o += "    tf::diag::Diagnostics& diags) {\n";
  o += "  const base::Status gone = common::WaitNotFound(\n";
  o += fmt::format("      ctx, clock, {{.interval = {}, .timeout = {}, .pause_first = {},\n", d.wait_interval,
                   d.wait_timeout, d.wait_pause_first ? "true" : "false");
  o += fmt::format("                   .late = {}}},\n", late);
  o += fmt::format("      [&](const base::Context& c) {{ return client.{}->{}WithResponse(c{}); }},\n", api.file,
                   api.read->call, args);
  o += fmt::format("      {});\n", d.wait_judge.empty() ? "common::kNoTerminalState" : d.wait_judge);
  o += fmt::format("  if (!gone) diags.AddError({}, gone.error().Text());\n", CppString(d.summary));
  o += "}\n";
  return o;
}

}  // namespace tfgen
