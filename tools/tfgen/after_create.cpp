/*
 * Turns the `after` mapping of a create into text for the generated Frame, in two phases that
 * share the Api section. ReadAfterCreate checks the mapping and stores the summary; a step that
 * names its own call goes through ReadAfterCall, which builds the step's whole C++ text and keeps
 * it in the section. AfterCreateLines later only joins the two stored strings, so it gives nothing
 * useful before the read has run. A refusal comes back as the error's text, and nullopt means that
 * the section was accepted or has no such step.
 */
#include "tools/tfgen/after_create.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

// Added to the includes of a section whose step is generated, since that step's signature names
// common::frameTools.
constexpr const char* kFrameHeader = "internal/resources/common/resource_frame.h";

// The step's call on `path`, each attribute the create's own path names
// taken from the plan as the create sent it, the others (the new object's
// id) from the created object: the generated AfterCreate and its
// SyncCreated, once `when` (a bool attribute, "" for none) allows it.
std::optional<std::string> ReadAfterCall(const YAML::Node& after, const Resource& r, Api& api) {
  // Unknown keys are refused first, so a misspelt `when` is reported and does not silently give a
  // step that runs unconditionally.
  for (const auto& kv : after) {
    const std::string key = kv.first.Scalar();
    if (key != "summary" && key != "call" && key != "path" && key != "when") {
      return fmt::format("create: after: unknown key {:?}", key);
    }
  }
  // The hook is bound under the name AfterCreate too, so a generated function beside it would
  // declare that name twice.
  if (Hooked(api, "AfterCreate")) {
    return "create: after: a mapping of the step's summary alone beside the AfterCreate hook, or of its call";
  }
  if (!after["call"].IsScalar() || after["call"].Scalar().empty()) {
    return "create: after: call names the client's call";
  }
  const std::string call = after["call"].Scalar();
  const YAML::Node path = after["path"];
  if (!path || !path.IsSequence() || path.size() == 0) return "create: after: path lists the call's attributes";
  std::string args;
  for (const auto& p : path) {
    // The argument is written as a ValueString() call on a member of the model itself, hence only
    // top-level strings fit.
    const Attribute* a = TopAttribute(r, ScalarText(p));
    if (a == nullptr || a->pair >= 0 || a->kind != Kind::kString) {
      return fmt::format("create: after: path: {:?} is not a top-level string attribute", p.Scalar());
    }
    const std::string value = a->field + ".ValueString()";
    // The match is on the generated expression, not on the attribute's name. With a create path of
    // [project_id] and an after path of [project_id, id], args becomes ",
    // planned.ProjectId.ValueString(), created.Id.ValueString()"; each part brings its own comma
    // because ctx stands before it.
    const bool planned = std::ranges::find(api.create->path, value) != api.create->path.end();
    args += fmt::format(", {}.{}", planned ? "planned" : "created", value);
  }
  std::string o;
  auto line = [&](const std::string& text) {
    o += text;
    o += '\n';
  };
  std::string when;
  if (const YAML::Node w = after["when"]) {
    const Attribute* a = TopAttribute(r, ScalarText(w));
    // The flag must be optional so that a user may set it, and computed so that the provider may
    // fill it in when it is left out, as the generated SyncCreated does.
    if (a == nullptr || a->pair >= 0 || a->kind != Kind::kBool || !a->optional || !a->computed || a->api ||
        a->default_value) {
      return fmt::format("create: after: when: {:?} is not an optional, computed bool of no API field or default",
                         w.Scalar());
    }
    if (Hooked(api, "SyncCreated") || Hooked(api, "SyncAnswer")) {
      return "create: after: when: the created copy stores the choice; hooks name no SyncCreated or SyncAnswer";
    }
    // An empty `when` marks an unconditional step: the guard in AfterCreate and the whole
    // SyncCreated are then left out.
    when = a->field;
    line(fmt::format("  // Whether the step after the create runs: unless the plan's {} is false.", a->name));
    line("  static bool AfterCreateRuns(const tf::types::BoolValue& v) {");
    line("    return tf::types::Known(v) ? v.ValueBool() : true;");
    line("  }");
  }
  line(fmt::format("  // After the create: {} of the new object.", call));
  line(fmt::format("  static std::optional<base::Result<::gen::{}Response>> AfterCreate(", call));
  line("      const common::frameTools& t, const base::Context& ctx, const Model& planned, const Model& created) {");
  if (!when.empty()) line(fmt::format("    if (!AfterCreateRuns(planned.{})) return std::nullopt;", when));
  line(fmt::format("    return t.client.{}->{}WithResponse(ctx{});", api.file, call, args));
  line("  }");
  if (!when.empty()) {
    line("  // The created copy: the choice AfterCreateRuns made, then the record's.");
    line(fmt::format("  static void SyncCreated(Model& m, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{",
                     api.record));
    // The choice is worked out again from the plan's own value, still in m at this point, so it
    // agrees with what AfterCreate did: false stays false, and a flag that is not known becomes
    // true.
    line(fmt::format("    m.{0} = tf::types::BoolValue::Known(AfterCreateRuns(m.{0}));", when));
    line("    Sync(m, r, diags);");
    line("  }");
  }
  // The section is changed only from here on, after every check, so a refused step leaves it as it
  // was.
  api.after_create_call = o;
  if (std::ranges::find(api.includes, kFrameHeader) == api.includes.end()) api.includes.push_back(kFrameHeader);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadAfterCreate(const YAML::Node& n, const Resource& r, Api& api) {
  // The IsMap test has to come before the lookup, because yaml-cpp throws when a scalar is indexed
  // by key.
  if (!n || !n.IsMap() || !n["after"]) {
    if (Hooked(api, "AfterCreate")) return "hooks: AfterCreate is the step of a create's after: name its summary";
    return std::nullopt;
  }
  const YAML::Node after = n["after"];
  // A summary may stand alone, but any second key needs `call` beside it: {summary: S, when: B} is
  // refused here.
  if (!after.IsMap() || !after["summary"] || !after["summary"].IsScalar() || after["summary"].Scalar().empty() ||
      (after.size() != 1 && !after["call"])) {
    return "create: after: a mapping of the step's summary";
  }
  if (!after["call"] && !Hooked(api, "AfterCreate")) return "create: after: the step is the AfterCreate hook's: name it";
  if (api.write) return "create: after: a setting written whole has no create of its own";
  // ReadAfterCall dereferences api.create, so the create must be known to exist before it is
  // entered.
  if (after["call"]) {
    if (!api.create || api.create->call.empty()) {
      return "create: after: a step of its call follows a create of the frame's form";
    }
    if (after["when"] && n["copies"]) return "create: after: when: the created copy stores the choice; it takes no copies";
    if (auto refused = ReadAfterCall(after, r, api)) return refused;
  }
  // Stored last and never empty, since AfterCreateLines takes an empty summary to mean that there
  // is no step.
  api.after_create_summary = after["summary"].Scalar();
  return std::nullopt;
}

// For a hooked step after_create_call is empty, and the result is the kAfterCreate line alone.
std::string AfterCreateLines(const Api& api) {
  if (api.after_create_summary.empty()) return "";
  return "  static constexpr const char* kAfterCreate = " + CppString(api.after_create_summary) + ";\n" +
         api.after_create_call;
}

}  // namespace tfgen
