/*
 * Lets a type's delete first switch a bool attribute off through the type's own update call.
 * ReadSwitchedDelete checks the key against the attributes, the update and the delete, and records
 * the choice in the Api. SwitchOffLines later turns that record into C++ lines, relying on those
 * checks when it dereferences the update.
 */
#include "tools/tfgen/switched_delete.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/wait_steps.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

// Both the key looked up and the start of each refusal's text.
constexpr const char* kKey = "switched_off_before_delete";


}  // namespace

// nullopt stands for an absent key as well as an accepted one. The attributes, update and delete
// must be loaded before this runs, and `api` is changed only after the last check has passed.
std::optional<std::string> ReadSwitchedDelete(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node s = n[kKey];
  if (!s) return std::nullopt;
  const std::string where = std::string(kKey) + ": ";
  if (!s.IsMap()) return where + "a mapping of attribute, warn and log_id";
  for (const auto& kv : s) {
    const std::string key = kv.first.Scalar();
    if (key != "attribute" && key != "warn" && key != "log_id") return where + fmt::format("unknown key {:?}", key);
  }
  const Attribute* a = TopAttribute(r, ScalarText(s["attribute"]));
  if (a == nullptr || a->pair >= 0 || a->kind != Kind::kBool || !a->api) {
    return where + fmt::format("{:?} is not a top-level bool attribute of an API field", ScalarText(s["attribute"]));
  }
  const ApiCall* u = api.update ? &*api.update : nullptr;
  if (u == nullptr || u->call.empty() || u->body.empty() || Hooked(api, "Update") || Hooked(api, "UpdateStep")) {
    return where + "the switch is sent by the update's call, of the frame's form (call, path and body)";
  }
  // The emitted code sets the attribute's member on the update's body type, so that body has to be
  // one the attribute is sent in.
  if (std::ranges::none_of(a->api->sends, [&](const auto& send) { return send.first == u->body; })) {
    return where + fmt::format("{} is sent by the update's body", a->name);
  }
  const ApiCall* d = api.del ? &*api.del : nullptr;
  if (d == nullptr || d->wait_noun.empty() || Hooked(api, "Delete") || Hooked(api, "DeleteStep")) {
    return where + "the delete is the frame's, waited until the object reads 404 (wait: {noun, accepted})";
  }
  if (ScalarText(s["warn"]).empty() || ScalarText(s["log_id"]).empty()) return where + "warn and log_id are texts";
  Api::SwitchedDelete out{.name = a->name, .field = a->field, .member = a->api->member, .warn = ScalarText(s["warn"]),
                          .log_id = ScalarText(s["log_id"])};
  api.switched_delete = std::move(out);
  // The emitted warning uses the logger; the search avoids a second include when the description
  // already lists it.
  if (std::ranges::find(api.includes, "framework/log/logger.h") == api.includes.end()) {
    api.includes.emplace_back("framework/log/logger.h");
  }
  return std::nullopt;
}

std::vector<std::string> SwitchOffLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.switched_delete) return {};
  const Api::SwitchedDelete& s = *api.switched_delete;
  const ApiCall& u = *api.update;
  const std::string& body_type = BodyNamed(api, u.body).type;
  std::string args = PathArgs(u, "m");
  // Goes between the path's arguments and the body.
  if (u.null_params) args += ", nullptr";
  // A null, unknown or false value sends nothing. A failed call is logged if there is a logger,
  // and no line returns, so the delete goes ahead. Doubled braces are fmt's escapes: a log_id of
  // thing_id gives `{{"thing_id", m.Id.ValueString()}, {"err", ...}}`.
  return {
      fmt::format("    // A held {} is switched off first; whatever that answers, the delete decides.", s.name),
      fmt::format("    if (tf::types::Known(m.{0}) && m.{0}.ValueBool()) {{", s.field),
      fmt::format("      ::gen::{} off;", body_type),
      fmt::format("      off.{} = false;", s.member),
      fmt::format("      auto switched = t.client.{}->{}WithResponse(ctx{}, off);", api.file, u.call, args),
      "      if (!switched && t.logger != nullptr) {",
      fmt::format("        t.logger->Warn({},", CppString(s.warn)),
      fmt::format("                       {{{{{}, m.Id.ValueString()}}, {{\"err\", switched.error().Text()}}}});",
                  CppString(s.log_id)),
      "      }",
      "    }",
  };
}

}  // namespace tfgen
