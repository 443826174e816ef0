/*
 * Checks the `managed_members` form from description text to generated header, through the public
 * LoadResource and Emit instead of the reading functions themselves. LoadGrants wraps the varying
 * part of the `api:` section in a fixed grant description; kMembers and kSteps are the parts that
 * fit together. One test loads that fitting pair and looks for exact pieces of the copy and the
 * steps. The other swaps or drops one part at a time and expects the load to fail with the
 * matching text.
 */
#include "tools/tfgen/managed_members.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A complete form, indented by two spaces so that it sits directly in the `api:` section.
const std::string kMembers =
    "  managed_members: {attribute: grantees, listed: grantedTo, path: [project_id, thing_id], body: GrantRequest,\n"
    "                    add: {call: Grant, summary: Grant thing}, remove: {call: Revoke, summary: Revoke thing}}\n";

// A description of a thing's grants whose api section ends with `rest`.
base::Result<Resource> LoadGrants(const std::string& rest,
                                  const std::string& grantees = "set, element: string, required: true") {
  // `rest` lands between the read and the attributes, so it must hold whole lines of the `api:`
  // section. `grantees` continues the flow mapping after `kind: `, which lets a case change both
  // the kind and how the attribute is set. Neither `grantees` nor `id` has an `api` mapping: the
  // form fills the one and id_from the other.
  return LoadResource({.file = "grant.yaml",
                       .text = "type: velmora_grant\napi:\n  file: things\n  record: Thing\n"
                               "  read: {call: GetThing, path: [project_id, thing_id], summary: Read grant}\n" +
                               rest +
                               "attributes:\n"
                               "  id: {kind: string, computed: true}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"
                               "  thing_id: {kind: string, required: true}\n"
                               "  grantees: {kind: " + grantees + "}\n"});
}

// The rest of what the form demands: a create and a delete without a call, and a joined id. Cases
// that test one of these rules write the lines out themselves.
const std::string kSteps =
    "  create: {summary: Grant thing, project: project_id}\n"
    "  delete: {summary: Revoke thing}\n"
    "  id_from: {join: [project_id, thing_id]}\n";

TEST(TfgenManagedMembers, AddsAndRemovesTheMembersAndCopiesThoseStillListed) {
  auto r = LoadGrants(kMembers + kSteps);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/grant.yaml").at("resource_grant_api.h");
  // Each entry is an unbroken run of lines, so it also fixes their order: the members are copied
  // before the id is set, the 404 is tested straight after the transport error, and additions come
  // before removals. The field names show the conversion from the description, such as `thing_id`
  // to `ThingId` and `grantedTo` to `GrantedTo`.
  for (const char* want : {
           "#include <set>\n",
           "inline MembersChange DiffMembers(const std::vector<std::string>& wanted,\n"
           "                                 const std::vector<std::string>& current) {\n",
           // The copy: the held members still listed, then the joined id.
           "    if (r.GrantedTo) listed.insert(r.GrantedTo->begin(), r.GrantedTo->end());\n"
           "    std::vector<std::string> now;\n"
           "    if (m.Grantees.IsNull()) {\n"
           "      now.assign(listed.begin(), listed.end());\n"
           "    } else {\n"
           "      for (const auto& member : MembersOf(m.Grantees, diags)) {\n"
           "        if (listed.contains(member)) now.push_back(member);\n"
           "      }\n"
           "    }\n"
           "    m.Grantees = SortedMembers(std::move(now));\n"
           "  }\n"
           "  m.Id = tf::types::StringValue::Known(m.ProjectId.ValueString() + \"/\" + m.ThingId.ValueString());\n",
           // Both calls on the model's path, the removal's 404 done.
           "    auto answer = t.client.things->GrantWithResponse(ctx, m.ProjectId.ValueString(), "
           "m.ThingId.ValueString(), ::gen::GrantRequest{members});\n"
           "    if (!answer) return std::unexpected(answer.error());\n"
           "    if (!answer->JSON200) {\n",
           "    auto answer = t.client.things->RevokeWithResponse(ctx, m.ProjectId.ValueString(), "
           "m.ThingId.ValueString(), ::gen::GrantRequest{members});\n"
           "    if (!answer) return std::unexpected(answer.error());\n"
           "    if (answer->StatusCode() == 404) return {};\n",
           // The create sets the id as the copy does.
           "      diags.AddError(\"Grant thing\", added.error().Text());\n"
           "      return;\n"
           "    }\n"
           "    m.Id = tf::types::StringValue::Known(m.ProjectId.ValueString() + \"/\" + m.ThingId.ValueString());\n"
           "    m.Grantees = SortedMembers(members);\n"
           "    diags.Append(state.Set(m));\n",
           // The update adds before it removes, and keeps the prior identity.
           "    const MembersChange change = DiffMembers(wanted, current);\n"
           "    if (auto added = AddMembers(t, ctx, prior, change.add); !added) {\n"
           "      diags.AddError(\"Grant thing\", added.error().Text());\n"
           "      return;\n"
           "    }\n"
           "    if (auto removed = RemoveMembers(t, ctx, prior, change.remove); !removed) {\n"
           "      diags.AddError(\"Revoke thing\", removed.error().Text());\n"
           "      return;\n"
           "    }\n"
           "    plan.Id = prior.Id;\n"
           "    plan.ProjectId = prior.ProjectId;\n"
           "    plan.ThingId = prior.ThingId;\n"
           "    plan.Grantees = SortedMembers(wanted);\n",
           "  static void DeleteStep(const common::frameTools& t, const base::Context& ctx, const Model& m,\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The delete names no call, so the header must hold no plain Delete function beside DeleteStep.
  EXPECT_EQ(h.find("static auto Delete("), std::string::npos) << h;
}

// The early cases break the form itself and are refused while it is read. The last four use the
// fitting kMembers and break what stands beside it: a hook, an update, a missing delete, a missing
// id_from.
TEST(TfgenManagedMembers, RefusesAFormThatDoesNotFit) {
  // Everything the form needs after `attribute` and `listed`, so a case that uses it can be wrong
  // only in what it puts before this text or in the kind of `grantees`.
  const std::string calls = "path: [project_id, thing_id], body: GrantRequest, add: {call: Grant, summary: G}, "
                            "remove: {call: Revoke, summary: R}";
  // An empty `grantees` stands for the default of LoadGrants, a required set of strings. The
  // computed-only set is refused with the same text as the list, because one condition covers
  // both.
  const struct {
    std::string rest, grantees, error;
  } cases[] = {
      {"  managed_members: [grantees]\n" + kSteps, "",
       "api: managed_members: a mapping of attribute, listed, path, body, add and remove"},
      {"  managed_members: {attribute: grantees, listed: grantedTo, colour: red, " + calls + "}\n" + kSteps, "",
       "api: managed_members: unknown key \"colour\""},
      {"  managed_members: {attribute: grantees, listed: grantedTo, " + calls + "}\n" + kSteps,
       "list, element: string, required: true",
       "api: managed_members: attribute: names a set of strings the configuration sets, of no answer's field"},
      {"  managed_members: {attribute: grantees, listed: grantedTo, " + calls + "}\n" + kSteps,
       "set, element: string, computed: true",
       "api: managed_members: attribute: names a set of strings the configuration sets"},
      {"  managed_members: {attribute: grantees, " + calls + "}\n" + kSteps, "",
       "api: managed_members: listed: names the record's field that lists every member"},
      {"  managed_members: {attribute: grantees, listed: grantedTo, path: [colour], body: GrantRequest, "
       "add: {call: Grant, summary: G}, remove: {call: Revoke, summary: R}}\n" + kSteps,
       "", "api: managed_members: path: \"colour\" is not a string attribute"},
      {"  managed_members: {attribute: grantees, listed: grantedTo, path: [thing_id], add: {call: Grant, summary: G}, "
       "remove: {call: Revoke, summary: R}}\n" + kSteps,
       "", "api: managed_members: body: names the record both calls take"},
      {"  managed_members: {attribute: grantees, listed: grantedTo, path: [thing_id], body: GrantRequest, "
       "add: {call: Grant}, remove: {call: Revoke, summary: R}}\n" + kSteps,
       "", "api: managed_members: add: names its call and summary"},
      {"  managed_members: {attribute: grantees, listed: grantedTo, path: [thing_id], body: GrantRequest, "
       "add: {call: Grant, summary: G}, remove: Revoke}\n" + kSteps,
       "", "api: managed_members: remove: names its call and summary"},
      {kMembers + kSteps + "  hooks: {DeleteStep: things::revokeAll}\n", "",
       "api: managed_members: the copy and the steps are the form's; hooks: no DeleteStep"},
      {kMembers + kSteps + "  update: keeps_prior\n", "", "api: managed_members: the update is the form's"},
      {kMembers + "  create: {summary: Grant thing}\n  id_from: {join: [project_id, thing_id]}\n", "",
       "api: managed_members: the create and the delete are the form's; name their summaries alone"},
      {kMembers + "  create: {summary: Grant thing}\n  delete: {summary: Revoke thing}\n", "",
       "api: managed_members: the create sets the id as the copy does: id_from: {join: [...]}"},
  };
  for (const auto& c : cases) {
    auto r = c.grantees.empty() ? LoadGrants(c.rest) : LoadGrants(c.rest, c.grantees);
    // ASSERT leaves the test if a case loads after all, since there would be no error to read
    // below; the EXPECTs let the remaining cases run.
    ASSERT_FALSE(r.has_value()) << c.rest;
    EXPECT_NE(r.error().Text().find("grant.yaml: "), std::string::npos) << r.error().Text();
    // A substring match, so a case may give just the start of a message: the `colour` case stops
    // before the list of keys the form takes.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
