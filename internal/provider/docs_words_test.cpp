// The words docs_schema puts on the pages: what validators allow, and the
// text a page says in place of the schema's.
#include "internal/provider/docs_words.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/tftypes/value.h"
#include "framework/validator/collection_validators.h"
#include "framework/validator/number_validators.h"
#include "framework/validator/string_validators.h"

namespace {

using tf::tftypes::Value;
namespace v = tf::validator;

// One schema attribute and the exact text its page must show; name only labels a failed check.
struct ValuesCase {
  const char* name;
  tf::schema::Attribute attribute;
  std::string sentences;
};

// The expected texts fix the wording rules: two values are joined by "or" alone, three take
// commas, and a lone value reads "Must be". The note on letter case follows the values themselves,
// so `vpc` beside `networkInterface` gives "letter case as shown", while a validator that ignores
// case says so instead.
TEST(DocsWords, ValuesSentencesSayWhatTheValidatorsAllowAndTheDefault) {
  // Order matters where an attribute has several facts: length comes before pattern as the
  // validators are listed, and the default comes last. An element validator's sentence is folded
  // in after "Each element:" with a small first letter.
  const std::vector<ValuesCase> cases = {
      {"lower case one-of",
       tf::schema::StringAttribute({.optional = true, .validators = {v::StringOneOf({"tcp", "http", "https"})}}),
       "One of `tcp`, `http`, or `https` (lower case)."},
      {"upper case one-of",
       tf::schema::StringAttribute({.required = true, .validators = {v::StringOneOf({"HTTP", "HTTPS"})}}),
       "One of `HTTP` or `HTTPS` (upper case)."},
      {"mixed case one-of",
       tf::schema::StringAttribute({.required = true, .validators = {v::StringOneOf({"vpc", "networkInterface"})}}),
       "One of `vpc` or `networkInterface` (letter case as shown)."},
      {"one-of that ignores case",
       tf::schema::StringAttribute(
           {.required = true, .validators = {v::StringOneOfCaseInsensitive({"Sum", "Average"})}}),
       "One of `Sum` or `Average`, in any letter case."},
      {"single value and a default",
       tf::schema::StringAttribute({.optional = true,
                                    .computed = true,
                                    .validators = {v::StringOneOf({"application"})},
                                    .default_value = Value::String("application")}),
       "Must be `application` (lower case). Defaults to `application`."},
      {"pattern and length",
       tf::schema::StringAttribute({.required = true,
                                    .validators = {v::StringLengthBetween(1, 256), v::StringRegexMatches("^[a-z]+$")}}),
       "From 1 to 256 bytes long. Must match the regular expression `^[a-z]+$`."},
      {"range",
       tf::schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(7, 30)}}), "From 7 to 30."},
      {"size of a list",
       tf::schema::ListAttribute(tf::tftypes::Type::String(),
                                 {.required = true, .validators = {v::ListSizeAtLeast(1)}}),
       "At least 1 element."},
      {"elements of a list",
       tf::schema::ListAttribute(tf::tftypes::Type::String(),
                                 {.optional = true,
                                  .validators = {v::ListValueStringsAre({v::StringOneOf({"a", "b"})})}}),
       "Each element: one of `a` or `b` (lower case)."},
      {"no validator", tf::schema::StringAttribute({.optional = true}), ""},
  };
  // Left empty, so each expected sentence has to come from the attribute alone and not from a
  // replacement in the validators map.
  const docs::CommonWords common;
  for (const auto& c : cases) EXPECT_EQ(docs::ValuesSentences(c.attribute, common), c.sentences) << c.name;
}

// Covers the three rewordings together, since removing a code must also tidy the brackets, spaces
// and punctuation around it without harming text that merely looks similar.
TEST(DocsWords, PageTextLeavesOutTrackingCodesAndNamesAttributes) {
  docs::ApiWords api;
  // Both names are mapped, yet projectId must survive inside the quoted ARN pattern below; only a
  // name standing by itself, bare or in its own backticks, is replaced.
  api.fields = {{"minSize", "min_size"}, {"projectId", "project_id"}};
  docs::TypeWords page;
  // The replaced text includes its backticks, so the page gets one clean phrase and no stray
  // quotes.
  page.words = {{"from `GET /v1/db/engine-versions`", "from the `velmora_db_engine_versions` data source"}};
  // A bracket holding nothing but codes goes whole, with the space before it; one that also holds
  // words keeps the words. A bare name gains backticks, a quoted one does not get a second pair,
  // and the run of dots in the last case must not be taken for leftover punctuation.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A backup vault (SPEC-053) holds recovery points.", "A backup vault holds recovery points."},
      {"Manages a key (SPEC-058 D-S3-4). Rotate it.", "Manages a key. Rotate it."},
      {"Within a project. SPEC-011 D-NET-5. Rules are elsewhere.", "Within a project. Rules are elsewhere."},
      {"VLM-258. When false, nothing is sent.", "When false, nothing is sent."},
      {"Options (VLM-424 / SPEC-013), set at launch.", "Options, set at launch."},
      {"A log (VLM-1978: one stream per instance).", "A log (one stream per instance)."},
      {"An upload (POST upload, VLM-2042): the node.", "An upload (POST upload): the node."},
      {"Refuses new launches (D-IMG-4/5); others run.", "Refuses new launches; others run."},
      {"Defaults to minSize.", "Defaults to `min_size`."},
      {"Requires `minSize` first.", "Requires `min_size` first."},
      {"The ARN `arn:x:<projectId>:s/<id>` stays.", "The ARN `arn:x:<projectId>:s/<id>` stays."},
      {"Pick one from `GET /v1/db/engine-versions`.", "Pick one from the `velmora_db_engine_versions` data source."},
      {"Ids look like `sak-...` and keep their dots.", "Ids look like `sak-...` and keep their dots."},
  };
  for (const auto& [text, page_text] : cases) EXPECT_EQ(docs::PageText(text, api, page), page_text) << text;
}

// A conflict is declared once, under the text input, but a reader may open the page of either
// attribute, so both must state it.
TEST(DocsWords, RulesSentencesStateADeclaredConflictOnBothSides) {
  docs::ApiWords api;
  // One entry has two refused inputs and the other has one, to reach both the "any of them" and
  // the "it" wording.
  api.refused_beside = {{"instance_type", {"vcpus", "memory_bytes"}}, {"engine", {"port"}}};
  EXPECT_EQ(docs::RulesSentences("instance_type", api),
            "Conflicts with `vcpus` and `memory_bytes`: a configuration that sets any of them beside a non-empty "
            "`instance_type` is refused.");
  // memory_bytes is no key of the map; its sentence is found by looking through the refused lists.
  EXPECT_EQ(docs::RulesSentences("memory_bytes", api),
            "Conflicts with `instance_type`: refused while `instance_type` is set and not empty.");
  EXPECT_EQ(docs::RulesSentences("engine", api),
            "Conflicts with `port`: a configuration that sets it beside a non-empty `engine` is refused.");
  // An attribute on neither side of a conflict gets an empty string.
  EXPECT_EQ(docs::RulesSentences("name", api), "");
}

}  // namespace
