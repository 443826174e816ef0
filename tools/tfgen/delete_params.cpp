/*
 * Handles a delete that sends fixed flags as call parameters. The reader turns a YAML mapping into
 * pairs of member name and C++ literal on the call, and the printer turns those pairs into a
 * static function that fills a Params struct and passes its address. SetsParams should hold before
 * reading, since the reader walks `params` as a mapping.
 */
#include "tools/tfgen/delete_params.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

bool SetsParams(const YAML::Node& n) { return n["params"] && n["params"].IsMap(); }

std::optional<std::string> ReadDeleteParams(const YAML::Node& n, const std::string& step, ApiCall& c) {
  if (step != "delete" || n["wait"]) return "params: a mapping of fixed values is a delete's that waits for nothing";
  for (const auto& kv : n["params"]) {
    const std::string member = kv.first.Scalar();
    const bool camel = IsUpperCamelName(member);
    bool flag = false;
    if (!camel || !kv.second.IsScalar() || !YAML::convert<bool>::decode(kv.second, flag)) {
      return fmt::format("params: {} names a member of the call's parameters (Force) and a flag", member);
    }
    // The flag is written anew because yaml-cpp also decodes words such as `yes` and `on`, which
    // are not C++.
    c.params_set.emplace_back(member, flag ? "true" : "false");
  }
  // `params: {}` skips the loop, and DeleteParamsLines would then print no Delete at all.
  if (c.params_set.empty()) return "params: name the members it sets";
  return std::nullopt;
}

std::string DeleteParamsLines(const ApiCall& c, const std::string& view, const std::string& path) {
  if (c.params_set.empty()) return "";
  return ParamsStepLines("Delete", c.call, c.params_set, view, path);
}

std::string ParamsStepLines(const std::string& name, const std::string& call,
                            const std::vector<std::pair<std::string, std::string>>& members, const std::string& view,
                            const std::string& path) {
  std::string o;
  o += "  template <class Tools>\n";
  o += fmt::format("  static auto {}(const Tools& t, const base::Context& ctx, const Model& m) {{\n", name);
  o += fmt::format("    ::gen::{}Params params;\n", call);
  for (const auto& [member, value] : members) o += fmt::format("    params.{} = {};\n", member, value);
  // `path` brings its own leading comma: `, m.Id.ValueString()` gives `(ctx, m.Id.ValueString(),
  // &params)`.
  o += fmt::format("    return {}{}WithResponse(ctx{}, &params);\n", view, call, path);
  o += "  }\n";
  return o;
}

}  // namespace tfgen
