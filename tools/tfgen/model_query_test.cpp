// A read and a delete whose calls take parameters the model gives.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Ends inside the `api` mapping, so the steps a test appends need an indent of two spaces to
// become members of `api`.
constexpr const char* kQueryHead = R"(type: velmora_thing
api:
  file: things
  record: Thing
)";
// Starts at column zero, which closes `api` again. The kinds matter to the cases: `vpc_id` is the
// one string a query may name, `size` is an int64 to be refused, and `id` is an int64, so the path
// argument is read with ValueInt64().
constexpr const char* kQueryAttributes = R"(attributes:
  id: {kind: int64, computed: true, api: id}
  size: {kind: int64, optional: true, api: size}
  vpc_id: {kind: string, required: true, api: vpcId}
)";

// The pieces are joined as plain text, so `steps` must end with a newline or the attributes would
// run on from its last line. The name thing.yaml is what the expected errors begin with.
base::Result<Resource> LoadQuery(const std::string& steps) {
  return LoadResource({.file = "thing.yaml", .text = kQueryHead + steps + kQueryAttributes});
}

// Both steps are loaded together, since each has its own call and so its own parameter type:
// GetThingParams for the read, DeleteThingParams for the delete.
TEST(TfgenModelQuery, TheReadAndTheDeleteSendTheModelsValuesByAddress) {
  auto r = LoadQuery(
      "  read: {call: GetThing, path: [id], query: {VpcId: vpc_id}, summary: Read thing}\n"
      "  delete: {call: DeleteThing, path: [id], query: {VpcId: vpc_id}, summary: Delete thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The whole body is matched as one run of text, which fixes the order: the parameters are
  // declared, filled from the model, then passed by address after the path argument.
  EXPECT_NE(h.find("  static auto Get(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    ::gen::GetThingParams params;\n"
                   "    params.VpcId = m.VpcId.ValueString();\n"
                   "    return t.client.things->GetThingWithResponse(ctx, m.Id.ValueInt64(), &params);\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    ::gen::DeleteThingParams params;\n"
                   "    params.VpcId = m.VpcId.ValueString();\n"
                   "    return t.client.things->DeleteThingWithResponse(ctx, m.Id.ValueInt64(), &params);\n"),
            std::string::npos)
      << h;
}

// Each description has one fault in its step, and the error must name the file, the step and, for
// a wrong entry, the entry's key.
TEST(TfgenModelQuery, RefusesAQueryThatNamesNoStringAttributeOrIsNoReadsOrDeletes) {
  // The first three cases fail on the entry itself: a key in lower camel case, an int64 attribute,
  // and a name no attribute has. They share one message. The others fail on the shape of `query`,
  // on `params` beside it, and on a step that is neither read nor delete.
  const struct {
    std::string steps, error;
  } cases[] = {
      {"  read: {call: GetThing, path: [id], query: {vpcId: vpc_id}, summary: Read thing}\n",
       "thing.yaml: api: read: query: vpcId names a member of the call's parameters (VpcId) and a string attribute"},
      {"  read: {call: GetThing, path: [id], query: {VpcId: size}, summary: Read thing}\n",
       "thing.yaml: api: read: query: VpcId names a member of the call's parameters (VpcId) and a string attribute"},
      {"  read: {call: GetThing, path: [id], query: {VpcId: nothing}, summary: Read thing}\n",
       "thing.yaml: api: read: query: VpcId names a member of the call's parameters (VpcId) and a string attribute"},
      {"  read: {call: GetThing, path: [id], query: [vpc_id], summary: Read thing}\n",
       "thing.yaml: api: read: query is a mapping of the call's parameters to attributes"},
      {"  delete: {call: DeleteThing, path: [id], query: {VpcId: vpc_id}, params: none, summary: Delete thing}\n",
       "thing.yaml: api: delete: query takes no params or wait beside it"},
      {"  update: {call: UpdateThing, path: [id], query: {VpcId: vpc_id}, summary: Update thing}\n",
       "thing.yaml: api: update: query is a read's or a delete's"},
  };
  // The ASSERT ends the test at the first description that loads, because there is no error to
  // read from it. The message is searched for as a part of the text, so it may have more around
  // it.
  for (const auto& c : cases) {
    auto r = LoadQuery(c.steps);
    ASSERT_FALSE(r.has_value()) << c.steps;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// Ends inside `write`, one level deeper than kQueryHead: what follows needs four spaces to belong
// to `write`, while a line with two spaces falls back to `api`.
constexpr const char* kWrittenType = R"(type: velmora_dial
api:
  file: dials
  record: Dial
  area: dials
  bodies: {put: PutDialRequest}
  write:
    create: Create dial
    update: Update dial
)";
// The lines of a plain write, used when a test varies only the read. A test that passes its own
// text replaces all of them, so it has to repeat `call` and `body` if it needs them.
constexpr const char* kWrittenCall = R"(    call: PutDial
    body: put
)";
// `arn` is the string the queries name, and `level` is the int64 that the refusal cases put in its
// place.
constexpr const char* kWrittenAttributes = R"(attributes:
  id: {kind: string, computed: true, api: name}
  arn: {kind: string, required: true, api: {field: arn, send: []}}
  level: {kind: int64, required: true, api: level}
)";

// The call's lines come before the read's. Text that drops back to the indent of `api`, such as
// `hooks`, must therefore be in whichever piece comes last.
base::Result<Resource> LoadWritten(const std::string& read, const std::string& call = kWrittenCall) {
  return LoadResource({.file = "dial.yaml", .text = kWrittenType + call + read + kWrittenAttributes});
}

// The read has a query but no path, so the expected call takes just the context and the address of
// the parameters.
TEST(TfgenModelQuery, TheWritesReadSendsTheModelsValuesByAddress) {
  auto r = LoadWritten("    read: {call: ListDials, query: {Arn: arn}, summary: Read dial}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  // The match runs on to the closing `};`, so it also proves that Get follows kReadSetting and is
  // the last member of its struct.
  EXPECT_NE(c.find("  static constexpr const char* kReadSetting = \"Read dial\";\n"
                   "  template <class Tools>\n"
                   "  static auto Get(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    ::gen::ListDialsParams params;\n"
                   "    params.Arn = m.Arn.ValueString();\n"
                   "    return t.client.dials->ListDialsWithResponse(ctx, &params);\n"
                   "  }\n"
                   "};\n"),
            std::string::npos)
      << c;
}

// Here the query belongs to the write, and the read has none. The parameters must be filled after
// the early return on errors and before the call, which takes them ahead of the body.
TEST(TfgenModelQuery, TheWriteSendsTheModelsValuesByAddressBeforeTheBody) {
  auto r = LoadWritten("    read: {call: ListDials, summary: Read dial}\n",
                       "    call: PutDial\n    body: put\n    query: {Arn: arn}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  EXPECT_NE(c.find("    if (diags.HasError()) return false;\n"
                   "    ::gen::PutDialParams params;\n"
                   "    params.Arn = m.Arn.ValueString();\n"
                   "    const auto answer = t.client.dials->PutDialWithResponse(ctx, &params, body);\n"),
            std::string::npos)
      << c;
}

// Covers the read inside `write` and the write itself, which report under different places: `api:
// write: read:` and `api: write:`. The messages say (VpcId) even for an entry named Arn, because
// that part is a fixed example.
TEST(TfgenModelQuery, RefusesAWritesQueryThatNamesNoStringAttributeOrNoCall) {
  // A case sets the piece that holds its fault. Where `read` is empty, the write stands alone,
  // which lets `call` end with `include` and `hooks` at the indent of `api`. In the Get hook's
  // case the read comes last, so it carries those lines itself.
  const struct {
    std::string read, call, error;
  } cases[] = {
      {"    read: {call: ListDials, query: {Arn: level}, summary: Read dial}\n", kWrittenCall,
       "dial.yaml: api: write: read: query: Arn names a member of the call's parameters (VpcId) and a string "
       "attribute"},
      {"    read: {call: ListDials, query: {arn: arn}, summary: Read dial}\n", kWrittenCall,
       "dial.yaml: api: write: read: query: arn names a member of the call's parameters (VpcId) and a string "
       "attribute"},
      {"    read: {call: ListDials, query: [arn], summary: Read dial}\n", kWrittenCall,
       "dial.yaml: api: write: read: query is a mapping of the call's parameters to attributes"},
      {"    read: {query: {Arn: arn}, summary: Read dial}\n  include: [internal/resources/dials/dial.h]\n"
       "  hooks: {Get: dials::getDial}\n",
       kWrittenCall, "dial.yaml: api: write: read: query is the call's: a hook that is the call sends its own"},
      // The write's own query, of its call.
      {"", "    query: {Arn: arn}\n  include: [internal/resources/dials/dial.h]\n  hooks: {Write: dials::writeDial}\n",
       "dial.yaml: api: write: query is the call's: a hook that is the call sends its own"},
      {"", "    call: PutDial\n    body: put\n    query: {Arn: level}\n",
       "dial.yaml: api: write: query: Arn names a member of the call's parameters (VpcId) and a string attribute"},
  };
  // Both pieces are printed when a description loads by mistake, since either may hold the fault
  // under test.
  for (const auto& c : cases) {
    auto r = LoadWritten(c.read, c.call);
    ASSERT_FALSE(r.has_value()) << c.read << c.call;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
