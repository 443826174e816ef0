/*
 * Checks the `sync_defaults` key from description to generated text. LoadGadget wraps the given
 * section lines in a fixed set of attributes and loads the result; GadgetHeader emits an accepted
 * resource and picks out its API header. One test looks at the end of the generated copy, the
 * other at the loader's error for each misuse.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things`, with `api` the lines of its section;
// `mapped`, its id and label map onto the record's fields.
base::Result<Resource> LoadGadget(const std::string& api, bool mapped = true) {
  // The attributes are chosen to reach different checks: keep, mode and tries have a default of a
  // kind the form takes, note has no default, tags has one of a kind the form does not take, and
  // label has a fitting default but is read from the answer when `mapped` is true.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true" + std::string(mapped ? ", api: id" : "") + "}\n"
                               "  keep: {kind: bool, optional: true, computed: true, default: false}\n"
                               "  mode: {kind: string, optional: true, computed: true, default: quick}\n"
                               "  tries: {kind: int64, optional: true, computed: true, default: 3}\n"
                               "  label: {kind: string, optional: true, computed: true, default: x" +
                               std::string(mapped ? ", api: label" : "") + "}\n"
                               "  note: {kind: string, optional: true}\n"
                               "  tags: {kind: map, element: string, optional: true, computed: true,\n"
                               "         default: {a: b}}\n"});
}

std::string GadgetHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenSyncDefaults, TheCopyEndsWithTheDefaultsOfTheInputsTheStateHoldsNoneOf) {
  // The names are listed in another order than the attributes are declared (keep, mode, tries), so
  // the expected text shows that the lines follow the list.
  auto r = LoadGadget("  record: Gadget\n  sync_defaults: [tries, keep, mode]\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The literal starts with the read of label and ends with the function's closing brace. That
  // pins the defaults behind the last field read and leaves no room for a line after them.
  EXPECT_NE(GadgetHeader(*r).find(
                "  m.Label = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Label, r.Label, diags);\n"
                "  // The inputs no answer carries: their defaults while the state holds none.\n"
                "  if (!tf::types::Known(m.Tries)) m.Tries = tf::types::Int64Value::Known(3);\n"
                "  if (!tf::types::Known(m.Keep)) m.Keep = tf::types::BoolValue::Known(false);\n"
                "  if (!tf::types::Known(m.Mode)) m.Mode = tf::types::StringValue::Known(\"quick\");\n"
                "}\n"),
            std::string::npos)
      << GadgetHeader(*r);
  auto without = LoadGadget("  record: Gadget\n");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(GadgetHeader(*without).find("their defaults"), std::string::npos);
}

TEST(TfgenSyncDefaults, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  record: Gadget\n  sync_defaults: []\n", "sync_defaults lists attributes"},
      {"  record: Gadget\n  sync_defaults: [size]\n", "sync_defaults: \"size\" is no attribute"},
      {"  record: Gadget\n  sync_defaults: [keep, keep]\n", "sync_defaults: \"keep\" is named twice"},
      {"  record: Gadget\n  sync_defaults: [note]\n",
       "sync_defaults: note: names a bool, string or int64 attribute with a default"},
      {"  record: Gadget\n  sync_defaults: [tags]\n",
       "sync_defaults: tags: names a bool, string or int64 attribute with a default"},
      {"  record: Gadget\n  sync_defaults: [label]\n", "sync_defaults: label: the answer carries it, by its read rule"},
  };
  // The prefix `gadget.yaml: api: ` is added to every row here, so the rows hold just the part
  // that differs.
  for (const auto& c : cases) {
    auto r = LoadGadget(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find("gadget.yaml: api: " + c.error), std::string::npos) << r.error().Text();
  }
  // keep would be accepted in a section with a record; here the missing record is refused before
  // the names are looked at. With `mapped` false, id and label name no record field either, so the
  // list is what asks for the record.
  auto unrecorded = LoadGadget("  bodies: {create: GadgetRequest}\n  sync_defaults: [keep]\n", false);
  ASSERT_FALSE(unrecorded.has_value());
  EXPECT_NE(unrecorded.error().Text().find("gadget.yaml: api: sync_defaults: the copy of the record gives them: name "
                                           "the record"),
            std::string::npos)
      << unrecorded.error().Text();
}

}  // namespace
}  // namespace tfgen
