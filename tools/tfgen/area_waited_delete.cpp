/*
 * Turns a delete that the platform accepts first and finishes later into generated C++. Reading
 * checks the YAML step and fills an ApiCall; emitting writes that call out as the frame's Delete,
 * with the wait as a lambda. The two halves meet in the ApiCall's fields, so emitting relies on a
 * step that was read without a refusal. A refusal comes back as text, and nullopt means the step
 * fits.
 */
#include "tools/tfgen/area_waited_delete.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/loop_wait_options.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

// A leading colon is refused because the emitter writes its own: asg::drainGroup comes out as
// ::asg::drainGroup.
bool IsAreaFunction(const std::string& name) {
  if (name.find("::") == std::string::npos || name.starts_with(':') || name.ends_with(':')) return false;
  return std::ranges::all_of(
      name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'; });
}

// Either wait form counts, by or until_gone. IsMap is tested first so that a wait given as plain
// text is not indexed by key.
bool IsAreaWaitedDelete(const YAML::Node& n) {
  return n["wait"] && n["wait"].IsMap() && (n["wait"]["by"] || n["wait"]["until_gone"]);
}

std::optional<std::string> ReadAreaWaitedDelete(const YAML::Node& n, const std::string& step, ApiCall& c) {
  if (step != "delete") return "wait is a delete's";
  const YAML::Node wait = n["wait"];
  for (const auto& kv : wait) {
    const std::string key = kv.first.Scalar();
    // A time of its own is the description's wait's (until_gone).
    if (key != "accepted" && key != "by" && key != "until_gone" && (key != "timeout" || !wait["until_gone"])) {
      return fmt::format("wait: unknown key {:?}", key);
    }
  }
  if (ScalarText(wait["accepted"]) != "status_202") return "wait: the area's wait follows an accepted delete (status_202)";
  if (wait["until_gone"]) {
    if (auto refused = ReadUntilGoneWait(wait, c)) return refused;
  } else {
    c.wait_by = ScalarText(wait["by"]);
    if (!IsAreaFunction(c.wait_by)) return "wait: by names the area's wait (asg::drainGroup)";
  }
  if (const YAML::Node params = n["params"]) {
    c.params_from = ScalarText(params);
    if (!IsAreaFunction(c.params_from)) {
      return "params names the area's function of the model (db::instanceDeleteParams)";
    }
  }
  // c.gone must already hold what the step's own gone key gave when this runs; otherwise the
  // assignment below would replace it without a refusal.
  if (!c.gone.empty()) return "a delete that waits takes the frame's gone";
  c.wait_accepted = "common::Accepted";
  c.gone = "common::GoneOrAccepted";
  return std::nullopt;
}

std::vector<std::string> AreaWaitedDeleteLines(const Resource& r) {
  const ApiCall& d = *r.api->del;
  const std::string path = PathArgs(d, "m");
  std::vector<std::string> out = {
      fmt::format("  static constexpr const char* kDelete = {};", CppString(d.summary)),
      "  // Accepted, the delete is waited out by the area; the wait's error is the",
      "  // delete's.",
      "  template <class Tools>",
      "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {",
  };
  // The parameters get a named local because the call takes their address, which a temporary could
  // not give.
  if (!d.params_from.empty()) {
    out.push_back(fmt::format("    auto params = ::{}(m);", d.params_from));
    out.push_back(fmt::format("    return common::WaitedDelete(t.client.{}->{}WithResponse(ctx{}, &params), {}, [&] {{",
                              r.api->file, d.call, path, d.wait_accepted));
  } else {
    out.push_back(fmt::format("    return common::WaitedDelete(t.client.{}->{}WithResponse(ctx{}), {}, [&] {{",
                              r.api->file, d.call, path, d.wait_accepted));
  }
  // An empty wait_by_timeout marks the by form. The path text brings its own leading comma, so it
  // follows t.clock directly.
  if (d.wait_by_timeout.empty()) {
    out.push_back(fmt::format("      return ::{}(ctx, t.client, t.clock{});", d.wait_by, path));
  } else {
    for (auto& line : UntilGoneLines(d, path)) out.push_back(std::move(line));
  }
  out.push_back("    });");
  out.push_back("  }");
  return out;
}

}  // namespace tfgen
