/*
 * Checks associations and the two delete forms beside them through the whole generator. A test
 * adds lines to the api section of a small link description, loads it, and compares parts of the
 * emitted header or of the load error. The accepted cases fix the generated C++ letter for letter,
 * so a change in the emitted text or spacing must be made here as well. The refused cases fix the
 * full message, with the file and key it starts from.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// An association of a thing's list (`api` the lines of the section after
// its file and record).
base::Result<Resource> LoadAssociation(const std::string& api) {
  // The api text lands inside the api section, before attributes, so its lines need a two-space
  // indent and a final newline. The attributes are chosen for the cases below: thing_id and
  // member_id are strings that can be joined, size is an int64 that cannot, and the create body is
  // there for a delete to name.
  return LoadResource({.file = "link.yaml", .text = "type: velmora_link\napi:\n  file: things\n  record: Thing\n"
                                                    "  bodies: {create: LinkRequest}\n"
                                                    "  read: {call: GetThing, path: [project_id, thing_id], "
                                                    "summary: Read link}\n" +
                                                        api +
                                                        "attributes:\n"
                                                        "  id: {kind: string, computed: true}\n"
                                                        "  thing_id: {kind: string, required: true}\n"
                                                        "  member_id: {kind: string, required: true, api: memberId}\n"
                                                        "  size: {kind: int64, optional: true}\n"
                                                        "  project_id: {kind: string, optional: true, "
                                                        "computed: true}\n"});
}

std::string LinkHeader(const Resource& r) { return Emit(r, "codegen/link.yaml").at("resource_link_api.h"); }

TEST(TfgenAssociation, TheFrameJoinsTheIdAndFindsTheValueInTheRecordsList) {
  auto r = LoadAssociation("  association: {id: [thing_id, member_id], holds: {list: memberIds, value: member_id}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = LinkHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/association.h\""), std::string::npos) << h;
  // The id comment and SyncCreated follow the order of the id list, thing_id before member_id, so
  // swapping the two in the description would change the id. Found tests the record's MemberIds,
  // taken from the JSON name memberIds, against the model's MemberId, taken from the attribute
  // member_id. It sets the id only after that test.
  EXPECT_NE(h.find("  // The association's id, \"<thing_id>/<member_id>\".\n"
                   "  static void SyncCreated(Model& m, const ::gen::Thing&) {\n"
                   "    m.Id = tf::types::StringValue::Known(common::associationID(m.ThingId.ValueString(), "
                   "m.MemberId.ValueString()));\n"
                   "  }\n"
                   "  // Whether the record still holds the association; then its id.\n"
                   "  static bool Found(Model& m, const ::gen::Thing& r) {\n"
                   "    if (!common::listHolds(r.MemberIds, m.MemberId.ValueString())) return false;\n"
                   "    SyncCreated(m, r);\n"
                   "    return true;\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

// Only the helper and the member differ from the list form: field picks fieldHolds in place of
// listHolds, and memberId gives r.MemberId.
TEST(TfgenAssociation, ATextFieldHoldsTheValueItNames) {
  auto r = LoadAssociation("  association: {id: [thing_id, member_id], holds: {field: memberId, value: member_id}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_NE(LinkHeader(*r).find("    if (!common::fieldHolds(r.MemberId, m.MemberId.ValueString())) return false;\n"),
            std::string::npos);
}

// The description has no association key, which shows that listed statuses and a delete body work
// without one.
TEST(TfgenAssociation, ADeleteTakesTheStatusesItListsAsDoneAndSendsItsBody) {
  auto r = LoadAssociation(
      "  delete: {call: Unlink, path: [project_id, thing_id], body: create, summary: Unlink, gone: [200, 404, 409]}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = LinkHeader(*r);
  // The statuses keep the order of the list, and each adds one comparison, so three entries give
  // two "||" signs.
  EXPECT_NE(h.find("  static constexpr auto Gone = [](int status) { return status == 200 || status == 404 || "
                   "status == 409; };\n"),
            std::string::npos)
      << h;
  // The body named create is built by CreateBody, the create call's own function. The conversion
  // errors are tested before the call that sends, so a body that does not convert never reaches
  // the platform. The same call text stands in the decltype and in the last return, and the two
  // must stay alike.
  EXPECT_NE(h.find("  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    tf::diag::Diagnostics diags;\n"
                   "    const ::gen::LinkRequest body = CreateBody(m, diags);\n"
                   "    using Answer = decltype(t.client.things->UnlinkWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.ThingId.ValueString(), body));\n"
                   "    if (diags.HasError()) return Answer(base::Fail(\"the delete's body does not convert\"));\n"
                   "    return t.client.things->UnlinkWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.ThingId.ValueString(), body);\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

// The expected texts start at the file name, so they also cover the path of keys that the loader
// puts in front.
TEST(TfgenAssociation, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The first case leaves out holds too and still gets the message about id, because id is read
  // first. The two cases on list and field share one message: the first has only one key under
  // holds, the second has three, and exactly two are allowed. For gone, 200 fails as a repeat and
  // 600 lies one above the highest status taken.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  association: {id: [thing_id]}\n", "link.yaml: api: association: id joins two string attributes"},
      {"  association: {id: [thing_id, size], holds: {list: memberIds, value: member_id}}\n",
       "link.yaml: api: association: id: \"size\" is not a string attribute"},
      {"  association: {id: [thing_id, member_id], holds: {list: memberIds}}\n",
       "link.yaml: api: association: holds names the record's list or field and the value it holds"},
      {"  association: {id: [thing_id, member_id], holds: {list: memberIds, field: memberId, value: member_id}}\n",
       "link.yaml: api: association: holds names the record's list or field and the value it holds"},
      {"  association: {id: [thing_id, member_id], holds: {list: member_ids, value: member_id}}\n",
       "link.yaml: api: association: holds: the record's member is a JSON name (subnetIds)"},
      {"  association: {id: [thing_id, member_id], holds: {list: memberIds, value: size}}\n",
       "link.yaml: api: association: holds: value \"size\" is not a string attribute"},
      {"  association: {id: [thing_id, member_id], holds: {list: memberIds, value: member_id}, also: x}\n",
       "link.yaml: api: association: unknown key \"also\""},
      {"  area: things\n  include: [internal/resources/things/link.h]\n  hooks: {Found: things::found}\n"
       "  association: {id: [thing_id, member_id], holds: {list: memberIds, value: member_id}}\n",
       "link.yaml: api: association: SyncCreated and Found are the association's; hooks name neither"},
      {"  delete: {call: Unlink, path: [project_id, thing_id], summary: Unlink, gone: [200, 200]}\n",
       "link.yaml: api: delete: gone: \"200\" is not a status from 200 to 599 named once"},
      {"  delete: {call: Unlink, path: [project_id, thing_id], summary: Unlink, gone: [600]}\n",
       "link.yaml: api: delete: gone: \"600\" is not a status from 200 to 599 named once"},
      {"  delete: {call: Unlink, path: [project_id, thing_id], body: create, summary: Unlink,\n"
       "           wait: {noun: link, accepted: typed}}\n",
       "link.yaml: api: delete: body: a delete that sends a body waits for nothing"},
  };
  for (const auto& c : cases) {
    auto r = LoadAssociation(c.api);
    // Prints the description that was wrongly accepted and leaves the test before error() is read
    // from a result that has none.
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
