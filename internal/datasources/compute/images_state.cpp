// The state a read of velmora_compute_images leaves (images.h).
#include "internal/datasources/compute/images.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "internal/datasources/compute/image_model.h"

namespace compute {

namespace types = tf::types;

tf::diag::Diagnostics setImagesState(imgsModel& model, const std::vector<gen::Image>& images,
                                     const std::string& project, tf::tfsdk::State& state) {
  model.ProjectId = types::StringValue::Known(project);
  std::vector<types::AnyValue> ids;
  // The loop only appends, so images left in the model from before would otherwise stay ahead of
  // the new ones. With no images the field stays unset, while Ids is still given a list without
  // elements.
  model.Images.reset();
  for (const gen::Image& img : images) {
    ids.emplace_back(types::StringValue::Known(img.Id));
    imgModel element = imgFromAPI(img);
    // Each element carries the project passed in, whatever imgFromAPI put there.
    element.ProjectId = types::StringValue::Known(project);
    if (!model.Images) model.Images.emplace();
    model.Images->push_back(std::move(element));
  }
  model.Ids = types::ListValue::Must(types::StringType(), std::move(ids));
  // The order of `images` decides the id: "a" for images a and b.
  model.Id = images.empty() ? types::StringValue::Null() : types::StringValue::Known(images.front().Id);
  return state.Set(model);
}

}  // namespace compute
