// A delete whose call takes parameters of fixed values.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Ends inside the api section, so a delete line appended to it needs two leading spaces to belong
// there.
constexpr const char* kParamsHead = R"(type: velmora_thing
api:
  file: things
  record: Thing
  read: {call: GetThing, path: [id], summary: Read thing}
)";
// Starts at the left margin, which closes the api section.
constexpr const char* kParamsAttributes = R"(attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadParams(const std::string& del) {
  return LoadResource({.file = "thing.yaml", .text = kParamsHead + del + kParamsAttributes});
}

TEST(TfgenDeleteParams, TheDeleteSendsItsParametersByAddress) {
  auto r = LoadParams("  delete: {call: DeleteThing, path: [id], params: {Force: true}, summary: Delete thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // `Force: true` becomes an assignment, and the struct goes last, after the path argument that
  // `id` in `path` turns into.
  EXPECT_NE(h.find("    ::gen::DeleteThingParams params;\n"
                   "    params.Force = true;\n"
                   "    return t.client.things->DeleteThingWithResponse(ctx, m.Id.ValueString(), &params);\n"),
            std::string::npos)
      << h;
}

TEST(TfgenDeleteParams, RefusesParametersThatAreNotFlagsOfADeleteThatDoesNotWait) {
  // A lower-case member and a value that is no bool fail in the loop over the members. The third
  // case has a good mapping and fails before that loop, since a delete with `wait` may not take
  // fixed parameters.
  const struct {
    std::string del, error;
  } cases[] = {
      {"  delete: {call: DeleteThing, path: [id], params: {force: true}, summary: Delete thing}\n",
       "thing.yaml: api: delete: params: force names a member of the call's parameters (Force) and a flag"},
      {"  delete: {call: DeleteThing, path: [id], params: {Force: soon}, summary: Delete thing}\n",
       "thing.yaml: api: delete: params: Force names a member of the call's parameters (Force) and a flag"},
      {"  delete: {call: DeleteThing, path: [id], params: {Force: true}, summary: Delete thing,\n"
       "           wait: {noun: thing, accepted: typed}}\n",
       "thing.yaml: api: delete: params: a mapping of fixed values is a delete's that waits for nothing"},
  };
  for (const auto& c : cases) {
    auto r = LoadParams(c.del);
    // Asserted, not merely expected, because r.error() below needs a failed load.
    ASSERT_FALSE(r.has_value()) << c.del;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
