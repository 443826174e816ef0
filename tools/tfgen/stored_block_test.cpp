/*
 * Tests the stored block from description to generated header. LoadStored splices a `stored:`
 * mapping, a create call and hooks into one fixed description and loads it. The first test emits
 * the header and looks for the expected pieces of C++ in it, the second shows that the emitters
 * add nothing without the key, and the third feeds in descriptions with one fault each and
 * compares the refusal's text. The expected texts hold exact spaces and line breaks, so a change
 * to an emitter's wording or layout has to be made here too.
 */
#include "tools/tfgen/stored_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Names the attributes as the description does. `latest` appears twice on purpose: the read takes
// it as the last part of its path, and the new call's `id` writes it, so an update that makes a
// new version also changes what the next read asks for.
constexpr const char* kStored =
    "{created: ThingWithVersion, read: {call: GetThingVersion, path: [project_id, id, latest], summary: Read version},"
    " new: {call: CreateThingVersion, path: [project_id, id], answer: JSON201, id: latest, summary: New version}}";

// `settle: read_back` is what ResolveStoredBlock demands of the create; the refusal test swaps in
// another settle to see it turned down.
constexpr const char* kStoredCreate =
    "{call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing, key: own_random,"
    " status: 201, answer: JSON201, settle: read_back, project: project_id}";

// A description whose `blueprint` block is kept by the calls of `stored`,
// the type created by `create` and hooked by `hooks`.
base::Result<Resource> LoadStored(const std::string& stored, const std::string& create = kStoredCreate,
                                  const std::string& hooks = "") {
  // The pieces are pasted in as raw YAML. `stored` and `create` land after a key on the same line,
  // and `stored` inside a flow mapping, so it must be in flow style too. `hooks` lands under
  // `api:` and needs its own two-space indent and closing newline. The attributes are picked for
  // the checks: `size` is an int64, which a path or an id must refuse, and its dotted `spec.size`
  // shows the copy taking `Spec` whole.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                               "  include: [internal/resources/things/thing.h]\n" + hooks +
                               "  bodies: {create: CreateThingRequest, update: UpdateThingRequest}\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
                               "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing}\n"
                               "  create: " + create + "\n"
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  latest: {kind: string, computed: true, api: latestVersionId}\n"
                               "  project_id: {kind: string, optional: true, computed: true, api: {field: projectId, send: []}}\n"
                               "  size: {kind: int64, optional: true, api: spec.size}\n"
                               "  blueprint:\n"
                               "    kind: single_nested\n"
                               "    required: true\n"
                               "    api: {field: blueprint, read: none, send: [create],\n"
                               "          alone: {record: ThingVersion, body: ThingSpec, stored: " + stored + "}}\n"
                               "    attributes:\n"
                               "      image_id: {kind: string, required: true, api: imageId}\n"});
}

// at() throws when the emitter gives no file of that name, so a renamed output fails the test at
// once and does not compare against an empty text.
std::string Header(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenStoredBlock, TheCreatesAnswerHoldsTheBlockAndItsOwnCallsReadAndRenewIt) {
  auto r = LoadStored(kStored);
  // Stops here on a refused description, printing its text, because Header dereferences the
  // result.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Header(*r);
  // Each text is searched for on its own, so their order in the header is not checked, but the
  // lines within one text must follow each other exactly. The CopyReadFields text runs to its
  // closing brace, which also proves that no line copies `Blueprint`. In the settle the model
  // gives ProjectId and the answer gives Id, while the update's new call takes both from `prior`.
  for (const std::string want : {
           // The block from a stored record, null when it does not convert.
           "inline BlueprintValue StoredBlueprint(const ::gen::ThingVersion& r, const BlueprintValue& prior, "
           "tf::diag::Diagnostics& diags) {\n"
           "  tf::diag::Diagnostics local;\n"
           "  BlueprintValue got = ReadBlueprint(tf::types::Known(prior) ? prior : BlueprintValue(), r, local);\n"
           "  diags.Append(local);\n"
           "  if (local.HasError()) return BlueprintValue();\n",
           // The fields the copy reads, each once (a dotted member by its first part).
           "void CopyReadFields(To& to, const From& from) {\n"
           "  to.Id = from.Id;\n"
           "  to.LatestVersionId = from.LatestVersionId;\n"
           "  to.ProjectId = from.ProjectId;\n"
           "  to.Spec = from.Spec;\n"
           "}\n",
           "inline void SyncCreatedWithBlueprint(ThingModel& m, const ::gen::ThingWithVersion& made, "
           "tf::diag::Diagnostics& diags) {\n"
           "  ::gen::Thing r;\n"
           "  CopyReadFields(r, made);\n"
           "  Sync(m, r, diags);\n"
           "  BlueprintValue block = StoredBlueprint(made.Blueprint, m.Blueprint, diags);\n"
           "  if (!diags.HasError()) m.Blueprint = block;\n",
           // The create makes the answer's record, read back onto it.
           "    if (diags.HasError()) return common::CreatedObject<::gen::ThingWithVersion>{};\n",
           "        &::gen::CreateThingResponse::JSON201, [&](const ::gen::ThingWithVersion& made) -> "
           "common::Settled<::gen::ThingWithVersion> {\n",
           "          auto now = common::LiveRecord(t.client, t.client.things->GetThingWithResponse(ctx, "
           "m.ProjectId.ValueString(), made.Id),\n"
           "                                        [](const auto& got) { return !common::InGoneState(got); });\n"
           "          if (!now) return std::unexpected(std::move(now.error()));\n"
           "          if (!*now) return std::optional<::gen::ThingWithVersion>();\n"
           "          ::gen::ThingWithVersion out = made;\n"
           "          CopyReadFields(out, **now);\n"
           "          return out;\n",
           "  static constexpr auto SyncCreated = SyncCreatedWithBlueprint;\n",
           "    if (tf::types::Known(m.Blueprint)) return;\n"
           "    auto got = t.client.things->GetThingVersionWithResponse(ctx, m.ProjectId.ValueString(), "
           "m.Id.ValueString(), m.Latest.ValueString());\n"
           "    const auto* stored = common::Record(t.client, got, \"Read version\", diags);\n"
           "    if (stored != nullptr) m.Blueprint = StoredBlueprint(*stored, m.Blueprint, diags);\n",
           "    if (plan.Blueprint.Equal(prior.Blueprint)) {\n"
           "      plan.Blueprint = prior.Blueprint;\n"
           "      return;\n"
           "    }\n"
           "    const ::gen::ThingSpec body = BlueprintBody(plan.Blueprint, diags);\n"
           "    if (diags.HasError()) return;\n"
           "    auto got = t.client.things->CreateThingVersionWithResponse(ctx, prior.ProjectId.ValueString(), "
           "prior.Id.ValueString(), body);\n"
           "    const auto* made = common::Record(t.client, got, &::gen::CreateThingVersionResponse::JSON201, "
           "\"New version\", diags);\n"
           "    if (made == nullptr) return;\n"
           "    plan.Blueprint = StoredBlueprint(*made, plan.Blueprint, diags);\n"
           "    plan.Latest = tf::types::StringValue::Known(made->Id);\n",
           "#include \"internal/resources/common/resource_frame.h\"\n",
       }) {
    // A miss prints the wanted text and the whole header, and the loop goes on, so one run shows
    // each piece that is absent.
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The plain read-back is not written beside it.
  EXPECT_EQ(h.find("common::ReadBackBy("), std::string::npos) << h;
}

TEST(TfgenStoredBlock, WithoutTheKeyNothingIsWritten) {
  // The description has neither a create nor a read call. The settle's emitter dereferences both,
  // so this also shows that it returns before it reaches them.
  auto r = LoadResource({.file = "thing.yaml",
                         .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                 "  bodies: {create: CreateThingRequest}\n"
                                 "attributes:\n"
                                 "  id: {kind: string, computed: true, api: id}\n"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The other checks rest on this null: the emitters ask StoredBlockOf first and return early on
  // it.
  EXPECT_EQ(StoredBlockOf(*r), nullptr);
  EXPECT_EQ(StoredBlockFunctions(*r), "");
  EXPECT_EQ(StoredBlockFrameLines(*r), "");
  EXPECT_EQ(StoredBlockSettleLines(*r), "");
  // This line holds the very text StoredBlockHead replaces when there is a stored block, so
  // getting it back unchanged shows that the early return was taken, not merely that nothing
  // matched.
  const std::vector<std::string> head = {"    if (diags.HasError()) return common::CreatedObject<::gen::Thing>{};"};
  EXPECT_EQ(StoredBlockHead(*r, head), head);
}

TEST(TfgenStoredBlock, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Well-formed halves shared by the cases, so that a case departs from a valid description in one
  // place and meets the check it is meant for. A second fault could be refused earlier, with
  // another text.
  const std::string read = "read: {call: GetThingVersion, path: [project_id, id, latest], summary: Read version}";
  const std::string made = "new: {call: CreateThingVersion, path: [project_id, id], answer: JSON201, id: latest, "
                           "summary: New version}";
  // A case that leaves out `create` gets the valid one, and one that leaves out `hooks` gets none.
  // Designated initializers must keep the order of these members.
  struct Case {
    std::string stored, create = kStoredCreate, hooks, error;
  };
  // The first six are refused by ReadStoredBlock for their shape, the last four by
  // ResolveStoredBlock against the rest of the description. The last two use the valid kStored,
  // because paths and id are resolved before the create and the hooks are looked at. The hook case
  // also keeps the valid create, which is checked ahead of the hooks.
  const std::vector<Case> cases = {
      {.stored = "[created]", .error = "thing.yaml: attribute blueprint: api: alone: stored is a mapping"},
      {.stored = "{created: A, " + read + ", " + made + ", other: x}",
       .error = "thing.yaml: attribute blueprint: api: alone: stored: unknown key \"other\""},
      {.stored = "{" + read + ", " + made + "}", .error = "thing.yaml: attribute blueprint: api: alone: stored names its created"},
      {.stored = "{created: A, " + read + "}",
       .error = "thing.yaml: attribute blueprint: api: alone: stored names its read and new calls"},
      {.stored = "{created: A, read: {call: GetThingVersion, summary: Read version}, " + made + "}",
       .error = "thing.yaml: attribute blueprint: api: alone: stored: read names its path"},
      {.stored = "{created: A, " + read +
                 ", new: {call: CreateThingVersion, path: [project_id, id], answer: JSON201, summary: New version}}",
       .error = "thing.yaml: attribute blueprint: api: alone: stored: new names its id"},
      {.stored = "{created: A, read: {call: GetThingVersion, path: [project_id, size], summary: Read version}, " +
                 made + "}",
       .error = "thing.yaml: attribute blueprint: api: alone: stored: \"size\" in a path is not a top-level string attribute"},
      {.stored = "{created: A, " + read +
                 ", new: {call: CreateThingVersion, path: [project_id, id], answer: JSON201, id: size, "
                 "summary: New version}}",
       .error = "thing.yaml: attribute blueprint: api: alone: stored: new: id \"size\" is not a top-level string attribute"},
      {.stored = kStored,
       .create = "{call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing, "
                 "key: own_random, status: 201, answer: JSON201, settle: read_back_keeping_answer}",
       .error = "thing.yaml: attribute blueprint: api: alone: stored: the type's create reads its object back: "
                "create: {..., settle: read_back}"},
      {.stored = kStored,
       .hooks = "  hooks: {AfterRead: things::readCurrent}\n",
       .error = "thing.yaml: attribute blueprint: api: alone: stored: gives the AfterRead step, which a hook takes too"},
  };
  for (const auto& c : cases) {
    auto r = LoadStored(c.stored, c.create, c.hooks);
    // Ends the whole test when a faulty description loads, since there is no error to read; the
    // cases after it are then not run.
    ASSERT_FALSE(r.has_value()) << c.error;
    // Looks for the expected text within the error, so words around it are free, but the file name
    // and the key's full place are pinned.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
