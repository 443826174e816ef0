/*
 * Converts an API image into the state model and reads a single image by identifier. The read
 * settles the project first, fetches the image in it, converts the answer and writes the state
 * last, so a read that stops early sets no state.
 */
#include "internal/datasources/compute/image_model.h"

#include <string>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "codegen/generated/data_source_compute_image_api.h"
#include "internal/resources/common/answers.h"

namespace compute {

namespace types = tf::types;

imgModel imgFromAPI(const gen::Image& img) {
  imgModel m;
  // The fields are scalars, times, strings and tags, whose copies add no
  // diagnostics.
  tf::diag::Diagnostics ignored;
  data_source_compute_image::Sync(m, img, ignored);
  // This and the owner are assigned after Sync, so their fallbacks stand whatever Sync left in the
  // two fields.
  m.Visibility = types::StringValue::Known(img.Visibility ? img.Visibility->Value() : std::string("private"));
  m.OwnerProjectId = types::StringValue::Known(img.OwnerProjectId ? *img.OwnerProjectId : img.ProjectId);
  return m;
}

std::string chooseProject(const types::StringValue& project_id, std::string_view default_project) {
  // An empty string counts as unset, so `project_id = ""` also falls back to the default project.
  if (Known(project_id) && !project_id.ValueString().empty()) {
    return project_id.ValueString();
  }
  return std::string(default_project);
}

void readImage(const common::clientAPI& client, const base::Context& ctx, const imgModel& model,
               tf::datasource::ReadResponse& resp) {
  const std::string project = chooseProject(model.ProjectId, client.DefaultProject());
  if (project.empty()) {
    resp.diagnostics.AddError("Read image", std::string(kProjectRequired));
    return;
  }
  auto answer = client.images->GetImageWithResponse(ctx, project, model.Id.ValueString());
  const auto* got = common::Record(client, answer, "Read image", resp.diagnostics);
  if (!got) return;
  imgModel found = imgFromAPI(*got);
  // Set after the conversion so that the model carries the project used for the lookup.
  found.ProjectId = types::StringValue::Known(project);
  resp.diagnostics.Append(resp.state.Set(found));
}

}  // namespace compute
