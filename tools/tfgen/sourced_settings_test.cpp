/*
 * Loads small gadget descriptions and checks both ends of the form: the text of the generated
 * header for a fitting one, and the error text for misfits. LoadSourced splices the lines under
 * test into a fixed description, and SourcedHeader emits the API header from the loaded resource.
 * The expected texts are compared as exact substrings, so a change of spacing or order in the
 * emitters fails here.
 */
#include "tools/tfgen/sourced_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget setting of the API file `things` with two inputs and the map of
// their sources, with `api` the lines of its section after the record and
// the body.
base::Result<Resource> LoadSourced(const std::string& api) {
  // The four attributes after the inputs are candidates for `map`: label is no map, given is also
  // optional, answered has an `api` mapping, and sources fits. The spliced lines must be indented
  // by two spaces and end with a newline, or they would not stay inside the `api` section.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  record: Gadget\n"
                               "  bodies: {put: PutGadgetRequest}\n" +
                               api +
                               "attributes:\n"
                               "  size: {kind: int64, optional: true, api: size}\n"
                               "  zone_name: {kind: string, optional: true, api: zoneName}\n"
                               "  label: {kind: string, computed: true}\n"
                               "  given: {kind: map, element: string, optional: true, computed: true}\n"
                               "  answered: {kind: map, element: string, computed: true, api: answered}\n"
                               "  sources: {kind: map, element: string, computed: true}\n"});
}

std::string SourcedHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenSourcedSettings, TheCopyShowsEachSourceAndTheHeaderNamesTheSetOnesInOrder) {
  // The names run zoneName, size while the attributes run size, zone_name, so output in attribute
  // order or sorted by name would not match.
  auto r = LoadSourced(
      "  sourced_settings: {names: [zoneName, size], of: origins, map: sources, set: settings, body: put}\n");
  // The assertion ends the test on a refusal, since the next line dereferences the result.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = SourcedHeader(*r);
  // The first text ends with the closing brace of the enclosing function, which pins the map as
  // that function's last statement. The other two hold whole functions, from signature to brace,
  // so an extra or missing line between them is noticed.
  for (const std::string want : {
           "  // Each setting's source, by its API name.\n"
           "  m.Sources = tf::types::MapValue::New(tf::types::StringType(), {\n"
           "      {\"zoneName\", tf::types::StringValue::Known(r.Origins.ZoneName.Value())},\n"
           "      {\"size\", tf::types::StringValue::Known(r.Origins.Size.Value())},\n"
           "  }, diags);\n"
           "}\n",
           "inline std::vector<std::string> SetSettings(const ::gen::Gadget& r) {\n"
           "  std::vector<std::string> out;\n"
           "  if (r.Origins.ZoneName.Value() == \"settings\") out.emplace_back(\"zoneName\");\n"
           "  if (r.Origins.Size.Value() == \"settings\") out.emplace_back(\"size\");\n"
           "  return out;\n"
           "}\n",
           "inline std::vector<std::string> UnsentSetSettings(const ::gen::PutGadgetRequest& body, "
           "const ::gen::Gadget& r) {\n"
           "  std::vector<std::string> out;\n"
           "  if (!body.ZoneName.has_value() && r.Origins.ZoneName.Value() == \"settings\") "
           "out.emplace_back(\"zoneName\");\n"
           "  if (!body.Size.has_value() && r.Origins.Size.Value() == \"settings\") out.emplace_back(\"size\");\n"
           "  return out;\n"
           "}\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The same description without the form must still load. Searching for SetSettings rules out
  // both functions at once, because UnsentSetSettings contains that name.
  auto without = LoadSourced("");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(SourcedHeader(*without).find("SetSettings"), std::string::npos);
}

TEST(TfgenSourcedSettings, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Completes a mapping opened by a case, so that a case can vary its names or add a key while the
  // other four keys stay valid. Cases that drop or change one of those four spell out the whole
  // mapping instead.
  const std::string rest = ", of: origins, map: sources, set: settings, body: put}\n";
  // Each case breaks one rule, since the reader stops at the first misfit and a second fault would
  // stay hidden behind it. The four `map` cases cover a wrong kind, an optional map, a map filled
  // from the answer and an unknown name.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  sourced_settings: [size]\n", "sourced_settings: a mapping of names, of, map, set and body"},
      {"  sourced_settings: {names: [size], sort: true" + rest, "sourced_settings: unknown key \"sort\""},
      {"  sourced_settings: {of: origins, map: sources, set: settings, body: put}\n",
       "sourced_settings: names lists the settings' JSON names, in order"},
      {"  sourced_settings: {names: []" + rest, "names lists the settings' JSON names"},
      {"  sourced_settings: {names: [zone.name]" + rest, "names: \"zone.name\" is no JSON name"},
      {"  sourced_settings: {names: [size, size]" + rest, "names: size is named twice"},
      {"  sourced_settings: {names: [size], map: sources, set: settings, body: put}\n",
       "of is the JSON name of the record's field of the sources"},
      {"  sourced_settings: {names: [size], of: origins, map: label, set: settings, body: put}\n",
       "map: \"label\" is no computed map of strings"},
      {"  sourced_settings: {names: [size], of: origins, map: given, set: settings, body: put}\n",
       "map: \"given\" is no computed map"},
      {"  sourced_settings: {names: [size], of: origins, map: answered, set: settings, body: put}\n",
       "map: \"answered\" is no computed map"},
      {"  sourced_settings: {names: [size], of: origins, map: nope, set: settings, body: put}\n",
       "map: \"nope\" is no computed map"},
      {"  sourced_settings: {names: [size], of: origins, map: sources, body: put}\n",
       "set is the source of a setting set"},
      {"  sourced_settings: {names: [size], of: origins, map: sources, set: settings, body: patch}\n",
       "body \"patch\" is none of bodies:"},
  };
  for (const auto& c : cases) {
    auto r = LoadSourced(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The prefix is checked apart from the message: it is put on by the loader, as the reader's
    // own texts start at `sourced_settings:`.
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    // A substring is enough here, so a case may quote just the part of the message that tells its
    // rule from the others.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
