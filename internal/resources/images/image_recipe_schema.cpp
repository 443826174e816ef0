// The schema of velmora_compute_image_recipe.
#include <string>

#include "framework/planmodifier/standard.h"
#include "framework/validator/collection_validators.h"
#include "framework/validator/number_validators.h"
#include "framework/validator/string_validators.h"
#include "internal/resources/images/image_recipe.h"
#include "internal/resources/images/values.h"
#include "internal/validators/validators.h"

namespace images {

namespace schema = tf::schema;
namespace pm = tf::planmodifier;
namespace v = tf::validator;
using tf::tftypes::Type;

namespace {

// Every member is optional because a recipe picks one source among them. The ID validators look at
// one value at a time, and nothing in this map relates one member to another.
schema::Attributes BaseAttributes() {
  schema::Attributes a;
  a.emplace("image_id", schema::StringAttribute({.optional = true, .validators = {validators::ID("img")}}));
  a.emplace("image_name", schema::StringAttribute({.optional = true}));
  a.emplace("latest", schema::BoolAttribute({.optional = true}));
  a.emplace("recipe_id", schema::StringAttribute({.optional = true, .validators = {validators::ID("irc")}}));
  a.emplace("catalog", schema::StringAttribute({.optional = true}));
  return a;
}

// No member is computed, so Terraform expects the applied value to equal the configured one, null
// included. A member the configuration leaves out must therefore stay null in the state after a
// write.
schema::Attributes BuildInstanceAttributes() {
  schema::Attributes a;
  a.emplace("instance_type", schema::StringAttribute({.required = true}));
  a.emplace("subnet_id", schema::StringAttribute({.optional = true, .validators = {validators::ID("subnet")}}));
  // As a set, the groups compare without regard to order, and the validator applies the ID check
  // to each element.
  a.emplace("security_group_ids",
            schema::SetAttribute(Type::String(), {.optional = true,
                                                  .validators = {v::SetValueStringsAre({validators::ID("sg")})}}));
  a.emplace("key_pair_name", schema::StringAttribute({.optional = true}));
  a.emplace("iam_instance_profile_id",
            schema::StringAttribute({.optional = true, .validators = {validators::AlnumID("iprof")}}));
  return a;
}

// Both `run_command` and `cloud_init` are optional, as a step carries one or the other; `name` is
// the one member each step must have.
schema::Attributes StepAttributes() {
  schema::Attributes a;
  a.emplace("name", schema::StringAttribute({.required = true}));
  a.emplace("run_command", schema::StringAttribute({.optional = true}));
  // A cloud-init document is user data: it may carry secrets.
  a.emplace("cloud_init", schema::StringAttribute({.optional = true, .sensitive = true}));
  // Optional without computed keeps null apart from false: an unset `sudo` stays null and is not
  // turned into a default.
  a.emplace("sudo", schema::BoolAttribute(
                        {.optional = true,
                         .markdown_description = "Run as root on the build instance (never written to the image)."}));
  // Zero is outside the range, so it cannot be used to mean "no timeout"; leaving the attribute
  // out is the way to set none.
  a.emplace("timeout_seconds", schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(1, 600)}}));
  return a;
}

// Unlike a step, a test needs its `run_command`, which is why the state code copies it straight
// from the answer without looking for a held value.
schema::Attributes TestAttributes() {
  schema::Attributes a;
  a.emplace("name", schema::StringAttribute({.required = true}));
  a.emplace("run_command", schema::StringAttribute({.required = true}));
  a.emplace("sudo", schema::BoolAttribute({.optional = true}));
  a.emplace("timeout_seconds", schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(1, 600)}}));
  return a;
}

// Each member is both optional and computed, because the platform may fill in what the
// configuration leaves out. In a block that sets only `keep_last`, the other members are unknown
// in the plan and must be known once the write is done.
schema::Attributes OutputAttributes() {
  schema::Attributes a;
  a.emplace("name_pattern", schema::StringAttribute(
                                {.optional = true,
                                 .computed = true,
                                 .markdown_description = "A template over `.Recipe`, `.Number` and `.Date`; unset, "
                                                         "the image is named `<recipe>-<number>`."}));
  a.emplace("description", schema::StringAttribute({.optional = true, .computed = true}));
  // The validator checks configuration only. A value the platform answers goes into the state as
  // it is, even one outside this list.
  a.emplace("visibility", schema::StringAttribute(
                              {.optional = true,
                               .computed = true,
                               .markdown_description = "`private`, `shared` (with `shared_with`) or `public`.",
                               .validators = {v::StringOneOf({"private", "shared", "public"})}}));
  a.emplace("shared_with", schema::SetAttribute(Type::String(), {.optional = true, .computed = true}));
  // Zero is a legal setting and differs from leaving the value out: a configured 0 is sent to the
  // platform as 0.
  a.emplace("keep_last", schema::Int64Attribute(
                             {.optional = true,
                              .computed = true,
                              .markdown_description =
                                  "Retire older outputs beyond the newest N; `keep_last_action` says how.",
                              .validators = {v::Int64AtLeast(0)}}));
  // The default is not set in the schema, so an unset action is planned as unknown. The state code
  // writes `deprecate` when the answer names no action, and the two places have to agree if the
  // default changes.
  a.emplace("keep_last_action",
            schema::StringAttribute(
                {.optional = true,
                 .computed = true,
                 .markdown_description =
                     "How `keep_last` retires an output: `deprecate` (default), `disable` or `delete`. Only `delete` "
                     "frees the `compute.images.count` quota, so a recipe on a `schedule` wants it — otherwise the "
                     "project reaches its image cap and no build in it can finish.",
                 .validators = {v::StringOneOf({"deprecate", "disable", "delete"})}}));
  // Both validators apply: one limits the number of entries, the other checks the tags themselves.
  // These tags belong to the output and are separate from the recipe's own `tags` further down.
  a.emplace("tags", schema::MapAttribute(Type::String(), {.optional = true,
                                                          .computed = true,
                                                          .validators = {v::MapSizeAtMost(50), validators::TagMap()}}));
  return a;
}

// With `cron` required, a schedule that is present has an expression to run on. The other two
// members may stay null.
schema::Attributes ScheduleAttributes() {
  schema::Attributes a;
  a.emplace("cron", schema::StringAttribute({.required = true, .markdown_description = "5-field cron."}));
  a.emplace("time_zone", schema::StringAttribute({.optional = true}));
  a.emplace("only_if_base_changed",
            schema::BoolAttribute({.optional = true,
                                   .markdown_description = "Skip the run when the resolved base is the one the last "
                                                           "successful build used."}));
  return a;
}

schema::Attributes DistributionAttributes() {
  // The inner maps are filled first and then moved into the nested attributes below, after which
  // these locals must not be used again.
  schema::Attributes templates;
  templates.emplace("launch_template_id", schema::StringAttribute({.required = true}));
  templates.emplace("set_default", schema::BoolAttribute({.optional = true}));
  schema::Attributes refresh;
  // A list keeps its order, so reordering the group IDs shows up as a change, which it does not
  // for the security group set of the build instance.
  refresh.emplace("auto_scaling_group_ids", schema::ListAttribute(Type::String(), {.required = true}));
  refresh.emplace("min_healthy_percentage",
                  schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(0, 100)}}));
  refresh.emplace("instance_warmup_seconds",
                  schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(0, 7200)}}));
  refresh.emplace("max_batch_size", schema::Int64Attribute({.optional = true, .validators = {v::Int64AtLeast(1)}}));
  // Both children are optional, so an empty distribution is valid configuration. The state code
  // has a branch of its own that keeps such a block from turning into null.
  schema::Attributes a;
  a.emplace("launch_template", schema::ListNestedAttribute(std::move(templates), {.optional = true}));
  a.emplace("instance_refresh", schema::SingleNestedAttribute(std::move(refresh), {.optional = true}));
  return a;
}

}  // namespace

// Puts the nested maps above together with the top-level attributes. The nested names must match
// the keys under which the state code builds its values, so a rename has to be made in both
// places. Of the plan modifiers written out here, only those on `name` and `project_id` force a
// new recipe.
schema::Schema imageRecipeSchema() {
  schema::Schema s;
  s.markdown_description =
      "An image build recipe: the base image to start from, the throwaway instance a build runs on, ordered build "
      "steps and tests, how the produced image is registered, and optionally a cron schedule and a distribution "
      "that rolls a fleet onto every successfully built image. A build is started with "
      "`velmora_compute_image_build` or `velmoractl image-recipes build`. Import with `<project-id>/<irc-id>`.";
  auto& a = s.attributes;
  a.emplace("id", computedString("Recipe ID (`irc-*`).", true));
  // Modifiers run in the order given. With `project_id` left out, the plan first takes the stored
  // value in place of the unknown, and the replace check then sees no change. In the opposite
  // order, the unknown would differ from the state and force a replacement.
  a.emplace("project_id", schema::StringAttribute({.optional = true,
                                                   .computed = true,
                                                   .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                                   .validators = {validators::ProjectID()}}));
  a.emplace("name", schema::StringAttribute({.required = true,
                                             .markdown_description = "Unique within the project. Immutable.",
                                             .plan_modifiers = {pm::RequiresReplace()},
                                             .validators = {validators::ResourceName()}}));
  // Taking this attribute out of the configuration keeps the stored name, because the unknown is
  // filled from the state. Clearing it takes an explicit empty string.
  a.emplace("display_name", schema::StringAttribute(
                                {.optional = true, .computed = true, .plan_modifiers = {pm::UseStateForUnknown()}}));
  // Not computed, in contrast to `display_name`: removing it from the configuration plans a null.
  a.emplace("description", schema::StringAttribute({.optional = true}));
  a.emplace("base", schema::SingleNestedAttribute(
                        BaseAttributes(),
                        {.required = true,
                         .markdown_description =
                             "What to build on: exactly one of `image_id`, `image_name` (+ `latest` to track the "
                             "newest active image of that name), `recipe_id` (another recipe's newest successful "
                             "output) or `catalog`."}));
  a.emplace("build_instance",
            schema::SingleNestedAttribute(BuildInstanceAttributes(),
                                          {.required = true,
                                           .markdown_description = "The throwaway instance every build runs on."}));
  // Order matters beyond execution. The state code pairs answered steps with held ones by
  // position, so a step inserted at the front changes which held values the later steps are
  // matched with.
  a.emplace("step", schema::ListNestedAttribute(
                        StepAttributes(),
                        {.optional = true,
                         .markdown_description = "Ordered build steps; each is a `run_command` (via Session Manager) "
                                                 "or a `cloud_init` document.",
                         .validators = {v::ListSizeAtMost(32)}}));
  // A null list and an empty one are different values here as well, and the state code keeps
  // whichever of the two the model holds when the answer has no tests.
  a.emplace("test", schema::ListNestedAttribute(
                        TestAttributes(),
                        {.optional = true,
                         .markdown_description = "Commands that must exit 0 on the built instance before it is imaged.",
                         .validators = {v::ListSizeAtMost(32)}}));
  // The modifier acts when the whole block is left out: the plan then reuses the stored object and
  // shows no change. When the block is configured, the object itself is known, and its unset
  // members stay unknown until the answer arrives.
  a.emplace("output", schema::SingleNestedAttribute(OutputAttributes(),
                                                    {.optional = true,
                                                     .computed = true,
                                                     .markdown_description = "How the produced image is registered.",
                                                     .plan_modifiers = {pm::UseStateForUnknown()}}));
  // Not computed, so removing the block plans a null and the schedule goes away with it.
  a.emplace("schedule", schema::SingleNestedAttribute(
                            ScheduleAttributes(), {.optional = true, .markdown_description = "Build on a cron schedule."}));
  a.emplace("distribution",
            schema::SingleNestedAttribute(DistributionAttributes(),
                                          {.optional = true,
                                           .markdown_description = "After a successful build: new launch-template "
                                                                   "versions naming the output, then instance "
                                                                   "refreshes."}));
  a.emplace("tags", schema::MapAttribute(Type::String(),
                                         {.optional = true, .validators = {v::MapSizeAtMost(50), validators::TagMap()}}));
  // Without a plan modifier the count is planned as unknown on an update, so the plan does not
  // promise a number that a build may have raised meanwhile.
  a.emplace("build_count", schema::Int64Attribute({.computed = true}));
  a.emplace("next_run_at", computedString("Next scheduled run, when a schedule is set."));
  a.emplace("last_schedule_at", computedString());
  // The failure reason makes this an open set of texts, so code that reads it cannot rely on the
  // three fixed words alone.
  a.emplace("last_schedule_result",
            computedString("`started`, `skipped_base_unchanged`, `skipped_in_flight` or the failure reason of the last "
                     "scheduled run."));
  a.emplace("created_at", computedString("", true));
  a.emplace("updated_at", computedString());
  return s;
}

}  // namespace images
