/*
 * Runs `true_when` through LoadResource and Emit rather than calling its two functions directly.
 * One test looks for the emitted statements in the generated header; the other loads descriptions
 * that must be refused and checks the error text. Both share LoadTrueWhen, whose attributes are
 * chosen so that each refusal can be provoked by the mapping alone.
 */
#include "tools/tfgen/true_when.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description with a record, a read and the api section's `more` lines,
// whose attributes are the switch `done`, the text `status` copied as
// answered, `phase` copied as a time and the answered flag `ready`.
base::Result<Resource> LoadTrueWhen(const std::string& more) {
  // `more` lands inside the api mapping, so its lines need the two-space indent and a final
  // newline, or `attributes:` would not start a line of its own.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  read: {call: GetThing, path: [id], summary: Read thing}\n" + more +
                               "attributes:\n  id: {kind: string, computed: true, api: id}\n"
                               "  done: {kind: bool, optional: true, computed: true, default: false}\n"
                               "  ready: {kind: bool, computed: true, api: ready}\n"
                               "  status: {kind: string, computed: true, api: status}\n"
                               "  phase: {kind: string, computed: true, api: {field: phase, read: utc_time}}\n"});
}

TEST(TfgenTrueWhen, TheCopyTurnsTheSwitchOnAfterItsDefaultsOnceTheTextSaysSo) {
  auto r = LoadTrueWhen("  sync_defaults: [done]\n  true_when: {done: {status: [finished, closed]}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The default's line and the switch's lines form one search string, so the test also fails when
  // their order changes or something is emitted between them. The `done` and `status` keys appear
  // as the members Done and Status.
  EXPECT_NE(h.find("  if (!tf::types::Known(m.Done)) m.Done = tf::types::BoolValue::Known(false);\n"
                   "  // The switches the answer's state turns on.\n"
                   "  if (tf::types::Known(m.Status) && (m.Status.ValueString() == \"finished\" || "
                   "m.Status.ValueString() == \"closed\")) m.Done = tf::types::BoolValue::Known(true);\n"),
            std::string::npos)
      << h;
}

// Each case passes the checks ahead of the one it targets: `ready` is a bool, so it gets as far as
// the read rule, and `phase` is a string, so only its utc_time copy rules it out.
TEST(TfgenTrueWhen, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string more, error;
  } cases[] = {
      {"  true_when: [done]\n", "true_when maps switches to the text that turns each on"},
      {"  true_when: {status: {status: [finished]}}\n", "true_when: \"status\" is no bool attribute"},
      {"  true_when: {ready: {status: [finished]}}\n", "true_when: ready: the answer carries it"},
      {"  true_when: {done: {status: [finished], id: [x]}}\n", "true_when: done: one text attribute"},
      {"  true_when: {done: {phase: [finished]}}\n", "true_when: done: \"phase\" is no text attribute copied as answered"},
      {"  true_when: {done: {status: []}}\n", "true_when: done: status lists its values"},
      {"  true_when: {done: {status: [a, a]}}\n", "true_when: done: status: each value a text, named once"},
  };
  for (const auto& c : cases) {
    auto r = LoadTrueWhen(c.more);
    ASSERT_FALSE(r.has_value()) << c.more;
    // ReadTrueWhen's own text starts at true_when; the file and section prefix is put on by the
    // loading around it.
    EXPECT_TRUE(r.error().Text().starts_with("thing.yaml: api: ")) << r.error().Text();
    // The expected texts are fragments, some cut before the message ends, hence a search instead
    // of an equality.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.more << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
