#include "internal/resources/images/image_recipe.h"

#include <optional>
#include <string>
#include <vector>

#include "api/gen/images.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/collection_validators.h"
#include "framework/validator/number_validators.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/images/images.h"
#include "internal/resources/images/values.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"
#include "internal/resources/common/model_values.h"

namespace images {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
namespace pm = tf::planmodifier;
namespace v = tf::validator;
using tf::tftypes::AttributePath;
using tf::tftypes::Type;

namespace {

template <typename V>
bool Known(const V& value) {
  return !value.IsNull() && !value.IsUnknown();
}

// --- Attribute types of the nested objects.

types::AttrTypes StepTypes() {
  return {{"name", types::StringType()}, {"run_command", types::StringType()}, {"cloud_init", types::StringType()},
          {"sudo", types::BoolType()}, {"timeout_seconds", types::Int64Type()}};
}
types::AttrTypes TestTypes() {
  return {{"name", types::StringType()}, {"run_command", types::StringType()}, {"sudo", types::BoolType()},
          {"timeout_seconds", types::Int64Type()}};
}
types::AttrTypes OutputTypes() {
  return {{"name_pattern", types::StringType()},   {"description", types::StringType()},
          {"visibility", types::StringType()},     {"shared_with", types::SetType(types::StringType())},
          {"keep_last", types::Int64Type()},       {"keep_last_action", types::StringType()},
          {"tags", types::MapType(types::StringType())}};
}
types::AttrTypes ScheduleTypes() {
  return {{"cron", types::StringType()}, {"time_zone", types::StringType()}, {"only_if_base_changed", types::BoolType()}};
}
types::AttrTypes LaunchTemplateTypes() {
  return {{"launch_template_id", types::StringType()}, {"set_default", types::BoolType()}};
}
types::AttrTypes InstanceRefreshTypes() {
  return {{"auto_scaling_group_ids", types::ListType(types::StringType())},
          {"min_healthy_percentage", types::Int64Type()},
          {"instance_warmup_seconds", types::Int64Type()},
          {"max_batch_size", types::Int64Type()}};
}
types::AttrTypes DistributionTypes() {
  return {{"launch_template", types::ListType(types::ObjectType(LaunchTemplateTypes()))},
          {"instance_refresh", types::ObjectType(InstanceRefreshTypes())}};
}

// A known object read into its model; null or unknown: none.
template <typename M>
std::optional<M> ObjectAs(const types::ObjectValue& object, tf::diag::Diagnostics& diags) {
  if (!Known(object)) return std::nullopt;
  auto wire = object.ToTerraformValue();
  if (!wire) {
    diags.AddError("Value Conversion Error", wire.error().Text());
    return std::nullopt;
  }
  M m;
  types::ReadValue(*wire, object.Type(), AttributePath(), m, diags);
  return m;
}

// A model as a known object of `attrs`.
template <typename M>
types::ObjectValue ObjectOf(const M& m, const types::AttrTypes& attrs, tf::diag::Diagnostics& diags) {
  const types::AnyType type = types::ObjectType(attrs);
  auto wire = types::WriteValue(m, type, AttributePath(), diags);
  types::ObjectValue out = types::ObjectValue::Null(attrs);
  if (wire) types::ReadValue(*wire, type, AttributePath(), out, diags);
  return out;
}

template <typename M>
std::vector<M> ElementsOf(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  std::vector<M> out;
  if (Known(list)) diags.Append(list.ElementsAs(out));
  return out;
}

template <typename M>
types::ListValue ListOf(const std::vector<M>& items, const types::AttrTypes& attrs, tf::diag::Diagnostics& diags) {
  std::vector<types::AnyValue> elements;
  for (const auto& m : items) elements.emplace_back(ObjectOf(m, attrs, diags));
  return types::ListValue::Must(types::ObjectType(attrs), std::move(elements));
}

// What the answer leaves out keeps the model's known value, else null.
types::StringValue Kept(const types::StringValue& held, const std::optional<std::string>& got) {
  if (got) return types::StringValue::Known(*got);
  return Known(held) ? held : types::StringValue::Null();
}
types::BoolValue Kept(const types::BoolValue& held, const std::optional<bool>& got) {
  if (got) return types::BoolValue::Known(*got);
  return Known(held) ? held : types::BoolValue::Null();
}
types::Int64Value Kept(const types::Int64Value& held, const std::optional<std::int64_t>& got) {
  if (got) return types::Int64Value::Known(*got);
  return Known(held) ? held : types::Int64Value::Null();
}
// A set of the answer's members; absent or empty: the model's known value,
// else null.
types::SetValue KeptSet(const types::SetValue& held, const std::optional<gen::List<std::string>>& got) {
  if (got && !got->empty()) return stringSet(std::vector<std::string>(got->begin(), got->end()));
  return Known(held) ? held : types::SetValue::Null(types::StringType());
}
types::MapValue KeptMap(const types::MapValue& held, const std::optional<gen::Tags>& got) {
  if (got && !got->empty()) return tagsToState(got, held);
  return Known(held) ? held : types::MapValue::Null(types::StringType());
}

std::string RecipeID(const imageRecipeModel& m) { return m.ID.ValueString(); }

schema::Attributes BaseAttributes() {
  schema::Attributes a;
  a.emplace("image_id", schema::StringAttribute({.optional = true, .validators = {validators::ID("img")}}));
  a.emplace("image_name", schema::StringAttribute({.optional = true}));
  a.emplace("latest", schema::BoolAttribute({.optional = true}));
  a.emplace("recipe_id", schema::StringAttribute({.optional = true, .validators = {validators::ID("irc")}}));
  a.emplace("catalog", schema::StringAttribute({.optional = true}));
  return a;
}

schema::Attributes BuildInstanceAttributes() {
  schema::Attributes a;
  a.emplace("instance_type", schema::StringAttribute({.required = true}));
  a.emplace("subnet_id", schema::StringAttribute({.optional = true, .validators = {validators::ID("subnet")}}));
  a.emplace("security_group_ids",
            schema::SetAttribute(Type::String(), {.optional = true,
                                                  .validators = {v::SetValueStringsAre({validators::ID("sg")})}}));
  a.emplace("key_pair_name", schema::StringAttribute({.optional = true}));
  a.emplace("iam_instance_profile_id",
            schema::StringAttribute({.optional = true, .validators = {validators::AlnumID("iprof")}}));
  return a;
}

schema::Attributes StepAttributes() {
  schema::Attributes a;
  a.emplace("name", schema::StringAttribute({.required = true}));
  a.emplace("run_command", schema::StringAttribute({.optional = true}));
  // A cloud-init document is user data: it may carry secrets.
  a.emplace("cloud_init", schema::StringAttribute({.optional = true, .sensitive = true}));
  a.emplace("sudo", schema::BoolAttribute(
                        {.optional = true,
                         .markdown_description = "Run as root on the build instance (never written to the image)."}));
  a.emplace("timeout_seconds", schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(1, 600)}}));
  return a;
}

schema::Attributes TestAttributes() {
  schema::Attributes a;
  a.emplace("name", schema::StringAttribute({.required = true}));
  a.emplace("run_command", schema::StringAttribute({.required = true}));
  a.emplace("sudo", schema::BoolAttribute({.optional = true}));
  a.emplace("timeout_seconds", schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(1, 600)}}));
  return a;
}

schema::Attributes OutputAttributes() {
  schema::Attributes a;
  a.emplace("name_pattern", schema::StringAttribute(
                                {.optional = true,
                                 .computed = true,
                                 .markdown_description = "A template over `.Recipe`, `.Number` and `.Date`; unset, "
                                                         "the image is named `<recipe>-<number>`."}));
  a.emplace("description", schema::StringAttribute({.optional = true, .computed = true}));
  a.emplace("visibility", schema::StringAttribute(
                              {.optional = true,
                               .computed = true,
                               .markdown_description = "`private`, `shared` (with `shared_with`) or `public`.",
                               .validators = {v::StringOneOf({"private", "shared", "public"})}}));
  a.emplace("shared_with", schema::SetAttribute(Type::String(), {.optional = true, .computed = true}));
  a.emplace("keep_last", schema::Int64Attribute(
                             {.optional = true,
                              .computed = true,
                              .markdown_description =
                                  "Retire older outputs beyond the newest N; `keep_last_action` says how.",
                              .validators = {v::Int64AtLeast(0)}}));
  a.emplace("keep_last_action",
            schema::StringAttribute(
                {.optional = true,
                 .computed = true,
                 .markdown_description =
                     "How `keep_last` retires an output: `deprecate` (default), `disable` or `delete`. Only `delete` "
                     "frees the `compute.images.count` quota, so a recipe on a `schedule` wants it — otherwise the "
                     "project reaches its image cap and no build in it can finish.",
                 .validators = {v::StringOneOf({"deprecate", "disable", "delete"})}}));
  a.emplace("tags", schema::MapAttribute(Type::String(), {.optional = true,
                                                          .computed = true,
                                                          .validators = {v::MapSizeAtMost(50), validators::TagMap()}}));
  return a;
}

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
  schema::Attributes templates;
  templates.emplace("launch_template_id", schema::StringAttribute({.required = true}));
  templates.emplace("set_default", schema::BoolAttribute({.optional = true}));
  schema::Attributes refresh;
  refresh.emplace("auto_scaling_group_ids", schema::ListAttribute(Type::String(), {.required = true}));
  refresh.emplace("min_healthy_percentage",
                  schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(0, 100)}}));
  refresh.emplace("instance_warmup_seconds",
                  schema::Int64Attribute({.optional = true, .validators = {v::Int64Between(0, 7200)}}));
  refresh.emplace("max_batch_size", schema::Int64Attribute({.optional = true, .validators = {v::Int64AtLeast(1)}}));
  schema::Attributes a;
  a.emplace("launch_template", schema::ListNestedAttribute(std::move(templates), {.optional = true}));
  a.emplace("instance_refresh", schema::SingleNestedAttribute(std::move(refresh), {.optional = true}));
  return a;
}

schema::Attribute Computed(std::string description = "", bool keep = false) {
  schema::Options o{.computed = true, .markdown_description = std::move(description)};
  if (keep) o.plan_modifiers = {pm::UseStateForUnknown()};
  return schema::StringAttribute(std::move(o));
}

}  // namespace

schema::Schema imageRecipeSchema() {
  schema::Schema s;
  s.markdown_description =
      "An image build recipe: the base image to start from, the throwaway instance a build runs on, ordered build "
      "steps and tests, how the produced image is registered, and optionally a cron schedule and a distribution "
      "that rolls a fleet onto every successfully built image. A build is started with "
      "`velmora_compute_image_build` or `velmoractl image-recipes build`. Import with `<project-id>/<irc-id>`.";
  auto& a = s.attributes;
  a.emplace("id", Computed("Recipe ID (`irc-*`).", true));
  a.emplace("project_id", schema::StringAttribute({.optional = true,
                                                   .computed = true,
                                                   .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                                   .validators = {validators::ProjectID()}}));
  a.emplace("name", schema::StringAttribute({.required = true,
                                             .markdown_description = "Unique within the project. Immutable.",
                                             .plan_modifiers = {pm::RequiresReplace()},
                                             .validators = {validators::ResourceName()}}));
  a.emplace("display_name", schema::StringAttribute(
                                {.optional = true, .computed = true, .plan_modifiers = {pm::UseStateForUnknown()}}));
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
  a.emplace("step", schema::ListNestedAttribute(
                        StepAttributes(),
                        {.optional = true,
                         .markdown_description = "Ordered build steps; each is a `run_command` (via Session Manager) "
                                                 "or a `cloud_init` document.",
                         .validators = {v::ListSizeAtMost(32)}}));
  a.emplace("test", schema::ListNestedAttribute(
                        TestAttributes(),
                        {.optional = true,
                         .markdown_description = "Commands that must exit 0 on the built instance before it is imaged.",
                         .validators = {v::ListSizeAtMost(32)}}));
  a.emplace("output", schema::SingleNestedAttribute(OutputAttributes(),
                                                    {.optional = true,
                                                     .computed = true,
                                                     .markdown_description = "How the produced image is registered.",
                                                     .plan_modifiers = {pm::UseStateForUnknown()}}));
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
  a.emplace("build_count", schema::Int64Attribute({.computed = true}));
  a.emplace("next_run_at", Computed("Next scheduled run, when a schedule is set."));
  a.emplace("last_schedule_at", Computed());
  a.emplace("last_schedule_result",
            Computed("`started`, `skipped_base_unchanged`, `skipped_in_flight` or the failure reason of the last "
                     "scheduled run."));
  a.emplace("created_at", Computed("", true));
  a.emplace("updated_at", Computed());
  return s;
}

gen::ImageRecipeRequest recipeRequest(const imageRecipeModel& m, tf::diag::Diagnostics& diags) {
  gen::ImageRecipeRequest r;
  r.Name = m.Name.ValueString();
  r.DisplayName = strPtr(m.DisplayName);
  r.Description = strPtr(m.Description);
  r.Base.ImageId = strPtr(m.Base.ImageID);
  r.Base.ImageName = strPtr(m.Base.ImageName);
  r.Base.Latest = boolPtr(m.Base.Latest);
  r.Base.RecipeId = strPtr(m.Base.RecipeID);
  r.Base.Catalog = strPtr(m.Base.Catalog);
  const auto& bi = m.BuildInstance;
  r.BuildInstance.InstanceType = bi.InstanceType.ValueString();
  r.BuildInstance.SubnetId = strPtr(bi.SubnetID);
  r.BuildInstance.KeyPairName = strPtr(bi.KeyPairName);
  r.BuildInstance.IamInstanceProfileId = strPtr(bi.IamInstanceProfileID);
  if (Known(bi.SecurityGroupIDs)) {
    auto ids = stringsOf(bi.SecurityGroupIDs, diags);
    r.BuildInstance.SecurityGroupIds = gen::List<std::string>(ids);
  }
  if (auto steps = ElementsOf<recipeStepModel>(m.Step, diags); !steps.empty()) {
    gen::List<gen::ImageRecipeStep> list;
    for (const auto& s : steps) {
      gen::ImageRecipeStep step;
      step.Name = s.Name.ValueString();
      step.RunCommand = strPtr(s.RunCommand);
      step.CloudInit = strPtr(s.CloudInit);
      step.Sudo = boolPtr(s.Sudo);
      step.TimeoutSeconds = intPtr(s.TimeoutSeconds);
      list.push_back(std::move(step));
    }
    r.Steps = std::move(list);
  }
  if (auto tests = ElementsOf<recipeTestModel>(m.Test, diags); !tests.empty()) {
    gen::List<gen::ImageRecipeTest> list;
    for (const auto& t : tests) {
      gen::ImageRecipeTest test;
      test.Name = t.Name.ValueString();
      test.RunCommand = t.RunCommand.ValueString();
      test.Sudo = boolPtr(t.Sudo);
      test.TimeoutSeconds = intPtr(t.TimeoutSeconds);
      list.push_back(std::move(test));
    }
    r.Tests = std::move(list);
  }
  if (auto o = ObjectAs<recipeOutputModel>(m.Output, diags)) {
    gen::ImageRecipeOutput out;
    out.NamePattern = strPtr(o->NamePattern);
    out.Description = strPtr(o->Description);
    out.KeepLast = intPtr(o->KeepLast);
    if (auto a = strPtr(o->KeepLastAction)) out.KeepLastAction = gen::ImageRecipeOutputKeepLastAction(*a);
    if (auto vis = strPtr(o->Visibility)) out.Visibility = gen::ImageRecipeOutputVisibility(*vis);
    if (Known(o->SharedWith)) {
      auto ids = stringsOf(o->SharedWith, diags);
      out.SharedWith = gen::List<std::string>(ids);
    }
    out.Tags = tagsOf(o->Tags, diags);
    r.Output = std::move(out);
  }
  if (auto s = ObjectAs<recipeScheduleModel>(m.Schedule, diags)) {
    gen::ImageRecipeSchedule schedule;
    schedule.Cron = s->Cron.ValueString();
    schedule.TimeZone = strPtr(s->TimeZone);
    schedule.OnlyIfBaseChanged = boolPtr(s->OnlyIfBaseChanged);
    r.Schedule = std::move(schedule);
  }
  if (auto d = ObjectAs<recipeDistributionModel>(m.Distribution, diags)) {
    gen::ImageRecipeDistribution dist;
    if (auto templates = ElementsOf<recipeLaunchTemplateModel>(d->LaunchTemplate, diags); !templates.empty()) {
      gen::List<gen::ImageRecipeDistributionLaunchTemplates> list;
      for (const auto& t : templates) {
        gen::ImageRecipeDistributionLaunchTemplates lt;
        lt.LaunchTemplateId = t.LaunchTemplateID.ValueString();
        lt.SetDefault = boolPtr(t.SetDefault);
        list.push_back(std::move(lt));
      }
      dist.LaunchTemplates = std::move(list);
    }
    if (auto ir = ObjectAs<recipeInstanceRefreshModel>(d->InstanceRefresh, diags)) {
      gen::ImageRecipeDistributionInstanceRefresh refresh;
      auto ids = stringsOf(ir->AutoScalingGroupIDs, diags);
      refresh.AutoScalingGroupIds = gen::List<std::string>(ids);
      refresh.MinHealthyPercentage = intPtr(ir->MinHealthyPercentage);
      refresh.InstanceWarmupSeconds = intPtr(ir->InstanceWarmupSeconds);
      refresh.MaxBatchSize = intPtr(ir->MaxBatchSize);
      dist.InstanceRefresh = std::move(refresh);
    }
    r.Distribution = std::move(dist);
  }
  r.Tags = tagsOf(m.Tags, diags);
  return r;
}

void syncRecipeState(imageRecipeModel& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags) {
  m.ID = types::StringValue::Known(recipe.Id);
  m.ProjectID = types::StringValue::Known(recipe.ProjectId);
  m.Name = types::StringValue::Known(recipe.Name);
  m.DisplayName = types::StringValue::Known(recipe.DisplayName.value_or(""));
  if (recipe.Description && !recipe.Description->empty()) {
    m.Description = types::StringValue::Known(*recipe.Description);
  } else if (m.Description.IsUnknown()) {
    m.Description = types::StringValue::Null();
  }

  const recipeBaseModel held_base = m.Base;
  m.Base = {.ImageID = Kept(held_base.ImageID, recipe.Base.ImageId),
            .ImageName = Kept(held_base.ImageName, recipe.Base.ImageName),
            .Latest = Kept(held_base.Latest, recipe.Base.Latest),
            .RecipeID = Kept(held_base.RecipeID, recipe.Base.RecipeId),
            .Catalog = Kept(held_base.Catalog, recipe.Base.Catalog)};
  const recipeBuildInstanceModel held_bi = m.BuildInstance;
  const auto& bi = recipe.BuildInstance;
  m.BuildInstance = {.InstanceType = types::StringValue::Known(bi.InstanceType),
                     .SubnetID = Kept(held_bi.SubnetID, bi.SubnetId),
                     .SecurityGroupIDs = KeptSet(held_bi.SecurityGroupIDs, bi.SecurityGroupIds),
                     .KeyPairName = Kept(held_bi.KeyPairName, bi.KeyPairName),
                     .IamInstanceProfileID = Kept(held_bi.IamInstanceProfileID, bi.IamInstanceProfileId)};

  // Steps and tests in the answer's order; a member it leaves out keeps the
  // model's value at the same position.
  const auto held_steps = ElementsOf<recipeStepModel>(m.Step, diags);
  if (recipe.Steps.empty()) {
    if (!(Known(m.Step) && m.Step.Elements().empty())) m.Step = types::ListValue::Null(types::ObjectType(StepTypes()));
  } else {
    std::vector<recipeStepModel> steps;
    for (std::size_t i = 0; i < recipe.Steps.size(); ++i) {
      const auto& s = recipe.Steps[i];
      const recipeStepModel held = i < held_steps.size() ? held_steps[i] : recipeStepModel{};
      steps.push_back({.Name = types::StringValue::Known(s.Name),
                       .RunCommand = Kept(held.RunCommand, s.RunCommand),
                       .CloudInit = Kept(held.CloudInit, s.CloudInit),
                       .Sudo = Kept(held.Sudo, s.Sudo),
                       .TimeoutSeconds = Kept(held.TimeoutSeconds, s.TimeoutSeconds)});
    }
    m.Step = ListOf(steps, StepTypes(), diags);
  }
  const auto held_tests = ElementsOf<recipeTestModel>(m.Test, diags);
  if (recipe.Tests.empty()) {
    if (!(Known(m.Test) && m.Test.Elements().empty())) m.Test = types::ListValue::Null(types::ObjectType(TestTypes()));
  } else {
    std::vector<recipeTestModel> tests;
    for (std::size_t i = 0; i < recipe.Tests.size(); ++i) {
      const auto& t = recipe.Tests[i];
      const recipeTestModel held = i < held_tests.size() ? held_tests[i] : recipeTestModel{};
      tests.push_back({.Name = types::StringValue::Known(t.Name),
                       .RunCommand = types::StringValue::Known(t.RunCommand),
                       .Sudo = Kept(held.Sudo, t.Sudo),
                       .TimeoutSeconds = Kept(held.TimeoutSeconds, t.TimeoutSeconds)});
    }
    m.Test = ListOf(tests, TestTypes(), diags);
  }

  const recipeOutputModel held_out = ObjectAs<recipeOutputModel>(m.Output, diags).value_or(recipeOutputModel{});
  const auto& o = recipe.Output;
  recipeOutputModel out{
      .NamePattern = Kept(held_out.NamePattern, o.NamePattern),
      .Description = Kept(held_out.Description, o.Description),
      .Visibility = o.Visibility ? types::StringValue::Known(o.Visibility->Value())
                                 : (Known(held_out.Visibility) ? held_out.Visibility : types::StringValue::Known("private")),
      .SharedWith = KeptSet(held_out.SharedWith, o.SharedWith),
      .KeepLast = Kept(held_out.KeepLast, o.KeepLast),
      .KeepLastAction = o.KeepLastAction
                            ? types::StringValue::Known(o.KeepLastAction->Value())
                            : (Known(held_out.KeepLastAction) ? held_out.KeepLastAction
                                                              : types::StringValue::Known("deprecate")),
      .Tags = KeptMap(held_out.Tags, o.Tags)};
  m.Output = ObjectOf(out, OutputTypes(), diags);

  if (recipe.Schedule) {
    const recipeScheduleModel held = ObjectAs<recipeScheduleModel>(m.Schedule, diags).value_or(recipeScheduleModel{});
    m.Schedule = ObjectOf(recipeScheduleModel{.Cron = types::StringValue::Known(recipe.Schedule->Cron),
                                              .TimeZone = Kept(held.TimeZone, recipe.Schedule->TimeZone),
                                              .OnlyIfBaseChanged =
                                                  Kept(held.OnlyIfBaseChanged, recipe.Schedule->OnlyIfBaseChanged)},
                          ScheduleTypes(), diags);
  } else {
    m.Schedule = types::ObjectValue::Null(ScheduleTypes());
  }

  const auto& d = recipe.Distribution;
  const bool has_templates = d && d->LaunchTemplates && !d->LaunchTemplates->empty();
  if (!has_templates && !(d && d->InstanceRefresh)) {
    // A configured distribution with nothing in it is what the platform
    // leaves out: it stays as planned.
    const auto held = ObjectAs<recipeDistributionModel>(m.Distribution, diags);
    const bool empty_held = held && !(Known(held->LaunchTemplate) && !held->LaunchTemplate.Elements().empty()) &&
                            !Known(held->InstanceRefresh);
    if (!empty_held) m.Distribution = types::ObjectValue::Null(DistributionTypes());
  } else {
    const recipeDistributionModel held =
        ObjectAs<recipeDistributionModel>(m.Distribution, diags).value_or(recipeDistributionModel{});
    recipeDistributionModel dist;
    const auto held_templates = ElementsOf<recipeLaunchTemplateModel>(held.LaunchTemplate, diags);
    if (has_templates) {
      std::vector<recipeLaunchTemplateModel> templates;
      for (std::size_t i = 0; i < d->LaunchTemplates->size(); ++i) {
        const auto& t = (*d->LaunchTemplates)[i];
        const recipeLaunchTemplateModel h = i < held_templates.size() ? held_templates[i] : recipeLaunchTemplateModel{};
        templates.push_back({.LaunchTemplateID = types::StringValue::Known(t.LaunchTemplateId),
                             .SetDefault = Kept(h.SetDefault, t.SetDefault)});
      }
      dist.LaunchTemplate = ListOf(templates, LaunchTemplateTypes(), diags);
    } else {
      dist.LaunchTemplate = Known(held.LaunchTemplate)
                                ? held.LaunchTemplate
                                : types::ListValue::Null(types::ObjectType(LaunchTemplateTypes()));
    }
    if (d->InstanceRefresh) {
      const recipeInstanceRefreshModel h =
          ObjectAs<recipeInstanceRefreshModel>(held.InstanceRefresh, diags).value_or(recipeInstanceRefreshModel{});
      const auto& ir = *d->InstanceRefresh;
      dist.InstanceRefresh = ObjectOf(
          recipeInstanceRefreshModel{
              .AutoScalingGroupIDs =
                  stringList(std::vector<std::string>(ir.AutoScalingGroupIds.begin(), ir.AutoScalingGroupIds.end())),
              .MinHealthyPercentage = Kept(h.MinHealthyPercentage, ir.MinHealthyPercentage),
              .InstanceWarmupSeconds = Kept(h.InstanceWarmupSeconds, ir.InstanceWarmupSeconds),
              .MaxBatchSize = Kept(h.MaxBatchSize, ir.MaxBatchSize)},
          InstanceRefreshTypes(), diags);
    } else {
      dist.InstanceRefresh = types::ObjectValue::Null(InstanceRefreshTypes());
    }
    m.Distribution = ObjectOf(dist, DistributionTypes(), diags);
  }

  m.Tags = tagsToState(recipe.Tags, m.Tags);
  m.BuildCount = types::Int64Value::Known(recipe.BuildCount);
  m.NextRunAt = nullableTime(recipe.NextRunAt);
  m.LastScheduleAt = nullableTime(recipe.LastScheduleAt);
  m.LastScheduleResult = recipe.LastScheduleResult ? types::StringValue::Known(*recipe.LastScheduleResult)
                                                   : types::StringValue::Null();
  m.CreatedAt = types::StringValue::Known(utcTime(recipe.CreatedAt));
  m.UpdatedAt = types::StringValue::Known(utcTime(recipe.UpdatedAt));
}

namespace {

class imageRecipeResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  imageRecipeResource() = default;
  explicit imageRecipeResource(std::shared_ptr<const clientAPI> c) : client(std::move(c)) {}

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_compute_image_recipe";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = imageRecipeSchema();
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageRecipeModel m;
    diags.Append(req.plan.Get(m));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    projectscope::Fill(&m.ProjectID, client->DefaultProject(), diags);
    const gen::ImageRecipeRequest body = recipeRequest(m, diags);
    if (diags.HasError()) return;
    const std::string project = m.ProjectID.ValueString();
    const std::string name = m.Name.ValueString();
    // A recipe that reads as gone right after its create was an earlier
    // create's answer, replayed for the same key: it is sent once more
    // under a fresh key.
    auto got = velmoraclient::SendCreate<gen::ImageRecipe>(
        {.what = "velmora_compute_image_recipe create",
         .scope = "velmora_compute_image_recipe/" + project + "/" + name,
         .fingerprint = velmoraclient::Fingerprint({name})},
        logger_,
        [&](const gen::RequestEditorFn& editor) -> base::Result<std::string> {
          auto answer = velmoraclient::SendReadable(
              [&] { return client->CreateImageRecipeWithResponse(ctx, project, body, {editor}); },
              [](const auto& a) { return a.StatusCode() == 201 && !a.JSON201; });
          if (!answer) return std::unexpected(answer.error());
          if (!answer->JSON201) return base::Fail(client->HTTPError(answer->StatusCode(), answer->Body).Text());
          return answer->JSON201->Id;
        },
        [&](const std::string& id, velmoraclient::CreateOutcome<gen::ImageRecipe>& out) {
          velmoraclient::ReadBack(
              id, out, [&](const std::string& recipe) { return client->GetImageRecipeWithResponse(ctx, project, recipe); },
              [](const auto& a) { return a.JSON200 ? &*a.JSON200 : nullptr; },
              [&](const auto& a) { return client->HTTPError(a.StatusCode(), a.Body).Text(); });
        });
    if (!got.id) {
      diags.AddError("Create image recipe", got.error);
      return;
    }
    m.ID = types::StringValue::Known(*got.id);
    if (got.object) syncRecipeState(m, *got.object, diags);
    if (!got.object || diags.HasError()) {
      // The recipe exists: it stays tracked (tainted).
      if (Known(m.Output) == false) m.Output = types::ObjectValue::Null(OutputTypes());
      common::NullUnknowns(m);
      diags.Append(resp.state.Set(m));
      if (!got.object) diags.AddError("Create image recipe", got.error);
      return;
    }
    diags.Append(resp.state.Set(m));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageRecipeModel m;
    if (tf::diag::Diagnostics whole = req.state.Get(m); whole.HasError()) {
      // After an import only the identifiers are stored.
      m = imageRecipeModel{};
      diags.Append(req.state.GetAttribute(AttributePath().WithAttributeName("project_id"), m.ProjectID));
      diags.Append(req.state.GetAttribute(AttributePath().WithAttributeName("id"), m.ID));
    }
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    auto answer = client->GetImageRecipeWithResponse(ctx, m.ProjectID.ValueString(), RecipeID(m));
    if (!answer) {
      diags.AddError("Read image recipe", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404) {
      resp.state.RemoveResource();
      return;
    }
    if (!answer->JSON200) {
      diags.AddError("Read image recipe", client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    syncRecipeState(m, *answer->JSON200, diags);
    if (diags.HasError()) return;
    diags.Append(resp.state.Set(m));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageRecipeModel plan;
    imageRecipeModel prior;
    diags.Append(req.plan.Get(plan));
    diags.Append(req.state.Get(prior));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    const gen::ImageRecipeRequest body = recipeRequest(plan, diags);
    if (diags.HasError()) return;
    auto answer = client->UpdateImageRecipeWithResponse(ctx, prior.ProjectID.ValueString(), RecipeID(prior), body);
    if (!answer) {
      diags.AddError("Update image recipe", answer.error().Text());
      return;
    }
    if (!answer->JSON200) {
      diags.AddError("Update image recipe", client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    plan.ID = prior.ID;
    plan.ProjectID = prior.ProjectID;
    syncRecipeState(plan, *answer->JSON200, diags);
    if (diags.HasError()) return;
    diags.Append(resp.state.Set(plan));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageRecipeModel m;
    diags.Append(req.state.Get(m));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    auto answer = client->DeleteImageRecipeWithResponse(ctx, m.ProjectID.ValueString(), RecipeID(m), nullptr);
    if (!answer) {
      diags.AddError("Delete image recipe", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 204 || answer->StatusCode() == 404) return;
    diags.AddError("Delete image recipe", client->HTTPError(answer->StatusCode(), answer->Body).Text());
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    const auto slash = req.id.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == req.id.size()) {
      resp.diagnostics.AddError("Import image recipe", "import id must be <project-id>/<irc-id>");
      return;
    }
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("project_id"),
                                                    types::StringValue::Known(req.id.substr(0, slash))));
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("id"),
                                                    types::StringValue::Known(req.id.substr(slash + 1))));
  }

 private:
  std::shared_ptr<const clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewImageRecipeResource() { return std::make_unique<imageRecipeResource>(); }

std::unique_ptr<resource::Resource> NewImageRecipeResourceWith(std::shared_ptr<const clientAPI> client) {
  return std::make_unique<imageRecipeResource>(std::move(client));
}

}  // namespace images
