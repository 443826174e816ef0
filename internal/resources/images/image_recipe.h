// velmora_compute_image_recipe: how a project's images are built (base,
// build instance, steps, tests, output, schedule, distribution). The
// constructor is in images.h; the models and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_

#include <memory>
#include <tuple>

#include "api/gen/images.models.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/kept_values.h"

namespace images {

namespace recipe_types = tf::types;

struct recipeBaseModel {
  recipe_types::StringValue ImageID, ImageName;
  recipe_types::BoolValue Latest;
  recipe_types::StringValue RecipeID, Catalog;
  static constexpr auto kFields = std::tuple{recipe_types::Field{"image_id", &recipeBaseModel::ImageID},
                                             recipe_types::Field{"image_name", &recipeBaseModel::ImageName},
                                             recipe_types::Field{"latest", &recipeBaseModel::Latest},
                                             recipe_types::Field{"recipe_id", &recipeBaseModel::RecipeID},
                                             recipe_types::Field{"catalog", &recipeBaseModel::Catalog}};
};

struct recipeBuildInstanceModel {
  recipe_types::StringValue InstanceType, SubnetID;
  recipe_types::SetValue SecurityGroupIDs = recipe_types::SetValue::Null(recipe_types::StringType());
  recipe_types::StringValue KeyPairName, IamInstanceProfileID;
  static constexpr auto kFields =
      std::tuple{recipe_types::Field{"instance_type", &recipeBuildInstanceModel::InstanceType},
                 recipe_types::Field{"subnet_id", &recipeBuildInstanceModel::SubnetID},
                 recipe_types::Field{"security_group_ids", &recipeBuildInstanceModel::SecurityGroupIDs},
                 recipe_types::Field{"key_pair_name", &recipeBuildInstanceModel::KeyPairName},
                 recipe_types::Field{"iam_instance_profile_id", &recipeBuildInstanceModel::IamInstanceProfileID}};
};

struct recipeStepModel {
  recipe_types::StringValue Name, RunCommand, CloudInit;
  recipe_types::BoolValue Sudo;
  recipe_types::Int64Value TimeoutSeconds;
  static constexpr auto kFields = std::tuple{recipe_types::Field{"name", &recipeStepModel::Name},
                                             recipe_types::Field{"run_command", &recipeStepModel::RunCommand},
                                             recipe_types::Field{"cloud_init", &recipeStepModel::CloudInit},
                                             recipe_types::Field{"sudo", &recipeStepModel::Sudo},
                                             recipe_types::Field{"timeout_seconds", &recipeStepModel::TimeoutSeconds}};
};

struct recipeTestModel {
  recipe_types::StringValue Name, RunCommand;
  recipe_types::BoolValue Sudo;
  recipe_types::Int64Value TimeoutSeconds;
  static constexpr auto kFields = std::tuple{recipe_types::Field{"name", &recipeTestModel::Name},
                                             recipe_types::Field{"run_command", &recipeTestModel::RunCommand},
                                             recipe_types::Field{"sudo", &recipeTestModel::Sudo},
                                             recipe_types::Field{"timeout_seconds", &recipeTestModel::TimeoutSeconds}};
};

struct recipeOutputModel {
  recipe_types::StringValue NamePattern, Description, Visibility;
  recipe_types::SetValue SharedWith = recipe_types::SetValue::Null(recipe_types::StringType());
  recipe_types::Int64Value KeepLast;
  recipe_types::StringValue KeepLastAction;
  recipe_types::MapValue Tags = recipe_types::MapValue::Null(recipe_types::StringType());
  static constexpr auto kFields = std::tuple{recipe_types::Field{"name_pattern", &recipeOutputModel::NamePattern},
                                             recipe_types::Field{"description", &recipeOutputModel::Description},
                                             recipe_types::Field{"visibility", &recipeOutputModel::Visibility},
                                             recipe_types::Field{"shared_with", &recipeOutputModel::SharedWith},
                                             recipe_types::Field{"keep_last", &recipeOutputModel::KeepLast},
                                             recipe_types::Field{"keep_last_action", &recipeOutputModel::KeepLastAction},
                                             recipe_types::Field{"tags", &recipeOutputModel::Tags}};
};

struct recipeScheduleModel {
  recipe_types::StringValue Cron, TimeZone;
  recipe_types::BoolValue OnlyIfBaseChanged;
  static constexpr auto kFields =
      std::tuple{recipe_types::Field{"cron", &recipeScheduleModel::Cron},
                 recipe_types::Field{"time_zone", &recipeScheduleModel::TimeZone},
                 recipe_types::Field{"only_if_base_changed", &recipeScheduleModel::OnlyIfBaseChanged}};
};

struct recipeLaunchTemplateModel {
  recipe_types::StringValue LaunchTemplateID;
  recipe_types::BoolValue SetDefault;
  static constexpr auto kFields =
      std::tuple{recipe_types::Field{"launch_template_id", &recipeLaunchTemplateModel::LaunchTemplateID},
                 recipe_types::Field{"set_default", &recipeLaunchTemplateModel::SetDefault}};
};

struct recipeInstanceRefreshModel {
  recipe_types::ListValue AutoScalingGroupIDs = recipe_types::ListValue::Null(recipe_types::StringType());
  recipe_types::Int64Value MinHealthyPercentage, InstanceWarmupSeconds, MaxBatchSize;
  static constexpr auto kFields = std::tuple{
      recipe_types::Field{"auto_scaling_group_ids", &recipeInstanceRefreshModel::AutoScalingGroupIDs},
      recipe_types::Field{"min_healthy_percentage", &recipeInstanceRefreshModel::MinHealthyPercentage},
      recipe_types::Field{"instance_warmup_seconds", &recipeInstanceRefreshModel::InstanceWarmupSeconds},
      recipe_types::Field{"max_batch_size", &recipeInstanceRefreshModel::MaxBatchSize}};
};

struct recipeDistributionModel {
  recipe_types::ListValue LaunchTemplate;      // of recipeLaunchTemplateModel
  recipe_types::ObjectValue InstanceRefresh;   // recipeInstanceRefreshModel
  static constexpr auto kFields =
      std::tuple{recipe_types::Field{"launch_template", &recipeDistributionModel::LaunchTemplate},
                 recipe_types::Field{"instance_refresh", &recipeDistributionModel::InstanceRefresh}};
};

struct imageRecipeModel {
  recipe_types::StringValue ID, ProjectID, Name, DisplayName, Description;
  recipeBaseModel Base;
  recipeBuildInstanceModel BuildInstance;
  recipe_types::ListValue Step;               // of recipeStepModel
  recipe_types::ListValue Test;               // of recipeTestModel
  recipe_types::ObjectValue Output;           // recipeOutputModel
  recipe_types::ObjectValue Schedule;         // recipeScheduleModel
  recipe_types::ObjectValue Distribution;     // recipeDistributionModel
  recipe_types::MapValue Tags = recipe_types::MapValue::Null(recipe_types::StringType());
  recipe_types::Int64Value BuildCount;
  recipe_types::StringValue NextRunAt, LastScheduleAt, LastScheduleResult, CreatedAt, UpdatedAt;

  static constexpr auto kFields = std::tuple{
      recipe_types::Field{"id", &imageRecipeModel::ID},
      recipe_types::Field{"project_id", &imageRecipeModel::ProjectID},
      recipe_types::Field{"name", &imageRecipeModel::Name},
      recipe_types::Field{"display_name", &imageRecipeModel::DisplayName},
      recipe_types::Field{"description", &imageRecipeModel::Description},
      recipe_types::Field{"base", &imageRecipeModel::Base},
      recipe_types::Field{"build_instance", &imageRecipeModel::BuildInstance},
      recipe_types::Field{"step", &imageRecipeModel::Step},
      recipe_types::Field{"test", &imageRecipeModel::Test},
      recipe_types::Field{"output", &imageRecipeModel::Output},
      recipe_types::Field{"schedule", &imageRecipeModel::Schedule},
      recipe_types::Field{"distribution", &imageRecipeModel::Distribution},
      recipe_types::Field{"tags", &imageRecipeModel::Tags},
      recipe_types::Field{"build_count", &imageRecipeModel::BuildCount},
      recipe_types::Field{"next_run_at", &imageRecipeModel::NextRunAt},
      recipe_types::Field{"last_schedule_at", &imageRecipeModel::LastScheduleAt},
      recipe_types::Field{"last_schedule_result", &imageRecipeModel::LastScheduleResult},
      recipe_types::Field{"created_at", &imageRecipeModel::CreatedAt},
      recipe_types::Field{"updated_at", &imageRecipeModel::UpdatedAt}};
};

tf::schema::Schema imageRecipeSchema();

// The attribute types of the `output` object.
recipe_types::AttrTypes recipeOutputTypes();

// The request body from a plan; conversion problems go to `diags`.
gen::ImageRecipeRequest recipeRequest(const imageRecipeModel& plan, tf::diag::Diagnostics& diags);

// Writes the platform's recipe into `model`. What the answer to a write
// (`to`) leaves out keeps the model's known value where it held one (an
// empty collection, a member of a step or test), else it is null; what the
// answer to a read leaves out is null (the output's visibility and
// keep-last action the platform's defaults), but for a held "" or empty
// collection, which the platform leaves out. `output` is always an object.
void syncRecipeState(imageRecipeModel& model, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags,
                     common::AnswerTo to);

std::unique_ptr<tf::resource::Resource> NewImageRecipeResourceWith(std::shared_ptr<const common::clientAPI> client);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_
