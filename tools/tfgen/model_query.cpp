#include "tools/tfgen/model_query.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/delete_params.h"

namespace tfgen {

std::optional<std::string> ReadModelQuery(const YAML::Node& n, const std::string& step, ApiCall& c,
                                          const std::function<std::string(const std::string&)>& field) {
  if (step != "read" && step != "delete") return "query is a read's or a delete's";
  if (n["params"] || n["wait"]) return "query takes no params or wait beside it";
  const YAML::Node query = n["query"];
  if (!query.IsMap() || query.size() == 0) return "query is a mapping of the call's parameters to attributes";
  for (const auto& kv : query) {
    const std::string member = kv.first.Scalar();
    const auto alnum = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    const bool camel = !member.empty() && std::isupper(static_cast<unsigned char>(member.front())) &&
                       std::ranges::all_of(member, alnum);
    const std::string from = kv.second.IsScalar() ? field(kv.second.Scalar()) : "";
    if (!camel || from.empty()) {
      return fmt::format("query: {} names a member of the call's parameters (VpcId) and a string attribute", member);
    }
    c.query.emplace_back(member, from);
  }
  return std::nullopt;
}

std::string ModelQueryLines(const ApiCall& c, const std::string& name, const std::string& view,
                            const std::string& path) {
  std::vector<std::pair<std::string, std::string>> members;
  for (const auto& [member, from] : c.query) members.emplace_back(member, "m." + from + ".ValueString()");
  return ParamsStepLines(name, c.call, members, view, path);
}

}  // namespace tfgen
