/*
 * Reads a step's `query:` mapping into pairs of parameter member and model field, and writes the
 * C++ that fills a `::gen::<Call>Params` from them. A frame's read or delete keeps its pairs on
 * its ApiCall, while a write keeps them on ApiWrite and passes through a temporary ApiCall to
 * share the same code. Fields are held without `.ValueString()`, which the writing side adds back.
 */
#include "tools/tfgen/forms.h"

#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

// The Frame's static `name` (Get or Delete) that sends the call's
// `<Call>Params` with each of `members` set to its C++ value, by address.
std::string ParamsStepLines(const std::string& name, const std::string& call,
                            const std::vector<std::pair<std::string, std::string>>& members, const std::string& view,
                            const std::string& path) {
  std::string o;
  o += "  template <class Tools>\n";
  o += fmt::format("  static auto {}(const Tools& t, const base::Context& ctx, const Model& m) {{\n", name);
  o += fmt::format("    ::gen::{}Params params;\n", call);
  for (const auto& [member, value] : members) o += fmt::format("    params.{} = {};\n", member, value);
  // `view` and `call` are joined with nothing between them, so `view` must end with its own `->`,
  // and a `path` that isn't empty must begin with a comma.
  o += fmt::format("    return {}{}WithResponse(ctx{}, &params);\n", view, call, path);
  o += "  }\n";
  return o;
}

// The Frame's static `name` (Get or Delete), `view` the client's member
// and `path` the call's path arguments (", m.Id.ValueString()").
std::string ModelQueryLines(const ApiCall& c, const std::string& name, const std::string& view,
                            const std::string& path) {
  std::vector<std::pair<std::string, std::string>> members;
  // A pair (`VpcId`, `VpcId`) becomes the line `params.VpcId = m.VpcId.ValueString();`.
  for (const auto& [member, from] : c.query) members.emplace_back(member, "m." + from + ".ValueString()");
  return ParamsStepLines(name, c.call, members, view, path);
}

}  // namespace

std::optional<std::string> ReadModelQuery(const YAML::Node& n, const std::string& step, ApiCall& c,
                                          const std::function<std::string(const std::string&)>& field) {
  if (step != "read" && step != "delete") return "query is a read's or a delete's";
  if (n["params"] || n["wait"]) return "query takes no params or wait beside it";
  const YAML::Node query = n["query"];
  if (!query.IsMap() || query.size() == 0) return "query is a mapping of the call's parameters to attributes";
  for (const auto& kv : query) {
    const std::string member = kv.first.Scalar();
    const bool camel = IsUpperCamelName(member);
    // A value that is no scalar and a name `field` answers with "" end in the same refusal below.
    const std::string from = kv.second.IsScalar() ? field(kv.second.Scalar()) : "";
    if (!camel || from.empty()) {
      return fmt::format("query: {} names a member of the call's parameters (VpcId) and a string attribute", member);
    }
    // Entries ahead of a refused one are already stored by then, so `c.query` is complete only
    // when nullopt is returned.
    c.query.emplace_back(member, from);
  }
  return std::nullopt;
}

std::optional<std::string> ReadWrittenQuery(const YAML::Node& n, const std::string& call,
                                            std::vector<std::pair<std::string, std::string>>& query,
                                            const std::function<std::string(const std::string&)>& path_value) {
  // Settled first because ReadModelQuery expects the entry to be there.
  if (!n["query"]) return std::nullopt;
  if (call.empty()) return "query is the call's: a hook that is the call sends its own";
  const auto field = [&](const std::string& name) {
    constexpr std::string_view kString = ".ValueString()";
    const std::string operand = path_value(name);
    // `VpcId.ValueString()` is cut to `VpcId`; an operand with another ending gives "", which
    // ReadModelQuery refuses as not a string attribute.
    return operand.ends_with(kString) ? operand.substr(0, operand.size() - kString.size()) : std::string();
  };
  ApiCall c;
  // The step is passed as "read" only to satisfy ReadModelQuery's step check. Filling a local
  // ApiCall leaves the caller's `query` untouched on a refusal.
  if (auto refused = ReadModelQuery(n, "read", c, field)) return refused;
  query = std::move(c.query);
  return std::nullopt;
}

std::string ModelQueryCall(const Resource& r, std::string_view step) {
  const Api& api = *r.api;
  const std::string view = ClientView(api);
  if (step == "read" && api.read && !api.read->query.empty()) {
    return ModelQueryLines(*api.read, "Get", view, PathArgs(*api.read, "m"));
  }
  if (step == "delete" && api.del && !api.del->query.empty()) {
    return ModelQueryLines(*api.del, "Delete", view, PathArgs(*api.del, "m"));
  }
  return "";
}

std::string WrittenQueryLines(const ApiWrite& w, const std::string& view, const std::string& path) {
  if (w.read_query.empty()) return "";
  // Only the call and the query are set, as ModelQueryLines uses nothing else of it.
  ApiCall c;
  c.call = w.read_call;
  c.query = w.read_query;
  return ModelQueryLines(c, "Get", view, path);
}

std::vector<std::string> WriteParamsLines(const ApiWrite& w) {
  if (w.query.empty()) return {};
  std::vector<std::string> o = {fmt::format("    ::gen::{}Params params;", w.call)};
  // These lines only declare and fill `params`; the function they are placed in must name its
  // model `m` and pass `&params` itself.
  for (const auto& [member, from] : w.query) o.push_back(fmt::format("    params.{} = m.{}.ValueString();", member, from));
  return o;
}

}  // namespace tfgen
