/*
 * Checks each entry of the section's calls and writes one inline C++ function for it, gathering
 * them all in one string that the emitter fetches later. An entry refers to other parts of the
 * resource: its body must be among api.bodies and its path among the top-level attributes, so both
 * have to be loaded before this runs. The first problem ends the reading with its error text, and
 * api changes only once all entries have passed.
 */
#include "tools/tfgen/object_calls.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadObjectCalls(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node calls = n["calls"];
  if (!calls) return std::nullopt;
  if (!calls.IsMap() || calls.size() == 0) return "calls maps the functions' names to their calls";
  std::string o;
  for (const auto& kv : calls) {
    const std::string name = kv.first.Scalar();
    // The name is written unchanged as the name of the generated function.
    if (!IsUpperCamelName(name)) return fmt::format("calls: {:?} is no function's name (UpperCamel)", name);
    const YAML::Node c = kv.second;
    if (!c.IsMap()) return fmt::format("calls: {}: maps its call, path, body and summary", name);
    // Unknown keys are looked for before missing ones, so a misspelled summary is reported by its
    // wrong spelling and not as a missing text.
    for (const auto& key : c) {
      const std::string k = key.first.Scalar();
      if (k != "call" && k != "path" && k != "body" && k != "summary") {
        return fmt::format("calls: {}: unknown key {:?}", name, k);
      }
    }
    // path is left out here because it is a list and is checked below.
    for (const char* key : {"call", "body", "summary"}) {
      if (!c[key] || !c[key].IsScalar() || c[key].Scalar().empty()) {
        return fmt::format("calls: {}: {} is a text", name, key);
      }
    }
    const auto body = std::ranges::find(api.bodies, c["body"].Scalar(), &ApiBody::name);
    if (body == api.bodies.end()) return fmt::format("calls: {}: body {:?} is none of bodies", name, c["body"].Scalar());
    // The generated code calls the body's function with the plan and diags alone, so it has no
    // prior state to hand over.
    if (body->with_prior) return fmt::format("calls: {}: body {:?} is sent against the prior state", name, body->name);
    const YAML::Node path = c["path"];
    if (!path || !path.IsSequence() || path.size() == 0) return fmt::format("calls: {}: path lists the call's attributes", name);
    std::string args;
    for (const auto& p : path) {
      const Attribute* a = TopAttribute(r, ScalarText(p));
      // The generated argument calls ValueString(), which calls for a string attribute that sits
      // directly on the plan.
      if (a == nullptr || a->pair >= 0 || a->kind != Kind::kString) {
        return fmt::format("calls: {}: path: {:?} is not a top-level string attribute", name, p.Scalar());
      }
      // Each argument brings its own leading comma, so the list can follow ctx directly:
      // [project_id, id] gives ", plan.ProjectId.ValueString(), plan.Id.ValueString()".
      args += fmt::format(", plan.{}.ValueString()", a->field);
    }
    const std::string call = c["call"].Scalar();
    o += fmt::format("\n// {} of the plan's {} body: the answer's record, or none with its error.\n", call, body->name);
    o += fmt::format("inline std::optional<common::RecordOf<::gen::{}Response>> {}(\n", call, name);
    o += fmt::format("    const common::frameTools& t, const base::Context& ctx, const {}Model& plan, "
                     "tf::diag::Diagnostics& diags) {{\n", r.camel);
    o += fmt::format("  const ::gen::{} body = {}(plan, diags);\n", body->type, body->function);
    // Nothing is sent once diags holds an error, whether the body added it or it was there before
    // the call.
    o += "  if (diags.HasError()) return std::nullopt;\n";
    o += fmt::format("  auto got = t.client.{}->{}WithResponse(ctx{}, body);\n", api.file, call, args);
    o += fmt::format("  const auto* record = common::Record(t.client, got, {}, diags);\n", CppString(c["summary"].Scalar()));
    o += "  if (record == nullptr) return std::nullopt;\n";
    // The generated function returns a copy of the record in the optional, not the pointer.
    o += "  return *record;\n";
    o += "}\n";
  }
  api.object_calls = o;
  // Another reader may have added the same header already, so each is added only when it is not in
  // the list.
  for (const char* header : {"internal/resources/common/resource_frame.h", "internal/resources/common/answers.h"}) {
    if (std::ranges::find(api.includes, header) == api.includes.end()) api.includes.push_back(header);
  }
  return std::nullopt;
}

std::string ObjectCallLines(const Resource& r) { return r.api ? r.api->object_calls : ""; }

}  // namespace tfgen
