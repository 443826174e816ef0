// A create read back from the listing: what the loader takes and refuses,
// and the ListedFrame's create it gives.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Ends inside the api section, after a read that walks a listing, so a create step can follow at
// the same two-space indent.
constexpr const char* kListedCreateHead = R"(type: velmora_thing
api:
  file: things
  record: Thing
  area: things
  bodies: {create: CreateThingRequest}
  read: {list: ListThings, path: [parent_id], match: [id], missing: gone, summary: Read thing}
  keys:
    create: {scope: "velmora_thing/{parent_id}/{target_id}", fingerprint: [parent_id, target_id]}
)";
// The id is computed and maps onto no API field, so the listing matches it under the model's own
// field name, Id.
constexpr const char* kListedCreateAttributes = R"(attributes:
  id: {kind: string, computed: true}
  parent_id: {kind: string, required: true}
  target_id: {kind: string, required: true, api: targetId}
)";

// The create step has to sit between the two constants, because it belongs to api and the
// attributes start a new top-level key.
base::Result<Resource> LoadWithCreate(const std::string& create) {
  return LoadResource({.file = "thing.yaml", .text = kListedCreateHead + create + kListedCreateAttributes});
}

// A file that was not emitted gives an empty string, so a search for expected text fails with a
// readable message instead of throwing as at() would.
std::string ListedCreateGenerated(const Resource& r, const std::string& file) {
  auto files = Emit(r, "codegen/thing.yaml");
  auto it = files.find(file);
  return it == files.end() ? std::string() : it->second;
}

// Traces one description to its output: path [parent_id] becomes the argument
// m.ParentId.ValueString(), and match [id] becomes a single assignment to named.Id before the
// lookup.
TEST(TfgenListedCreate, FindsTheNewObjectAmongTheListingByItsMatchedFields) {
  auto r = LoadWithCreate(R"(  create: {call: AttachThing, path: [parent_id], body: create, summary: Create thing, noun: thing,
           key: deterministic, what: velmora_thing create, answer: JSON201, settle: listed}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string listing = ListedCreateGenerated(*r, "resource_thing_listing.h");
  // The expected text is one unbroken string, so it also pins the order of the lines and that
  // nothing comes between them, such as a check of diags after the request.
  EXPECT_NE(listing.find("    const ::gen::CreateThingRequest body = CreateBody(m, diags);\n"
                         "    if (diags.HasError()) return common::CreatedObject<::gen::Thing>{};\n"
                         "    return common::CreateUnderKey(t.client, t.logger, {.what = \"velmora_thing create\", "
                         ".key = CreateKey(m), .noun = \"thing\"},\n"
                         "        [&](const ::gen::RequestEditorFn& editor) {\n"
                         "          return t.client.things->AttachThingWithResponse(ctx, m.ParentId.ValueString(), "
                         "body, {editor});\n"
                         "        },\n"
                         "        &::gen::AttachThingResponse::JSON201, [&](const ::gen::Thing& made) {\n"
                         "          Model named = m;\n"
                         "          named.Id = tf::types::StringValue::Known(made.Id);\n"
                         "          return FindListedMember(t.client, ctx, static_cast<const Model&>(named));\n"
                         "        });\n"),
            std::string::npos)
      << listing;
  // The Frame names the step's summary; its create is the ListedFrame's.
  const std::string api = ListedCreateGenerated(*r, "resource_thing_api.h");
  EXPECT_NE(api.find("static constexpr const char* kCreate = \"Create thing\";"), std::string::npos) << api;
  EXPECT_EQ(api.find("static auto Create("), std::string::npos) << api;
}

// Two refusals are covered: a read made by a single call leaves no listing to settle among, and a
// settle word outside the accepted three is rejected by name.
TEST(TfgenListedCreate, RefusesAListedSettleWithoutAListingOrOfAnotherName) {
  // Built by hand, since LoadWithCreate brings a read with a list and could not show this refusal.
  auto unlisted = LoadResource({.file = "thing.yaml",
                                .text = std::string(R"(type: velmora_thing
api:
  file: things
  record: Thing
  area: things
  bodies: {create: CreateThingRequest}
  read: {call: GetThing, path: [id], summary: Read thing}
  create: {call: AttachThing, body: create, summary: Create thing, noun: thing, key: own_random, answer: JSON201,
           settle: listed}
)") + kListedCreateAttributes});
  ASSERT_FALSE(unlisted.has_value());
  EXPECT_NE(unlisted.error().Text().find("thing.yaml: api: create: settles among the read's listing"),
            std::string::npos)
      << unlisted.error().Text();
  // Here the listing is present, which leaves the settle word as the thing refused.
  auto unknown = LoadWithCreate(R"(  create: {call: AttachThing, body: create, summary: Create thing, noun: thing,
           key: deterministic, answer: JSON201, settle: found}
)");
  ASSERT_FALSE(unknown.has_value());
  EXPECT_NE(unknown.error().Text().find("settle is as_answered, read_back or listed"), std::string::npos)
      << unknown.error().Text();
}

}  // namespace
}  // namespace tfgen
