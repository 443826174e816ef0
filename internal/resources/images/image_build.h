// velmora_compute_image_build: one run of an image recipe, by default waited
// for until it ends. A failed or canceled build stays in state for its logs;
// destroy cancels a running build and forgets a finished one. The
// constructor is in images.h; the model and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_

#include <memory>
#include <string_view>
#include <tuple>

#include "api/gen/images.models.gen.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace images {

struct imageBuildModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue RecipeID;
  tf::types::MapValue Triggers = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::BoolValue Wait;
  tf::types::Int64Value TimeoutMinutes;
  tf::types::Int64Value Number;
  tf::types::StringValue Phase;
  tf::types::StringValue Reason;
  tf::types::StringValue OutputImageID;
  tf::types::StringValue InstanceID;
  tf::types::StringValue CreatedAt;
  tf::types::StringValue FinishedAt;

  static constexpr auto kFields = std::tuple{tf::types::Field{"id", &imageBuildModel::ID},
                                             tf::types::Field{"project_id", &imageBuildModel::ProjectID},
                                             tf::types::Field{"recipe_id", &imageBuildModel::RecipeID},
                                             tf::types::Field{"triggers", &imageBuildModel::Triggers},
                                             tf::types::Field{"wait", &imageBuildModel::Wait},
                                             tf::types::Field{"timeout_minutes", &imageBuildModel::TimeoutMinutes},
                                             tf::types::Field{"number", &imageBuildModel::Number},
                                             tf::types::Field{"phase", &imageBuildModel::Phase},
                                             tf::types::Field{"reason", &imageBuildModel::Reason},
                                             tf::types::Field{"output_image_id", &imageBuildModel::OutputImageID},
                                             tf::types::Field{"instance_id", &imageBuildModel::InstanceID},
                                             tf::types::Field{"created_at", &imageBuildModel::CreatedAt},
                                             tf::types::Field{"finished_at", &imageBuildModel::FinishedAt}};
};

tf::schema::Schema imageBuildSchema();

// True for the phases a build never leaves: "succeeded", "failed",
// "canceled".
bool buildIsTerminal(std::string_view phase);

// Writes the platform's build into the model's computed and identifying
// attributes; `wait` and `timeout_minutes` stay, an unknown `triggers`
// becomes null.
void syncBuildState(imageBuildModel& model, const gen::ImageBuild& build);

std::unique_ptr<tf::resource::Resource> NewImageBuildResourceWith(std::shared_ptr<const common::clientAPI> client,
                                                                  const velmoraclient::WaitClock& clock);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_
