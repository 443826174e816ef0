// A data source's lookup by filters: the list its Read hook walks and the
// choice of one record among those listed.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The `choose:` block these tests share. Its indentation makes it a key of `lookup:`, and its
// closing newline lets a test append a further key, such as `by_id`, after it. The texts use the
// placeholders each case accepts: {project} when nothing matches, {count} and {ids} when several
// do.
constexpr const char* kChoice =
    "    choose:\n"
    "      match: [name]\n"
    "      none: {summary: Thing not found, detail: \"no thing of project {project} matches.\"}\n"
    "      several: {summary: More than one thing matches, detail: \"{count} things match ({ids}).\"}\n";

// Wraps a `lookup:` body in a whole description. `read` holds lines of the `api:` section (two
// spaces) and `lookup` holds keys under `lookup:` (four spaces); both must end with a newline, or
// the YAML that follows runs into them. By default the read is a Read hook, so a test of the
// generated read passes its own `hooks:` line. Among the attributes, `size` is optional but no
// string and `serial` is a string but not optional, which gives the refusal cases something to
// name.
base::Result<Resource> LoadLookup(const std::string& lookup,
                                  const std::string& read = "  hooks: {Read: things::read}\n") {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n" +
                               read + "  lookup:\n" + lookup +
                               "attributes:\n"
                               "  id: {kind: string, optional: true, computed: true, api: id}\n"
                               "  kind: {kind: string, optional: true, computed: true, api: kind}\n"
                               "  name: {kind: string, optional: true, computed: true, api: name}\n"
                               "  size: {kind: int64, optional: true, computed: true, api: size}\n"
                               "  serial: {kind: string, computed: true, api: serial}\n"
                               "  project_id: {kind: string, optional: true, computed: true, api: projectId}\n",
                       .data_source = true});
}

// Checks the emitted header as text, for the three forms `query` can take: a mapping, left out,
// and `given`. The expected pieces are compared to the letter, spaces and line breaks included, so
// a change of the generated layout has to be made here too.
TEST(TfgenDataSourceLookup, ListsEveryPageOfTheFiltersAndChoosesOneByItsTexts) {
  // `{Kind: kind}` makes `kind` an optional parameter of `List`, and `match: [name]` makes `name`
  // one of `Choose`.
  auto r = LoadLookup("    list: ListThings\n    query: {Kind: kind}\n    summary: List things\n" +
                      std::string(kChoice));
  // Stops the test on a refusal, since the next line dereferences the result. The streamed error
  // is evaluated only when the assertion fails, so a good result is never asked for its error.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/data_sources/thing.yaml");
  const std::string h = files.at("data_source_thing_lookup.h");
  // The pieces follow one lookup through both functions. A filter that is not set leaves its
  // parameter out, and a `name` that is not set lets every record through (`!name ||`). Named
  // placeholders become numbered arguments: "{count} things match ({ids})." turns into "{0} things
  // match ({1}).", with the number of records kept and their joined ids.
  for (const char* want : {
           "inline std::vector<::gen::Thing> List(const base::Context& ctx, const common::clientAPI& client,\n"
           "                            std::string_view project, const std::optional<std::string>& kind,"
           " tf::diag::Diagnostics& diags) {\n"
           "  ::gen::ListThingsParams query;\n"
           "  if (kind) query.Kind.emplace(*kind);\n",
           "        page_query.PageToken = token;\n"
           "        auto answer = client.things->ListThingsWithResponse(c, project, &page_query);\n",
           "    diags.AddError(\"List things\", listed.error().Text());\n",
           "inline std::optional<::gen::Thing> Choose(std::vector<::gen::Thing> listed,"
           " const std::optional<std::string>& name, std::string_view project,\n",
           "    if ((!name || MatchedText(c.Name) == *name)) kept.push_back(std::move(c));\n",
           "    diags.AddError(\"Thing not found\", fmt::format(\"no thing of project {0} matches.\", project));\n",
           "    for (const auto& c : kept) ids.push_back(c.Id);\n",
           "    diags.AddError(\"More than one thing matches\", fmt::format(\"{0} things match ({1}).\", kept.size(), "
           "base::Join(ids, \", \")));\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }

  // Without a choice the header lists alone.
  auto listing = LoadLookup("    list: ListThings\n    summary: List things\n");
  // With neither `query` nor `choose`, `List` takes no filter: `diags` follows `project` directly
  // in its signature.
  ASSERT_TRUE(listing.has_value()) << listing.error().Text();
  const std::string only = Emit(*listing, "codegen/data_sources/thing.yaml").at("data_source_thing_lookup.h");
  EXPECT_NE(only.find("std::string_view project, tf::diag::Diagnostics& diags) {\n"), std::string::npos) << only;
  EXPECT_EQ(only.find("Choose("), std::string::npos) << only;

  // With `query: given` the Read hook builds the parameters and the list sends them whole.
  auto given = LoadLookup("    list: ListThings\n    query: given\n    summary: List things\n");
  // The parameters arrive as one const reference in place of one optional string per filter, and
  // the walk starts without building a query first.
  ASSERT_TRUE(given.has_value()) << given.error().Text();
  const std::string whole = Emit(*given, "codegen/data_sources/thing.yaml").at("data_source_thing_lookup.h");
  EXPECT_NE(whole.find("                            std::string_view project, const ::gen::ListThingsParams& query,"
                       " tf::diag::Diagnostics& diags) {\n"
                       "  auto listed = velmoraclient::WalkPages(\n"),
            std::string::npos)
      << whole;
  // The caller's parameters are const, so the walk works on a copy of them, named like the one
  // whose `PageToken` the mapping form sets.
  EXPECT_NE(whole.find("        ::gen::ListThingsParams page_query = query;\n"), std::string::npos) << whole;
}

// Each case gives the loader one description it must turn down and the start of the refusal it
// must give. Together they fix the rules for the keys of `lookup:`, its filters and the texts of
// its choice.
TEST(TfgenDataSourceLookup, RefusesWhatItCannotGenerate) {
  const std::string list = "    list: ListThings\n    summary: List things\n";
  // An empty `read` stands for the default Read hook. The filter cases fail on the attribute's
  // kind (`size`) or on its not being optional (`serial`). The text cases fail on a placeholder
  // their situation does not have ({count} when nothing matched) or on a brace left open ("{ids").
  // `listThings` fails where `ListThings` passes.
  const struct {
    std::string lookup;
    std::string read;
    std::string error;
  } cases[] = {
      {list, "  read: {call: GetThing, path: [id], summary: Read thing}\n",
       "lookup: a lookup is the data source's read, or its Read hook's, and names the record"},
      {list + "    sort: Id\n", "", "lookup: records, sort and by_id are of the read the lookup makes: no Read hook"},
      {"    list: listThings\n    summary: List things\n", "", "lookup: list names the call that lists the records"},
      {"    list: ListThings\n", "", "lookup: summary is the failed walk's error summary"},
      {list + "    pages: true\n", "", "lookup: unknown key \"pages\""},
      {list + "    query: {Size: size}\n", "",
       "lookup: query: Size names a member of the call's parameters (Domain) and an optional string attribute"},
      {list + "    query: {Serial: serial}\n", "", "lookup: query: Serial names a member"},
      {list + "    query: built\n", "", "lookup: query is a mapping of the call's parameters to attributes, or given"},
      {list + "    choose: {match: [serial], none: {summary: a, detail: b}, several: {summary: c, detail: d}}\n", "",
       "lookup: choose: match: serial is no optional string attribute of the record"},
      {list + "    choose: {match: [name], none: {summary: a, detail: \"{count}\"}, "
                     "several: {summary: c, detail: d}}\n",
       "", "lookup: choose: none: a summary and a detail, whose placeholders are {project}"},
      {list + "    choose: {match: [name], none: {summary: a, detail: b}, several: {summary: c, detail: \"{ids\"}}\n",
       "", "lookup: choose: several: a summary and a detail, whose placeholders are {count}, {ids}"},
      {list + "    choose: {match: [name], none: {summary: a, detail: b}}\n", "", "lookup: choose: several: a summary"},
      {list + "    choose: {match: [name], none: {summary: a, detail: b}, several: {summary: c, detail: d}, by: x}\n",
       "", "lookup: choose: unknown key \"by\""},
  };
  for (const auto& c : cases) {
    // Leaving the argument out is what selects the default; passing the empty text on would load a
    // description without any hook.
    auto r = c.read.empty() ? LoadLookup(c.lookup) : LoadLookup(c.lookup, c.read);
    // Asserted rather than expected, because the next line reads the error, which is there only
    // after a refusal.
    ASSERT_FALSE(r.has_value()) << c.lookup;
    // The refusal must name the file and the section. Only a piece of it is searched for, so a
    // case may stop early, as "lookup: query: Serial names a member" does.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: " + c.error), std::string::npos) << r.error().Text();
  }

  // A resource looks nothing up.
  auto resource = LoadResource({.file = "thing.yaml",
                                .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                        "  lookup: {list: ListThings, summary: List things}\n"
                                        "attributes:\n  name: {kind: string, required: true, api: name}\n"});
  // The `data_source` flag is left out here. The same list and summary load for a data source, so
  // it is the kind of description that is refused.
  ASSERT_FALSE(resource.has_value());
  EXPECT_NE(resource.error().Text().find("thing.yaml: api: lookup is a data source's"), std::string::npos)
      << resource.error().Text();
}

// Covers the read generated when the only hook is `Listed`: first with `by_id` beside the choice,
// then with the choice alone, then the combinations that are refused.
TEST(TfgenDataSourceLookup, WithoutAReadHookReadsOneRecordByItsIdOrChosen) {
  // Ends with the `choose:` block, so the keys appended below become its siblings under `lookup:`.
  const std::string lookup = "    list: ListThings\n    query: {Kind: kind}\n    summary: List things\n" +
                             std::string(kChoice);
  auto r =
      LoadLookup(lookup + "    by_id: {call: GetThing, summary: Read thing}\n", "  hooks: {Listed: things::trim}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string u = Emit(*r, "codegen/data_sources/thing.yaml").at("data_source_thing_datasource.cpp");
  // The include comes with `by_id`: the read by id takes its record out of the answer through
  // `common::Record`. The variant without `by_id` below must not have it.
  EXPECT_NE(u.find("#include \"internal/resources/common/answers.h\"\n"), std::string::npos) << u;
  // Only a known, non-empty id takes the direct call; a null, unknown or empty one falls through
  // to the list and the choice. The error check between `List` and `Choose` keeps a failed walk
  // from being reported as a record not found as well. Both branches meet before the hook, so
  // `trim` sees the record whichever way it was read. `Sync` then fills a fresh `Model`, so the
  // state holds what was copied from the record and not what the configuration had.
  EXPECT_NE(
      u.find("    if (resp.diagnostics.HasError()) return;\n"
             "    const std::string project = model.ProjectId.ValueString();\n"
             "    std::optional<::gen::Thing> found;\n"
             "    if (tf::types::Known(model.Id) && !model.Id.ValueString().empty()) {\n"
             "      auto answer = client.things->GetThingWithResponse(ctx, project, model.Id.ValueString());\n"
             "      const auto* got = common::Record(client, answer, \"Read thing\", resp.diagnostics);\n"
             "      if (!got) return;\n"
             "      found = *got;\n"
             "    } else {\n"
             "      auto listed = List(ctx, client, project, common::OptionalString(model.Kind), resp.diagnostics);\n"
             "      if (resp.diagnostics.HasError()) return;\n"
             "      found = Choose(std::move(listed), common::OptionalString(model.Name), project, resp.diagnostics);\n"
             "      if (!found) return;\n"
             "    }\n"
             "    ::things::trim(*found);\n"
             "    Model out;\n"
             "    ::data_source_thing::Sync(out, *found, resp.diagnostics);\n"
             "    resp.diagnostics.Append(resp.state.Set(out));\n"
             "  }\n"),
      std::string::npos)
      << u;

  // Without by_id the choice alone reads.
  auto chosen = LoadLookup(lookup, "  hooks: {Listed: things::trim}\n");
  // The same lookup and hook as above, so the differences in the output come from `by_id` alone.
  ASSERT_TRUE(chosen.has_value()) << chosen.error().Text();
  const std::string c = Emit(*chosen, "codegen/data_sources/thing.yaml").at("data_source_thing_datasource.cpp");
  // `List` follows the declaration of `found` directly: without a read by id there is no branch on
  // the configuration's id.
  EXPECT_NE(c.find("    std::optional<::gen::Thing> found;\n"
                   "    auto listed = List(ctx, client, project, common::OptionalString(model.Kind), "
                   "resp.diagnostics);\n"),
            std::string::npos)
      << c;
  EXPECT_EQ(c.find("answers.h"), std::string::npos) << c;

  // Refusals particular to the generated read: a `by_id` with a lower-case call or without a
  // summary, a `sort` where a single record is read, and `query: given`, which needs a Read hook
  // to build the parameters.
  const struct {
    std::string lookup;
    std::string error;
  } refused[] = {
      {lookup + "    by_id: {call: getThing, summary: Read thing}\n",
       "lookup: by_id names the call that reads a record by its id and its summary"},
      {lookup + "    by_id: {call: GetThing}\n", "lookup: by_id names the call"},
      {lookup + "    sort: Id\n", "lookup: records and sort are of the read of every record: no choose"},
      {"    list: ListThings\n    query: given\n    summary: List things\n" + std::string(kChoice),
       "lookup: query: given is of a Read hook's lookup, which builds the call's parameters"},
  };
  for (const auto& f : refused) {
    // The `Listed` hook takes the place of the default Read hook; with that hook `by_id` and
    // `sort` would be refused for another reason.
    auto bad = LoadLookup(f.lookup, "  hooks: {Listed: things::trim}\n");
    ASSERT_FALSE(bad.has_value()) << f.lookup;
    EXPECT_NE(bad.error().Text().find("thing.yaml: api: " + f.error), std::string::npos) << bad.error().Text();
  }
}

// Builds a data source that returns a list: its record `ThingList` carries the records in `items`.
// `kind` and `project_id` have no `api:` name, so they are inputs of the read and not copied from
// the record. `api` may hold several keys of the `api:` section, each indented by two spaces and
// ending with a newline.
base::Result<Resource> LoadListed(const std::string& api) {
  return LoadResource({.file = "things.yaml",
                       .text = "type: velmora_things\napi:\n  file: things\n  record: ThingList\n  area: things\n" +
                               api +
                               "attributes:\n"
                               "  items: {kind: list_nested, computed: true, api: items, attributes: "
                               "{id: {kind: string, computed: true, api: id}}}\n"
                               "  kind: {kind: string, optional: true}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n",
                       .data_source = true});
}

// Covers the generated read without a choice, where every listed record goes into the state.
TEST(TfgenDataSourceLookup, WithoutAReadHookReadsEveryListedRecordSorted) {
  // `records` is needed because the description's own record is the wrapper, `ThingList`, while
  // the call lists `Thing`.
  auto r = LoadListed(
      "  include: [internal/datasources/things/things.h]\n  hooks: {Listed: things::trim}\n"
      "  lookup: {list: ListThings, query: {Kind: kind}, summary: List things, records: Thing, sort: Id}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/data_sources/things.yaml");
  // The element type comes from `records`: a vector of `Thing`, not of `ThingList`.
  EXPECT_NE(files.at("data_source_things_lookup.h").find("inline std::vector<::gen::Thing> List("), std::string::npos);
  const std::string u = files.at("data_source_things_datasource.cpp");
  EXPECT_NE(u.find("#include \"codegen/generated/data_source_things_lookup.h\"\n"), std::string::npos) << u;
  // The source includes the lookup's header and must not name the API's header itself.
  EXPECT_EQ(u.find("things.api.gen.h"), std::string::npos) << u;
  // The project is filled first because `List` sends it. Sorting comes before the hook, so the
  // order follows each `Id` as it was listed. `Sync` writes onto `model`, not onto an empty one as
  // in the read of one record, so the configured `kind` and the filled project stay in the state.
  // An error in the copy returns before any state is set.
  EXPECT_NE(
      u.find("  static void Read(const common::clientAPI& client, const base::Context& ctx, Model& model,\n"
             "                   tf::datasource::ReadResponse& resp) {\n"
             "    projectscope::Fill(&model.ProjectId, client.DefaultProject(), resp.diagnostics);\n"
             "    if (resp.diagnostics.HasError()) return;\n"
             "    auto listed = List(ctx, client, model.ProjectId.ValueString(), common::OptionalString(model.Kind), "
             "resp.diagnostics);\n"
             "    if (resp.diagnostics.HasError()) return;\n"
             "    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });\n"
             "    for (auto& c : listed) ::things::trim(c);\n"
             "    ::gen::ThingList all;\n"
             "    all.Items = std::move(listed);\n"
             "    ::data_source_things::Sync(model, all, resp.diagnostics);\n"
             "    if (resp.diagnostics.HasError()) return;\n"
             "    resp.diagnostics.Append(resp.state.Set(model));\n"
             "  }\n"),
      std::string::npos)
      << u;
}

// Refusals of a read that lists every record: the element's type or a usable sort member is
// missing, or a key belongs to another kind of read.
TEST(TfgenDataSourceLookup, RefusesAReadItCannotMake) {
  // The mapping is left open on purpose; a case using it adds its keys and the closing brace.
  const std::string lookup = "  lookup: {list: ListThings, summary: List things, records: Thing";
  // The last case has no lookup at all: a `Listed` hook beside an ordinary `read` is refused,
  // since it is the lookup's read that calls it.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  lookup: {list: ListThings, summary: List things}\n", "lookup: records names the listed record"},
      {lookup + ", sort: id}\n", "lookup: sort names the records' member they are sorted by"},
      {"  lookup: {list: ListThings, summary: List things, by_id: {call: GetThing, summary: Read thing}}\n",
       "lookup: by_id is of the read of the one record chosen"},
      {"  lookup: {list: ListThings, summary: List things}\n  hooks: {Listed: things::trim}\n",
       "lookup: records names the listed record"},
      {"  hooks: {Listed: things::trim}\n  read: {call: ListThings, summary: List things}\n",
       "a Listed hook is of the read a lookup makes"},
  };
  for (const auto& c : cases) {
    auto r = LoadListed(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The file is `things.yaml` here, as `LoadListed` names it, not the `thing.yaml` of
    // `LoadLookup`.
    EXPECT_NE(r.error().Text().find("things.yaml: api: " + c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
