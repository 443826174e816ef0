// The schema of velmora_compute_image.
#include <memory>
#include <string>

#include "framework/planmodifier/standard.h"
#include "framework/tfsdk/data.h"
#include "framework/validator/collection_validators.h"
#include "framework/validator/number_validators.h"
#include "framework/validator/string_validators.h"
#include "internal/resources/images/image.h"
#include "internal/resources/images/values.h"
#include "internal/validators/validators.h"

namespace images {

namespace schema = tf::schema;
namespace pm = tf::planmodifier;

namespace {

constexpr std::string_view kImageSchemaMarkdownDescription =
    "A project-owned machine image (SPEC-070). Created from a snapshot (`source_snapshot_id`) or captured from a "
    "running instance (`source_instance_id`, D-IMG-3) — exactly one. The resource blocks until the image is "
    "`active`. `visibility`, `deprecate_at` and `disabled` drive the publish / deprecate / disable actions "
    "(D-IMG-4/5); shares are a separate `velmora_compute_image_share`. Destroy deregisters the image; the "
    "snapshots an instance capture took for it go with it unless `deregister_keep_snapshots` is set. Import with "
    "`<project-id>/<img-id>`.";

// The architecture's default. On the snapshot path an unconfigured
// architecture is "amd64". An instance capture takes the instance's, which
// the plan cannot know: unconfigured on that path it is planned unknown on
// create and as the state holds it after. (A static default would plan
// "amd64" there, which an arm64 capture contradicts after apply and every
// later plan would replace.)
class defaultArchitecture final : public pm::Modifier {
 public:
  std::string Description() const override {
    return "Defaults to amd64; an instance capture's architecture is the instance's.";
  }
  void PlanModify(const base::Context&, const pm::Request& req, pm::Response& resp) const override {
    if (!req.config_value.IsNull() || req.config == nullptr || req.config->Raw().IsNull()) return;
    if (req.config->Raw().Attribute("source_instance_id").IsNull()) {
      resp.plan_value = tf::tftypes::Value::String("amd64");
    } else if (req.state != nullptr && !req.state->Raw().IsNull()) {
      resp.plan_value = req.state_value;
    } else {
      resp.plan_value = tf::tftypes::Value::Unknown(tf::tftypes::Type::String());
    }
  }
};

schema::Attributes BlockDeviceMappingAttributes() {
  schema::Attributes a;
  a.emplace("device_index", schema::Int64Attribute({.required = true, .validators = {tf::validator::Int64AtLeast(1)}}));
  a.emplace("volume_id", schema::StringAttribute({.required = true, .validators = {validators::ID("vol")}}));
  a.emplace("delete_on_termination", schema::BoolAttribute({.optional = true}));
  return a;
}

}  // namespace

schema::Schema imageSchema() {
  schema::Schema s;
  s.markdown_description = std::string(kImageSchemaMarkdownDescription);
  auto& a = s.attributes;
  a.emplace("id", computedString("Image ID (`img-*`).", true));
  a.emplace("project_id",
            schema::StringAttribute({.optional = true,
                                     .computed = true,
                                     .markdown_description = "Owning project; defaults to the provider's `project`.",
                                     .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                     .validators = {validators::ID("p")}}));
  a.emplace("name", schema::StringAttribute(
                        {.required = true,
                         .markdown_description = "Image name, unique within the project. Immutable.",
                         .plan_modifiers = {pm::RequiresReplace()},
                         .validators = {tf::validator::StringRegexMatches("^[a-z][a-z0-9-]{1,38}[a-z0-9]$")}}));
  a.emplace("display_name",
            schema::StringAttribute({.optional = true,
                                     .computed = true,
                                     .plan_modifiers = {pm::UseStateForUnknown()},
                                     .validators = {tf::validator::StringLengthBetween(1, 100)}}));
  a.emplace("description", schema::StringAttribute({.optional = true}));
  a.emplace("architecture",
            schema::StringAttribute(
                {.optional = true,
                 .computed = true,
                 .markdown_description = "`amd64` or `arm64`. Only honored on the snapshot path; an instance capture "
                                         "inherits the instance's.",
                 .plan_modifiers = {std::make_shared<defaultArchitecture>(), pm::RequiresReplace()},
                 .validators = {tf::validator::StringOneOf({"amd64", "arm64"})}}));
  for (const char* os : {"os_family", "os_distribution", "os_version"}) {
    a.emplace(os, schema::StringAttribute(
                      {.optional = true, .computed = true, .plan_modifiers = {pm::UseStateForUnknown()}}));
  }
  a.emplace("source_snapshot_id",
            schema::StringAttribute(
                {.optional = true,
                 .markdown_description = "Promote this snapshot (`snap-*`). Conflicts with `source_instance_id`.",
                 .plan_modifiers = {pm::RequiresReplace()},
                 .validators = {validators::ID("snap")}}));
  a.emplace("source_instance_id",
            schema::StringAttribute({.optional = true,
                                     .markdown_description = "Capture this instance's volumes (`i-*`, D-IMG-3). "
                                                             "Conflicts with `source_snapshot_id`.",
                                     .plan_modifiers = {pm::RequiresReplace()},
                                     .validators = {validators::ID("i")}}));
  a.emplace("no_reboot",
            schema::BoolAttribute({.optional = true,
                                   .computed = true,
                                   .markdown_description = "Capture without stopping the instance first "
                                                           "(crash-consistent). Only with `source_instance_id`.",
                                   .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                   .default_value = tf::tftypes::Value::Bool(false)}));
  a.emplace("block_device_mapping",
            schema::ListNestedAttribute(BlockDeviceMappingAttributes(),
                                        {.optional = true,
                                         .markdown_description =
                                             "Per-volume overrides for an instance capture: which attached volumes "
                                             "to include and how their launch mapping looks. Only with "
                                             "`source_instance_id`.",
                                         .plan_modifiers = {pm::RequiresReplace()}}));
  a.emplace("visibility",
            schema::StringAttribute(
                {.optional = true,
                 .computed = true,
                 .markdown_description =
                     "`private` (default) or `public`. `public` publishes the image to every project (D-IMG-5); "
                     "flipping back unpublishes it — explicit shares survive. The API's derived `shared` reads as "
                     "`private` here; the shares themselves are a `velmora_compute_image_share`.",
                 .plan_modifiers = {pm::UseStateForUnknown()},
                 .validators = {tf::validator::StringOneOf({"private", "public"})}}));
  a.emplace("deprecate_at",
            schema::StringAttribute(
                {.optional = true,
                 .markdown_description = "RFC3339 time at which the image is deprecated (hidden from default lists, "
                                         "launches still allowed). Set it in the past to deprecate now; remove it to "
                                         "undeprecate."}));
  a.emplace("disabled", schema::BoolAttribute({.optional = true,
                                               .computed = true,
                                               .markdown_description = "`true` refuses new launches (D-IMG-4); "
                                                                       "existing instances are unaffected.",
                                               .default_value = tf::tftypes::Value::Bool(false)}));
  a.emplace("deregister_keep_snapshots",
            schema::BoolAttribute(
                {.optional = true,
                 .computed = true,
                 .markdown_description =
                     "On destroy, leave behind the snapshots an instance capture took for this image. They go with it "
                     "by default, because a snapshot pins the volume it was taken from and a leftover one blocks the "
                     "source instance's root volume from deleting (VLM-1674). Setting this accepts that.",
                 .default_value = tf::tftypes::Value::Bool(false)}));
  a.emplace("deregister_delete_snapshots",
            schema::BoolAttribute(
                {.optional = true,
                 .computed = true,
                 .markdown_description = "**Deprecated** — use `deregister_keep_snapshots`. Retained so existing "
                                         "state decodes; an explicit `false` still keeps the snapshots.",
                 .deprecation_message = "Renamed to deregister_keep_snapshots (VLM-1674); the default inverted, so "
                                        "an image's own snapshots now go with it. Set deregister_keep_snapshots = "
                                        "true to keep them.",
                 .default_value = tf::tftypes::Value::Bool(true)}));
  a.emplace("tags", schema::MapAttribute(tf::tftypes::Type::String(),
                                         {.optional = true,
                                          .validators = {tf::validator::MapSizeAtMost(50), validators::TagMap()}}));
  a.emplace("state", computedString());
  a.emplace("size_bytes", schema::Int64Attribute({.computed = true, .plan_modifiers = {pm::UseStateForUnknown()}}));
  a.emplace("format", computedString("`qcow2` or `raw`.", true));
  a.emplace("storage_class", computedString("", true));
  a.emplace("scope", computedString("", true));
  a.emplace("owner_project_id", computedString("", true));
  a.emplace("shared_with",
            schema::SetAttribute(tf::tftypes::Type::String(),
                                 {.computed = true,
                                  .markdown_description =
                                      "Projects the image is shared with (managed by `velmora_compute_image_share`)."}));
  a.emplace("deprecated_at", computedString("When the deprecation took effect."));
  a.emplace("disabled_at", computedString());
  a.emplace("last_launched_at", computedString());
  a.emplace("created_at", computedString("", true));
  a.emplace("updated_at", computedString());
  return s;
}

}  // namespace images
