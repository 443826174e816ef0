/*
 * Checks what a `read_back` list in a description turns into: a generated ReadBack function hooked
 * into the Frame's read, or a load error that names the file and the key. Both tests put the lines
 * under test into one small gadget description and load it from memory. The first then emits the
 * api header and searches it for exact text; the second looks at the error. The generated C++ is
 * compared as a string, so a change of spacing or wrapping in the emitter fails here too.
 */
#include "tools/tfgen/read_back.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things`, read by GetGadget, with `back` the
// lines of its read_back.
base::Result<Resource> LoadReadBack(const std::string& back, const std::string& hooks = "") {
  // Both strings land inside the `api:` mapping, so their lines need its two-space indent and a
  // closing newline; without the newline `attributes:` would run into their last line.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  record: Gadget\n"
                               "  read: {call: GetGadget, path: [project_id, id], summary: Read gadget}\n" +
                               hooks + back +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, required: true, api: projectId}\n"
                               "  port_id: {kind: string, computed: true, api: portId}\n"
                               "  groups: {kind: list, element: string, computed: true}\n"
                               "  size: {kind: int64, computed: true}\n"});
}

std::string ReadBackHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenReadBack, EachObjectIsReadOnTheIdTheModelHoldsAndItsFieldsCopied) {
  // The two copies use the two forms: `groups` maps to a field with a read rule, `size` to the
  // bare field name. The bare form comes out below as kAsAnswered, and `sizeBytes` as the member
  // SizeBytes.
  auto r = LoadReadBack(
      "  read_back:\n"
      "    - {call: GetPort, file: ports, path: [project_id, port_id], summary: Read groups, noun: port,\n"
      "       copy: {groups: {field: groupIds, read: same_members}, size: sizeBytes}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ReadBackHeader(*r);
  // The port's id guards the whole block, so a model without one sends no call. After the call
  // there are four ways on: a call error is reported, a 200 is copied into the model, a 404 leaves
  // the model as it was without an error, and another status becomes an error naming the noun and
  // the id.
  const std::string want =
      "inline void ReadBack(const common::frameTools& t, const base::Context& ctx, GadgetModel& m,\n"
      "                     tf::diag::Diagnostics& diags) {\n"
      "  if (const std::string id = velmoraclient::StringOrEmpty(m.PortId); !id.empty()) {\n"
      "    auto got = t.client.ports->GetPortWithResponse(ctx, m.ProjectId.ValueString(), id);\n"
      "    if (!got) {\n"
      "      diags.AddError(\"Read groups\", got.error().Text());\n"
      "    } else if (got->JSON200) {\n"
      "      m.Groups = common::fields::Read<common::fields::ReadRule::kSameMembers>(m.Groups, got->JSON200->GroupIds, "
      "diags);\n"
      "      m.Size = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Size, got->JSON200->SizeBytes, "
      "diags);\n"
      "    } else if (got->StatusCode() != 404) {\n"
      "      diags.AddError(\"Read groups\", \"port \" + id + \": \" + t.client.HTTPError(got->StatusCode(), "
      "got->Body).Text());\n"
      "    }\n"
      "  }\n"
      "}\n";
  EXPECT_NE(h.find(want), std::string::npos) << h;
  // Without this line in the Frame the function above would be written but not tied to the read.
  EXPECT_NE(h.find("  static constexpr auto AfterRead = ::resource_gadget::ReadBack;\n"), std::string::npos) << h;
  // The call lives in `ports` while the section's file is `things`, so the headers of `ports` have
  // to be added.
  for (const char* include : {"#include \"api/gen/ports.api.gen.h\"\n", "#include \"api/gen/ports.gen.h\"\n",
                              "#include \"internal/resources/common/resource_frame.h\"\n"}) {
    EXPECT_NE(h.find(include), std::string::npos) << include << h;
  }
  // The section's own file needs no header beside its own.
  auto own = LoadReadBack("  read_back:\n    - {call: GetPort, path: [port_id], summary: S, noun: port, copy: {size: size}}\n");
  // With no `file` the call goes to the section's own client, `things`, and a path of one
  // attribute leaves just the id after ctx.
  ASSERT_TRUE(own.has_value()) << own.error().Text();
  EXPECT_NE(ReadBackHeader(*own).find("t.client.things->GetPortWithResponse(ctx, id);"), std::string::npos) << ReadBackHeader(*own);
  auto without = LoadReadBack("");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  // The searched word is part of both the function and the AfterRead line, so one search covers
  // both.
  EXPECT_EQ(ReadBackHeader(*without).find("ReadBack"), std::string::npos);
}

TEST(TfgenReadBack, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // An entry that is complete but for its `copy`; the cases that append to it therefore fail on
  // what they add.
  const std::string ok = "call: GetPort, path: [port_id], summary: S, noun: port";
  const struct {
    // `back` and `hooks` go to LoadReadBack, and `error` is a part of the expected text. The cases
    // go from the shape of the list, through missing keys and the path, to the copy. `port_id` is
    // refused in a copy although it is declared; unlike `size` and `groups` it already names an
    // api field. The last case sets an AfterRead hook, the place the generated ReadBack itself
    // takes.
    std::string back, hooks, error;
  } cases[] = {
      {"  read_back: {call: GetPort}\n", "", "read_back lists the objects read back"},
      {"  read_back: [x]\n", "", "read_back: each entry maps its call"},
      {"  read_back:\n    - {" + ok + ", copy: {size: size}, when: x}\n", "", "read_back: unknown key \"when\""},
      {"  read_back:\n    - {path: [port_id], summary: S, noun: port, copy: {size: size}}\n", "",
       "read_back: call is a text"},
      {"  read_back:\n    - {call: GetPort, path: [port_id], noun: port, copy: {size: size}}\n", "",
       "read_back: summary is a text"},
      {"  read_back:\n    - {call: GetPort, path: [port_id], summary: S, copy: {size: size}}\n", "",
       "read_back: noun is a text"},
      {"  read_back:\n    - {call: GetPort, summary: S, noun: port, copy: {size: size}}\n", "",
       "GetPort: path lists the call's attributes"},
      {"  read_back:\n    - {call: GetPort, path: [size], summary: S, noun: port, copy: {groups: g}}\n", "",
       "path: \"size\" is not a top-level string attribute"},
      {"  read_back:\n    - {" + ok + "}\n", "", "GetPort: copy maps attributes to the record's fields"},
      {"  read_back:\n    - {" + ok + ", copy: {nope: size}}\n", "", "copy: \"nope\" is not a top-level attribute"},
      {"  read_back:\n    - {" + ok + ", copy: {port_id: size}}\n", "", "copy: \"port_id\" is not a top-level"},
      {"  read_back:\n    - {" + ok + ", copy: {size: {field: s, read: same_members}}}\n", "",
       "copy: size: read is as_answered, or same_members for a list"},
      {"  read_back:\n    - {" + ok + ", copy: {size: {read: as_answered}}}\n", "", "copy: size: names the record's field"},
      {"  read_back:\n    - {" + ok + ", copy: {size: size}}\n", "  hooks: {AfterRead: things::after}\n",
       "read_back follows the frame's read and its copy"},
  };
  for (const auto& c : cases) {
    auto r = LoadReadBack(c.back, c.hooks);
    ASSERT_FALSE(r.has_value()) << c.back;
    // The file and section must open the text, while the case's own words may stand further on and
    // be followed by more.
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.back << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
