/*
 * Checks both halves of the path rule: which names are collected from an `api:` tree, and which
 * attributes of a loaded resource end up with the PathPart validator. The second half goes through
 * LoadResource, so it covers the loader's use of the rule and how each kind of validator sets
 * refuses_empty. One description serves all cases, with only the line of `zone` exchanged.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A member of a zone of a parent, read and deleted under them; `zone` is the
// zone's attribute line.
base::Result<Resource> LoadMember(const std::string& zone) {
  // The zone line is appended last, so it must carry its own two-space indent and newline to land
  // under `attributes:`. Only the read path names `zone`, which shows that one path is enough.
  return LoadResource({.file = "member.yaml",
                       .text = "type: velmora_member\n"
                               "api:\n"
                               "  file: things\n"
                               "  record: Member\n"
                               "  read: {call: GetMember, path: [project_id, parent_id, zone, id], summary: Read member}\n"
                               "  delete: {call: DeleteMember, path: [project_id, parent_id, id], summary: Delete member}\n"
                               "attributes:\n"
                               "  id: {kind: string, computed: true}\n"
                               "  parent_id: {kind: string, required: true}\n"
                               "  project_id:\n"
                               "    kind: string\n"
                               "    optional: true\n"
                               "    computed: true\n"
                               "    validators: [{shared: ProjectID}]\n"
                               "  label: {kind: string, optional: true}\n" +
                               zone});
}

constexpr const char* kZone = "  zone: {kind: string, optional: true}\n";

bool Refused(const Resource& r, const std::string& name) {
  for (const auto& a : r.attributes) {
    if (a.name == name) {
      // Validators are kept as generated code, so this compares text and must match the string
      // that RefuseEmptyPathParts pushes.
      return std::find(a.validators.begin(), a.validators.end(), "validators::PathPart()") != a.validators.end();
    }
  }
  // Without this failure a misspelled name would pass every case that expects false.
  ADD_FAILURE() << "no attribute " << name;
  return false;
}

TEST(TfgenPathParts, EveryPathNameAtAnyDepthIsFound) {
  const YAML::Node api = YAML::Load(
      "read: {path: [project_id, id]}\n"
      "steps: [{wait: {path: [parent_id]}}]\n"
      "import: {parts: [name]}\n");
  // `name` stands under `parts:`, not `path:`, and is left out, while `parent_id` is found inside
  // a step's wait.
  EXPECT_EQ(PathAttributeNames(api), (std::set<std::string>{"id", "parent_id", "project_id"}));
}

TEST(TfgenPathParts, AnInputOfAPathRefusesEmptyUnlessItsValidatorsDo) {
  struct Case {
    const char* name;
    std::string zone;  // the zone's attribute line
    std::string attribute;
    bool refused;
  };
  // The validator cases turn on whether "" gets through: `^[a-z]*$` matches it and one_of [a, ""]
  // lists it, so PathPart is added; a minimum length of 1 and one_of [a, b] refuse it already.
  const Case cases[] = {
      {"a required identifier without validators", kZone, "parent_id", true},
      {"a pattern that needs a character", kZone, "project_id", false},
      {"an attribute no path names", kZone, "label", false},
      {"a computed id the configuration never sets", kZone, "id", false},
      {"an optional input of one path", kZone, "zone", true},
      {"a regex that takes the empty text",
       "  zone: {kind: string, optional: true, validators: [{regex: \"^[a-z]*$\"}]}\n", "zone", true},
      {"a minimum length", "  zone: {kind: string, optional: true, validators: [{length_at_least: 1}]}\n", "zone",
       false},
      {"one of a few texts", "  zone: {kind: string, required: true, validators: [{one_of: [a, b]}]}\n", "zone",
       false},
      {"one of a few texts, the empty one among them",
       "  zone: {kind: string, required: true, validators: [{one_of: [a, \"\"]}]}\n", "zone", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = LoadMember(c.zone);
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    EXPECT_EQ(Refused(*r, c.attribute), c.refused);
    // This holds even where the attribute under test gets nothing, because parent_id is required,
    // has no validators and is in both paths.
    EXPECT_TRUE(r->uses_shared_validators);
  }
}

}  // namespace
}  // namespace tfgen
