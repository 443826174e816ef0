#include "tools/tfgen/forms.h"

#include <fmt/format.h>

namespace tfgen {

std::optional<std::string> ReadMissingRead(const YAML::Node& n, const std::string& step, ApiCall& c) {
  const YAML::Node missing = n["missing"];
  if (!missing) return std::nullopt;
  if (step != "read") return "missing is a read's: what its 404 is";
  if (!missing.IsScalar() || missing.Scalar() != "error") {
    return "missing: error (a 404 is the read's error); a 404 is the object gone without it";
  }
  if (c.call.empty()) return "missing: error names the read's call: a Get hook is the whole read";
  c.missing_error = true;
  return std::nullopt;
}

std::vector<std::string> MissingReadGetLines(const std::string& call) {
  return {
      "  template <class Tools>",
      "  static auto Get(const Tools& t, const base::Context& ctx, const Model& m) {",
      fmt::format("    auto answer = {};", call),
      "    // A 404 is the read's error: it says nothing of the object.",
      "    if (answer && answer->StatusCode() == 404) {",
      "      return decltype(answer)(std::unexpected(t.client.HTTPError(404, answer->Body)));",
      "    }",
      "    return answer;",
      "  }",
  };
}

}  // namespace tfgen
