/*
 * Checks the import form from YAML text to emitted header. Each test builds a small bucket
 * description around an `import` line and loads it, then looks either for exact C++ text in the
 * header or for a fragment of the loader's error. The fixture puts the varying lines inside the
 * api section and lets a test swap the attributes.
 */
#include "tools/tfgen/default_project_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// force_destroy has no `api` key and defaults to false, which is what provider_only asks for;
// `name` is a string with an API field, so it serves as a flag that must be refused. The two-space
// indent places each entry under `attributes:`.
constexpr const char* kBucketAttributes =
    "  bucket_id: {kind: string, computed: true, api: bucketId}\n"
    "  force_destroy: {kind: bool, optional: true, computed: true, default: false}\n"
    "  name: {kind: string, required: true, api: name}\n"
    "  project_id: {kind: string, optional: true, computed: true}\n";

// A description whose api section ends with `tail` (its lines), of
// `attributes`.
base::Result<Resource> LoadBucket(const std::string& tail, const std::string& attributes = kBucketAttributes) {
  // `tail` lands between the api section's keys and the top-level `attributes:`, so its lines need
  // two leading spaces to belong to api, and a final newline to keep `attributes:` on a line of
  // its own.
  return LoadResource({.file = "bucket.yaml", .text = "type: velmora_bucket\napi:\n  file: buckets\n  record: Bucket\n"
                                                      "  bodies: {create: CreateBucketRequest}\n"
                                                      "  read: {call: GetBucket, path: [project_id, bucket_id], "
                                                      "summary: Read bucket}\n" +
                                                          tail + "attributes:\n" + attributes});
}

TEST(TfgenDefaultProjectImport, TheFrameImportsInTheProvidersProjectAndSetsTheProviderOnlyFlags) {
  auto r = LoadBucket(
      "  import: {project_or_default: {id: bucket_id, summary: Import bucket, detail: \"expected it, got \", "
      "provider_only: [force_destroy]}}\n");
  // Stops here on a failed load, since `*r` below needs a value, and prints the loader's text.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/bucket.yaml").at("resource_bucket_api.h");
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\""), std::string::npos) << h;
  // The text is matched whole, with its line breaks and alignment, so a changed indent in
  // DefaultProjectImportLines fails here just as a changed argument would.
  EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {\n"
                   "    common::ImportProjectOrDefault(req, resp, default_project, \"bucket_id\", \"Import bucket\",\n"
                   "                                   \"expected it, got \",\n"
                   "                                   {\"force_destroy\"});\n"
                   "  }\n"),
            std::string::npos)
      << h;

  // Without provider_only the form has three keys and the flag list comes out empty, yet the call
  // still passes `{}` as its last argument.
  r = LoadBucket("  import: {project_or_default: {id: bucket_id, summary: Import bucket, detail: \"got \"}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string without = Emit(*r, "codegen/bucket.yaml").at("resource_bucket_api.h");
  EXPECT_NE(without.find("                                   {});\n"), std::string::npos) << without;
}

TEST(TfgenDefaultProjectImport, RefusesAFormThatDoesNotFit) {
  // An empty `attributes` stands for kBucketAttributes. The key of the last case names no known
  // form, so the text expected there is the list of forms, not one of ReadDefaultProjectImport's
  // errors.
  const struct {
    std::string import;
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  import: {project_or_default: {id: bucket_id, summary: Import bucket}}\n", "",
       "a mapping of its id, its summary and its detail"},
      {"  import: {project_or_default: {id: bucket_id, summary: S, detail: D, extra: E}}\n", "",
       "a mapping of its id, its summary and its detail"},
      {"  import: {project_or_default: bucket_id}\n", "", "a mapping of its id, its summary and its detail"},
      {"  import: {project_or_default: {id: nope, summary: S, detail: D}}\n", "",
       "id: \"nope\" is not a string attribute other than project_id"},
      {"  import: {project_or_default: {id: project_id, summary: S, detail: D}}\n", "",
       "id: \"project_id\" is not a string attribute other than project_id"},
      {"  import: {project_or_default: {id: bucket_id, summary: S, detail: D}}\n",
       "  bucket_id: {kind: string, computed: true, api: bucketId}\n  name: {kind: string, required: true, api: name}\n"
       "  project_id: {kind: int64, optional: true, computed: true}\n",
       "the identifier sets project_id, a string attribute"},
      {"  import: {project_or_default: {id: bucket_id, summary: S, detail: D, provider_only: force_destroy}}\n", "",
       "provider_only lists bool attributes"},
      {"  import: {project_or_default: {id: bucket_id, summary: S, detail: D, provider_only: [name]}}\n", "",
       "provider_only: \"name\" is not a bool attribute of no API field that defaults to false"},
      {"  import: {project_or_default: {id: bucket_id, summary: S, detail: D, provider_only: [force_destroy]}}\n",
       "  bucket_id: {kind: string, computed: true, api: bucketId}\n"
       "  force_destroy: {kind: bool, optional: true, computed: true, default: true}\n"
       "  project_id: {kind: string, optional: true, computed: true}\n",
       "provider_only: \"force_destroy\" is not a bool attribute of no API field that defaults to false"},
      {"  import: {project_or_default: {id: bucket_id, summary: S, detail: D, "
       "provider_only: [force_destroy, force_destroy]}}\n",
       "", "provider_only: \"force_destroy\" is named twice"},
      {"  import: {project_default: {id: bucket_id, summary: S, detail: D}}\n", "",
       "singleton, refused, split, project_or_default, slashed or project_and_integer"},
  };
  for (const auto& c : cases) {
    auto r = c.attributes.empty() ? LoadBucket(c.import) : LoadBucket(c.import, c.attributes);
    ASSERT_FALSE(r.has_value()) << c.import;
    // The first check pins where the error points, file then section then key; the second pins the
    // reason, so a case cannot pass by failing for another cause.
    EXPECT_NE(r.error().Text().find("bucket.yaml: api: import"), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
