// velmora_compute_images' read: it lists the images a project can see page
// by page, keeps those that pass the filter, newest first, and with
// `most_recent` only the newest (images.h).
#include "internal/datasources/compute/images.h"

#include <map>
#include <string>
#include <vector>

#include "codegen/generated/data_source_compute_images_lookup.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/client_api.h"

namespace compute {

void readImages(const common::clientAPI& client, const base::Context& ctx, imgsModel& model,
                tf::datasource::ReadResponse& resp) {
  const std::string project = chooseProject(model.ProjectId, client.DefaultProject());
  if (project.empty()) {
    resp.diagnostics.AddError("List images", std::string(kProjectRequired));
    return;
  }
  std::map<std::string, std::string> tags;
  if (model.Filter) {
    resp.diagnostics.Append(model.Filter->Tag.ElementsAs(tags));
    if (resp.diagnostics.HasError()) return;
  }
  const gen::ListImagesParams query = buildListImagesParams(model, tags);
  const std::vector<gen::Image> listed =
      data_source_compute_images::List(ctx, client, project, query, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  std::vector<gen::Image> images =
      filterImages(listed, model.Filter ? &*model.Filter : nullptr, tags, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  sortNewestFirst(images);
  const bool most_recent = Known(model.MostRecent) && model.MostRecent.ValueBool();
  if (most_recent) {
    if (images.empty()) {
      resp.diagnostics.AddError("No matching image",
                                "most_recent is set but no image matched the filter in project " + project);
      return;
    }
    images.resize(1);
  }
  resp.diagnostics.Append(setImagesState(model, images, project, resp.state));
}

}  // namespace compute
