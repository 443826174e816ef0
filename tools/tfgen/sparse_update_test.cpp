// An update that sends nothing when nothing changed, and warns of a change
// it never sends.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Stops inside the flow mapping of `update`, after a comma, so that a test can append the keys it
// is about.
constexpr const char* kSparseHead = R"(type: velmora_thing
api:
  file: things
  record: Thing
  area: things
  bodies:
    create: CreateThingRequest
    update: UpdateThingRequest
  read: {call: GetThing, path: [id], summary: Read thing}
  update: {call: UpdateThing, path: [id], body: update, summary: Update thing, )";

// The leading brace closes that mapping. Of the two inputs, name is sent by both bodies and secret
// by create alone, which makes secret fit for `unsent` and name a misfit.
constexpr const char* kSparseAttributes = R"(}
attributes:
  id: {kind: string, computed: true, api: id}
  name: {kind: string, required: true, api: {field: name, send: {create: as_planned, update: changed}}}
  secret: {kind: string, optional: true, sensitive: true, api: {field: secret, read: none, send: [create]}}
)";

base::Result<Resource> LoadSparse(const std::string& update) {
  return LoadResource({.file = "thing.yaml", .text = kSparseHead + update + kSparseAttributes});
}

TEST(TfgenSparseUpdate, AnEmptyBodyIsNotSentAndAnUnsentChangeWarns) {
  // Uses both keys together, so the header must hold the warning as well as the early return.
  auto r = LoadSparse("unchanged: not_sent, unsent: {secret: {summary: Secret not sent, detail: Set it anew.}}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_TRUE(r->api->update->unchanged_not_sent);
  ASSERT_EQ(r->api->update->unsent.size(), 1u);
  const std::string& h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("    if (!plan.Secret.IsNull() && !plan.Secret.IsUnknown() && !plan.Secret.Equal(prior.Secret)) {\n"
                   "      diags.AddWarning(\"Secret not sent\", \"Set it anew.\");"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("    if (body == ::gen::UpdateThingRequest{}) return std::optional<Answer>();"), std::string::npos)
      << h;
  // The path's id is taken from the prior state, not from the plan.
  EXPECT_NE(h.find("    return std::optional<Answer>(t.client.things->UpdateThingWithResponse(ctx, "
                   "prior.Id.ValueString(), body));"),
            std::string::npos)
      << h;
}

TEST(TfgenSparseUpdate, RefusesWhatTheUpdateDoesNotFit) {
  // The first two cases fail while the keys are being read; the last two need the attributes, so
  // they reach CheckSparseUpdate. There, token matches no attribute, and name is refused because
  // the body `update` sends it.
  const struct {
    std::string update, error;
  } cases[] = {
      {"unchanged: sent", "thing.yaml: api: update: unchanged is not_sent"},
      {"unsent: {secret: {summary: Secret not sent}}",
       "thing.yaml: api: update: unsent: secret: a summary and a detail"},
      {"unsent: {token: {summary: S, detail: D}}", "thing.yaml: api: update: unsent: no attribute \"token\""},
      {"unsent: {name: {summary: S, detail: D}}",
       "thing.yaml: api: update: unsent: name is an input the update's body leaves out"},
  };
  for (const auto& c : cases) {
    auto r = LoadSparse(c.update);
    // Stops before error() is asked of a result that holds a resource.
    ASSERT_FALSE(r.has_value()) << c.update;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
