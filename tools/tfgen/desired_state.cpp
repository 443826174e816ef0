/*
 * Handles a create that can't take one attribute and so is followed by an update that sends it.
 * The reader fills the create call, the check compares the attribute with both bodies once the
 * whole resource is known, and the writer prints the Frame's `kDesired`, `Desires` and
 * `UpdateDesired`. The writer dereferences the update and the attribute without testing them, so
 * it may run only on a resource the check has passed.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"
#include "tools/tfgen/text_lines.h"

namespace tfgen {

namespace {


bool SentBy(const Attribute& a, const std::string& body) {
  return a.api && std::ranges::any_of(a.api->sends, [&](const auto& s) { return s.first == body; });
}

}  // namespace

// Points into `r.attributes`, so the result is good only while that vector is unchanged.
const Attribute* TopAttribute(const Resource& r, const std::string& name) {
  const auto it = std::ranges::find_if(r.attributes, [&](const Attribute& a) { return a.name == name; });
  return it == r.attributes.end() ? nullptr : &*it;
}

std::optional<std::string> ReadDesiredState(const YAML::Node& n, ApiCall& c) {
  const YAML::Node desired = n["desired"];
  if (!desired) return std::nullopt;
  if (!desired.IsMap()) return "desired: a mapping of attribute and summary";
  if (auto key = UnknownKey(desired, {"attribute", "summary"})) {
    return fmt::format("desired: unknown key {:?}", *key);
  }
  c.desired = ScalarText(desired["attribute"]);
  if (c.desired.empty()) return "desired: name the attribute the create does not take";
  // A summary left out falls back to the create's, so `c.summary` has to be set before this runs.
  c.desired_summary = desired["summary"] ? ScalarText(desired["summary"]) : c.summary;
  if (c.desired_summary.empty()) return "desired: the summary is a text";
  return std::nullopt;
}

std::optional<std::string> CheckDesiredState(const Resource& r) {
  if (!r.api || !r.api->create || r.api->create->desired.empty()) return std::nullopt;
  const Api& api = *r.api;
  const ApiCall& c = *api.create;
  const Attribute* a = TopAttribute(r, c.desired);
  if (a == nullptr) return fmt::format("create: desired: no attribute {:?}", c.desired);
  // Optional and computed together let a plan leave the value to the platform. The answer has to
  // carry the attribute because `Desires` compares the planned value with the created object's.
  if (a->kind != Kind::kString || !a->optional || !a->computed || !a->api || a->api->read.empty()) {
    return fmt::format("create: desired: {} is an optional, computed text the answer carries", c.desired);
  }
  if (!api.update || api.update->call.empty() || api.update->body.empty() || Waits(*api.update)) {
    return "create: desired: the update is a call of the frame's form (call, path and body)";
  }
  // Both halves matter: an attribute the create already sends needs no second call, and one the
  // update does not send could not be changed by it.
  if (SentBy(*a, c.body) || !SentBy(*a, api.update->body)) {
    return fmt::format("create: desired: {} is sent by the update's body and not by the create's", c.desired);
  }
  return std::nullopt;
}

std::string DesiredStateLines(const Resource& r) {
  if (!r.api || !r.api->create || r.api->create->desired.empty()) return "";
  const Api& api = *r.api;
  const ApiCall& c = *api.create;
  const ApiCall& u = *api.update;
  const Attribute& a = *TopAttribute(r, c.desired);
  std::string body_type;
  for (const auto& b : api.bodies) {
    if (b.name == u.body) body_type = b.type;
  }
  // The path comes from `m` and the value from `plan`, so the update addresses the object as
  // written after the create, not as planned.
  const std::string path = PathArgs(u, "m");
  std::string o;
  auto line = LineTo(o);
  line(fmt::format("  // The create takes no {0}: a planned one other than the created object's", c.desired));
  line("  // follows as an update of it alone (common::UpdateToDesired).");
  line(fmt::format("  static constexpr const char* kDesired = {};", CppString(c.desired_summary)));
  line(fmt::format("  static bool Desires(const Model& plan, const ::gen::{}& made) {{", api.record));
  line(fmt::format("    return common::DesiredDiffers(plan.{}, made.{});", a.field, a.api->member));
  line("  }");
  line("  template <class Tools>");
  line("  static auto UpdateDesired(const Tools& t, const base::Context& ctx, const Model& plan, const Model& m) {");
  line(fmt::format("    ::gen::{} body;", body_type));
  line(fmt::format("    body.{}.emplace(plan.{}.ValueString());", a.api->member, a.field));
  line(fmt::format("    return t.client.{}->{}WithResponse(ctx{}, body);", api.file, u.call, path));
  line("  }");
  return o;
}

}  // namespace tfgen
