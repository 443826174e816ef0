/*
 * Checks `refuse_beside` from the description to the generated ValidateConfig, and the error for
 * forms that do not fit. One server description serves both tests, with attributes chosen so that
 * the refusals have something to hit. The first test compares the emitted text, with and without
 * the form; the second walks a table of wrong forms and looks at the load error.
 */
#include "tools/tfgen/refused_beside.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A shaped server of the API file `things`, with `api` the lines of its section.
base::Result<Resource> LoadShaped(const std::string& api) {
  // `flavor` is the text input, `cpus` and `memory` are inputs to refuse beside it. `id` is
  // computed alone and so cannot be set, `box` is nested, and its `size` exists below the top
  // level but not on it.
  return LoadResource({.file = "server.yaml",
                       .text = "type: velmora_server\napi:\n  file: things\n  record: Server\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  flavor: {kind: string, optional: true, computed: true}\n"
                               "  cpus: {kind: int64, optional: true}\n"
                               "  memory: {kind: int64, optional: true, computed: true}\n"
                               "  count: {kind: bool, optional: true}\n"
                               "  box:\n"
                               "    kind: single_nested\n"
                               "    optional: true\n"
                               "    attributes:\n"
                               "      size: {kind: int64, optional: true}\n"});
}

TEST(TfgenRefusedBeside, TheFramesCheckRefusesEachSetInputBesideTheSetText) {
  // `memory` is optional as well as computed, which still makes it an input. The detail uses
  // `{attribute}` twice, which must give `{0}` twice in the output.
  auto r = LoadShaped(
      "  refuse_beside:\n"
      "    flavor:\n"
      "      attributes: [cpus, memory]\n"
      "      summary: Shape with a flavor\n"
      "      detail: \"`{attribute}` is ignored beside the flavor {value}; remove `{attribute}`.\"\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/server.yaml").at("resource_server_api.h");
  // The generated check calls fmt::format, so the header has to include it.
  EXPECT_NE(h.find("#include <fmt/format.h>\n"), std::string::npos) << h;
  // The text runs from the early return through the whole block for `cpus` to the opening of the
  // one for `memory`, which shows that the blocks keep the order of the list.
  EXPECT_NE(h.find("  static void ValidateConfig(const Model& config, tf::diag::Diagnostics& diags) {\n"
                   "    if (!tf::types::Known(config.Flavor) || config.Flavor.ValueString().empty()) return;\n"
                   "    if (!config.Cpus.IsNull()) {\n"
                   "      diags.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName(\"cpus\"), "
                   "\"Shape with a flavor\",\n"
                   "                              fmt::format(\"`{0}` is ignored beside the flavor {1}; remove "
                   "`{0}`.\", \"cpus\", config.Flavor.ValueString()));\n"
                   "    }\n"
                   "    if (!config.Memory.IsNull()) {\n"),
            std::string::npos)
      << h;
  auto without = LoadShaped("");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  const std::string plain = Emit(*without, "codegen/server.yaml").at("resource_server_api.h");
  EXPECT_EQ(plain.find("ValidateConfig"), std::string::npos) << plain;
  // Without the form the check and the include it needs both stay out of the header.
  EXPECT_EQ(plain.find("fmt/format.h"), std::string::npos) << plain;
}

TEST(TfgenRefusedBeside, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // A body that fits, for the cases whose fault lies in the key, the number of entries or a hook.
  const std::string body = "{attributes: [cpus], summary: S, detail: D}";
  // The cases follow the order of the checks on the form: its shape, the text attribute, the body,
  // the detail's braces and the listed attributes. The body with `more` has the three required
  // keys and fails on the count, four instead of three. `size` is refused as a key because it is
  // found inside `box` alone. The hook case stands last although that check runs early, right
  // after the one on the shape.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  refuse_beside: [flavor]\n", "refuse_beside maps one text attribute to"},
      {"  refuse_beside: {flavor: " + body + ", id: " + body + "}\n", "refuse_beside maps one text attribute to"},
      {"  refuse_beside: {size: " + body + "}\n", "refuse_beside: \"size\" is no top-level string input"},
      {"  refuse_beside: {cpus: " + body + "}\n", "refuse_beside: \"cpus\" is no top-level string input"},
      {"  refuse_beside: {id: " + body + "}\n", "refuse_beside: \"id\" is no top-level string input"},
      {"  refuse_beside: {flavor: [cpus]}\n", "refuse_beside: flavor: takes {attributes: [...], summary: S, detail: D}"},
      {"  refuse_beside: {flavor: {attributes: [], summary: S, detail: D}}\n", "refuse_beside: flavor: takes"},
      {"  refuse_beside: {flavor: {attributes: [cpus], detail: D}}\n", "refuse_beside: flavor: takes"},
      {"  refuse_beside: {flavor: {attributes: [cpus], summary: S, detail: D, more: x}}\n",
       "refuse_beside: flavor: takes"},
      {"  refuse_beside: {flavor: {attributes: [cpus], summary: S, detail: \"{name}\"}}\n",
       "refuse_beside: flavor: the detail's braces are {attribute} and {value} only"},
      {"  refuse_beside: {flavor: {attributes: [disk], summary: S, detail: D}}\n",
       "refuse_beside: flavor: disk is no other top-level input"},
      {"  refuse_beside: {flavor: {attributes: [flavor], summary: S, detail: D}}\n",
       "refuse_beside: flavor: flavor is no other top-level input"},
      {"  refuse_beside: {flavor: {attributes: [box], summary: S, detail: D}}\n",
       "refuse_beside: flavor: box is no other top-level input"},
      {"  refuse_beside: {flavor: {attributes: [id], summary: S, detail: D}}\n",
       "refuse_beside: flavor: id is no other top-level input"},
      {"  include: [internal/compute/x.h]\n  hooks: {ValidateConfig: x::check}\n  refuse_beside: {flavor: " + body +
           "}\n",
       "refuse_beside: a ValidateConfig hook is the whole check; not both"},
  };
  for (const auto& c : cases) {
    auto r = LoadShaped(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The prefix is joined to the case's words, so the message must follow the file and section
    // directly, with nothing between them.
    EXPECT_NE(r.error().Text().find("server.yaml: api: " + c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
