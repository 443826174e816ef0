// What velmora_compute_image_recipe sends and stores: the request body
// from a plan and the state from the platform's recipe.
#include "internal/resources/images/image_recipe.h"

#include <optional>
#include <string>
#include <vector>

#include "api/gen/images.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/images/images.h"
#include "internal/resources/images/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace images {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

template <typename V>
bool KnownImageRecipeState(const V& value) {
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
}  // namespace

types::AttrTypes recipeOutputTypes() {
  return {{"name_pattern", types::StringType()},   {"description", types::StringType()},
          {"visibility", types::StringType()},     {"shared_with", types::SetType(types::StringType())},
          {"keep_last", types::Int64Type()},       {"keep_last_action", types::StringType()},
          {"tags", types::MapType(types::StringType())}};
}

namespace {

types::AttrTypes OutputTypes() { return recipeOutputTypes(); }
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
  if (!KnownImageRecipeState(object)) return std::nullopt;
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
  if (KnownImageRecipeState(list)) diags.Append(list.ElementsAs(out));
  return out;
}

template <typename M>
types::ListValue ListOf(const std::vector<M>& items, const types::AttrTypes& attrs, tf::diag::Diagnostics& diags) {
  std::vector<types::AnyValue> elements;
  for (const auto& m : items) elements.emplace_back(ObjectOf(m, attrs, diags));
  return types::ListValue::Must(types::ObjectType(attrs), std::move(elements));
}

// What the answer leaves out: after a write the model's known value; after
// a read null, but for a held "" (the platform leaves empty texts out).
types::StringValue Kept(const types::StringValue& held, const std::optional<std::string>& got, common::AnswerTo to) {
  return to == common::AnswerTo::kWrite ? common::KeptString(held, got, to) : common::StringKeepingEmpty(held, got);
}
types::BoolValue Kept(const types::BoolValue& held, const std::optional<bool>& got, common::AnswerTo to) {
  return common::KeptBool(held, got, to);
}
types::Int64Value Kept(const types::Int64Value& held, const std::optional<std::int64_t>& got, common::AnswerTo to) {
  return common::KeptInt64(held, got, to);
}
// A held collection the answer leaves out or answers empty: kept after a
// write; after a read only when it is empty itself.
template <typename V>
bool KeptWhole(const V& held, common::AnswerTo to) {
  return KnownImageRecipeState(held) && (to == common::AnswerTo::kWrite || held.Elements().empty());
}
// A set of the answer's members; absent or empty: the model's value as
// KeptWhole keeps it, else null.
types::SetValue KeptSet(const types::SetValue& held, const std::optional<gen::List<std::string>>& got,
                        common::AnswerTo to) {
  if (got && !got->empty()) return stringSet(std::vector<std::string>(got->begin(), got->end()));
  return KeptWhole(held, to) ? held : types::SetValue::Null(types::StringType());
}
types::MapValue KeptMap(const types::MapValue& held, const std::optional<gen::Tags>& got, common::AnswerTo to) {
  if (got && !got->empty()) return tagsToState(got, held);
  return KeptWhole(held, to) ? held : types::MapValue::Null(types::StringType());
}

}  // namespace

gen::ImageRecipeRequest recipeRequest(const imageRecipeModel& m, tf::diag::Diagnostics& diags) {
  gen::ImageRecipeRequest r;
  r.Name = m.Name.ValueString();
  r.DisplayName = common::OptionalString(m.DisplayName);
  r.Description = common::OptionalString(m.Description);
  r.Base.ImageId = common::OptionalString(m.Base.ImageID);
  r.Base.ImageName = common::OptionalString(m.Base.ImageName);
  r.Base.Latest = common::OptionalBool(m.Base.Latest);
  r.Base.RecipeId = common::OptionalString(m.Base.RecipeID);
  r.Base.Catalog = common::OptionalString(m.Base.Catalog);
  const auto& bi = m.BuildInstance;
  r.BuildInstance.InstanceType = bi.InstanceType.ValueString();
  r.BuildInstance.SubnetId = common::OptionalString(bi.SubnetID);
  r.BuildInstance.KeyPairName = common::OptionalString(bi.KeyPairName);
  r.BuildInstance.IamInstanceProfileId = common::OptionalString(bi.IamInstanceProfileID);
  if (KnownImageRecipeState(bi.SecurityGroupIDs)) {
    auto ids = stringsOf(bi.SecurityGroupIDs, diags);
    r.BuildInstance.SecurityGroupIds = gen::List<std::string>(ids);
  }
  if (auto steps = ElementsOf<recipeStepModel>(m.Step, diags); !steps.empty()) {
    gen::List<gen::ImageRecipeStep> list;
    for (const auto& s : steps) {
      gen::ImageRecipeStep step;
      step.Name = s.Name.ValueString();
      step.RunCommand = common::OptionalString(s.RunCommand);
      step.CloudInit = common::OptionalString(s.CloudInit);
      step.Sudo = common::OptionalBool(s.Sudo);
      step.TimeoutSeconds = common::OptionalInt64(s.TimeoutSeconds);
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
      test.Sudo = common::OptionalBool(t.Sudo);
      test.TimeoutSeconds = common::OptionalInt64(t.TimeoutSeconds);
      list.push_back(std::move(test));
    }
    r.Tests = std::move(list);
  }
  if (auto o = ObjectAs<recipeOutputModel>(m.Output, diags)) {
    gen::ImageRecipeOutput out;
    out.NamePattern = common::OptionalString(o->NamePattern);
    out.Description = common::OptionalString(o->Description);
    out.KeepLast = common::OptionalInt64(o->KeepLast);
    if (auto a = common::OptionalString(o->KeepLastAction)) out.KeepLastAction = gen::ImageRecipeOutputKeepLastAction(*a);
    if (auto vis = common::OptionalString(o->Visibility)) out.Visibility = gen::ImageRecipeOutputVisibility(*vis);
    if (KnownImageRecipeState(o->SharedWith)) {
      auto ids = stringsOf(o->SharedWith, diags);
      out.SharedWith = gen::List<std::string>(ids);
    }
    out.Tags = common::TagsFromModel(o->Tags, diags);
    r.Output = std::move(out);
  }
  if (auto s = ObjectAs<recipeScheduleModel>(m.Schedule, diags)) {
    gen::ImageRecipeSchedule schedule;
    schedule.Cron = s->Cron.ValueString();
    schedule.TimeZone = common::OptionalString(s->TimeZone);
    schedule.OnlyIfBaseChanged = common::OptionalBool(s->OnlyIfBaseChanged);
    r.Schedule = std::move(schedule);
  }
  if (auto d = ObjectAs<recipeDistributionModel>(m.Distribution, diags)) {
    gen::ImageRecipeDistribution dist;
    if (auto templates = ElementsOf<recipeLaunchTemplateModel>(d->LaunchTemplate, diags); !templates.empty()) {
      gen::List<gen::ImageRecipeDistributionLaunchTemplates> list;
      for (const auto& t : templates) {
        gen::ImageRecipeDistributionLaunchTemplates lt;
        lt.LaunchTemplateId = t.LaunchTemplateID.ValueString();
        lt.SetDefault = common::OptionalBool(t.SetDefault);
        list.push_back(std::move(lt));
      }
      dist.LaunchTemplates = std::move(list);
    }
    if (auto ir = ObjectAs<recipeInstanceRefreshModel>(d->InstanceRefresh, diags)) {
      gen::ImageRecipeDistributionInstanceRefresh refresh;
      auto ids = stringsOf(ir->AutoScalingGroupIDs, diags);
      refresh.AutoScalingGroupIds = gen::List<std::string>(ids);
      refresh.MinHealthyPercentage = common::OptionalInt64(ir->MinHealthyPercentage);
      refresh.InstanceWarmupSeconds = common::OptionalInt64(ir->InstanceWarmupSeconds);
      refresh.MaxBatchSize = common::OptionalInt64(ir->MaxBatchSize);
      dist.InstanceRefresh = std::move(refresh);
    }
    r.Distribution = std::move(dist);
  }
  r.Tags = common::TagsFromModel(m.Tags, diags);
  return r;
}

void syncRecipeState(imageRecipeModel& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags,
                     common::AnswerTo to) {
  m.ID = types::StringValue::Known(recipe.Id);
  m.ProjectID = types::StringValue::Known(recipe.ProjectId);
  m.Name = types::StringValue::Known(recipe.Name);
  m.DisplayName = types::StringValue::Known(recipe.DisplayName.value_or(""));
  if (to == common::AnswerTo::kRead) {
    // A description cleared on the platform shows as none.
    m.Description = common::TextKeepingEmpty(m.Description, recipe.Description);
  } else if (recipe.Description && !recipe.Description->empty()) {
    m.Description = types::StringValue::Known(*recipe.Description);
  } else if (m.Description.IsUnknown()) {
    m.Description = types::StringValue::Null();
  }

  const recipeBaseModel held_base = m.Base;
  m.Base = {.ImageID = Kept(held_base.ImageID, recipe.Base.ImageId, to),
            .ImageName = Kept(held_base.ImageName, recipe.Base.ImageName, to),
            .Latest = Kept(held_base.Latest, recipe.Base.Latest, to),
            .RecipeID = Kept(held_base.RecipeID, recipe.Base.RecipeId, to),
            .Catalog = Kept(held_base.Catalog, recipe.Base.Catalog, to)};
  const recipeBuildInstanceModel held_bi = m.BuildInstance;
  const auto& bi = recipe.BuildInstance;
  m.BuildInstance = {.InstanceType = types::StringValue::Known(bi.InstanceType),
                     .SubnetID = Kept(held_bi.SubnetID, bi.SubnetId, to),
                     .SecurityGroupIDs = KeptSet(held_bi.SecurityGroupIDs, bi.SecurityGroupIds, to),
                     .KeyPairName = Kept(held_bi.KeyPairName, bi.KeyPairName, to),
                     .IamInstanceProfileID = Kept(held_bi.IamInstanceProfileID, bi.IamInstanceProfileId, to)};

  // Steps and tests in the answer's order; a member it leaves out keeps the
  // model's value at the same position.
  const auto held_steps = ElementsOf<recipeStepModel>(m.Step, diags);
  if (recipe.Steps.empty()) {
    if (!(KnownImageRecipeState(m.Step) && m.Step.Elements().empty())) m.Step = types::ListValue::Null(types::ObjectType(StepTypes()));
  } else {
    std::vector<recipeStepModel> steps;
    for (std::size_t i = 0; i < recipe.Steps.size(); ++i) {
      const auto& s = recipe.Steps[i];
      const recipeStepModel held = i < held_steps.size() ? held_steps[i] : recipeStepModel{};
      steps.push_back({.Name = types::StringValue::Known(s.Name),
                       .RunCommand = Kept(held.RunCommand, s.RunCommand, to),
                       .CloudInit = Kept(held.CloudInit, s.CloudInit, to),
                       .Sudo = Kept(held.Sudo, s.Sudo, to),
                       .TimeoutSeconds = Kept(held.TimeoutSeconds, s.TimeoutSeconds, to)});
    }
    m.Step = ListOf(steps, StepTypes(), diags);
  }
  const auto held_tests = ElementsOf<recipeTestModel>(m.Test, diags);
  if (recipe.Tests.empty()) {
    if (!(KnownImageRecipeState(m.Test) && m.Test.Elements().empty())) m.Test = types::ListValue::Null(types::ObjectType(TestTypes()));
  } else {
    std::vector<recipeTestModel> tests;
    for (std::size_t i = 0; i < recipe.Tests.size(); ++i) {
      const auto& t = recipe.Tests[i];
      const recipeTestModel held = i < held_tests.size() ? held_tests[i] : recipeTestModel{};
      tests.push_back({.Name = types::StringValue::Known(t.Name),
                       .RunCommand = types::StringValue::Known(t.RunCommand),
                       .Sudo = Kept(held.Sudo, t.Sudo, to),
                       .TimeoutSeconds = Kept(held.TimeoutSeconds, t.TimeoutSeconds, to)});
    }
    m.Test = ListOf(tests, TestTypes(), diags);
  }

  // A read that finds no visibility or keep-last action finds the
  // platform's defaults.
  const bool written = to == common::AnswerTo::kWrite;
  const recipeOutputModel held_out = ObjectAs<recipeOutputModel>(m.Output, diags).value_or(recipeOutputModel{});
  const auto& o = recipe.Output;
  recipeOutputModel out{
      .NamePattern = Kept(held_out.NamePattern, o.NamePattern, to),
      .Description = Kept(held_out.Description, o.Description, to),
      .Visibility = o.Visibility ? types::StringValue::Known(o.Visibility->Value())
                                 : (written && KnownImageRecipeState(held_out.Visibility) ? held_out.Visibility
                                                                                          : types::StringValue::Known("private")),
      .SharedWith = KeptSet(held_out.SharedWith, o.SharedWith, to),
      .KeepLast = Kept(held_out.KeepLast, o.KeepLast, to),
      .KeepLastAction = o.KeepLastAction
                            ? types::StringValue::Known(o.KeepLastAction->Value())
                            : (written && KnownImageRecipeState(held_out.KeepLastAction)
                                   ? held_out.KeepLastAction
                                   : types::StringValue::Known("deprecate")),
      .Tags = KeptMap(held_out.Tags, o.Tags, to)};
  m.Output = ObjectOf(out, OutputTypes(), diags);

  if (recipe.Schedule) {
    const recipeScheduleModel held = ObjectAs<recipeScheduleModel>(m.Schedule, diags).value_or(recipeScheduleModel{});
    m.Schedule = ObjectOf(recipeScheduleModel{.Cron = types::StringValue::Known(recipe.Schedule->Cron),
                                              .TimeZone = Kept(held.TimeZone, recipe.Schedule->TimeZone, to),
                                              .OnlyIfBaseChanged =
                                                  Kept(held.OnlyIfBaseChanged, recipe.Schedule->OnlyIfBaseChanged, to)},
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
    const bool empty_held = held && !(KnownImageRecipeState(held->LaunchTemplate) && !held->LaunchTemplate.Elements().empty()) &&
                            !KnownImageRecipeState(held->InstanceRefresh);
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
                             .SetDefault = Kept(h.SetDefault, t.SetDefault, to)});
      }
      dist.LaunchTemplate = ListOf(templates, LaunchTemplateTypes(), diags);
    } else {
      dist.LaunchTemplate = KeptWhole(held.LaunchTemplate, to)
                                ? held.LaunchTemplate
                                : types::ListValue::Null(types::ObjectType(LaunchTemplateTypes()));
    }
    if (d->InstanceRefresh) {
      const recipeInstanceRefreshModel h =
          ObjectAs<recipeInstanceRefreshModel>(held.InstanceRefresh, diags).value_or(recipeInstanceRefreshModel{});
      const auto& ir = *d->InstanceRefresh;
      dist.InstanceRefresh = ObjectOf(
          recipeInstanceRefreshModel{
              .AutoScalingGroupIDs = common::StringList(
                  std::vector<std::string>(ir.AutoScalingGroupIds.begin(), ir.AutoScalingGroupIds.end())),
              .MinHealthyPercentage = Kept(h.MinHealthyPercentage, ir.MinHealthyPercentage, to),
              .InstanceWarmupSeconds = Kept(h.InstanceWarmupSeconds, ir.InstanceWarmupSeconds, to),
              .MaxBatchSize = Kept(h.MaxBatchSize, ir.MaxBatchSize, to)},
          InstanceRefreshTypes(), diags);
    } else {
      dist.InstanceRefresh = types::ObjectValue::Null(InstanceRefreshTypes());
    }
    m.Distribution = ObjectOf(dist, DistributionTypes(), diags);
  }

  m.Tags = tagsToState(recipe.Tags, m.Tags);
  m.BuildCount = types::Int64Value::Known(recipe.BuildCount);
  m.NextRunAt = common::nullableUTCTime(recipe.NextRunAt);
  m.LastScheduleAt = common::nullableUTCTime(recipe.LastScheduleAt);
  m.LastScheduleResult = recipe.LastScheduleResult ? types::StringValue::Known(*recipe.LastScheduleResult)
                                                   : types::StringValue::Null();
  m.CreatedAt = common::nullableUTCTime(recipe.CreatedAt);
  m.UpdatedAt = common::nullableUTCTime(recipe.UpdatedAt);
}

}  // namespace images
