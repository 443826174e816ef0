// velmora_compute_image_share's set difference.
#include "internal/resources/images/image_share.h"
#include "codegen/generated/resource_compute_image_share_resource.h"

#include <gtest/gtest.h>

namespace images {
namespace {

using Strings = std::vector<std::string>;

// The inputs are deliberately out of order, and whole vectors are compared, so the order of the
// results counts too. Wanting nothing while {p-z, p-a} is current removes p-a and then p-z.
TEST(ImageShareDiff, AddsAndRemovesSorted) {
  struct Case {
    const char* name;
    Strings wanted, current, add, remove;
  };
  const Case cases[] = {
      {"one swapped", {"p-c", "p-b"}, {"p-b", "p-a"}, {"p-c"}, {"p-a"}},
      {"one added", {"p-b", "p-a"}, {"p-a"}, {"p-b"}, {}},
      {"nothing", {"p-a"}, {"p-a"}, {}, {}},
      {"all gone", {}, {"p-z", "p-a"}, {}, {"p-a", "p-z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = diffProjects(c.wanted, c.current);
    EXPECT_EQ(d.add, c.add);
    EXPECT_EQ(d.remove, c.remove);
  }
}

TEST(ImageShareImport, TheProjectAndTheImageAtTheFirstSlashTheWholeIdentifierTheId) {
  const base::Context ctx = base::Context::Background();
  auto r = resource_compute_image_share::NewResource();
  tf::resource::SchemaResponse schema;
  r->Schema(ctx, {}, schema);
  // One good identifier and three that lack a part: no slash at all, an empty project and an empty
  // image.
  for (const std::string id : {"p-1/img-1", "p-1", "/img-1", "p-1/"}) {
    // The state starts null and points at the schema, which has to live as long as the response.
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema.schema, tf::tftypes::Value::Null(schema.schema.GetType()))};
    // A cast to a reference throws if the resource has no import, so that would fail the test
    // here.
    dynamic_cast<tf::resource::ResourceWithImportState&>(*r).ImportState(ctx, {.id = id}, resp);
    if (id != "p-1/img-1") {
      ASSERT_TRUE(resp.diagnostics.HasError()) << id;
      EXPECT_EQ(resp.diagnostics[0].summary, "Import image share");
      EXPECT_EQ(resp.diagnostics[0].detail, "import id must be <project-id>/<img-id>") << "the identifier left out";
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError());
    resource_compute_image_share::ComputeImageShareModel m;
    ASSERT_FALSE(resp.state.Get(m).HasError());
    EXPECT_EQ(m.ProjectId.ValueString(), "p-1");
    EXPECT_EQ(m.ImageId.ValueString(), "img-1");
    // The id is the identifier as given, not rebuilt by a later read.
    EXPECT_EQ(m.Id.ValueString(), "p-1/img-1");
  }
}

}  // namespace
}  // namespace images
