/*
 * Loads small descriptions through the real loader and checks either the emitted header or the
 * error text. The accepting tests pass the loaded resource on to Emit and search the API header
 * for exact generated lines. The refusing test stops at the loader, so it also covers the file and
 * section that the loader puts before the message.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/thing_description_test_support.h"

namespace tfgen {
namespace {

// A description whose create is `create` (lines of the api section).
base::Result<Resource> LoadAcceptedCreate(const std::string& create) {
  // Adds a read call and the scope and fingerprint of the create key, so that a test supplies
  // nothing but its create. The text passed in must keep the two-space indent, or it would not sit
  // beside `read` and `keys` in the YAML.
  return LoadThingWith("  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
                       "  keys:\n    create: {scope: \"velmora_thing/{project_id}/{name}\", fingerprint: [name]}\n" +
                       create);
}

std::string AcceptedHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// The flow mapping is left open after a comma: each user appends `accepted`, and further keys if
// wanted, then closes it with "}".
constexpr const char* kAcceptedCreateHead =
    "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
    "           key: deterministic, what: velmora_thing create, answer: JSON202, project: project_id,\n";

TEST(TfgenAcceptedCreate, TheHelperSendsTheCreateAndTheAreasJudgeWaitsItOut) {
  auto r = LoadAcceptedCreate(std::string(kAcceptedCreateHead) +
                      "           accepted: {helper: area::createAccepted, wait: area::waitThing,"
                      " timeout: area::kThingTimeout, sync: area::syncAccepted}}\n");
  // An ASSERT, because the lines below dereference the result.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = AcceptedHeader(*r);
  // One contiguous block is compared, so the order of the lines, the indentation and the comma
  // before each path argument all count. The tail shows Sync of the thing's own module wrapped by
  // the area's template.
  EXPECT_NE(h.find("  static constexpr const char* kCreate = \"Create thing\";\n"
                   "  static constexpr auto kProject = &Model::ProjectId;\n"
                   "  // Accepted, the new object is waited out by the area's judge; one the\n"
                   "  // wait finds gone was the replay of an earlier create's.\n"
                   "  template <class Tools>\n"
                   "  static auto Create(const Tools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& "
                   "diags) {\n"
                   "    const ::gen::ThingCreateRequest body = CreateBody(m, diags);\n"
                   "    if (diags.HasError()) return common::CreatedObject<::gen::Thing>{};\n"
                   "    return ::area::createAccepted(t, {.what = \"velmora_thing create\", .key = CreateKey(m), "
                   ".noun = \"thing\"},\n"
                   "        [&](const ::gen::RequestEditorFn& editor) {\n"
                   "          return t.client.things->CreateThingWithResponse(ctx, m.ProjectId.ValueString(), body, "
                   "{editor});\n"
                   "        },\n"
                   "        &::gen::CreateThingResponse::JSON202, [&](const std::string& id) {\n"
                   "          return ::area::waitThing(ctx, t.client, t.clock, m.ProjectId.ValueString(), id, "
                   "::area::kThingTimeout);\n"
                   "        });\n"
                   "  }\n"
                   "  static constexpr auto SyncCreated = ::area::syncAccepted<::resource_thing::Sync>;\n"),
            std::string::npos)
      << h;
  // Shows that the line of the shared create head was replaced by the helper's call, not merely
  // joined by it.
  EXPECT_EQ(h.find("common::CreateUnderKey"), std::string::npos) << h;
}

TEST(TfgenAcceptedCreate, WithoutSyncTheShapeSyncs) {
  auto r = LoadAcceptedCreate(std::string(kAcceptedCreateHead) +
                      "           accepted: {helper: area::createAccepted, wait: area::waitThing,"
                      " timeout: area::kThingTimeout}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = AcceptedHeader(*r);
  // Finding the wait first proves that Create was generated, so the missing SyncCreated below
  // comes from the missing `sync` alone.
  EXPECT_NE(h.find("id, ::area::kThingTimeout);\n"), std::string::npos) << h;
  EXPECT_EQ(h.find("SyncCreated"), std::string::npos) << h;
}

TEST(TfgenAcceptedCreate, RefusesAnAcceptedCreateThatDoesNotFit) {
  // These three names are valid, so a case built on them fails for what it adds or changes around
  // them.
  const std::string helpers = "helper: area::createAccepted, wait: area::waitThing, timeout: area::kThingTimeout";
  // `error` is a fragment of the expected message. The first case gives a helper without its area,
  // the second leaves out the timeout, and both meet the same check. The last case writes its own
  // head, since it needs a key other than deterministic; it leaves out `what` as well.
  const struct {
    std::string create;
    std::string error;
  } cases[] = {
      {std::string(kAcceptedCreateHead) + "           accepted: {helper: createAccepted, wait: area::w, timeout: area::t}}\n",
       "helper, wait and timeout name the area's"},
      {std::string(kAcceptedCreateHead) + "           accepted: {helper: area::h, wait: area::w}}\n",
       "helper, wait and timeout name the area's"},
      {std::string(kAcceptedCreateHead) + "           accepted: {" + helpers + ", sync: syncAccepted}}\n",
       "sync names the area's"},
      {std::string(kAcceptedCreateHead) + "           accepted: {" + helpers + ", late: L}}\n", "unknown key \"late\""},
      {std::string(kAcceptedCreateHead) + "           settle: read_back, accepted: {" + helpers + "}}\n",
       "takes its settle, status and texts from its helper"},
      {std::string(kAcceptedCreateHead) + "           status: 202, accepted: {" + helpers + "}}\n",
       "takes its settle, status and texts from its helper"},
      {"  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
       "           key: own_random, answer: JSON202, accepted: {" +
           helpers + "}}\n",
       "goes under a deterministic key and names what and noun"},
  };
  for (const auto& c : cases) {
    auto r = LoadAcceptedCreate(c.create);
    ASSERT_FALSE(r.has_value()) << c.create;
    // The message must also say where the mistake is, down to the create's `accepted` key, and not
    // just what it is.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: create: accepted"), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
