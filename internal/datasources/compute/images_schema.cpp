// velmora_compute_images' schema (images.h).
#include "internal/datasources/compute/images.h"

#include <string>
#include <string_view>
#include <utility>

#include "framework/validator/string_validators.h"
#include "internal/datasources/compute/image_model.h"

namespace compute {

namespace schema = tf::schema;
using tf::tftypes::Type;

namespace {

// Describes what readImages does: sortNewestFirst gives the order, and the "No matching image"
// error is the failure promised for `most_recent`. A change to either has to be carried into this
// text.
constexpr std::string_view kImagesMarkdownDescription =
    "Lists the images a project can see — its own, those shared with it, public ones and the platform catalogue "
    "— filtered and newest first. With `most_recent = true`, `id` is the newest match and the read fails when "
    "nothing matches, so that an image reference taken from `id` (a launch template's image, say) moves to a "
    "recipe's latest output on the next apply. Deprecated images are left out unless `include_deprecated` is "
    "set.";

}  // namespace

// Builds a fresh schema on each call. The attribute names must agree with the kFields of imgsModel
// and imgsFilterModel, which tie each name to a member: "most_recent" here goes with MostRecent
// there. An attribute added on one side needs its counterpart on the other.
schema::Schema imagesSchema() {
  // Elements of `images` start from the same read-only attributes as the single-image data source,
  // so the two describe an image alike.
  schema::Attributes element = imgReadOnlyAttributes();
  // Computed here, whereas velmora_compute_image requires `id` because it is the key of that
  // lookup.
  element.emplace("id", schema::StringAttribute({.computed = true}));
  element.emplace("project_id", schema::StringAttribute({.computed = true}));
  schema::Schema s;
  s.markdown_description = std::string(kImagesMarkdownDescription);
  // Optional attributes are inputs and computed ones are filled by setImagesState; `project_id` is
  // both, so a project left out is written back as the one the read chose. `owner` and
  // `architecture` accept fixed values, while `distribution` is free text compared for equality.
  // `filter` is a single nested object, matching the optional imgsFilterModel in the model.
  // `element` is moved from in this list and must not be used after it.
  s.attributes = {
      {"project_id", schema::StringAttribute({.optional = true,
                                              .computed = true,
                                              .markdown_description = "Project whose view of the registry is "
                                                                      "listed (defaults to the provider's "
                                                                      "`project`)."})},
      {"filter",
       schema::SingleNestedAttribute(
           {
               {"name", schema::StringAttribute(
                            {.optional = true, .markdown_description = "Exact name, or a glob (`web-*`)."})},
               {"owner", schema::StringAttribute({.optional = true,
                                                  .markdown_description = "`self`, `shared`, `public` or `system`.",
                                                  .validators = {tf::validator::StringOneOf(
                                                      {"self", "shared", "public", "system"})}})},
               {"distribution",
                schema::StringAttribute(
                    {.optional = true, .markdown_description = "OS distribution (`ubuntu`, `debian`, …)."})},
               {"architecture",
                schema::StringAttribute(
                    {.optional = true, .validators = {tf::validator::StringOneOf({"amd64", "arm64"})}})},
               {"tag", schema::MapAttribute(Type::String(),
                                            {.optional = true,
                                             .markdown_description = "Tags the image must carry with these values."})},
           },
           {.optional = true, .markdown_description = "All set members must match."})},
      {"most_recent",
       schema::BoolAttribute({.optional = true,
                              .markdown_description =
                                  "Return only the newest match in `id`; fail when there is none."})},
      {"include_deprecated", schema::BoolAttribute({.optional = true})},
      {"id", schema::StringAttribute({.computed = true,
                                      .markdown_description = "The newest matching image's id (null when nothing "
                                                              "matched and `most_recent` is unset)."})},
      {"ids", schema::ListAttribute(Type::String(),
                                    {.computed = true, .markdown_description = "Matching image ids, newest first."})},
      {"images", schema::ListNestedAttribute(std::move(element), {.computed = true})},
  };
  return s;
}

}  // namespace compute
