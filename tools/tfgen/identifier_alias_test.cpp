/*
 * Checks the identifier alias from YAML text to generated header. Each test builds a small
 * description of one type, loads it, and then either searches the emitted header for the PlanRules
 * method or searches the load error for its text. The cases vary two things only: the extra lines
 * of the api section and the definition of the attribute thing_id.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing of the area `things` with `api` the lines of its section after
// the read, and `alias` the attribute thing_id's lines.
base::Result<Resource> LoadAliased(const std::string& api, const std::string& alias) {
  // The api lines are pasted between the read entry and the attributes key, so they must be
  // indented by two spaces and end with a newline; an empty string adds nothing. The alias text is
  // the value on the thing_id line and gets its newline here.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                               "  read: {call: GetThing, path: [id], summary: Read thing}\n" +
                               api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  thing_id: " +
                               alias + "\n"});
}

// The definition the reader accepts: optional and computed, filled from the field id, with an
// empty send list.
constexpr const char* kAliasLines = "{kind: string, optional: true, computed: true, api: {field: id, send: []}}";

std::string AliasedThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenIdentifierAlias, ThePlanRulesRefuseAForeignAlias) {
  auto r = LoadAliased("  identifier_alias: {attribute: thing_id, kind: thing}\n", kAliasLines);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = AliasedThingHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/identifier_alias.h\"\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static void PlanRules(const base::Context&, const tf::resource::ModifyPlanRequest& req,\n"
                   "                        tf::resource::ModifyPlanResponse& resp) {\n"
                   "    common::refuseForeignAlias(req, resp, \"thing_id\", \"thing\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

// The attribute has the same shape as an accepted alias, but without the identifier_alias key the
// reader returns early and no PlanRules is written. The shape alone must not switch the check on.
TEST(TfgenIdentifierAlias, AThingWithoutAnAliasHasNoPlanRules) {
  auto r = LoadAliased("", kAliasLines);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(AliasedThingHeader(*r).find("PlanRules"), std::string::npos);
}

TEST(TfgenIdentifierAlias, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // A correct alias line, reused by the cases whose fault lies in a hook, a body or the
  // attribute's own definition.
  const std::string form = "  identifier_alias: {attribute: thing_id, kind: thing}\n";
  // Each case breaks one rule and otherwise keeps the valid form, so the expected text shows which
  // check answered. The last one leaves out the empty send list and adds a create body.
  const struct {
    std::string api;
    std::string alias;
    std::string error;
  } cases[] = {
      {"  identifier_alias: thing_id\n", kAliasLines,
       "thing.yaml: api: identifier_alias: a mapping of the alias's attribute and the object's kind"},
      {"  identifier_alias: {attribute: thing_id}\n", kAliasLines,
       "thing.yaml: api: identifier_alias: a mapping of the alias's attribute and the object's kind"},
      {form + "  hooks: {PlanRules: things::refuse}\n", kAliasLines,
       "thing.yaml: api: identifier_alias: PlanRules is the alias's check; hooks name none"},
      {"  identifier_alias: {attribute: other, kind: thing}\n", kAliasLines,
       "thing.yaml: api: identifier_alias: attribute \"other\" is not a string attribute other than id"},
      {"  identifier_alias: {attribute: id, kind: thing}\n", kAliasLines,
       "thing.yaml: api: identifier_alias: attribute \"id\" is not a string attribute other than id"},
      {form, "{kind: string, computed: true, api: id}",
       "thing.yaml: api: identifier_alias: thing_id is optional and computed"},
      {form, "{kind: string, optional: true, computed: true, api: {field: name, send: []}}",
       "thing.yaml: api: identifier_alias: thing_id is the answer's id and never sent"},
      {form + "  bodies: {create: CreateThingRequest}\n", "{kind: string, optional: true, computed: true, api: id}",
       "thing.yaml: api: identifier_alias: thing_id is the answer's id and never sent"},
  };
  for (const auto& c : cases) {
    auto r = LoadAliased(c.api, c.alias);
    ASSERT_FALSE(r.has_value()) << c.api << c.alias;
    // A substring is compared, so a case may quote just the start of a longer message, while the
    // prefix still proves that the file and the key are named.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
