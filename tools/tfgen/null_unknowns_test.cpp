/*
 * Runs small YAML texts through the loader and the emitter and looks at the generated header, so
 * the reader is tested where it is really called from. One test pins the generated function to the
 * letter; the other pins the error text of each refused form.
 */
#include "tools/tfgen/null_unknowns.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget whose `options` object holds a text and a number, with `api` the
// rest of its section.
base::Result<Resource> LoadNulled(const std::string& api) {
  // The argument lands between the record line and attributes:, so it must be indented by two
  // spaces and end with a newline. The object options has two members of primitive kinds and can
  // be listed; rules has a list member, which makes it the object that is refused for its members.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  record: Gadget\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  options:\n"
                               "    kind: single_nested\n    optional: true\n    computed: true\n"
                               "    attributes:\n"
                               "      mode: {kind: string, optional: true, computed: true}\n"
                               "      hops: {kind: int64, optional: true, computed: true}\n"
                               "  rules:\n"
                               "    kind: single_nested\n    optional: true\n"
                               "    attributes:\n"
                               "      names: {kind: list, element: string, optional: true}\n"});
}

std::string NulledHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenNullUnknowns, UnknownsBecomeNullAndAKnownObjectKeepsItsKnownMembers) {
  auto r = LoadNulled("  null_unknowns: [options]\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The text is matched as one piece, indentation included. hops comes before mode although the
  // YAML gives mode first: the generated lines follow the order of the loaded pair's members, not
  // that of the file.
  const std::string want =
      "inline void NullUnknowns(GadgetModel& m) {\n"
      "  const OptionsValue options = m.Options;\n"
      "  common::NullUnknowns(m);\n"
      "  if (options.IsUnknown()) {\n"
      "    m.Options = OptionsValue();\n"
      "  } else if (options.IsNull()) {\n"
      "    m.Options = options;\n"
      "  } else {\n"
      "    auto hops = options.Hops;\n"
      "    common::NullIfUnknown(hops);\n"
      "    auto mode = options.Mode;\n"
      "    common::NullIfUnknown(mode);\n"
      "    tf::diag::Diagnostics ignored;\n"
      "    m.Options = NewOptionsValue(OptionsValue::AttributeTypes(), {{\"hops\", hops}, {\"mode\", mode}}, ignored);\n"
      "  }\n"
      "}\n";
  const std::string h = NulledHeader(*r);
  EXPECT_NE(h.find(want), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/model_values.h\"\n"), std::string::npos) << h;
  // Without the key the reader returns early and the stored text stays empty, so the header must
  // not define the function.
  auto without = LoadNulled("");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(NulledHeader(*without).find("inline void NullUnknowns("), std::string::npos);
}

TEST(TfgenNullUnknowns, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The cases fail at successive checks: a scalar instead of a list, a string attribute, a name
  // that does not exist, a repeated name, and an object that passes all of those but has a list
  // member. A name that was not found is printed in quotes, while an accepted one such as options
  // is printed bare.
  const struct {
    std::string api, error;
  } cases[] = {
      {"  null_unknowns: options\n", "null_unknowns lists the objects whose known members stay"},
      {"  null_unknowns: [id]\n", "null_unknowns: \"id\" is not a top-level single nested attribute"},
      {"  null_unknowns: [nope]\n", "null_unknowns: \"nope\" is not a top-level single nested attribute"},
      {"  null_unknowns: [options, options]\n", "null_unknowns: options is named twice"},
      {"  null_unknowns: [rules]\n", "null_unknowns: rules: names is not a string, int64 or bool member"},
  };
  for (const auto& c : cases) {
    auto r = LoadNulled(c.api);
    // An assertion, not an expectation: r.error() may be read only when there is no value.
    ASSERT_FALSE(r.has_value()) << c.api;
    // The prefix with the file and the section is added by the loader; ReadNullUnknowns gives the
    // text from null_unknowns on.
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
