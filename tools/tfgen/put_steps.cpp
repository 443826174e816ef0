/*
 * Reads the `put:` form of an `api:` section and generates the three functions that carry it out.
 * ReadPutSteps checks the form, stores it in `api.put` and names PutCreate and PutUpdate as the
 * Create and Update hooks. PutStepLines later writes those two with SendPut, the sending they
 * share, and PutStepIncludes gives the headers they need. Both stay empty while `api.put` is
 * unset, so the reader has to run before them.
 */
#include "tools/tfgen/put_steps.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

const std::set<std::string> kPutKeys = {"call", "path", "body"};

}  // namespace

// `api` is changed only in the last lines, after all checks, so a refused form leaves it as it
// was.
std::optional<std::string> ReadPutSteps(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node put = n["put"];
  if (!put) return std::nullopt;
  if (!put.IsMap()) return "put: a mapping of call, path and body";
  for (const auto& kv : put) {
    if (!kPutKeys.contains(kv.first.Scalar())) return fmt::format("put: unknown key {:?}", kv.first.Scalar());
  }
  // PutCreate's return type is built from the record's name.
  if (api.record.empty()) return "put: its answer is the record's: name the record";
  // The hooks of these names are added below; one already there would give the step two.
  if (Hooked(api, "Create") || Hooked(api, "Update")) return "put: is the Create and the Update: no hook of either";
  for (const char* step : {"create", "update"}) {
    const YAML::Node s = n[step];
    // A `call`, `path` or `body` on the step itself is refused, since the put already carries them
    // for both.
    if (!s || !s.IsMap() || !s["summary"] || std::ranges::any_of(s, [](const auto& kv) {
          return kv.first.Scalar() != "summary" && kv.first.Scalar() != "project";
        })) {
      return fmt::format("put: the {} names its summary (and the create its project) alone", step);
    }
  }
  Api::PutSteps steps;
  steps.call = ScalarText(put["call"]);
  // The call becomes part of C++ names, `PutGadget` giving `PutGadgetResponse` and
  // `PutGadgetWithResponse`, so a dash or a dot cannot pass. The lambda takes unsigned char
  // because isalnum is undefined for negative values.
  if (steps.call.empty() || !std::ranges::all_of(steps.call, [](unsigned char c) { return std::isalnum(c); })) {
    return "put: call names the client's call";
  }
  const YAML::Node path = put["path"];
  if (!path || !path.IsSequence() || path.size() == 0) return "put: path lists the attributes of its parameters";
  for (const auto& p : path) {
    // The form gives the attribute's name, and what is kept is its C++ field: `project_id` becomes
    // `ProjectId`. The order is kept too, as it is the order of the call's parameters. Strings
    // alone fit, because the generated call wraps each in StringOrEmpty.
    const auto a = std::ranges::find(r.attributes, ScalarText(p), &Attribute::name);
    if (a == r.attributes.end() || a->kind != Kind::kString) {
      return fmt::format("put: path: {:?} is no top-level string attribute", ScalarText(p));
    }
    steps.path.push_back(a->field);
  }
  const std::string body = ScalarText(put["body"]);
  const auto b = std::ranges::find(api.bodies, body, &ApiBody::name);
  // A body with `with_prior` is turned down like an unknown one: SendPut calls the body's function
  // with the model and the diagnostics alone.
  if (b == api.bodies.end() || b->with_prior) return fmt::format("put: body {:?} is none of bodies:", body);
  steps.body_type = b->type;
  steps.body_function = b->function;
  api.hooks.emplace_back("Create", r.module + "::PutCreate");
  api.hooks.emplace_back("Update", r.module + "::PutUpdate");
  // The two are appended at the end, so the sort puts them back among the other hooks by name.
  std::sort(api.hooks.begin(), api.hooks.end());
  api.put = std::move(steps);
  return std::nullopt;
}

std::string PutStepLines(const Resource& r) {
  if (!r.api || !r.api->put) return "";
  const Api& api = *r.api;
  const Api::PutSteps& put = *api.put;
  const std::string model = r.camel + "Model";
  std::string path;
  // Each argument brings its own leading comma, since `ctx` stands before the first: `ctx,
  // velmoraclient::StringOrEmpty(m.ProjectId)`.
  for (const auto& field : put.path) path += fmt::format(", velmoraclient::StringOrEmpty(m.{})", field);
  const std::string response = fmt::format("::gen::{}Response", put.call);
  std::string o;
  o += "\n// The put of `m` whole on its path, under the client's random key, asked for\n";
  o += "// once more while its answer came but cannot be read: a put replaces the\n";
  o += "// object whole, so a second one changes nothing more.\n";
  // SendPut is written first because the two functions after it call it; all are inline, as they
  // live in a header.
  o += fmt::format("inline base::Result<{}> SendPut(const common::frameTools& t, const base::Context& ctx,\n", response);
  o += fmt::format("                                   const {}& m, tf::diag::Diagnostics& diags) {{\n", model);
  o += fmt::format("  const ::gen::{} body = {}(m, diags);\n", put.body_type, put.body_function);
  o += fmt::format("  if (diags.HasError()) return {}(base::Fail(\"the put's body does not convert\"));\n",
                   fmt::format("base::Result<{}>", response));
  o += "  return velmoraclient::SendReadable(\n";
  o += fmt::format("      [&] {{ return t.client.{}->{}WithResponse(ctx{}, body); }},\n", api.file, put.call, path);
  // The predicate for an answer that cannot be read: status 200 but no JSON200. Other statuses do
  // not match it and are left to the caller.
  o += fmt::format("      [](const {}& got) {{ return got.StatusCode() == 200 && !got.JSON200; }});\n", response);
  o += "}\n";
  o += "\n// The Frame's create: the put, its answer's record the object made.\n";
  o += fmt::format("inline common::CreatedObject<::gen::{}> PutCreate(const common::frameTools& t, const base::Context& ctx,\n",
                   api.record);
  o += fmt::format("                                          {}& m, tf::diag::Diagnostics& diags) {{\n", model);
  o += "  auto answer = SendPut(t, ctx, m, diags);\n";
  // Two ways to fail: the call gave no answer, or it gave one without the record, whose status and
  // body then make the error. The record is dereferenced after both.
  o += "  if (!answer) return {.error = answer.error().Text()};\n";
  o += "  if (!answer->JSON200) return {.error = t.client.HTTPError(answer->StatusCode(), answer->Body).Text()};\n";
  o += "  return {.object = *answer->JSON200};\n";
  o += "}\n";
  o += "\n// The Frame's update: the plan put on the prior state's path.\n";
  o += fmt::format("inline base::Result<{}> PutUpdate(const common::frameTools& t, const base::Context& ctx,\n",
                   response);
  o += fmt::format("                                     const {0}& plan, const {0}& prior, tf::diag::Diagnostics& diags) {{\n",
                   model);
  o += fmt::format("  {} sent = plan;\n", model);
  // The path's fields are overwritten with the prior state's after the plan is copied, so the
  // request goes to the object that exists while the other fields are the plan's. For the gadget:
  // `sent.Name = prior.Name;`.
  for (const auto& field : put.path) o += fmt::format("  sent.{0} = prior.{0};\n", field);
  o += "  return SendPut(t, ctx, sent, diags);\n";
  o += "}\n";
  return o;
}

std::vector<std::string> PutStepIncludes(const Api& api) {
  if (!api.put) return {};
  // The create's common/create.h is the header's already.
  return {"internal/resources/common/resource_frame.h", "internal/velmoraclient/replay_create.h"};
}

}  // namespace tfgen
