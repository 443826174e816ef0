// What velmora_compute_image_recipe stores: the state from the platform's
// recipe.
#include "internal/resources/images/image_recipe.h"

#include <optional>
#include <string>
#include <vector>

#include "api/gen/images.gen.h"
#include "codegen/generated/resource_compute_image_recipe_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/images/values.h"

namespace images {

namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace rc = resource_compute_image_recipe;

namespace {

// Null and unknown both mean that the model holds nothing usable. A known empty string or empty
// list passes, which the rules for empty values below rely on.
template <typename V>
bool KnownImageRecipeState(const V& value) {
  return !value.IsNull() && !value.IsUnknown();
}

// A known object read into its pair's value; null or unknown: none.
template <typename V>
std::optional<V> ObjectAs(const types::ObjectValue& object, tf::diag::Diagnostics& diags) {
  // An absent object and a failed conversion both give no value, but only the failure adds an
  // error. A caller that falls back to a blank value must leave it to the diagnostics to stop the
  // operation.
  if (!KnownImageRecipeState(object)) return std::nullopt;
  auto wire = object.ToTerraformValue();
  if (!wire) {
    diags.AddError("Value Conversion Error", wire.error().Text());
    return std::nullopt;
  }
  V v;
  // The path is empty, so a problem found here is reported relative to this object and not under
  // its place in the recipe.
  types::ReadValue(*wire, object.Type(), AttributePath(), v, diags);
  return v;
}

// A pair's value as it is when known, else null (every member null).
template <typename V>
V KnownOrNull(const V& value) {
  // The blank value lets callers read members without a check of their own: the `ImageId` of a
  // null or unknown base is simply null.
  return KnownImageRecipeState(value) ? value : V{};
}

// A null or unknown list gives an empty vector, so a caller's test of the index against the size
// covers that case too. Conversion errors go to the diagnostics, and the caller carries on.
template <typename V>
std::vector<V> ElementsOf(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  std::vector<V> out;
  if (KnownImageRecipeState(list)) diags.Append(list.ElementsAs(out));
  return out;
}

// What the answer leaves out: after a write the model's known value; after
// a read null, but for a held "" (the platform leaves empty texts out).
types::StringValue Kept(const types::StringValue& held, const std::optional<std::string>& got, common::AnswerTo to) {
  // Texts need a read rule of their own because silence may stand for null or for an empty string,
  // and only the held value can tell which.
  return to == common::AnswerTo::kWrite ? common::KeptString(held, got, to) : common::StringKeepingEmpty(held, got);
}
// Overloads under one name let the object builders below treat texts, flags and numbers alike.
// With `sudo` held as true and absent from the answer, a write keeps true and a read gives null.
types::BoolValue Kept(const types::BoolValue& held, const std::optional<bool>& got, common::AnswerTo to) {
  return common::KeptBool(held, got, to);
}
// Absence is carried by the optional, so an answered 0 is distinct from no answer.
types::Int64Value Kept(const types::Int64Value& held, const std::optional<std::int64_t>& got, common::AnswerTo to) {
  return common::KeptInt64(held, got, to);
}
// A held collection the answer leaves out or answers empty: kept after a
// write; after a read only when it is empty itself.
template <typename V>
bool KeptWhole(const V& held, common::AnswerTo to) {
  // With two security groups held and none answered, a write keeps both, while a read drops them
  // so that the next plan shows the difference. A held empty set survives either way.
  return KnownImageRecipeState(held) && (to == common::AnswerTo::kWrite || held.Elements().empty());
}
// A set of the answer's members; absent or empty: the model's value as
// KeptWhole keeps it, else null.
types::SetValue KeptSet(const types::SetValue& held, const std::optional<gen::List<std::string>>& got,
                        common::AnswerTo to) {
  // A non-empty answer replaces the held set entirely; members are not merged. An unknown held set
  // ends as null, so no unknown passes through here.
  if (got && !got->empty()) return stringSet(std::vector<std::string>(got->begin(), got->end()));
  return KeptWhole(held, to) ? held : types::SetValue::Null(types::StringType());
}
types::MapValue KeptMap(const types::MapValue& held, const std::optional<gen::Tags>& got, common::AnswerTo to) {
  // Only a non-empty answer reaches the tag conversion; the choice between a held empty map and
  // null is made on the next line.
  if (got && !got->empty()) return tagsToState(got, held);
  return KeptWhole(held, to) ? held : types::MapValue::Null(types::StringType());
}

}  // namespace

// The model is input and output at once: it arrives with the planned or stored values and leaves
// with the new state. Each section therefore takes what it needs from the old value before
// assigning the new one, and moving an assignment ahead of its held copy would lose the values to
// keep. `to` says whether silence in the answer means "as planned" or "not there".
void syncRecipeState(imageRecipeModel& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags,
                     common::AnswerTo to) {
  // The identifiers, the name, the build count and the schedule's times are
  // the description's.
  rc::Sync(m, recipe, diags);
  // An absent name is stored as an empty string after reads and writes alike, so this attribute
  // does not end up null or unknown.
  m.DisplayName = types::StringValue::Known(recipe.DisplayName.value_or(""));
  if (to == common::AnswerTo::kRead) {
    // A description cleared on the platform shows as none.
    m.Description = common::TextKeepingEmpty(m.Description, recipe.Description);
  } else if (recipe.Description && !recipe.Description->empty()) {
    // After a write, a text in the answer wins. With none answered, a planned text or empty string
    // stays untouched, so the applied value still matches the plan.
    m.Description = types::StringValue::Known(*recipe.Description);
  } else if (m.Description.IsUnknown()) {
    // An unknown must not survive a write, and with nothing answered null is the only value left.
    m.Description = types::StringValue::Null();
  }

  // This is a copy and not a reference, because the next statement overwrites the member it comes
  // from.
  const rc::BaseValue held_base = KnownOrNull(m.Base);
  // The object is rebuilt from this map and not patched, so an attribute added to the schema needs
  // an entry here as well.
  m.Base = rc::NewBaseValueMust(rc::BaseValue::AttributeTypes(),
                                {{"image_id", Kept(held_base.ImageId, recipe.Base.ImageId, to)},
                                 {"image_name", Kept(held_base.ImageName, recipe.Base.ImageName, to)},
                                 {"latest", Kept(held_base.Latest, recipe.Base.Latest, to)},
                                 {"recipe_id", Kept(held_base.RecipeId, recipe.Base.RecipeId, to)},
                                 {"catalog", Kept(held_base.Catalog, recipe.Base.Catalog, to)}});
  // `instance_type` needs no held value since the answer carries it as a plain member. The
  // optional ones beside it may be absent and go through the keeping rules.
  const rc::BuildInstanceValue held_bi = KnownOrNull(m.BuildInstance);
  const auto& bi = recipe.BuildInstance;
  m.BuildInstance = rc::NewBuildInstanceValueMust(
      rc::BuildInstanceValue::AttributeTypes(),
      {{"instance_type", types::StringValue::Known(bi.InstanceType)},
       {"subnet_id", Kept(held_bi.SubnetId, bi.SubnetId, to)},
       {"security_group_ids", KeptSet(held_bi.SecurityGroupIds, bi.SecurityGroupIds, to)},
       {"key_pair_name", Kept(held_bi.KeyPairName, bi.KeyPairName, to)},
       {"iam_instance_profile_id", Kept(held_bi.IamInstanceProfileId, bi.IamInstanceProfileId, to)}});

  // Steps and tests in the answer's order; a member it leaves out keeps the
  // model's value at the same position.
  const auto held_steps = ElementsOf<rc::StepValue>(m.Step, diags);
  // With no steps answered, a held empty list stays and anything else becomes null. This holds for
  // reads and writes alike, so even planned steps are dropped if the answer to a write has none.
  if (recipe.Steps.empty()) {
    if (!(KnownImageRecipeState(m.Step) && m.Step.Elements().empty())) {
      m.Step = types::ListValue::Null(rc::StepType());
    }
  } else {
    std::vector<types::AnyValue> steps;
    for (std::size_t i = 0; i < recipe.Steps.size(); ++i) {
      const auto& s = recipe.Steps[i];
      // An answer may have more steps than the model. With two held and three answered, index 2
      // gets a blank step, so its absent members end as null.
      const rc::StepValue held = i < held_steps.size() ? held_steps[i] : rc::StepValue{};
      steps.emplace_back(rc::NewStepValueMust(rc::StepValue::AttributeTypes(),
                                              {{"name", types::StringValue::Known(s.Name)},
                                               {"run_command", Kept(held.RunCommand, s.RunCommand, to)},
                                               {"cloud_init", Kept(held.CloudInit, s.CloudInit, to)},
                                               {"sudo", Kept(held.Sudo, s.Sudo, to)},
                                               {"timeout_seconds", Kept(held.TimeoutSeconds, s.TimeoutSeconds, to)}}));
    }
    m.Step = types::ListValue::Must(rc::StepType(), std::move(steps));
  }
  const auto held_tests = ElementsOf<rc::TestValue>(m.Test, diags);
  // The same rule as for steps: an empty list and null both mean no tests, and the model's own
  // form is kept to avoid a difference in the plan.
  if (recipe.Tests.empty()) {
    if (!(KnownImageRecipeState(m.Test) && m.Test.Elements().empty())) {
      m.Test = types::ListValue::Null(rc::TestType());
    }
  } else {
    std::vector<types::AnyValue> tests;
    for (std::size_t i = 0; i < recipe.Tests.size(); ++i) {
      const auto& t = recipe.Tests[i];
      // Pairing goes by index and not by name, so a renamed test still keeps the values held at
      // its position.
      const rc::TestValue held = i < held_tests.size() ? held_tests[i] : rc::TestValue{};
      tests.emplace_back(rc::NewTestValueMust(rc::TestValue::AttributeTypes(),
                                              {{"name", types::StringValue::Known(t.Name)},
                                               {"run_command", types::StringValue::Known(t.RunCommand)},
                                               {"sudo", Kept(held.Sudo, t.Sudo, to)},
                                               {"timeout_seconds", Kept(held.TimeoutSeconds, t.TimeoutSeconds, to)}}));
    }
    m.Test = types::ListValue::Must(rc::TestType(), std::move(tests));
  }

  // A read that finds no visibility or keep-last action finds the
  // platform's defaults.
  const bool written = to == common::AnswerTo::kWrite;
  // An output left out of the configuration arrives as unknown and becomes a blank value here, so
  // each member then depends on the answer or on the defaults below.
  const rc::OutputValue held_out = KnownOrNull(m.Output);
  const auto& o = recipe.Output;
  // The output is rebuilt on each call, even when none was configured. For visibility with a
  // silent answer, a held `public` stays `public` after a write and becomes `private` after a
  // read, and an unknown one becomes `private` in both cases.
  m.Output = rc::NewOutputValueMust(
      rc::OutputValue::AttributeTypes(),
      {{"name_pattern", Kept(held_out.NamePattern, o.NamePattern, to)},
       {"description", Kept(held_out.Description, o.Description, to)},
       {"visibility", o.Visibility ? types::StringValue::Known(o.Visibility->Value())
                                   : (written && KnownImageRecipeState(held_out.Visibility)
                                          ? held_out.Visibility
                                          : types::StringValue::Known("private"))},
       {"shared_with", KeptSet(held_out.SharedWith, o.SharedWith, to)},
       {"keep_last", Kept(held_out.KeepLast, o.KeepLast, to)},
       {"keep_last_action", o.KeepLastAction ? types::StringValue::Known(o.KeepLastAction->Value())
                                             : (written && KnownImageRecipeState(held_out.KeepLastAction)
                                                    ? held_out.KeepLastAction
                                                    : types::StringValue::Known("deprecate"))},
       {"tags", KeptMap(held_out.Tags, o.Tags, to)}});

  if (recipe.Schedule) {
    // The held copy serves only the two optional members; the cron expression comes from the
    // answer.
    const rc::ScheduleValue held = KnownOrNull(m.Schedule);
    m.Schedule = rc::NewScheduleValueMust(
        rc::ScheduleValue::AttributeTypes(),
        {{"cron", types::StringValue::Known(recipe.Schedule->Cron)},
         {"time_zone", Kept(held.TimeZone, recipe.Schedule->TimeZone, to)},
         {"only_if_base_changed", Kept(held.OnlyIfBaseChanged, recipe.Schedule->OnlyIfBaseChanged, to)}});
  } else {
    // The blank value is null. No answered schedule means none in the state, whatever the model
    // held and whichever call was answered.
    m.Schedule = rc::ScheduleValue{};
  }

  const auto& d = recipe.Distribution;
  // The order of the tests matters: each one guards the dereference that follows it. An empty
  // template list counts the same as an absent one.
  const bool has_templates = d && d->LaunchTemplates && !d->LaunchTemplates->empty();
  if (!has_templates && !(d && d->InstanceRefresh)) {
    // A configured distribution with nothing in it is what the platform
    // leaves out: it stays as planned.
    const rc::DistributionValue& held = m.Distribution;
    // A held block counts as empty when it has no template entries and no known refresh. One with
    // `launch_template` set to an empty list qualifies and stays, while one with a single template
    // does not and becomes null. Reads and writes are treated alike.
    const bool empty_held = KnownImageRecipeState(held) &&
                            !(KnownImageRecipeState(held.LaunchTemplate) && !held.LaunchTemplate.Elements().empty()) &&
                            !KnownImageRecipeState(held.InstanceRefresh);
    if (!empty_held) m.Distribution = rc::DistributionValue{};
  } else {
    const rc::DistributionValue held = KnownOrNull(m.Distribution);
    const types::AttrTypes template_types = rc::LaunchTemplateValue::AttributeTypes();
    // Starting from a typed null gives the list its element type even when the answer has only an
    // instance refresh.
    types::ListValue launch_template = types::ListValue::Null(types::ObjectType(template_types));
    const auto held_templates = ElementsOf<rc::LaunchTemplateValue>(held.LaunchTemplate, diags);
    if (has_templates) {
      std::vector<types::AnyValue> templates;
      for (std::size_t i = 0; i < d->LaunchTemplates->size(); ++i) {
        const auto& t = (*d->LaunchTemplates)[i];
        // Held templates are matched by index as well; `set_default` is the one member that may
        // come from them.
        const rc::LaunchTemplateValue h = i < held_templates.size() ? held_templates[i] : rc::LaunchTemplateValue{};
        templates.emplace_back(types::ObjectValue::Must(
            template_types, {{"launch_template_id", types::StringValue::Known(t.LaunchTemplateId)},
                             {"set_default", Kept(h.SetDefault, t.SetDefault, to)}}));
      }
      launch_template = types::ListValue::Must(types::ObjectType(template_types), std::move(templates));
    } else if (KeptWhole(held.LaunchTemplate, to)) {
      // Reached when the answer has a refresh but no templates: a write keeps the planned list,
      // and a read keeps it only if it is empty.
      launch_template = held.LaunchTemplate;
    }
    // Stays null unless the answer has a refresh. Unlike the templates, a held refresh is not kept
    // whole, even after a write.
    types::ObjectValue refresh = types::ObjectValue::Null(rc::InstanceRefreshValue::AttributeTypes());
    if (d->InstanceRefresh) {
      // The distribution holds its refresh as a plain object, so it must be converted before its
      // members can be read. If there is none, the blank value makes each held member null.
      const rc::InstanceRefreshValue h =
          ObjectAs<rc::InstanceRefreshValue>(held.InstanceRefresh, diags).value_or(rc::InstanceRefreshValue{});
      const auto& ir = *d->InstanceRefresh;
      // The group IDs are stored in the order of the answer, and since they form a list, a
      // different order would show as a change.
      refresh = types::ObjectValue::Must(
          rc::InstanceRefreshValue::AttributeTypes(),
          {{"auto_scaling_group_ids", common::StringList(std::vector<std::string>(ir.AutoScalingGroupIds.begin(),
                                                                                  ir.AutoScalingGroupIds.end()))},
           {"min_healthy_percentage", Kept(h.MinHealthyPercentage, ir.MinHealthyPercentage, to)},
           {"instance_warmup_seconds", Kept(h.InstanceWarmupSeconds, ir.InstanceWarmupSeconds, to)},
           {"max_batch_size", Kept(h.MaxBatchSize, ir.MaxBatchSize, to)}});
    }
    m.Distribution = rc::NewDistributionValueMust(
        rc::DistributionValue::AttributeTypes(), {{"instance_refresh", refresh}, {"launch_template", launch_template}});
  }

  // In contrast to the output's tags, these go to the conversion whether answered or not and
  // without regard to `to`, together with the held tags.
  m.Tags = tagsToState(recipe.Tags, m.Tags);
}

// For refreshing a stored state: a value the platform no longer reports is dropped, so the next
// plan can bring it back.
void syncRecipeRead(imageRecipeModel& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags) {
  syncRecipeState(m, recipe, diags, common::AnswerTo::kRead);
}

// For the answer to a create or update: planned values survive where the answer is silent, because
// Terraform requires the applied state to agree with the known part of the plan.
void syncRecipeWritten(imageRecipeModel& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags) {
  syncRecipeState(m, recipe, diags, common::AnswerTo::kWrite);
}

}  // namespace images
