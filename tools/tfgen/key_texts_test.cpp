/*
 * Checks the special texts of a key's inputs by loading a whole YAML description from memory, so
 * the loader and the readers are tested together. One test compares the parts of an accepted
 * create and update key, then looks in the emitted header for their includes. The other runs a
 * table of wrong uses through the same helper and checks the error's text. Both rest on the
 * attributes LoadKeys declares, so a change there can alter what they prove.
 */
#include "tools/tfgen/key_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tfgen/api_emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description of velmora_thing with `keys` under its `api:` section.
base::Result<Resource> LoadKeys(const std::string& keys) {
  std::string text =
      "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  bodies: {create: CreateThingRequest}\n";
  // `keys` goes straight under `keys:`, so its lines must bring their own four-space indent.
  text += "  keys:\n" + keys;
  // Some attributes are here to be refused: password is sensitive, records is a list and not a
  // nested object, and weight is an int64 member where quoted takes strings. `id` occurs both at
  // the top and inside target, so a quoted member must be looked up in its own object.
  text += R"(attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, required: true, api: projectId}
  name: {kind: string, required: true, api: name}
  ttl: {kind: int64, optional: true, api: ttl}
  enabled: {kind: bool, optional: true, api: enabled}
  password: {kind: string, optional: true, sensitive: true, api: password}
  records: {kind: list, element: string, optional: true, api: records}
  target:
    kind: single_nested
    optional: true
    api: target
    attributes:
      type: {kind: string, required: true, api: type}
      id: {kind: string, required: true, api: id}
      weight: {kind: int64, optional: true, api: weight}
)";
  // The text is given directly; thing.yaml is the name that the refusals carry at their start.
  return LoadResource({.file = "thing.yaml", .text = text});
}

TEST(TfgenKeyTexts, GivesTheKeysTheirTextsAndHeaders) {
  auto r = LoadKeys(R"(    create:
      scope: "velmora_thing/{project_id}/{name}"
      fingerprint: [name, enabled]
      extras: [ttl, {target: {quoted: [type, id]}}]
      with_final_dot: [name]
    update: {scope: "velmora_thing/update/{id}", fingerprint: [name, {ttl: marked}, {ttl: {zero_while: name}}]}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Keys are reached by position: create is first and update second, as they are written in the
  // description.
  const auto& create = r->api->keys[0];
  // The scope's template splits into four parts: literal, project_id, literal, name. Literals are
  // C++ source with their own quotes, and only name is listed under with_final_dot, so project_id
  // stays plain.
  EXPECT_EQ(create.scope, (std::vector<std::string>{"\"velmora_thing/\"", "velmoraclient::StringOrEmpty(m.ProjectId)",
                                                    "\"/\"",
                                                    "common::withTrailingDot(velmoraclient::StringOrEmpty(m.Name))"}));
  EXPECT_EQ(create.fingerprint,
            (std::vector<std::string>{"common::withTrailingDot(velmoraclient::StringOrEmpty(m.Name))",
                                      "velmoraclient::BoolToStr(m.Enabled)"}));
  // The plain extra beside the quoted one shows that both keep their order. The member `type`
  // comes out as TargetType, so the text must use the model's field and not the YAML name.
  EXPECT_EQ(create.extras,
            (std::vector<std::string>{
                "velmoraclient::Extra(\"ttl\", m.Ttl)",
                "velmoraclient::Extra(\"target\", m.Target, tf::types::Known(m.Target) ? "
                "base::Quote(velmoraclient::StringOrEmpty(m.Target.TargetType)) + \":\" + "
                "base::Quote(velmoraclient::StringOrEmpty(m.Target.Id)) : std::string())",
            }));
  // The update's name has no final dot: with_final_dot is its key's own.
  const auto& update = r->api->keys[1];
  // ttl stands here twice, once marked and once under zero_while. The latter names a string, which
  // is allowed because the other input need not be an int64.
  EXPECT_EQ(update.fingerprint,
            (std::vector<std::string>{"velmoraclient::StringOrEmpty(m.Name)",
                                      "(m.Ttl.IsUnknown() ? std::string(\"<unknown>\") : m.Ttl.IsNull() ? "
                                      "std::string(\"<null>\") : velmoraclient::formatInt64(m.Ttl.ValueInt64()))",
                                      "(tf::types::Known(m.Name) ? std::string(\"0\") : "
                                      "velmoraclient::Int64OrZero(m.Ttl))"}));
  // The create key's texts call for both headers: Quote in its extras, withTrailingDot in its
  // scope and fingerprint.
  const std::string header = ApiHeader(*r, "thing.yaml");
  EXPECT_NE(header.find("#include \"base/text.h\""), std::string::npos);
  EXPECT_NE(header.find("#include \"internal/resources/common/dns_names_plan.h\""), std::string::npos);
}

TEST(TfgenKeyTexts, RefusesTextsOfTheWrongAttributes) {
  // The rows go through with_final_dot, marked, zero_while and quoted in that order. ttl naming
  // itself and password being sensitive share one refusal, because ZeroWhileInput rejects both in
  // the same test.
  const struct {
    std::string keys;
    std::string error;
  } cases[] = {
      {"    create: {scope: \"t/{name}\", fingerprint: [name], with_final_dot: name}\n",
       "api: keys: create: with_final_dot: a list of string attributes"},
      {"    create: {scope: \"t/{name}\", fingerprint: [name], with_final_dot: [nope]}\n",
       "api: keys: create: with_final_dot: no attribute \"nope\""},
      {"    create: {scope: \"t/{name}\", fingerprint: [name, ttl], with_final_dot: [ttl]}\n",
       "api: keys: create: with_final_dot: ttl is no plain string"},
      {"    create: {scope: \"t/{name}\", fingerprint: [name], with_final_dot: [project_id]}\n",
       "api: keys: create: with_final_dot: project_id is in neither the scope nor the fingerprint"},
      {"    create: {scope: \"t/{name}\", fingerprint: [{name: marked}]}\n",
       "api: keys: create: fingerprint: name: marked is an int64's text"},
      {"    create: {scope: \"t/{name}\", fingerprint: [{nope: marked}]}\n",
       "api: keys: create: fingerprint: no attribute \"nope\""},
      {"    create: {scope: \"t/{name}\", fingerprint: [{name: {zero_while: ttl}}]}\n",
       "api: keys: create: fingerprint: name: zero_while is an int64's text"},
      {"    create: {scope: \"t/{name}\", fingerprint: [{ttl: {zero_while: ttl}}]}\n",
       "api: keys: create: fingerprint: ttl: zero_while: \"ttl\" is no other input"},
      {"    create: {scope: \"t/{name}\", fingerprint: [{ttl: {zero_while: password}}]}\n",
       "api: keys: create: fingerprint: ttl: zero_while: \"password\" is no other input"},
      {"    create: {scope: \"t/{name}\", fingerprint: [{ttl: {zero_while: name, x: 1}}]}\n",
       "api: keys: create: fingerprint: ttl: zero_while alone names the other input"},
      {"    create: {scope: \"t/{name}\", fingerprint: [name], extras: [{records: {quoted: [type]}}]}\n",
       "api: keys: create: extras: records: quoted members are a single nested attribute's"},
      {"    create: {scope: \"t/{name}\", fingerprint: [name], extras: [{target: {quoted: [weight]}}]}\n",
       "api: keys: create: extras: target: \"weight\" is not a string member"},
      {"    create: {scope: \"t/{name}\", fingerprint: [name], extras: [{target: {quoted: []}}]}\n",
       "api: keys: create: extras: target: quoted lists members, in order"},
      {"    create: {scope: \"t/{name}\", fingerprint: [name], extras: [{target: {quoted: [id], x: 1}}]}\n",
       "api: keys: create: extras: target: quoted alone maps the members of its text"},
      {"    create: {scope: \"t/{name}\", fingerprint: [name], extras: [{nope: {quoted: [id]}}]}\n",
       "api: keys: create: extras: no attribute \"nope\""},
  };
  for (const auto& c : cases) {
    auto r = LoadKeys(c.keys);
    ASSERT_FALSE(r.has_value()) << c.keys;
    // The prefix fixes the file and the section; the row's text is then looked for anywhere in the
    // message.
    EXPECT_TRUE(r.error().Text().starts_with("thing.yaml: api: keys: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.keys << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
