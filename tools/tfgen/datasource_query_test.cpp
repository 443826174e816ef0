// A data source's read whose call takes parameters the configuration gives.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Builds a data source around the given lines of its `api:` section, which need two spaces of
// indentation and a closing newline. `kind` can serve as a filter; `size` is an int64, there to be
// refused as one. Neither has an `api:` name, since they are inputs and not copied from the
// record.
base::Result<Resource> LoadFiltered(const std::string& api) {
  return LoadResource({.file = "things.yaml",
                       .text = "type: velmora_things\napi:\n  file: things\n  record: ThingList\n  area: things\n" + api +
                               "attributes:\n"
                               "  kind: {kind: string, optional: true}\n"
                               "  size: {kind: int64, optional: true}\n"
                               "  names: {kind: list, element: string, computed: true, api: names}\n",
                       .data_source = true});
}

// Compares the whole generated `Get`, for a mapping and for `query: none`.
TEST(TfgenDataSourceQuery, SendsEachFilterTheConfigurationKnowsByAddress) {
  auto r = LoadFiltered("  read: {call: ListThings, query: {Kind: kind}, summary: List things}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string u = Emit(*r, "codegen/data_sources/things.yaml").at("data_source_things_datasource.cpp");
  // `{Kind: kind}` sets the parameter `Kind` from `config.Kind` under a `Known` guard. The read
  // has no path, so `ctx` is followed directly by `&params`.
  EXPECT_NE(u.find("  static constexpr const char* kRead = \"List things\";\n"
                   "  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {\n"
                   "    ::gen::ListThingsParams params;\n"
                   "    if (tf::types::Known(config.Kind)) params.Kind.emplace(config.Kind.ValueString());\n"
                   "    return c.things->ListThingsWithResponse(ctx, &params);\n"
                   "  }\n"),
            std::string::npos)
      << u;

  // `query: none` sends the parameters with none set.
  auto none = LoadFiltered("  read: {call: ListThings, query: none, summary: List things}\n");
  ASSERT_TRUE(none.has_value()) << none.error().Text();
  const std::string n = Emit(*none, "codegen/data_sources/things.yaml").at("data_source_things_datasource.cpp");
  // The parameters are still declared and passed, because the call takes them; `Model&` has no
  // name, as nothing is read from it.
  EXPECT_NE(n.find("  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model&) {\n"
                   "    ::gen::ListThingsParams params;\n"
                   "    return c.things->ListThingsWithResponse(ctx, &params);\n"
                   "  }\n"),
            std::string::npos)
      << n;
}

// Covers what `query` may not be, and that it cannot stand beside a Get hook.
TEST(TfgenDataSourceQuery, RefusesAFilterOfNoStringAttributeAndAGetHookBesideIt) {
  // Both forms of `query`, the mapping and `none`, are tried with the hook, since either one asks
  // for a generated `Get`. `query: all` shows that `none` is the one bare word accepted here
  // besides a mapping.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  read: {call: ListThings, query: {Size: size}, summary: List things}\n",
       "things.yaml: api: read: query: Size names a member of the call's parameters (VpcId) and a string attribute"},
      {"  read: {summary: List things, query: {Kind: kind}}\n  include: [internal/datasources/things/things.h]\n"
       "  hooks: {Get: things::listThings}\n",
       "things.yaml: api: read: query is the generated Get's; a Get hook makes its own"},
      {"  read: {summary: List things, query: none}\n  include: [internal/datasources/things/things.h]\n"
       "  hooks: {Get: things::listThings}\n",
       "things.yaml: api: read: query is the generated Get's; a Get hook makes its own"},
      {"  read: {call: ListThings, query: all, summary: List things}\n",
       "things.yaml: api: read: query is a mapping of the call's parameters to attributes"},
  };
  for (const auto& c : cases) {
    auto r = LoadFiltered(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The expected texts carry the file and section themselves, so nothing is put in front of
    // them.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
