/*
 * Reads and emits the parts of a frame that deal with an association kept inside its parent's
 * record, and with deletes that list their done statuses or send a body. The readers validate YAML
 * against the resource's attributes and store C++ member names, which the line builders later
 * paste into the generated functions without checking them again. Refusals are returned as text,
 * while a line builder returns an empty string when its form is not used. The body check needs the
 * delete and the bodies to be in api already.
 */
#include "tools/tfgen/forms.h"

#include <set>

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/call_args.h"
#include "tools/tfgen/import.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadAssociation(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node a = n["association"];
  if (!a) return std::nullopt;
  if (!a.IsMap()) return "association: a mapping of its id and what the record holds";
  if (auto key = UnknownKey(a, {"id", "holds"})) return fmt::format("association: unknown key {:?}", *key);
  if (api.record.empty() || !api.read) return "association: the record its read answers holds it: name both";
  // Both functions are generated by AssociationLines, so a hook of either name would compete with
  // the generated one.
  if (Hooked(api, "SyncCreated") || Hooked(api, "Found")) {
    return "association: SyncCreated and Found are the association's; hooks name neither";
  }
  // The generated SyncCreated assigns m.Id as a string value, so the model needs this attribute
  // whatever the joined parts are called.
  if (StringAttribute(r, "id") == nullptr) return "association: its id is the string attribute id";
  Api::Association out;
  const YAML::Node id = a["id"];
  if (!id || !id.IsSequence() || id.size() != 2) return "association: id joins two string attributes";
  for (const auto& part : id) {
    const Attribute* p = part.IsScalar() ? StringAttribute(r, part.Scalar()) : nullptr;
    if (p == nullptr) return fmt::format("association: id: {:?} is not a string attribute", part.Scalar());
    out.id.push_back(p->field);
  }
  const YAML::Node holds = a["holds"];
  // The two negations are equal when list and field are both given or both absent, and either is
  // refused. With list and value alone they are false and true, so the mapping passes. The size
  // test turns away a third key.
  if (!holds || !holds.IsMap() || holds.size() != 2 || !holds["value"] || (!holds["list"] == !holds["field"])) {
    return "association: holds names the record's list or field and the value it holds";
  }
  const YAML::Node member = holds["list"] ? holds["list"] : holds["field"];
  if (!member.IsScalar() || !IsJSONName(member.Scalar())) {
    return "association: holds: the record's member is a JSON name (subnetIds)";
  }
  const Attribute* value = holds["value"].IsScalar() ? StringAttribute(r, holds["value"].Scalar()) : nullptr;
  if (value == nullptr) return fmt::format("association: holds: value {:?} is not a string attribute",
                                           holds["value"].Scalar());
  // The generated record is read by its C++ member, so memberIds becomes MemberIds here.
  out.member = apigen::UpperCamel(member.Scalar());
  out.list = static_cast<bool>(holds["list"]);
  out.value = value->field;
  out.id_text = fmt::format("\"<{}>/<{}>\"", id[0].Scalar(), id[1].Scalar());
  // Stored only after the last check, so a refused association leaves api as it was.
  api.association = std::move(out);
  api.includes.push_back("internal/resources/common/association.h");
  return std::nullopt;
}

std::expected<std::string, std::string> ReadGoneStatuses(const YAML::Node& gone) {
  if (!gone.IsSequence() || gone.size() == 0) return std::unexpected("gone: a list of statuses");
  std::set<int> seen;
  std::string test;
  for (const auto& s : gone) {
    int status = 0;
    // The order matters: status is compared only once it has decoded, and inserted only once it is
    // in range. The insert fails on a repeat, so [200, 200] is refused at its second entry.
    if (!YAML::convert<int>::decode(s, status) || status < 200 || status > 599 || !seen.insert(status).second) {
      return std::unexpected(fmt::format("gone: {:?} is not a status from 200 to 599 named once", s.Scalar()));
    }
    // The separator is left out while test is empty, so [200, 404] gives "status == 200 || status
    // == 404". The list is known not to be empty, so the lambda has a condition to return.
    test += fmt::format("{}status == {}", test.empty() ? "" : " || ", status);
  }
  return fmt::format("[](int status) {{ return {}; }}", test);
}

std::optional<std::string> CheckDeleteBody(const Api& api) {
  if (!api.del || api.del->body.empty()) return std::nullopt;
  if (Waits(*api.del)) return "delete: body: a delete that sends a body waits for nothing";
  for (const auto& b : api.bodies) {
    // A delete's generated function has just the one model to build its body from, and no prior
    // model to compare it with.
    if (b.name == api.del->body && b.with_prior) return "delete: body: a delete's body is sent against no prior state";
  }
  return std::nullopt;
}

std::string AssociationLines(const Api& api) {
  if (!api.association) return "";
  const Api::Association& a = *api.association;
  std::string o;
  o += fmt::format("  // The association's id, {}.\n", a.id_text);
  o += fmt::format("  static void SyncCreated(Model& m, const ::gen::{}&) {{\n", api.record);
  o += fmt::format("    m.Id = tf::types::StringValue::Known(common::associationID(m.{}.ValueString(), "
                   "m.{}.ValueString()));\n",
                   a.id[0], a.id[1]);
  o += "  }\n";
  o += "  // Whether the record still holds the association; then its id.\n";
  o += fmt::format("  static bool Found(Model& m, const ::gen::{}& r) {{\n", api.record);
  // The test comes before SyncCreated, so a record that no longer holds the value leaves the
  // model's id untouched.
  o += fmt::format("    if (!common::{}(r.{}, m.{}.ValueString())) return false;\n",
                   a.list ? "listHolds" : "fieldHolds", a.member, a.value);
  o += "    SyncCreated(m, r);\n";
  o += "    return true;\n";
  o += "  }\n";
  return o;
}

std::string DeleteBodyLines(const Api& api) {
  // A hooked Delete is supplied elsewhere, so none is generated beside it.
  if (!api.del || api.del->body.empty() || Hooked(api, "Delete")) return "";
  const ApiCall& d = *api.del;
  const ApiBody* body = nullptr;
  for (const auto& b : api.bodies) {
    // The delete names its body by key; the type and the converting function come from the
    // matching entry, which has to exist in api.bodies.
    if (b.name == d.body) body = &b;
  }
  const std::string path = PathArgs(d, "m");
  const std::string call = fmt::format("t.client.{}->{}WithResponse(ctx{}, body)", api.file, d.call, path);
  std::string o;
  o += "  template <class Tools>\n";
  o += "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n";
  o += "    tf::diag::Diagnostics diags;\n";
  o += fmt::format("    const ::gen::{} body = {}(m, diags);\n", body->type, body->function);
  // The call text is used twice. Inside decltype it is not evaluated, so nothing is sent there; it
  // only names the answer's type. The failure return needs that type because the function returns
  // auto, and its two returns must agree.
  o += fmt::format("    using Answer = decltype({});\n", call);
  o += "    if (diags.HasError()) return Answer(base::Fail(\"the delete's body does not convert\"));\n";
  o += fmt::format("    return {};\n", call);
  o += "  }\n";
  return o;
}

}  // namespace tfgen
