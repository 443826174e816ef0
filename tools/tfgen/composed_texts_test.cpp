/*
 * Checks the lines that composed_texts adds to the end of the generated copy, and the errors for
 * texts or attributes that do not fit. Each test passes the lines of the api section to
 * LoadComposed, which surrounds them with a fixed set of attributes. Accepted descriptions are
 * emitted and searched; refused ones are judged by their error text.
 */
#include "tools/tfgen/composed_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things`, with `api` the lines of its section.
base::Result<Resource> LoadComposed(const std::string& api) {
  // Only line is computed without an api field, so it alone can take a composed text. The others
  // each break one condition: host and port are read from the answer, size is an int64, and note
  // is set by the configuration.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  host: {kind: string, computed: true, api: host}\n"
                               "  port: {kind: string, computed: true, api: port}\n"
                               "  size: {kind: int64, computed: true, api: size}\n"
                               "  note: {kind: string, optional: true}\n"
                               "  line: {kind: string, computed: true}\n"});
}

std::string ComposedHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenComposedTexts, TheCopyEndsWithEachTextWhileWhatItNamesIsKnown) {
  // The cases differ in what comes first. A leading literal is wrapped in std::string, a leading
  // attribute is not, and a lone attribute needs no joining at all. The texts are quoted in YAML
  // because a bare brace would open a mapping.
  const struct {
    std::string text;
    std::string condition, value;
  } cases[] = {
      {"\"connect {host} at {port}\"", "tf::types::Known(m.Host) && tf::types::Known(m.Port)",
       "std::string(\"connect \") + m.Host.ValueString() + \" at \" + m.Port.ValueString()"},
      {"\"{host}:{port}\"", "tf::types::Known(m.Host) && tf::types::Known(m.Port)",
       "m.Host.ValueString() + \":\" + m.Port.ValueString()"},
      {"\"{host}\"", "tf::types::Known(m.Host)", "m.Host.ValueString()"},
  };
  for (const auto& c : cases) {
    auto r = LoadComposed("  record: Gadget\n  composed_texts: {line: " + c.text + "}\n");
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    // size is the last attribute copied from the answer, so starting with its line and ending with
    // the closing brace proves that the text is made after the copy and that nothing follows it.
    const std::string want =
        "  m.Size = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Size, r.Size, diags);\n"
        "  // The texts made of other attributes: known while each they name is.\n"
        "  if (" + c.condition + ") {\n"
        "    m.Line = tf::types::StringValue::Known(" + c.value + ");\n"
        "  } else {\n"
        "    m.Line = tf::types::StringValue::Null();\n"
        "  }\n"
        "}\n";
    EXPECT_NE(ComposedHeader(*r).find(want), std::string::npos) << want << "\n---\n" << ComposedHeader(*r);
  }
  // Without composed_texts even the explaining comment must be absent from the header.
  auto without = LoadComposed("  record: Gadget\n");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(ComposedHeader(*without).find("made of other attributes"), std::string::npos);
}

TEST(TfgenComposedTexts, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The first cases concern the mapping and the attribute that receives the text, the later ones
  // the text itself. A text may not name its own attribute, and "fixed" is well formed but refused
  // because it names none.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  record: Gadget\n  composed_texts: [line]\n", "composed_texts maps attributes to their texts"},
      {"  record: Gadget\n  composed_texts: {nope: \"{host}\"}\n", "\"nope\" is no attribute"},
      {"  record: Gadget\n  composed_texts: {host: \"{port}\"}\n", "host: names a computed text that no field"},
      {"  record: Gadget\n  composed_texts: {note: \"{port}\"}\n", "note: names a computed text"},
      {"  record: Gadget\n  composed_texts: {size: \"{port}\"}\n", "size: names a computed text"},
      {"  record: Gadget\n  composed_texts: {line: [a]}\n", "line: its text is a string"},
      {"  record: Gadget\n  composed_texts: {line: \"at {host\"}\n", "line: a '{' without its '}'"},
      {"  record: Gadget\n  composed_texts: {line: \"at host}\"}\n", "line: a '}' without its '{'"},
      {"  record: Gadget\n  composed_texts: {line: \"at {size}\"}\n", "{size} names no other top-level string"},
      {"  record: Gadget\n  composed_texts: {line: \"at {line}\"}\n", "{line} names no other top-level string"},
      {"  record: Gadget\n  composed_texts: {line: \"at {nope}\"}\n", "{nope} names no other top-level string"},
      {"  record: Gadget\n  composed_texts: {line: \"fixed\"}\n", "line: its text names no attribute"},
  };
  for (const auto& c : cases) {
    auto r = LoadComposed(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The prefix is tested with starts_with, so the file and the section must open the message
    // rather than just occur in it.
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
