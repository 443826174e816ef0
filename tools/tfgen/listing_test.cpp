// The read that walks a listing: what the loader takes and refuses, and the
// header and unit it gives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Stops inside the api section with both record and area named, as a listing read is refused
// without either.
constexpr const char* kListingHead = R"(type: velmora_thing
api:
  file: things
  record: Thing
  area: things
)";
// The attributes differ on purpose: id and parent_id map onto no API field, target_id has one of
// another spelling, and port is an int64 that a path may use but a match may not.
constexpr const char* kListingAttributes = R"(attributes:
  id: {kind: string, computed: true}
  parent_id: {kind: string, required: true}
  port: {kind: int64, required: true, api: port}
  target_id: {kind: string, required: true, api: targetId}
)";

// The argument goes between the two constants, so it must hold whole lines of the api section at a
// two-space indent.
base::Result<Resource> LoadWithRead(const std::string& api) {
  return LoadResource({.file = "thing.yaml", .text = kListingHead + api + kListingAttributes});
}

// Gives an empty string for a file that was not emitted, which makes a search for expected text
// fail and print nothing after it.
std::string Generated(const Resource& r, const std::string& file) {
  auto files = Emit(r, "codegen/thing.yaml");
  auto it = files.find(file);
  return it == files.end() ? std::string() : it->second;
}

// Checks the parsed form itself, before any text is generated from it.
TEST(TfgenListing, ReadsTheListMatchAndWhatA404Is) {
  auto r = LoadWithRead(R"(  read: {list: ListThings, path: [parent_id], pages: true, match: [target_id, id], missing: gone,
         summary: Read thing}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  ASSERT_TRUE(r->api->listing.has_value());
  // A listing read fills api.listing and leaves api.read empty, so code that asks for one must not
  // count on the other.
  EXPECT_FALSE(r->api->read.has_value());
  const ApiListing& l = *r->api->listing;
  EXPECT_EQ(l.call, "ListThings");
  EXPECT_EQ(l.path, std::vector<std::string>{"ParentId.ValueString()"});
  EXPECT_TRUE(l.pages);
  ASSERT_EQ(l.match.size(), 2u);
  // Matches keep the order of the description. The first name in the pair is the record's member,
  // the second the expression on the model; targetId arrives here as TargetId.
  EXPECT_EQ(l.match[0], (std::pair<std::string, std::string>{"TargetId", "TargetId.ValueString()"}));
  // With no API field to name it, the member falls back to the model's field, Id.
  EXPECT_EQ(l.match[1], (std::pair<std::string, std::string>{"Id", "Id.ValueString()"}));
  EXPECT_EQ(l.missing, "kGone");
  EXPECT_EQ(l.summary, "Read thing");
}

// Uses missing: error, so that kError is seen in the output as well as the kGone of the unpaged
// test.
TEST(TfgenListing, WalksThePagesOfAPagedListing) {
  auto r = LoadWithRead(
      "  read: {list: ListThings, path: [parent_id], pages: true, match: [target_id], missing: error, summary: Read "
      "thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Generated(*r, "resource_thing_listing.h");
  // The fragments are searched one by one, so this shows that each is present but not their order.
  // The call fragment does fix its arguments: the path comes after the context and &params comes
  // last.
  for (const char* want : {
           "#include \"codegen/generated/resource_thing_api.h\"",
           "#include \"internal/resources/common/listed.h\"",
           "auto FindListedMember(const Client& client, const base::Context& ctx, const ThingModel& m) {",
           "  return common::FindPaged(ctx, client, common::ListMissing::kError,",
           "      [&](const base::Context& c, const std::optional<std::string>& token) {",
           "        ::gen::ListThingsParams params;",
           "        params.PageToken = token;",
           "        return client.things->ListThingsWithResponse(c, m.ParentId.ValueString(), &params);",
           "      [&](const ::gen::Thing& item) { return item.TargetId == m.TargetId.ValueString(); });",
           "struct ListedFrame : Frame {",
           "  static constexpr const char* kRead = \"Read thing\";",
           "  static auto Find(const common::frameTools& t, const base::Context& ctx, const Model& m) {",
           "    return FindListedMember(t.client, ctx, m);",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\nin:\n" << h;
  }
}

// Leaving pages out gives the single call: the request is made with the generated ctx and no
// params argument.
TEST(TfgenListing, ReadsAnUnpagedListingInOneCall) {
  auto r = LoadWithRead("  read: {list: ListThings, path: [parent_id], match: [id], missing: gone, summary: Read thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Generated(*r, "resource_thing_listing.h");
  for (const char* want : {
           "  return common::FindListed(client, client.things->ListThingsWithResponse(ctx, m.ParentId.ValueString()),",
           "      common::ListMissing::kGone,",
           "      [&](const ::gen::Thing& item) { return item.Id == m.Id.ValueString(); });",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\nin:\n" << h;
  }
  // The absence of the token shows that nothing of the paged branch has leaked into the unpaged
  // form.
  EXPECT_EQ(h.find("PageToken"), std::string::npos) << h;
}

// The generated unit must include the listing header and name ListedFrame wherever it builds the
// resource. Naming Frame instead would leave out the Find that walks the listing.
TEST(TfgenListing, TheUnitIsOnTheListedFrame) {
  auto r = LoadWithRead("  read: {list: ListThings, path: [parent_id], match: [id], missing: gone, summary: Read thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string unit = Generated(*r, "resource_thing_resource.cpp");
  EXPECT_NE(unit.find("#include \"codegen/generated/resource_thing_listing.h\""), std::string::npos) << unit;
  // The resource is built in two ways, without arguments and with a client and clock, and both are
  // checked so that neither stays on the plain Frame.
  EXPECT_NE(unit.find("std::make_unique<common::resourceFrame<ListedFrame>>();"), std::string::npos) << unit;
  EXPECT_NE(unit.find("std::make_unique<common::resourceFrame<ListedFrame>>(std::move(client), clock);"),
            std::string::npos)
      << unit;
  // The API header keeps no read of its own.
  EXPECT_EQ(Generated(*r, "resource_thing_api.h").find("kRead"), std::string::npos);
}

// Each fragment is otherwise acceptable and breaks one rule, because ReadListing returns at its
// first refusal and a second fault could hide the one under test.
TEST(TfgenListing, RefusesWhatDoesNotFitNamingFileAndKey) {
  // Pairs a fragment of the api section with the start of the refusal it must give, file name and
  // key path included.
  struct Case {
    const char* api;
    const char* error;
  };
  // The list type is spelled out because nested braces alone give the range-for no type to deduce.
  for (const Case& c : std::initializer_list<Case>{
           {"  read: {list: ListThings, match: [id], missing: gone}\n",
            "thing.yaml: api: read: name the list call and the summary"},
           {"  read: {list: ListThings, match: [id], missing: gone, summary: R, every: true}\n",
            "thing.yaml: api: read: unknown key \"every\""},
           {"  read: {list: ListThings, match: [], missing: gone, summary: R}\n",
            "thing.yaml: api: read: match lists the attributes"},
           {"  read: {list: ListThings, match: [port], missing: gone, summary: R}\n",
            "thing.yaml: api: read: match: port is not a string"},
           {"  read: {list: ListThings, match: [name], missing: gone, summary: R}\n",
            "thing.yaml: api: read: match: no attribute \"name\""},
           {"  read: {list: ListThings, path: [nowhere], match: [id], missing: gone, summary: R}\n",
            "thing.yaml: api: read: path: no attribute \"nowhere\""},
           {"  read: {list: ListThings, match: [id], missing: maybe, summary: R}\n",
            "thing.yaml: api: read: missing is gone or error"},
           {"  read: {list: ListThings, match: [id], pages: often, missing: gone, summary: R}\n",
            "thing.yaml: api: read: pages is true or false"},
           {"  include: [internal/resources/things/thing.h]\n  hooks: {Get: things::getThing}\n"
            "  read: {list: ListThings, match: [id], missing: gone, summary: R}\n",
            "thing.yaml: api: read: a read that walks a listing takes no Get or Found hook"},
       }) {
    auto r = LoadWithRead(c.api);
    // Prints the fragment that was wrongly accepted and ends the test there, since error() has
    // nothing to give for a loaded resource.
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// These descriptions are written out in full, because the shared head already names both the
// record and the area.
TEST(TfgenListing, RefusesAListingWithoutTheAreaOrTheRecord) {
  const std::string read = "  read: {list: ListThings, match: [id], missing: gone, summary: R}\n";
  // The record has to stay in this one: it is checked before the area, and its refusal would
  // otherwise answer first.
  auto no_area = LoadResource({.file = "thing.yaml",
                               .text = std::string("type: velmora_thing\napi:\n  file: things\n  record: Thing\n") +
                                       read + kListingAttributes});
  ASSERT_FALSE(no_area.has_value());
  EXPECT_NE(no_area.error().Text().find("thing.yaml: api: read: a read that walks a listing is of a resource's unit"),
            std::string::npos)
      << no_area.error().Text();
  // Here the area is present and the record is left out. The single attribute id is enough for
  // match: [id], so the match itself would be acceptable.
  auto no_record = LoadResource(
      {.file = "thing.yaml",
       .text = std::string("type: velmora_thing\napi:\n  file: things\n  bodies: {create: CreateThing}\n  area: things\n") +
               read + "attributes:\n  id: {kind: string, computed: true}\n"});
  ASSERT_FALSE(no_record.has_value());
  EXPECT_NE(no_record.error().Text().find("thing.yaml: api: read: the listing's member is the record"),
            std::string::npos)
      << no_record.error().Text();
}

}  // namespace
}  // namespace tfgen
