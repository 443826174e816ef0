#include "internal/resources/images/image_recipe.h"

#include <optional>
#include <string>
#include <vector>

#include "api/gen/images.gen.h"
#include "codegen/generated/resource_compute_image_recipe_api.h"
#include "internal/resources/common/api_fields.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"

namespace images {

namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace rc = resource_compute_image_recipe;

namespace {

// A known object read into its pair's value; null or unknown: none.
template <typename V>
std::optional<V> ObjectAs(const types::ObjectValue& object, tf::diag::Diagnostics& diags) {
  if (!types::Known(object)) return std::nullopt;
  auto wire = object.ToTerraformValue();
  if (!wire) {
    diags.AddError("Value Conversion Error", wire.error().Text());
    return std::nullopt;
  }
  V v;
  types::ReadValue(*wire, object.Type(), AttributePath(), v, diags);
  return v;
}

// A held collection the answer leaves out or answers empty: kept after a
// write; after a read only when it is empty itself.
template <typename V>
bool KeptWhole(const V& held, common::AnswerTo to) {
  return types::Known(held) && (to == common::AnswerTo::kWrite || held.Elements().empty());
}

// A set or map of strings the platform holds as sent: the answer's while
// it holds any, else the held one while KeptWhole, else null.
template <typename V, typename A>
V KeptWholeAfterWrite(const V& held, const std::optional<A>& got, common::AnswerTo to, tf::diag::Diagnostics& diags) {
  if (got && !got->empty()) return common::fields::Read<common::fields::ReadRule::kAsAnswered>(held, got, diags);
  return KeptWhole(held, to) ? held : V::Null(types::StringType());
}

}  // namespace

void syncRecipeState(imageRecipeModel& m, const gen::ImageRecipe& recipe, common::AnswerTo to,
                     tf::diag::Diagnostics& diags) {
  // The identifiers, the name, the description, the build count, the
  // schedule's times and the nested objects' members a rule keeps are the
  // description's.
  rc::SyncAnswer(m, recipe, to, diags);

  // A read that finds no visibility or keep-last action finds the
  // platform's defaults.
  const bool written = to == common::AnswerTo::kWrite;
  // An answered "" is a description left out: after a write the held text
  // stands, after a read a held "".
  std::optional<std::string> description = recipe.Description;
  if (description && description->empty()) description.reset();
  m.Description = written ? common::KeptString(m.Description, description, to)
                          : common::StringKeepingEmpty(m.Description, description);
  m.BuildInstance.SecurityGroupIds =
      KeptWholeAfterWrite(m.BuildInstance.SecurityGroupIds, recipe.BuildInstance.SecurityGroupIds, to, diags);
  m.Output.SharedWith = KeptWholeAfterWrite(m.Output.SharedWith, recipe.Output.SharedWith, to, diags);
  m.Output.Tags = KeptWholeAfterWrite(m.Output.Tags, recipe.Output.Tags, to, diags);
  const rc::OutputValue& held_out = m.Output;
  const auto& o = recipe.Output;
  m.Output.Visibility = o.Visibility ? types::StringValue::Known(o.Visibility->Value())
                                     : (written && types::Known(held_out.Visibility)
                                            ? held_out.Visibility
                                            : types::StringValue::Known("private"));
  m.Output.KeepLastAction = o.KeepLastAction ? types::StringValue::Known(o.KeepLastAction->Value())
                                             : (written && types::Known(held_out.KeepLastAction)
                                                    ? held_out.KeepLastAction
                                                    : types::StringValue::Known("deprecate"));

  const auto& d = recipe.Distribution;
  const bool has_templates = d && d->LaunchTemplates && !d->LaunchTemplates->empty();
  if (!has_templates && !(d && d->InstanceRefresh)) {
    // A configured distribution with nothing in it is what the platform
    // leaves out: it stays as planned.
    const rc::DistributionValue& held = m.Distribution;
    const bool empty_held = types::Known(held) &&
                            !(types::Known(held.LaunchTemplate) && !held.LaunchTemplate.Elements().empty()) &&
                            !types::Known(held.InstanceRefresh);
    if (!empty_held) m.Distribution = rc::DistributionValue{};
  } else {
    const rc::DistributionValue held = types::Known(m.Distribution) ? m.Distribution : rc::DistributionValue{};
    const types::AttrTypes template_types = rc::LaunchTemplateValue::AttributeTypes();
    types::ListValue launch_template = types::ListValue::Null(types::ObjectType(template_types));
    std::vector<rc::LaunchTemplateValue> held_templates;
    if (types::Known(held.LaunchTemplate)) diags.Append(held.LaunchTemplate.ElementsAs(held_templates));
    if (has_templates) {
      std::vector<types::AnyValue> templates;
      for (std::size_t i = 0; i < d->LaunchTemplates->size(); ++i) {
        const auto& t = (*d->LaunchTemplates)[i];
        const rc::LaunchTemplateValue h = i < held_templates.size() ? held_templates[i] : rc::LaunchTemplateValue{};
        templates.emplace_back(types::ObjectValue::Must(
            template_types, {{"launch_template_id", types::StringValue::Known(t.LaunchTemplateId)},
                             {"set_default", common::KeptBool(h.SetDefault, t.SetDefault, to)}}));
      }
      launch_template = types::ListValue::Must(types::ObjectType(template_types), std::move(templates));
    } else if (KeptWhole(held.LaunchTemplate, to)) {
      launch_template = held.LaunchTemplate;
    }
    types::ObjectValue refresh = types::ObjectValue::Null(rc::InstanceRefreshValue::AttributeTypes());
    if (d->InstanceRefresh) {
      const rc::InstanceRefreshValue h =
          ObjectAs<rc::InstanceRefreshValue>(held.InstanceRefresh, diags).value_or(rc::InstanceRefreshValue{});
      const auto& ir = *d->InstanceRefresh;
      refresh = types::ObjectValue::Must(
          rc::InstanceRefreshValue::AttributeTypes(),
          {{"auto_scaling_group_ids", common::StringList(std::vector<std::string>(ir.AutoScalingGroupIds.begin(),
                                                                                  ir.AutoScalingGroupIds.end()))},
           {"min_healthy_percentage", common::KeptInt64(h.MinHealthyPercentage, ir.MinHealthyPercentage, to)},
           {"instance_warmup_seconds", common::KeptInt64(h.InstanceWarmupSeconds, ir.InstanceWarmupSeconds, to)},
           {"max_batch_size", common::KeptInt64(h.MaxBatchSize, ir.MaxBatchSize, to)}});
    }
    m.Distribution = rc::NewDistributionValueMust(
        rc::DistributionValue::AttributeTypes(), {{"instance_refresh", refresh}, {"launch_template", launch_template}});
  }
}

}  // namespace images
