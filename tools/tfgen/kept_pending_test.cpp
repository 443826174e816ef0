/*
 * Checks the `kept_while_pending` form by loading small descriptions and looking at the result.
 * LoadPending puts the lines under test into a fixed description; a good one goes on to Emit, and
 * the header is searched for KeepPlanned, while a bad one must fail to load with the expected
 * error. The errors are compared with the file and the key in front, so the tests also cover how
 * the loader places them.
 */
#include "tools/tfgen/kept_pending.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing whose update may leave its size and its name pending, with `api`
// the lines of the section after its bodies.
base::Result<Resource> LoadPending(const std::string& api) {
  // `api` follows `bodies:` inside the section, so it needs an indent of two spaces and its own
  // newline, or may be empty. `size` and `name` have API fields; `note` has none, so that a case
  // can name an attribute that exists but does not fit.
  return LoadResource(
      {.file = "thing.yaml",
       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
               "  bodies: {create: CreateThingRequest, update: UpdateThingRequest}\n" +
               api +
               "attributes:\n"
               "  id: {kind: string, computed: true, api: id}\n"
               "  size: {kind: int64, required: true, api: size}\n"
               "  name: {kind: string, optional: true,\n"
               "         api: {field: name, send: {create: as_planned, update: changed}}}\n"
               "  note: {kind: string, optional: true}\n"});
}

TEST(TfgenKeptPending, ThePlannedValuesStandAlwaysOrWhileTheBodyCarriesThem) {
  auto r = LoadPending("  kept_while_pending: {body: update, always: [size], sent: [name]}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // `size` is listed under `always` and copied without a condition; `name`, under `sent`, is
  // copied only if the update body has its Name. The body's type is the one `bodies:` gives for
  // `update`.
  EXPECT_NE(h.find("inline void KeepPlanned(ThingModel& model, const ThingModel& plan, "
                   "const ::gen::UpdateThingRequest& body) {\n"
                   "  model.Size = plan.Size;\n"
                   "  if (body.Name) model.Name = plan.Name;\n"
                   "}\n"),
            std::string::npos)
      << h;

  // The same description without the form must load and leave no trace of the function in the
  // header.
  auto plain = LoadPending("");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  EXPECT_EQ(Emit(*plain, "codegen/thing.yaml").at("resource_thing_api.h").find("KeepPlanned"), std::string::npos);
}

TEST(TfgenKeptPending, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Each case is sound up to the check it is meant for, since the first error ends the reading.
  // `always: [name], sent: [name]` holds two good names and so fails as a repeat; `always: [size]`
  // alone passes the list checks and fails for want of `sent`.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  kept_while_pending: [name]\n", "thing.yaml: api: kept_while_pending: a mapping of body, always and sent"},
      {"  kept_while_pending: {body: update, sent: [name], by: x}\n",
       "thing.yaml: api: kept_while_pending: unknown key \"by\""},
      {"  kept_while_pending: {body: modify, sent: [name]}\n",
       "thing.yaml: api: kept_while_pending: body: \"modify\" is not a body of bodies:"},
      {"  kept_while_pending: {body: update, sent: [note]}\n",
       "thing.yaml: api: kept_while_pending: sent: \"note\" is not a top-level attribute of an API field"},
      {"  kept_while_pending: {body: update, always: [nothing], sent: [name]}\n",
       "thing.yaml: api: kept_while_pending: always: \"nothing\" is not a top-level attribute of an API field"},
      {"  kept_while_pending: {body: update, always: [name], sent: [name]}\n",
       "thing.yaml: api: kept_while_pending: \"name\" is named twice"},
      {"  kept_while_pending: {body: update, always: [size]}\n",
       "thing.yaml: api: kept_while_pending: sent names the attributes kept while the body carries them"},
      {"  kept_while_pending: {body: update, sent: name}\n",
       "thing.yaml: api: kept_while_pending: sent: a list of attributes"},
  };
  // The cases stop at the first description that loads, as there would be no error to compare.
  for (const auto& c : cases) {
    auto r = LoadPending(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
