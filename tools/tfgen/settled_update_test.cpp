/*
 * Checks the generated Update that wraps UpdateSent, and the refusals of a misplaced or misshapen
 * `settled_by`. LoadSettled puts the api lines under test into a gadget's description; an accepted
 * one goes through Emit and its header is searched for exact source text, a refused one is checked
 * for the place and the reason in its error. ReadSettledUpdate is reached through LoadResource,
 * not called directly.
 */
#include "tools/tfgen/settled_update.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things`, read by GetGadget, with `api` the
// rest of its section.
base::Result<Resource> LoadSettled(const std::string& api) {
  // `api` lands between `read` and `attributes:`, so its lines need two spaces of indent and a
  // final newline. The record is left to the callers, which all name it, since the form requires
  // one.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  bodies: {update: UpdateGadgetRequest}\n"
                               "  read: {call: GetGadget, path: [project_id, id], summary: Read gadget}\n" +
                               api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, required: true, api: projectId}\n"
                               "  state: {kind: string, optional: true, api: state}\n"});
}

std::string SettledHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenSettledUpdate, TheFramesUpdateSettlesTheSentAnswersRecordBeforeTheCopy) {
  // Shared by both cases, because the wrapper's text does not depend on how the update is sent. It
  // names `prior` in order to pass it on, even where UpdateSent leaves that parameter unnamed.
  const std::string settle =
      "  // The answered record is settled by the area's step before the frame copies\n"
      "  // it; the step's error ends the update with the state as it was.\n"
      "  template <class Tools>\n"
      "  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model& prior,\n"
      "                     tf::diag::Diagnostics& diags) {\n"
      "    auto answer = UpdateSent(t, ctx, plan, prior, diags);\n"
      "    if (!diags.HasError() && answer && answer->JSON200) ::things::settled(t, ctx, plan, *answer->JSON200, "
      "diags);\n"
      "    return answer;\n"
      "  }\n";
  // The two signatures differ in one place: the update sent as it is names `prior`, whose path it
  // uses, while the one sent at its update time takes an unnamed `const Model&`.
  const struct {
    std::string update, sent;
  } cases[] = {
      // Sent as it is, on the prior state's path.
      {"  update: {call: UpdateGadget, path: [project_id, id], body: update, summary: Update gadget,\n"
       "           settled_by: things::settled}\n",
       "  static auto UpdateSent(const Tools& t, const base::Context& ctx, const Model& plan, const Model& prior,\n"},
      // Sent at its update time.
      {"  keys:\n    update: {scope: \"g/{id}\", fingerprint: [project_id, state]}\n"
       "  update: {call: UpdateGadget, path: [project_id, id], body: update, summary: Update gadget,\n"
       "           at: update_time, what: velmora_gadget update, settled_by: things::settled}\n",
       "  static auto UpdateSent(const Tools& t, const base::Context& ctx, const Model& plan, const Model&,\n"},
  };
  for (const auto& c : cases) {
    auto r = LoadSettled("  record: Gadget\n" + c.update);
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    const std::string h = SettledHeader(*r);
    EXPECT_NE(h.find(c.sent), std::string::npos) << h;
    EXPECT_NE(h.find(settle), std::string::npos) << h;
  }
  // Without `settled_by` the update's own function keeps the name Update, so UpdateSent must be
  // nowhere in the header.
  auto without = LoadSettled("  record: Gadget\n  update: {call: UpdateGadget, path: [project_id, id], body: update, "
                             "summary: Update gadget}\n");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(SettledHeader(*without).find("UpdateSent"), std::string::npos);
}

TEST(TfgenSettledUpdate, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const std::string update = "call: UpdateGadget, path: [project_id, id], body: update, summary: Update gadget";
  // The list `[things::settled]` is refused like the bare `settled`, as neither is a scalar
  // holding a qualified name. `unchanged: not_sent` and the UpdateStep hook each take the update
  // out of the frame's form; both run into the same message, of which the two cases match
  // different parts.
  const struct {
    std::string api, error;
  } cases[] = {
      {"  record: Gadget\n  update: {" + update + ", settled_by: settled}\n",
       "update: settled_by names the area's function"},
      {"  record: Gadget\n  update: {" + update + ", settled_by: [things::settled]}\n",
       "update: settled_by names the area's function"},
      {"  record: Gadget\n  delete: {call: DeleteGadget, path: [project_id, id], summary: S, settled_by: things::s}\n",
       "delete: settled_by is an update's"},
      {"  record: Gadget\n  update: {" + update + ", unchanged: not_sent, settled_by: things::settled}\n",
       "settles the record of an update of the frame's form"},
      {"  record: Gadget\n  include: [internal/things/gadget.h]\n  hooks: {UpdateStep: things::update}\n"
       "  update: {" + update + ", settled_by: things::settled}\n",
       "and no Update or UpdateStep hook"},
  };
  for (const auto& c : cases) {
    auto r = LoadSettled(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The place has to open the error's text, while the reason may stand anywhere in it.
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
