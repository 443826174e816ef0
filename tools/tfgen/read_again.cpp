/*
 * Turns the `read_again` key into a Get hook and the text of the function that hook names.
 * ReadReadAgain checks the YAML against the read and hooks already in `api`, so both must be
 * filled in before it runs. ReadAgainLines later writes the function from what was stored. The
 * name GetReadAgain is spelled out in both places and has to stay the same.
 */
#include "tools/tfgen/read_again.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

const std::set<std::string> kReadAgainKeys = {"state", "call"};

}  // namespace

// No error also covers an absent key, so callers tell the two apart by `api.read_again`. `api` is
// changed after the last check, and a refusal leaves it as it was.
std::optional<std::string> ReadReadAgain(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node again = n["read_again"];
  if (!again) return std::nullopt;
  if (!again.IsMap()) return "read_again: a mapping of state and call";
  for (const auto& kv : again) {
    if (!kReadAgainKeys.contains(kv.first.Scalar())) {
      return fmt::format("read_again: unknown key {:?}", kv.first.Scalar());
    }
  }
  if (!api.read || api.read->call.empty() || api.read->path.empty()) {
    return "read_again: follows the frame's read: name its call and path";
  }
  if (Hooked(api, "Get")) return "read_again: is the read's Get: no Get hook beside it";
  Api::ReadAgain ra;
  ra.state = ScalarText(again["state"]);
  if (ra.state.empty()) return "read_again: state is the text of the record's state";
  ra.call = ScalarText(again["call"]);
  // The name is pasted into generated code, so `VerifyGadget` passes and `Verify.Gadget` stops at
  // the dot. The parameter is unsigned char because std::isalnum is undefined for negative values.
  if (ra.call.empty() || !std::ranges::all_of(ra.call, [](unsigned char c) { return std::isalnum(c); })) {
    return "read_again: call names the client's call";
  }
  api.hooks.emplace_back("Get", r.module + "::GetReadAgain");
  std::sort(api.hooks.begin(), api.hooks.end());
  api.read_again = std::move(ra);
  return std::nullopt;
}

std::string ReadAgainLines(const Resource& r) {
  if (!r.api || !r.api->read_again) return "";
  const Api& api = *r.api;
  // Both calls share these arguments, which bring their own leading comma: path [project_id, id]
  // gives `, m.ProjectId.ValueString(), m.Id.ValueString()`.
  const std::string path = PathArgs(*api.read, "m");
  const std::string view = "t.client." + api.file + "->";
  std::string o;
  // `{:?}` quotes and escapes the state, so a line break in it cannot end the generated comment.
  o += fmt::format("\n// The read, and, while the record's state is {:?},\n", api.read_again->state);
  o += fmt::format("// {} of the object, whose record replaces the read's when it answers\n", api.read_again->call);
  o += "// one: a call that fails changes nothing.\n";
  o += fmt::format(
      "inline auto GetReadAgain(const common::frameTools& t, const base::Context& ctx, const {}Model& m) {{\n",
      r.camel);
  o += fmt::format("  auto answer = {}{}WithResponse(ctx{});\n", view, api.read->call, path);
  o += fmt::format("  if (answer && answer->JSON200 && answer->JSON200->State.Value() == {}) {{\n",
                   CppString(api.read_again->state));
  o += fmt::format("    auto again = {}{}WithResponse(ctx{});\n", view, api.read_again->call, path);
  // Just the record is replaced; the status and body stay those of the first call.
  o += "    if (again && again->JSON200) answer->JSON200 = std::move(again->JSON200);\n";
  o += "  }\n";
  o += "  return answer;\n";
  o += "}\n";
  return o;
}

std::vector<std::string> ReadAgainIncludes(const Api& api) {
  if (!api.read_again) return {};
  return {"internal/resources/common/resource_frame.h"};
}

}  // namespace tfgen
