/*
 * Turns the `managed_members` form into a checked Api::ManagedMembers and then into lines of C++
 * for the generated header. ReadManagedMembers looks attributes up in the resource and needs the
 * record's name, so both must be loaded before it; CheckManagedMembers needs the whole section.
 * Once api.members is set, the emitters produce their parts, and without it they return nothing.
 * Those parts depend on each other: the copy and the steps call MembersOf, SortedMembers and
 * DiffMembers from the helper lines, which in turn need the listed includes.
 */
#include "tools/tfgen/managed_members.h"

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/import.h"
#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/id_from.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

// A call of the form: `{call: C, summary: S}`, both texts.
std::optional<std::string> ReadMembersCall(const YAML::Node& n, const char* key, std::string& call,
                                           std::string& summary) {
  const YAML::Node c = n[key];
  // Built up front because both refusals below return it; the doubled braces print as single ones.
  const auto refused = fmt::format("managed_members: {}: names its call and summary, {{call: C, summary: S}}", key);
  // Exactly two entries here and two non-empty texts below leave no room for another key: `{call:
  // Grant, sumary: G}` has the right size but fails on the empty summary.
  if (!c || !c.IsMap() || c.size() != 2) return refused;
  call = ScalarText(c["call"]);
  summary = ScalarText(c["summary"]);
  if (call.empty() || summary.empty()) return refused;
  return std::nullopt;
}

// Each argument brings its own leading comma, because the result is placed straight after `ctx`.
// Fields ProjectId and ThingId with model `m` give `, m.ProjectId.ValueString(),
// m.ThingId.ValueString()`.
std::string MembersPath(const Api::ManagedMembers& m, const std::string& model) {
  std::string out;
  for (const auto& f : m.path) out += fmt::format(", {}.{}.ValueString()", model, f);
  return out;
}

}  // namespace

// No error text means either that the form is absent or that it was read; api.members tells the
// two apart.
std::optional<std::string> ReadManagedMembers(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node m = n["managed_members"];
  if (!m) return std::nullopt;
  if (!m.IsMap()) return "managed_members: a mapping of attribute, listed, path, body, add and remove";
  for (const auto& kv : m) {
    const std::string key = kv.first.Scalar();
    if (key != "attribute" && key != "listed" && key != "path" && key != "body" && key != "add" && key != "remove") {
      return fmt::format("managed_members: unknown key {:?}; it takes attribute, listed, path, body, add and remove",
                         key);
    }
  }
  // Filled locally and moved into `api` at the end, so a refused form leaves api.members unset.
  Api::ManagedMembers out;
  const Attribute* set = TopAttribute(r, ScalarText(m["attribute"]));
  // The set must be required or optional, since a purely computed one holds nothing from the
  // configuration. It must have no `api` mapping either, because the form's own lines write it in
  // Sync.
  if (set == nullptr || set->kind != Kind::kSet || set->element != Kind::kString || !(set->required || set->optional) ||
      set->api) {
    return "managed_members: attribute: names a set of strings the configuration sets, of no answer's field";
  }
  out.field = set->field;
  if (api.record.empty()) return "managed_members: the copy reads the members the record lists: name the record";
  const std::string listed = ScalarText(m["listed"]);
  // The name is emitted as one field of the record, `r.GrantedTo`, so a dotted path can't be used.
  if (listed.empty() || listed.find('.') != std::string::npos) {
    return "managed_members: listed: names the record's field that lists every member";
  }
  // The description uses the API's spelling and the generated record the C++ one: `grantedTo`
  // becomes `GrantedTo`.
  out.listed = apigen::UpperCamel(listed);
  const YAML::Node path = m["path"];
  if (!path || !path.IsSequence() || path.size() == 0) {
    return "managed_members: path: names the string attributes of the calls' path";
  }
  for (const auto& p : path) {
    // An entry that is itself a list or a mapping counts as no attribute, and is shown as "" in
    // the error.
    const Attribute* a = p.IsScalar() ? StringAttribute(r, p.Scalar()) : nullptr;
    if (a == nullptr) {
      return fmt::format("managed_members: path: {:?} is not a string attribute", p.IsScalar() ? p.Scalar() : "");
    }
    // The order in the description is kept, since it becomes the order of the calls' arguments.
    out.path.push_back(a->field);
  }
  out.body = ScalarText(m["body"]);
  if (out.body.empty()) return "managed_members: body: names the record both calls take, of the members alone";
  if (auto refused = ReadMembersCall(m, "add", out.add_call, out.add_summary)) return refused;
  if (auto refused = ReadMembersCall(m, "remove", out.remove_call, out.remove_summary)) return refused;
  api.members = std::move(out);
  return std::nullopt;
}

// Expects r.api to be set. The form generates its own copy and steps, so whatever else in the
// section would supply them is refused here.
std::optional<std::string> CheckManagedMembers(const Resource& r) {
  const Api& api = *r.api;
  if (!api.members) return std::nullopt;
  // These hooks would compete with the generated functions or with the copy; one is enough to
  // refuse the description.
  for (const char* hook : {"Sync", "SyncAnswer", "Create", "AfterCreateStep", "Update", "UpdateStep", "Delete",
                           "DeleteStep"}) {
    if (Hooked(api, hook)) {
      return fmt::format("managed_members: the copy and the steps are the form's; hooks: no {}", hook);
    }
  }
  if (api.update || api.immutable || api.update_writes_plan || api.update_keeps_prior) {
    return "managed_members: the update is the form's; leave out update";
  }
  // Both must be present, as their summaries are still needed, but with no call of their own. Only
  // the call is tested, so `create: {summary: Grant thing, project: project_id}` passes.
  if (!api.create || !api.create->call.empty() || !api.del || !api.del->call.empty()) {
    return "managed_members: the create and the delete are the form's; name their summaries alone";
  }
  // AfterCreateStep emits the id line through IdFromLine, which builds the id from these joined
  // parts.
  if (api.id_join.empty()) return "managed_members: the create sets the id as the copy does: id_from: {join: [...]}";
  return std::nullopt;
}

std::vector<std::string> ManagedMembersIncludes(const Api& api) {
  if (!api.members) return {};
  // The empty strings are blank lines that separate the groups of includes.
  return {"#include <algorithm>", "#include <iterator>", "#include <set>", "#include <string>", "#include <vector>",
          "", "#include \"base/error.h\"", "#include \"internal/resources/common/resource_frame.h\"", ""};
}

std::vector<std::string> ManagedMembersHelperLines(const Api& api) {
  if (!api.members) return {};
  // DiffMembers goes through std::set because set_difference needs sorted input; this also drops
  // duplicates. Wanted [c, a] and current [a, b] give add [c] and remove [b].
  return {
      "",
      "// The members of a set of texts; null or unknown: none.",
      "inline std::vector<std::string> MembersOf(const tf::types::SetValue& set, tf::diag::Diagnostics& diags) {",
      "  std::vector<std::string> out;",
      "  if (set.IsNull() || set.IsUnknown()) return out;",
      "  diags.Append(set.ElementsAs(out));",
      "  return out;",
      "}",
      "",
      "// A known set of `members`, sorted.",
      "inline tf::types::SetValue SortedMembers(std::vector<std::string> members) {",
      "  std::sort(members.begin(), members.end());",
      "  std::vector<tf::types::AnyValue> elements;",
      "  for (const auto& s : members) elements.emplace_back(tf::types::StringValue::Known(s));",
      "  return tf::types::SetValue::Must(tf::types::StringType(), std::move(elements));",
      "}",
      "",
      "// The wanted members that are not current (add) and the current members",
      "// that are not wanted (remove), each sorted ascending.",
      "struct MembersChange {",
      "  std::vector<std::string> add;",
      "  std::vector<std::string> remove;",
      "};",
      "inline MembersChange DiffMembers(const std::vector<std::string>& wanted,",
      "                                 const std::vector<std::string>& current) {",
      "  const std::set<std::string> w(wanted.begin(), wanted.end());",
      "  const std::set<std::string> c(current.begin(), current.end());",
      "  MembersChange out;",
      "  std::set_difference(w.begin(), w.end(), c.begin(), c.end(), std::back_inserter(out.add));",
      "  std::set_difference(c.begin(), c.end(), w.begin(), w.end(), std::back_inserter(out.remove));",
      "  return out;",
      "}",
  };
}

// With [a, b, d] held and [a, b, c] listed, the copy keeps [a, b]: d is no longer listed, and c
// was never held, so it isn't taken over. With a null set it takes all of [a, b, c].
std::vector<std::string> ManagedMembersSyncLines(const Resource& r) {
  if (!r.api || !r.api->members) return {};
  const Api::ManagedMembers& m = *r.api->members;
  // The outer braces keep `listed` and `now` local to this block of Sync. The record's field is
  // optional, and an absent one counts as listing nothing.
  return {
      "  {",
      "    // The held members the record still lists; every one it lists while",
      "    // the state holds none (an import adopts them all).",
      "    std::set<std::string> listed;",
      fmt::format("    if (r.{0}) listed.insert(r.{0}->begin(), r.{0}->end());", m.listed),
      "    std::vector<std::string> now;",
      fmt::format("    if (m.{}.IsNull()) {{", m.field),
      "      now.assign(listed.begin(), listed.end());",
      "    } else {",
      fmt::format("      for (const auto& member : MembersOf(m.{}, diags)) {{", m.field),
      "        if (listed.contains(member)) now.push_back(member);",
      "      }",
      "    }",
      fmt::format("    m.{} = SortedMembers(std::move(now));", m.field),
      "  }",
  };
}

// Expects r.api to be set and a string attribute named `id`, as both are dereferenced. The result
// is the body of several static functions, built up in order, so the fragments below must be
// appended in just this sequence.
std::vector<std::string> ManagedMembersFrameLines(const Resource& r) {
  const Api& api = *r.api;
  if (!api.members) return {};
  const Api::ManagedMembers& m = *api.members;
  const std::string id = StringAttribute(r, "id")->field;
  // Writes one member call. AddMembers and RemoveMembers differ only in the name, the API call and
  // whether a 404 counts as success.
  const auto call = [&](const char* name, const std::string& c, bool gone_is_done) {
    std::vector<std::string> out = {
        fmt::format("  static base::Status {}(const common::frameTools& t, const base::Context& ctx, const Model& m,",
                    name),
        "                            const std::vector<std::string>& members) {",
        "    if (members.empty()) return {};",
        fmt::format("    auto answer = t.client.{}->{}WithResponse(ctx{}, ::gen::{}{{members}});", api.file, c,
                    MembersPath(m, "m"), m.body),
        "    if (!answer) return std::unexpected(answer.error());",
    };
    // Must come before the JSON200 test, which would otherwise report the 404 as an error.
    if (gone_is_done) out.push_back("    if (answer->StatusCode() == 404) return {};");
    // Only an answer with a parsed 200 body is a success; any other status becomes an HTTPError.
    out.push_back("    if (!answer->JSON200) {");
    out.push_back("      return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));");
    out.push_back("    }");
    out.push_back("    return {};");
    out.push_back("  }");
    return out;
  };
  std::vector<std::string> out = {
      "  // The members' calls on the object of `m`'s path: none is sent for no",
      "  // member, and a removal from an object gone (404) is done.",
  };
  // Adding to a missing object stays an error, hence false; removing from one has nothing left to
  // do, hence true.
  for (auto& l : call("AddMembers", m.add_call, false)) out.push_back(std::move(l));
  for (auto& l : call("RemoveMembers", m.remove_call, true)) out.push_back(std::move(l));
  // The summaries go into generated AddError calls, so they are turned into C++ string literals
  // first.
  const std::string add_summary = CppString(m.add_summary);
  const std::string remove_summary = CppString(m.remove_summary);
  // Every member the model's set holds sent by `step`, its failure the
  // error `summary`: the create's and the delete's.
  const auto every = [&](const char* step, const char* sent, const std::string& summary) {
    // The last line opens an `if` that is left open: the caller must add the closing brace, and a
    // `return;` before it if more code follows.
    return std::vector<std::string>{
        fmt::format("    const std::vector<std::string> members = MembersOf(m.{}, diags);", m.field),
        "    if (diags.HasError()) return;",
        fmt::format("    if (auto {0} = {1}(t, ctx, m, members); !{0}) {{", sent, step),
        fmt::format("      diags.AddError({}, {}.error().Text());", summary, sent),
    };
  };
  out.push_back("  // The create adds every planned member.");
  out.push_back("  static void AfterCreateStep(const common::frameTools& t, const base::Context& ctx, Model& m,");
  out.push_back("                              tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {");
  for (auto& l : every("AddMembers", "added", add_summary)) out.push_back(std::move(l));
  // Closes the `if` left open by `every`, finishes AfterCreateStep and begins UpdateStep. The
  // `return;` comes first so that a failed addition sets no state. In the update, prior [a, b] and
  // plan [b, c] add c, then remove a.
  const std::vector<std::string> create = {
      "      return;",
      "    }",
      "  " + IdFromLine(r, api),
      fmt::format("    m.{} = SortedMembers(members);", m.field),
      "    diags.Append(state.Set(m));",
      "  }",
      "  // The update adds the members the plan adds, then removes those it",
      "  // drops; a failed addition removes none.",
      "  static void UpdateStep(const common::frameTools& t, const base::Context& ctx, Model& plan,",
      "                         const Model& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {",
      fmt::format("    const std::vector<std::string> wanted = MembersOf(plan.{}, diags);", m.field),
      fmt::format("    const std::vector<std::string> current = MembersOf(prior.{}, diags);", m.field),
      "    if (diags.HasError()) return;",
      "    const MembersChange change = DiffMembers(wanted, current);",
      "    if (auto added = AddMembers(t, ctx, prior, change.add); !added) {",
      fmt::format("      diags.AddError({}, added.error().Text());", add_summary),
      "      return;",
      "    }",
      "    if (auto removed = RemoveMembers(t, ctx, prior, change.remove); !removed) {",
      fmt::format("      diags.AddError({}, removed.error().Text());", remove_summary),
      "      return;",
      "    }",
  };
  for (const auto& l : create) out.push_back(l);
  // The id and the path are taken from the prior state, because the calls above were addressed
  // with the prior's path and the plan may hold unknown values for computed attributes.
  out.push_back(fmt::format("    plan.{0} = prior.{0};", id));
  for (const auto& f : m.path) out.push_back(fmt::format("    plan.{0} = prior.{0};", f));
  // Finishes UpdateStep with the wanted members, sorted as the copy writes them, and opens
  // DeleteStep for the lines that follow.
  const std::vector<std::string> rest = {
      fmt::format("    plan.{} = SortedMembers(wanted);", m.field),
      "    diags.Append(state.Set(plan));",
      "  }",
      "  // The delete removes every member the state holds.",
      "  static void DeleteStep(const common::frameTools& t, const base::Context& ctx, const Model& m,",
      "                         tf::diag::Diagnostics& diags) {",
  };
  for (const auto& l : rest) out.push_back(l);
  for (auto& l : every("RemoveMembers", "removed", remove_summary)) out.push_back(std::move(l));
  // Closes the `if` from `every`; no `return;` is needed, as nothing follows it in DeleteStep.
  out.push_back("    }");
  out.push_back("  }");
  return out;
}

}  // namespace tfgen
