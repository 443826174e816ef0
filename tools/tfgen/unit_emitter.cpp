#include "tools/tfgen/unit_emitter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include <fmt/format.h>

#include "tools/tfgen/forms.h"
#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

// The statics of a shape that common::resourceFrame takes and a hook may
// stand for, and the bodies the generated steps send (a static of the Frame
// named as the generated function hides it in the steps).
const std::set<std::string, std::less<>> kHookStatics = {
    "Sync",  "Get",    "Delete",    "Create",    "Update",      "Import",      "PlanRules",
    "Found", "ReadsGone", "Gone",   "SyncCreated", "SyncUpdated", "Schema", "CreateBody", "UpdateBody",
    // The steps of a setting written whole (write_steps.cpp).
    "Write", "Holds", "Reset", "Kept", "SyncWritten", "ReadStep", "AfterWrite",
    // One copy of the answer after a read and a write (answer_sync.cpp).
    "SyncAnswer",
    // A state the delete forgets with nothing sent (resource_frame.h).
    "Forgets",
    // A check of the configuration as a whole, and a step after the create
    // (resource_frame.h).
    "ValidateConfig", "AfterCreate",
    // A read that finds the object among its parent's, by the area's walk.
    "Find",
    // The resource's own step after the create, and its whole update and delete (refused_changes.cpp).
    "AfterCreateStep", "UpdateStep", "DeleteStep", "AfterRead",
    // The resource's own steps around the frame's update's copy (after_update.cpp).
    "SettleUpdated", "AfterUpdate",
    // The copy of the answer to a create's desired-state update (desired_state.cpp).
    "SyncDesired",
    // A delete's refusal in the area's text, which may read the platform, or of the model alone (resource_frame.h).
    "RefusedBy", "Refuses"};

// The body whose function a body hook stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kBodyHooks = {
    {{"CreateBody", "create"}, {"UpdateBody", "update"}}};

// The step whose call a hook takes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kStepHooks = {
    {{"read", "Get"}, {"delete", "Delete"}, {"update", "Update"}, {"create", "Create"}}};

// "area::function" and deeper: a namespace-qualified C++ name.
bool IsQualifiedName(std::string_view s) {
  int parts = 0;
  for (std::size_t start = 0;;) {
    const std::size_t sep = s.find("::", start);
    if (!IsIdentifier(s.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start))) {
      return false;
    }
    ++parts;
    if (sep == std::string_view::npos) break;
    start = sep + 2;
  }
  return parts >= 2;
}

std::string UnitGuard(const Resource& r) { return GeneratedGuard(r.module, "_RESOURCE_H_"); }

}  // namespace

std::optional<std::string> ReadUnit(const YAML::Node& n, Api& api) {
  if (const YAML::Node area = n["area"]) {
    if (!area.IsScalar() || !IsIdentifier(area.Scalar()) ||
        std::ranges::any_of(area.Scalar(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); })) {
      return "area names the area's folder (internal/resources/<area>), lower-case";
    }
    api.area = area.Scalar();
  }
  if (const YAML::Node hooks = n["hooks"]) {
    if (!hooks.IsMap()) return "hooks map a static of the frame to the area's function";
    for (const auto& kv : hooks) {
      const std::string name = kv.first.Scalar();
      if (!kHookStatics.contains(name)) {
        return fmt::format("hooks: {:?} is not a static the frame takes (Sync, Get, Delete, Create, Update, Import, "
                           "PlanRules, Found, ReadsGone, Gone, SyncCreated, SyncUpdated, Schema, CreateBody, "
                           "UpdateBody, Write, Holds, Reset, Kept, SyncWritten, ReadStep, AfterWrite, SyncAnswer, Forgets, "
                           "ValidateConfig, AfterCreate, Find, AfterCreateStep, UpdateStep, AfterRead, SettleUpdated, "
                           "AfterUpdate, SyncDesired, RefusedBy, Refuses)",
                           name);
      }
      if (!kv.second.IsScalar() || !IsQualifiedName(kv.second.Scalar())) {
        return fmt::format("hooks: {}: names a qualified C++ function (area::function)", name);
      }
      api.hooks.emplace_back(name, kv.second.Scalar());
    }
  }
  if (const YAML::Node keep = n["keep_prior_when_inputs_unchanged"]) {
    if (!keep.IsScalar() || keep.Scalar() != "true") return "keep_prior_when_inputs_unchanged is true or left out";
    api.keep_prior = true;
  }
  if (Hooked(api, "Find") && (Hooked(api, "Get") || Hooked(api, "Found"))) {
    return "hooks: Find is the read's call; it takes no Get or Found hook";
  }
  if (Hooked(api, "Import") && n["import"]) {
    return "hooks: Import is the import; leave out import";
  }
  if (auto refused = ReadAnswerSync(api)) return refused;
  if (Hooked(api, "Forgets") && !n["delete"]) return "hooks: Forgets is of the frame's delete: name delete";
  for (const auto& [hook, body] : kBodyHooks) {
    const bool named = std::ranges::any_of(api.bodies, [&](const ApiBody& b) { return b.name == body; });
    if (Hooked(api, hook) && !named) return fmt::format("hooks: {} stands for the body {:?}, which bodies name", hook, body);
  }
  return std::nullopt;
}

const std::string* HookNamed(const Api& api, std::string_view name) {
  for (const auto& [hook, function] : api.hooks) {
    if (hook == name) return &function;
  }
  return nullptr;
}

bool Hooked(const Api& api, std::string_view name) { return HookNamed(api, name) != nullptr; }

bool StepHooked(const Api& api, std::string_view step) {
  // A Find hook is a read's call too (common::ReadFound).
  if (step == "read" && Hooked(api, "Find")) return true;
  // An AfterCreateStep hook beside a create that names no call is the whole create.
  if (step == "create" && Hooked(api, "AfterCreateStep") && (!api.create || api.create->call.empty())) return true;
  // A DeleteStep hook is the whole delete.
  if (step == "delete" && Hooked(api, "DeleteStep")) return true;
  for (const auto& [s, hook] : kStepHooks) {
    if (s == step) return Hooked(api, hook);
  }
  return false;
}

std::string HookLines(const Api& api) {
  std::string o;
  for (const auto& [hook, function] : api.hooks) {
    if (hook == "SyncAnswer") continue;
    o += fmt::format("  static constexpr auto {} = ::{};\n", hook, function);
  }
  o += AnswerSyncLines(api);
  if (api.keep_prior) o += "  static constexpr bool kKeepPriorWhenInputsUnchanged = true;\n";
  for (const Form& form : Forms()) {
    if (form.statics) o += form.statics(api);
  }
  return o;
}

std::string UnitFactories(std::string_view resource) {
  std::string c;
  c += "std::unique_ptr<tf::resource::Resource> NewResource() {\n";
  c += fmt::format("  return std::make_unique<{}>();\n}}\n\n", resource);
  c += "std::unique_ptr<tf::resource::Resource> NewResourceForTest(std::shared_ptr<const common::clientAPI> client,\n";
  c += "                                                           const velmoraclient::WaitClock& clock) {\n";
  c += fmt::format("  return std::make_unique<{}>(std::move(client), clock);\n}}\n\n", resource);
  return c;
}

std::map<std::string, std::string> EmitUnit(const Resource& r, const std::string& origin) {
  std::map<std::string, std::string> files;
  if (!r.api || r.api->area.empty()) return files;
  const std::string first = GeneratedLine(origin) + "\n";
  std::string h = first;
  h += fmt::format("#ifndef {0}\n#define {0}\n\n", UnitGuard(r));
  h += "#include <memory>\n\n";
  h += "#include \"framework/resource/resource.h\"\n";
  h += "#include \"internal/resources/common/client_api.h\"\n";
  h += "#include \"internal/velmoraclient/wait_clock.h\"\n\n";
  h += fmt::format("namespace {} {{\n\n", r.module);
  h += fmt::format("// {}, on common::{}.\n", r.type_name,
                   r.api->write ? "writtenFrame (its create and update one write)" : "resourceFrame<Frame>");
  h += "std::unique_ptr<tf::resource::Resource> NewResource();\n";
  h += "// The same, configured already: calling through `client`, waiting on `clock`\n";
  h += "// (which must outlive it); for tests.\n";
  h += "std::unique_ptr<tf::resource::Resource> NewResourceForTest(std::shared_ptr<const common::clientAPI> client,\n";
  h += "                                                           const velmoraclient::WaitClock& clock);\n\n";
  h += fmt::format("}}  // namespace {}\n\n#endif  // {}\n", r.module, UnitGuard(r));
  files.emplace(r.module + "_resource.h", std::move(h));

  // A form that writes the whole unit in place of the frame's.
  for (const Form& form : Forms()) {
    if (!form.unit) continue;
    if (std::string c = form.unit(r, first); !c.empty()) {
      files.emplace(r.module + "_resource.cpp", std::move(c));
      return files;
    }
  }
  std::string c = first;
  c += fmt::format("#include \"codegen/generated/{}_resource.h\"\n\n", r.module);
  c += "#include <utility>\n\n";
  c += fmt::format("#include \"codegen/generated/{}_{}.h\"\n", r.module, r.api->listing ? "listing" : "api");
  c += "#include \"internal/resources/common/resource_frame.h\"\n\n";
  // A read that walks a listing is the Frame's in its own header.
  const std::string frame = r.api->listing ? "ListedFrame" : "Frame";
  c += fmt::format("namespace {} {{\n\n", r.module);
  c += UnitFactories(fmt::format("common::resourceFrame<{}>", frame));
  c += fmt::format("}}  // namespace {}\n", r.module);
  files.emplace(r.module + "_resource.cpp", std::move(c));
  return files;
}

}  // namespace tfgen
