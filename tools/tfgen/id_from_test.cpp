/*
 * Follows id_from from YAML text to the end of the generated Sync, or to the error. LoadSetting
 * builds a setting around the api lines and the id definition a test gives, and SettingHeader
 * emits the header to compare. Both inputs vary because the form depends on both: the key itself,
 * and an id that nothing else fills.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A setting of a parent thing, with `api` the lines of its section after
// the read and `id` the id's lines.
base::Result<Resource> LoadSetting(const std::string& api, const std::string& id) {
  // size has an api of its own, so its line is the copy that comes before the id's; being an
  // int64, it also serves as a name that id_from must refuse. thing_id has no api and so no line
  // in the copy.
  return LoadResource({.file = "setting.yaml",
                       .text = "type: velmora_setting\napi:\n  file: things\n  record: Setting\n  area: things\n"
                               "  read: {call: GetSetting, path: [thing_id], summary: Read setting}\n" +
                               api +
                               "attributes:\n"
                               "  id: " +
                               id +
                               "\n"
                               "  size: {kind: int64, optional: true, api: size}\n"
                               "  thing_id: {kind: string, required: true}\n"});
}

// Computed and nothing else is the form of id that ReadIdFrom asks for, with no api to fill it
// from the answer.
constexpr const char* kComputedId = "{kind: string, computed: true}";

std::string SettingHeader(const Resource& r) { return Emit(r, "codegen/setting.yaml").at("resource_setting_api.h"); }

TEST(TfgenIdFrom, TheCopyEndsWithTheIdOfTheNamedAttribute) {
  auto r = LoadSetting("  id_from: thing_id\n", kComputedId);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = SettingHeader(*r);
  // The closing brace is part of the expected text, so the assignment must be the last statement.
  // The attribute's value is assigned whole, not through ValueString as in the joined form.
  EXPECT_NE(h.find("  m.Size = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Size, r.Size, diags);\n"
                   "  m.Id = m.ThingId;\n}\n"),
            std::string::npos)
      << h;
  // The same computed id gets no assignment when id_from is left out, so the line comes from the
  // key and not from the id's form.
  auto without = LoadSetting("", kComputedId);
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(SettingHeader(*without).find("m.Id ="), std::string::npos);
}

// A thing_id of abc and a name of x would give the id abc:x, built from the two texts and wrapped
// as a known value.
TEST(TfgenIdFrom, AJoinedIdEndsTheCopyWithThePartsAndTheirSeparator) {
  // The second argument brings in one more attribute: it is placed after the id key, and its line
  // break and two spaces start name beside id.
  auto r = LoadSetting("  id_from: {join: [thing_id, name], separator: \":\"}\n",
                       "{kind: string, computed: true}\n  name: {kind: string, required: true}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_NE(SettingHeader(*r).find("  m.Size = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Size, "
                                   "r.Size, diags);\n"
                                   "  m.Id = tf::types::StringValue::Known(m.ThingId.ValueString() + \":\" + "
                                   "m.Name.ValueString());\n}\n"),
            std::string::npos)
      << SettingHeader(*r);
  // Without a separator key ReadIdFrom stores a slash, so the same parts would give abc/x.
  auto slashed = LoadSetting("  id_from: {join: [thing_id, name]}\n",
                             "{kind: string, computed: true}\n  name: {kind: string, required: true}");
  ASSERT_TRUE(slashed.has_value()) << slashed.error().Text();
  EXPECT_NE(SettingHeader(*slashed).find("m.ThingId.ValueString() + \"/\" + m.Name.ValueString()"), std::string::npos)
      << "the separator is a slash unless named";
}

// The checks run in order: unknown keys, join, separator, record and hooks, the id's form, then
// the names. A list such as [thing_id] is neither a map nor a scalar, so it gets the message for a
// single name. The joins of thing_id with itself have the two parts the join check needs, which
// lets them go on to the separator or the hook; the one with an unknown key is refused before its
// parts are counted.
TEST(TfgenIdFrom, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string api;
    std::string id;
    std::string error;
  } cases[] = {
      {"  id_from: [thing_id]\n", kComputedId, "setting.yaml: api: id_from: names the string attribute the id repeats"},
      {"  id_from: size\n", kComputedId, "setting.yaml: api: id_from: \"size\" is not a string attribute other than id"},
      {"  id_from: id\n", kComputedId, "setting.yaml: api: id_from: \"id\" is not a string attribute other than id"},
      {"  id_from: thing_id\n  hooks: {Sync: things::syncSetting}\n", kComputedId,
       "setting.yaml: api: id_from: the generated Sync sets the id; hooks name no Sync or SyncAnswer"},
      {"  id_from: thing_id\n", "{kind: string, computed: true, api: id}",
       "setting.yaml: api: id_from: it sets the string attribute id, computed alone and of no answer's field"},
      {"  id_from: thing_id\n", "{kind: string, optional: true, computed: true}",
       "setting.yaml: api: id_from: it sets the string attribute id, computed alone and of no answer's field"},
      {"  id_from: {join: [thing_id]}\n", kComputedId,
       "setting.yaml: api: id_from: join: names the string attributes whose texts the id joins, two or more"},
      {"  id_from: {join: thing_id}\n", kComputedId,
       "setting.yaml: api: id_from: join: names the string attributes whose texts the id joins, two or more"},
      {"  id_from: {join: [thing_id, size]}\n", kComputedId,
       "setting.yaml: api: id_from: join: \"size\" is not a string attribute other than id"},
      {"  id_from: {join: [thing_id, id]}\n", kComputedId,
       "setting.yaml: api: id_from: join: \"id\" is not a string attribute other than id"},
      {"  id_from: {join: [thing_id, thing_id], separator: \"\"}\n", kComputedId,
       "setting.yaml: api: id_from: separator: is the text between the parts"},
      {"  id_from: {join: [thing_id, thing_id], with: \":\"}\n", kComputedId,
       "setting.yaml: api: id_from: unknown key \"with\"; a joined id takes join and separator"},
      {"  id_from: {join: [thing_id, thing_id]}\n  hooks: {Sync: things::syncSetting}\n", kComputedId,
       "setting.yaml: api: id_from: the generated Sync sets the id; hooks name no Sync or SyncAnswer"},
  };
  for (const auto& c : cases) {
    auto r = LoadSetting(c.api, c.id);
    // Both texts are printed, because the cases differ in either the api lines or the id's
    // definition.
    ASSERT_FALSE(r.has_value()) << c.api << c.id;
    // The messages of ReadIdFrom start at id_from, so this also checks that the file and the api
    // section are put in front of them.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
