/*
 * Tests keyed_maps from the description through to the generated header. LoadKeyed puts a given
 * `api:` fragment before a fixed set of attributes, and KeyedHeader emits the loaded resource and
 * picks out the header that holds the copy. The first test compares the whole generated block for
 * both read rules and checks that it is absent without the form; the second checks that wrong uses
 * fail at load with the right text.
 */
#include "tools/tfgen/keyed_maps.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things` with a list of ports, with `api` the
// lines of its section.
base::Result<Resource> LoadKeyed(const std::string& api) {
  // Of the maps, only states fits keyed_maps. The near misses are there to be refused: label is a
  // string, sizes holds int64, given is optional, answered has an api field, and notes is a nested
  // list with no api field to read from.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  ports:\n"
                               "    kind: list_nested\n"
                               "    required: true\n"
                               "    api: ports\n"
                               "    attributes:\n"
                               "      name: {kind: string, required: true, api: name}\n"
                               "  notes:\n"
                               "    kind: list_nested\n"
                               "    optional: true\n"
                               "    attributes:\n"
                               "      name: {kind: string, required: true}\n"
                               "  label: {kind: string, computed: true}\n"
                               "  sizes: {kind: map, element: int64, computed: true}\n"
                               "  given: {kind: map, element: string, optional: true, computed: true}\n"
                               "  answered: {kind: map, element: string, computed: true, api: answered}\n"
                               "  states: {kind: map, element: string, computed: true}\n"});
}

// at() throws when Emit makes no file of that name, so a renamed header shows up here and not as a
// failed search.
std::string KeyedHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenKeyedMaps, TheCopyEndsWithAnEntryForEachElementWhoseValueIsKnown) {
  // The first two rows expect the same rule, since leaving `read` out means as_answered. state and
  // stateReason are not declared under ports, yet they load, because ReadKeyedMaps checks only the
  // shape of these names.
  const struct {
    std::string spec;
    std::string rule;
  } cases[] = {
      {"{of: ports, key: name, value: state}", "kAsAnswered"},
      {"{of: ports, key: name, value: state, read: as_answered}", "kAsAnswered"},
      {"{of: ports, key: name, value: stateReason, read: null_if_empty}", "kNullIfEmpty"},
  };
  for (const auto& c : cases) {
    auto r = LoadKeyed("  record: Gadget\n  keyed_maps: {states: " + c.spec + "}\n");
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    // Only the null_if_empty row uses stateReason, so the rule tells which member to expect. Its
    // inner capital has to survive: stateReason becomes StateReason.
    const std::string value = c.rule == "kNullIfEmpty" ? "StateReason" : "State";
    // The text ends with the closing brace of the generated function, so a match also proves that
    // the block comes last in it. The key's line has kAsAnswered fixed, and only the value's line
    // takes the row's rule.
    const std::string want =
        "  // The maps keyed by a field of each answered element: an entry for each known value.\n"
        "  {\n"
        "    std::map<std::string, tf::types::AnyValue> entries;\n"
        "    for (const auto& e : r.Ports) {\n"
        "      const tf::types::StringValue key = common::fields::Read<common::fields::ReadRule::kAsAnswered>("
        "tf::types::StringValue::Null(), e.Name, diags);\n"
        "      const tf::types::StringValue value = common::fields::Read<common::fields::ReadRule::" + c.rule +
        ">(tf::types::StringValue::Null(), e." + value + ", diags);\n"
        "      if (tf::types::Known(key) && tf::types::Known(value)) {\n"
        "        entries.insert_or_assign(key.ValueString(), value);\n"
        "      }\n"
        "    }\n"
        "    m.States = tf::types::MapValue::New(tf::types::StringType(), std::move(entries), diags);\n"
        "  }\n"
        "}\n";
    const std::string header = KeyedHeader(*r);
    EXPECT_NE(header.find(want), std::string::npos) << want << "\n---\n" << header;
    // The generated lines use std::map, so its header must come with them.
    EXPECT_NE(header.find("#include <map>\n"), std::string::npos) << header;
  }
  auto without = LoadKeyed("  record: Gadget\n");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(KeyedHeader(*without).find("keyed by a field"), std::string::npos);
  EXPECT_EQ(KeyedHeader(*without).find("#include <map>"), std::string::npos);
}

TEST(TfgenKeyedMaps, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The rows follow the order of the checks in ReadKeyedMaps: the section, the map's attribute,
  // its spec, then of, key, value and read. Some hold only the start of a message, which is enough
  // because it is searched for and not compared whole.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  record: Gadget\n  keyed_maps: [states]\n", "keyed_maps maps attributes to the lists they are made of"},
      {"  record: Gadget\n  keyed_maps: {nope: {of: ports, key: name, value: state}}\n", "\"nope\" is no attribute"},
      {"  record: Gadget\n  keyed_maps: {label: {of: ports, key: name, value: state}}\n",
       "label: names a computed map of strings"},
      {"  record: Gadget\n  keyed_maps: {sizes: {of: ports, key: name, value: state}}\n",
       "sizes: names a computed map of strings"},
      {"  record: Gadget\n  keyed_maps: {given: {of: ports, key: name, value: state}}\n",
       "given: names a computed map of strings"},
      {"  record: Gadget\n  keyed_maps: {answered: {of: ports, key: name, value: state}}\n",
       "answered: names a computed map of strings"},
      {"  record: Gadget\n  keyed_maps: {states: ports}\n", "states: a mapping of of, key, value and read"},
      {"  record: Gadget\n  keyed_maps: {states: {of: ports, key: name, value: state, sort: true}}\n",
       "states: unknown key \"sort\""},
      {"  record: Gadget\n  keyed_maps: {states: {key: name, value: state}}\n",
       "states: of names no list or set nested attribute the answer gives"},
      {"  record: Gadget\n  keyed_maps: {states: {of: label, key: name, value: state}}\n",
       "states: of names no list or set nested attribute"},
      {"  record: Gadget\n  keyed_maps: {states: {of: notes, key: name, value: state}}\n",
       "states: of names no list or set nested attribute"},
      {"  record: Gadget\n  keyed_maps: {states: {of: ports, value: state}}\n",
       "states: key is the JSON name of the element's field"},
      {"  record: Gadget\n  keyed_maps: {states: {of: ports, key: spec.name, value: state}}\n",
       "states: key is the JSON name"},
      {"  record: Gadget\n  keyed_maps: {states: {of: ports, key: name, value: [state]}}\n",
       "states: value is the JSON name of the element's field"},
      {"  record: Gadget\n  keyed_maps: {states: {of: ports, key: name, value: state, read: trimmed}}\n",
       "states: read is as_answered or null_if_empty"},
  };
  for (const auto& c : cases) {
    auto r = LoadKeyed(c.api);
    // This comes before the use of error(), which a loaded resource does not have.
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
