/*
 * Reads `missing: error` from a read step into a flag on its ApiCall, and turns that flag into a
 * generated `Get` that returns a 404 as an HTTP error.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/text_lines.h"

namespace tfgen {

std::optional<std::string> ReadMissingRead(const YAML::Node& n, const std::string& step, ApiCall& c) {
  const YAML::Node missing = n["missing"];
  if (!missing) return std::nullopt;
  if (step != "read") return "missing is a read's: what its 404 is";
  if (!missing.IsScalar() || missing.Scalar() != "error") {
    return "missing: error (a 404 is the read's error); a 404 is the object gone without it";
  }
  // Relies on `c.call` being filled before this runs; an empty one is taken as a read made by a
  // hook.
  if (c.call.empty()) return "missing: error names the read's call: a Get hook is the whole read";
  c.missing_error = true;
  return std::nullopt;
}

std::string MissingReadCall(const Resource& r, std::string_view step) {
  const Api& api = *r.api;
  if (step != "read" || !api.read || !api.read->missing_error) return "";
  std::string o;
  auto line = LineTo(o);
  line("  template <class Tools>");
  line("  static auto Get(const Tools& t, const base::Context& ctx, const Model& m) {");
  // PathArgs brings its own leading comma, so `ctx` is followed by none here.
  line(fmt::format("    auto answer = t.client.{}->{}WithResponse(ctx{});", api.file, api.read->call,
                   PathArgs(*api.read, "m")));
  line("    // A 404 is the read's error: it says nothing of the object.");
  line("    if (answer && answer->StatusCode() == 404) {");
  // Both returns must have one type for the generated `auto` to deduce, hence the
  // `decltype(answer)`.
  line("      return decltype(answer)(std::unexpected(t.client.HTTPError(404, answer->Body)));");
  line("    }");
  line("    return answer;");
  line("  }");
  return o;
}

}  // namespace tfgen
