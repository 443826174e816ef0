/*
 * Feeds small YAML descriptions to LoadResource and checks either the model that comes back or the
 * text of the refusal. Load and LoadDataSource put the type line and the attributes key in front,
 * so a test spells out only the attributes; RefusesBadFiles calls LoadResource directly because it
 * varies the file name and the whole text. Tests of accepted input assert that a value is there
 * before they look inside it, and the refusals run through tables of input and expected error
 * text.
 */
#include "tools/tfgen/loader.h"

#include <gtest/gtest.h>

#include <string>

namespace tfgen {
namespace {

// The text lands right below the attributes key, so each attribute must be indented, by two spaces
// here; the newline that opens a raw string is just a blank line to YAML. The type is fixed to
// velmora_thing, which the loader accepts only for thing.yaml, so another file name here is
// refused unless the type changes too.
base::Result<Resource> Load(const std::string& attributes, const std::string& file = "thing.yaml") {
  return LoadResource({.file = file, .text = "type: velmora_thing\nattributes:\n" + attributes});
}

// The kind a description leaves out is a string, at the top and nested alike.
TEST(TfgenLoader, AKindLeftOutIsAString) {
  // Neither name nor mode gives a kind, while options must, since a missing kind would make it a
  // string as well.
  auto r = Load("  name: {required: true}\n  options:\n    kind: single_nested\n    optional: true\n"
                "    attributes:\n      mode: {optional: true}\n");
  // ASSERT leaves the test at once, which keeps the lines below from reaching into a result that
  // holds an error. The streamed text is evaluated only on failure, so error() is not called on a
  // good result.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  ASSERT_EQ(r->attributes.size(), 2u);
  EXPECT_EQ(r->attributes[0].kind, Kind::kString);
  ASSERT_EQ(r->pairs.size(), 1u);
  ASSERT_EQ(r->pairs[0].members.size(), 1u);
  EXPECT_EQ(r->pairs[0].members[0].kind, Kind::kString);
}

// The attributes are written as zone, count, options but come back sorted by name, so index 0 is
// count, 1 is options and 2 is zone. Rules are kept in the model as ready C++ expressions, which
// is why the checks compare source text.
TEST(TfgenLoader, ReadsAttributesSortedWithTheirRules) {
  auto r = Load(R"(
  zone:
    kind: string
    optional: true
    computed: true
    default: a
    plan_modifiers: [use_state_for_unknown, requires_replace]
    validators:
      - one_of: [a, "b \"c\""]
  count:
    kind: int64
    required: true
    description: How many.
    validators:
      - between: [1, 64]
  options:
    kind: single_nested
    optional: true
    attributes:
      type:
        kind: string
        optional: true
      hop_limit:
        kind: int64
        optional: true
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->type_name, "velmora_thing");
  // The type's name without its velmora_ prefix, in camel case.
  EXPECT_EQ(r->camel, "Thing");
  ASSERT_EQ(r->attributes.size(), 3u);
  EXPECT_EQ(r->attributes[0].name, "count");
  EXPECT_EQ(r->attributes[0].description, "How many.");
  // The attribute's kind picks the prefix of the framework's function: between on an int64 gives
  // Int64Between.
  EXPECT_EQ(r->attributes[0].validators, std::vector<std::string>{"tf::validator::Int64Between(1, 64)"});
  EXPECT_EQ(r->attributes[2].field, "Zone");
  // The value passes through two quotings: YAML reads "b \"c\"" as b "c", and the loader must
  // escape the quotes again for the C++ literal. Without that second step the generated code would
  // not compile.
  EXPECT_EQ(r->attributes[2].validators,
            std::vector<std::string>{"tf::validator::StringOneOf({\"a\", \"b \\\"c\\\"\"})"});
  // Unlike attributes, modifiers are not sorted: they stay in the order the description lists
  // them.
  EXPECT_EQ(r->attributes[2].plan_modifiers,
            (std::vector<std::string>{"tf::planmodifier::UseStateForUnknown()", "tf::planmodifier::RequiresReplace()"}));
  EXPECT_EQ(r->attributes[2].default_value, "tf::defaults::StaticString(\"a\")");
  ASSERT_EQ(r->pairs.size(), 1u);
  EXPECT_EQ(r->pairs[0].name, "Options");
  ASSERT_EQ(r->pairs[0].members.size(), 2u);
  // Members are sorted by name too, so hop_limit comes before type although it is written after
  // it.
  EXPECT_EQ(r->pairs[0].members[0].field, "HopLimit");
  // The field is not always the camel case of the name: type inside options becomes OptionsType,
  // with the pair's name in front, whereas hop_limit is plainly HopLimit.
  EXPECT_EQ(r->pairs[0].members[1].field, "OptionsType");
  // A nested attribute refers to its pair by index into r->pairs; options is attribute 1 and its
  // pair stands at 0.
  EXPECT_EQ(r->attributes[1].pair, 0);
}

// The order of pairs is an invariant: a pair stands at a lower index than the one that holds it,
// whatever the order in the YAML, where the holder is necessarily written first.
TEST(TfgenLoader, InnerObjectsComeBeforeTheirHolders) {
  auto r = Load(R"(
  outer:
    kind: list_nested
    optional: true
    attributes:
      inner:
        kind: single_nested
        optional: true
        attributes:
          x: {kind: bool, optional: true}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  ASSERT_EQ(r->pairs.size(), 2u);
  EXPECT_EQ(r->pairs[0].name, "Inner");
  // The name comes from the last segment of the path alone, while attribute keeps the full dotted
  // path from the top.
  EXPECT_EQ(r->pairs[0].attribute, "outer.inner");
  EXPECT_EQ(r->pairs[1].name, "Outer");
}

// Lists, sets and maps of objects nest inside an object and inside the
// objects of a collection, each nested object with its pair, inner first.
TEST(TfgenLoader, CollectionsOfObjectsNestInsideObjects) {
  // Pairs are added once their members are done: cells gets 0, labels 1, rows 2 and outer 3. The
  // indexes checked below follow from that walk.
  auto r = Load(R"(
  outer:
    kind: single_nested
    optional: true
    attributes:
      rows:
        kind: list_nested
        optional: true
        validators:
          - size_at_least: 1
        attributes:
          cells:
            kind: set_nested
            required: true
            attributes:
              x: {kind: bool, optional: true}
          labels:
            kind: map_nested
            optional: true
            attributes:
              y: {kind: string, optional: true}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  ASSERT_EQ(r->pairs.size(), 4u);
  EXPECT_EQ(r->pairs[0].name, "Cells");
  EXPECT_EQ(r->pairs[0].attribute, "outer.rows.cells");
  EXPECT_EQ(r->pairs[1].name, "Labels");
  EXPECT_EQ(r->pairs[1].attribute, "outer.rows.labels");
  EXPECT_EQ(r->pairs[2].name, "Rows");
  EXPECT_EQ(r->pairs[3].name, "Outer");
  const Pair& rows = r->pairs[2];
  ASSERT_EQ(rows.members.size(), 2u);
  EXPECT_EQ(rows.members[0].kind, Kind::kSetNested);
  // The set's member points back to Cells at index 0, and the map's below to Labels at 1, so a
  // change in the order of pairs has to change these links with it.
  EXPECT_EQ(rows.members[0].pair, 0);
  EXPECT_TRUE(rows.members[0].required);
  EXPECT_EQ(rows.members[1].kind, Kind::kMapNested);
  EXPECT_EQ(rows.members[1].pair, 1);
  ASSERT_EQ(r->pairs[3].members.size(), 1u);
  EXPECT_EQ(r->pairs[3].members[0].pair, 2);
  // Rules of a nested collection are resolved as at the top: size_at_least on a list_nested gives
  // the list's variant of the function.
  EXPECT_EQ(r->pairs[3].members[0].validators, std::vector<std::string>{"tf::validator::ListSizeAtLeast(1)"});
}

// A shared validator is written as a bare name when it takes no arguments, or as a mapping with
// name and args. Sorted by name, cidrs is attribute 0, project_id 1 and tags 2.
TEST(TfgenLoader, SharedValidatorsAndCollectionRules) {
  auto r = Load(R"(
  project_id:
    kind: string
    optional: true
    validators:
      - shared: ProjectID
      - shared: {name: ID, args: [vol]}
  cidrs:
    kind: list
    element: string
    optional: true
    validators:
      - size_between: [1, 5]
      - elements: [{shared: {name: CIDR, args: [true]}}, {length_at_most: 43}]
  tags:
    kind: map
    element: string
    optional: true
    computed: true
    default: {b: "2", a: "1"}
    validators:
      - keys: [{regex: {pattern: "^[a-z]+$", message: "lower case"}}]
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_TRUE(r->uses_shared_validators);
  // Rules under elements are resolved for the element's kind, here string, and wrapped in one call
  // for the list. The argument true stays a bare C++ bool, whereas the text vol of project_id's ID
  // is quoted.
  EXPECT_EQ(r->attributes[0].validators,
            (std::vector<std::string>{"tf::validator::ListSizeBetween(1, 5)",
                                      "tf::validator::ListValueStringsAre({validators::CIDR(true), "
                                      "tf::validator::StringLengthAtMost(43)})"}));
  EXPECT_EQ(r->attributes[1].validators,
            (std::vector<std::string>{"validators::ProjectID()", "validators::ID(\"vol\")"}));
  // Rules under keys are resolved as those of a string, since the keys of a map are strings
  // whatever its element is.
  EXPECT_EQ(r->attributes[2].validators,
            std::vector<std::string>{
                "tf::validator::MapKeysAre({tf::validator::StringRegexMatches(\"^[a-z]+$\", \"lower case\")})"});
  // The entries are written b, a but emitted a, b: a map's default is sorted by key, so the
  // generated text does not depend on the order in the description.
  EXPECT_EQ(r->attributes[2].default_value, "tf::defaults::StaticStringMap({{\"a\", \"1\"}, {\"b\", \"2\"}})");
}

// The shared modifier of a list the platform reorders is named like the
// framework's, and marks the module as one that calls the resources' common
// library; it goes where the description puts it, before a replacement.
TEST(TfgenLoader, ResolvesTheSharedPlanModifierOfAListOfStrings) {
  auto r = Load(R"(
  ids:
    kind: list
    element: string
    required: true
    plan_modifiers: [same_members_keep_state, requires_replace]
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The two flags are independent: a shared modifier sets only its own, and the validators' flag
  // stays false as long as no validator is shared.
  EXPECT_TRUE(r->uses_shared_plan_modifiers);
  EXPECT_FALSE(r->uses_shared_validators);
  EXPECT_EQ(r->attributes[0].plan_modifiers,
            (std::vector<std::string>{"common::sameMembersKeepState()", "tf::planmodifier::RequiresReplace()"}));
  // This modifier stands alone, without a separate requires_replace beside it, and still sets the
  // flag for the common library.
  auto empty_is_null = Load("  ids: {kind: list, element: string, optional: true, plan_modifiers: "
                            "[requires_replace_empty_is_null]}\n");
  ASSERT_TRUE(empty_is_null.has_value()) << empty_is_null.error().Text();
  EXPECT_TRUE(empty_is_null->uses_shared_plan_modifiers);
  EXPECT_EQ(empty_is_null->attributes[0].plan_modifiers,
            (std::vector<std::string>{"common::requiresReplaceEmptyIsNull()"}));
  // A modifier of the framework must not set the flag; otherwise a module would be marked as using
  // a library it does not call.
  auto plain = Load("  a: {kind: string, optional: true, plan_modifiers: [requires_replace]}\n");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  EXPECT_FALSE(plain->uses_shared_plan_modifiers);
}

// A markdown description of its own goes beside the plain one, or alone;
// without one the plain description is both.
TEST(TfgenLoader, ReadsAMarkdownDescriptionOfItsOwn) {
  // The quotes around the marked texts are needed: YAML reserves the backtick, so a plain scalar
  // cannot start with one.
  auto r = Load(R"(
  a: {kind: string, optional: true, description: "Plain.", markdown_description: "`Marked`."}
  b: {kind: string, optional: true, markdown_description: "`Marked` only."}
  c: {kind: string, optional: true, description: "Both."}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->attributes[0].description, "Plain.");
  EXPECT_EQ(r->attributes[0].markdown_description, "`Marked`.");
  // A missing plain description is an empty string, while a missing markdown one is nullopt, as
  // attribute c shows below. A caller can thus tell "no markdown of its own" apart from a text.
  EXPECT_EQ(r->attributes[1].description, "");
  EXPECT_EQ(r->attributes[1].markdown_description, "`Marked` only.");
  EXPECT_EQ(r->attributes[2].description, "Both.");
  EXPECT_EQ(r->attributes[2].markdown_description, std::nullopt);
}

// Every refusal names the file and the attribute, and says what is wrong.
TEST(TfgenLoader, RefusesWhatItCannotGenerate) {
  // The error is a fragment, looked for anywhere in the message, so it may stop before a part that
  // is not pinned, such as the list of kinds after "must be one of string". In the case of two
  // pairs, the top-level a and the nested b.a both yield AType/AValue because a pair is named
  // after the last segment only; that fragment leaves out which of the two is reported.
  struct Case {
    const char* attributes;
    const char* error;
  } cases[] = {
      {"  a: {kind: strng, optional: true}\n", "thing.yaml: attribute a: kind must be one of string"},
      {"  a: {kind: string}\n", "thing.yaml: attribute a: set at least one of required, optional and computed"},
      {"  a: {kind: string, required: true, computed: true}\n",
       "thing.yaml: attribute a: required excludes optional and computed"},
      {"  a: {kind: string, optional: yes please}\n", "thing.yaml: attribute a: optional must be true or false"},
      {"  a: {kind: string, optional: true, colour: red}\n", "thing.yaml: attribute a: unknown key \"colour\""},
      {"  Bad: {kind: string, optional: true}\n", "thing.yaml: attribute Bad: a name is lower-case letters"},
      {"  a: {kind: list, optional: true}\n", "thing.yaml: attribute a: a list needs element:"},
      {"  a: {kind: string, element: string, optional: true}\n",
       "thing.yaml: attribute a: element is for list, set and map attributes"},
      {"  a: {kind: string, optional: true, default: x}\n",
       "thing.yaml: attribute a: an attribute with a default must be computed"},
      {"  a: {kind: int64, optional: true, computed: true, default: many}\n",
       "thing.yaml: attribute a: the default of a int64 attribute must be an integer, not \"many\""},
      {"  a: {kind: string, optional: true, validators: [{at_least: 1}]}\n",
       "thing.yaml: attribute a: unknown validator \"at_least\" for a string attribute"},
      {"  a: {kind: int64, optional: true, validators: [{between: [5, 1]}]}\n",
       "thing.yaml: attribute a: validator between needs [min, max] of an integer with min <= max"},
      {"  a: {kind: string, optional: true, validators: [{regex: \"(\"}]}\n",
       "thing.yaml: attribute a: validator regex: \"(\" is no RE2 expression"},
      {"  a: {kind: string, optional: true, validators: [{shared: Nope}]}\n",
       "thing.yaml: attribute a: validator shared: no shared validator is named \"Nope\""},
      {"  a: {kind: int64, optional: true, validators: [{shared: ProjectID}]}\n",
       "thing.yaml: attribute a: validator shared ProjectID applies to a string attribute, not to a int64 one"},
      {"  a: {kind: string, optional: true, validators: [{shared: ID}]}\n",
       "thing.yaml: attribute a: validator shared ID takes 1 argument(s) in args"},
      {"  a: {kind: bool, optional: true, validators: [{one_of: [true]}]}\n",
       "thing.yaml: attribute a: validator one_of does not apply to a bool attribute"},
      {"  a: {kind: list, element: bool, optional: true, validators: [{elements: [{one_of: [x]}]}]}\n",
       "thing.yaml: attribute a: validator elements applies to elements of kind string or int64, not bool"},
      {"  a: {kind: string, optional: true, plan_modifiers: [keep]}\n",
       "thing.yaml: attribute a: unknown plan modifier \"keep\""},
      {"  a: {kind: set, element: string, optional: true, plan_modifiers: [same_members_keep_state]}\n",
       "thing.yaml: attribute a: plan modifier same_members_keep_state applies to a list of string, not to a set"},
      {"  a: {kind: list, element: int64, optional: true, plan_modifiers: [same_members_keep_state]}\n",
       "thing.yaml: attribute a: plan modifier same_members_keep_state applies to a list of string, not to a list of int64"},
      {"  a: {kind: string, optional: true, plan_modifiers: [requires_replace_empty_is_null]}\n",
       "thing.yaml: attribute a: plan modifier requires_replace_empty_is_null applies to a list, set or map, not to a "
       "string attribute"},
      {"  a: {kind: single_nested, optional: true}\n",
       "thing.yaml: attribute a: a nested attribute needs a non-empty mapping of attributes"},
      {"  a:\n    kind: single_nested\n    optional: true\n    attributes:\n      string: {kind: bool, optional: true}\n",
       "thing.yaml: attribute a.string: its field String would hide an operation of the value class"},
      {"  a:\n    kind: single_nested\n    optional: true\n    attributes: {x: {kind: bool, optional: true}}\n"
       "  b:\n    kind: single_nested\n    optional: true\n    attributes:\n      a:\n        kind: single_nested\n"
       "        optional: true\n        attributes: {y: {kind: bool, optional: true}}\n",
       "its pair AType/AValue is already the pair of"},
      {"  a: {kind: string, optional: true, deprecation: \"\"}\n",
       "thing.yaml: attribute a: deprecation must be a message"},
      {"  a: {kind: string, optional: true, markdown_description: [x]}\n",
       "thing.yaml: attribute a: markdown_description must be a string"},
      {"  a: {kind: string, optional: true, description: x, markdown_description: x}\n",
       "thing.yaml: attribute a: markdown_description repeats description; leave it out"},
  };
  // An accepted description ends the whole test at the ASSERT, as there is no error to read; a
  // wrong message only records a failure and lets the remaining cases run. Both print enough to
  // find the case.
  for (const auto& c : cases) {
    auto r = Load(c.attributes);
    ASSERT_FALSE(r.has_value()) << c.attributes;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// Same file name and type line as Load, with only the flag set, so a difference in the outcome
// comes from data_source.
base::Result<Resource> LoadDataSource(const std::string& attributes) {
  return LoadResource(
      {.file = "thing.yaml", .text = "type: velmora_thing\nattributes:\n" + attributes, .data_source = true});
}

TEST(TfgenLoader, NamesADataSourceModuleAndItsSchemaFunction) {
  auto r = LoadDataSource("  id: {kind: string, required: true}\n  name: {kind: string, computed: true}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->module, "data_source_thing");
  EXPECT_EQ(r->schema_function, "ThingDataSourceSchema");
  // The counterpart with the flag off: the same file name gives the resource's module and schema
  // function, so the two kinds do not collide when both describe a thing.
  auto resource = Load("  id: {kind: string, required: true}\n");
  ASSERT_TRUE(resource.has_value()) << resource.error().Text();
  EXPECT_EQ(resource->module, "resource_thing");
  EXPECT_EQ(resource->schema_function, "ThingResourceSchema");
}

// A data source plans nothing, so what only a plan uses is refused, at any
// depth.
TEST(TfgenLoader, RefusesPlanModifiersAndDefaultsOfADataSource) {
  // Each attribute would be fine in a resource, which leaves the data source as the only ground
  // for refusal. That is why those with a default are also computed: without it the rule that a
  // default needs computed could answer instead.
  struct Case {
    const char* attributes;
    const char* error;
  } cases[] = {
      {"  a: {kind: string, computed: true, plan_modifiers: [use_state_for_unknown]}\n",
       "thing.yaml: attribute a: a data source's attribute has no plan_modifiers"},
      {"  a: {kind: string, optional: true, computed: true, default: x}\n",
       "thing.yaml: attribute a: a data source's attribute has no default"},
      {"  a:\n    kind: single_nested\n    computed: true\n    attributes:\n"
       "      b: {kind: bool, computed: true, default: true}\n",
       "thing.yaml: attribute a.b: a data source's attribute has no default"},
  };
  for (const auto& c : cases) {
    auto r = LoadDataSource(c.attributes);
    ASSERT_FALSE(r.has_value()) << c.attributes;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// These faults lie outside a single attribute, so the messages name the file and, at most, the
// part of the description.
TEST(TfgenLoader, RefusesBadFiles) {
  // The thing.yml case has no attributes either, yet expects the complaint about the ending: the
  // file name is checked first. The unclosed list pins only the file's prefix, leaving the
  // parser's wording free. An unknown key is refused even when its value is empty, and a repeated
  // key is refused rather than one of the two silently winning.
  struct Case {
    const char* file;
    const char* text;
    const char* error;
  } cases[] = {
      {"thing.yml", "type: velmora_thing\n", "thing.yml: a description file ends in .yaml"},
      {"thing.yaml", "- a\n", "thing.yaml: not a YAML mapping"},
      {"thing.yaml", "attributes: {a: {kind: bool, optional: true}}\n", "thing.yaml: 'type'"},
      {"thing.yaml", "type: velmora_other\nattributes: {a: {kind: bool, optional: true}}\n",
       "thing.yaml: type \"velmora_other\" does not match the file name; expected \"velmora_thing\""},
      {"thing.yaml", "type: velmora_thing\n", "thing.yaml: 'attributes' must be a non-empty mapping"},
      {"thing.yaml", "type: velmora_thing\nblocks: {}\nattributes: {a: {kind: bool, optional: true}}\n",
       "thing.yaml: the description: unknown key \"blocks\""},
      {"thing.yaml", "type: [unclosed\n", "thing.yaml: "},
      {"thing.yaml",
       "type: velmora_thing\napi:\n  hooks: {Sync: a::b}\n  hooks: {Get: a::c}\n"
       "attributes: {a: {kind: bool, optional: true}}\n",
       "thing.yaml: api: the key \"hooks\" is given twice"},
  };
  for (const auto& c : cases) {
    // data_source keeps its default of false, so these are refusals of a resource's description.
    auto r = LoadResource({.file = c.file, .text = c.text});
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
