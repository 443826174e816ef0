/*
 * Lists a project's images, narrows them and stores the result as state. What the list query can
 * carry is sent to the server, and name, distribution and tags are tested again here, because a
 * glob or a second tag does not fit the query. Architecture is tested only on this side, the owner
 * only by the server. Data runs from the query through filter and sort to the state, with errors
 * checked before sorting. The sort must precede the cut for `most_recent`, which simply keeps the
 * front element.
 */
#include "internal/datasources/compute/images.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/data_source_compute_images_lookup.h"
#include "internal/datasources/compute/glob.h"

namespace compute {
namespace {

namespace types = tf::types;

// Every condition of the filter but the name, on one image.
bool PassesRest(const gen::Image& img, const imgsFilterModel* filter, const std::map<std::string, std::string>& tags) {
  if (filter != nullptr && Known(filter->Architecture) &&
      filter->Architecture.ValueString() != img.Architecture.Value()) {
    return false;
  }
  // An image that names no distribution fails the condition instead of passing as unknown.
  if (filter != nullptr && Known(filter->Distribution) &&
      (!img.OsDistribution || *img.OsDistribution != filter->Distribution.ValueString())) {
    return false;
  }
  if (!tags.empty()) {
    if (!img.Tags) return false;
    // Extra tags on the image do not matter: a filter of env=prod accepts an image tagged env=prod
    // and team=web.
    for (const auto& [key, value] : tags) {
      auto it = img.Tags->find(key);
      if (it == img.Tags->end() || it->second != value) return false;
    }
  }
  return true;
}

// Fills `model`'s computed attributes from `images` (filtered and ordered
// already), all of `project`: `project_id`, then `ids` and `images` in the
// images' order, and `id` the first one's (null when there is none); then
// sets `state` to `model`.
tf::diag::Diagnostics setImagesState(imgsModel& model, const std::vector<gen::Image>& images,
                                     const std::string& project, tf::tfsdk::State& state) {
  model.ProjectId = types::StringValue::Known(project);
  std::vector<types::AnyValue> ids;
  model.Images.reset();
  for (const gen::Image& img : images) {
    ids.emplace_back(types::StringValue::Known(img.Id));
    imgModel element = imgFromAPI(img);
    element.ProjectId = types::StringValue::Known(project);
    // The list is created with the first image, so when nothing matched `Images` has no value
    // while `Ids` is an empty list.
    if (!model.Images) model.Images.emplace();
    model.Images->push_back(std::move(element));
  }
  model.Ids = types::ListValue::Must(types::StringType(), std::move(ids));
  // Takes the front element as it stands, so the caller must have sorted the images newest first.
  model.Id = images.empty() ? types::StringValue::Null() : types::StringValue::Known(images.front().Id);
  return state.Set(model);
}

}  // namespace

std::vector<gen::Image> filterImages(const std::vector<gen::Image>& images, const imgsFilterModel* filter,
                                     const std::map<std::string, std::string>& tags, tf::diag::Diagnostics& diags) {
  std::vector<gen::Image> out;
  for (const gen::Image& img : images) {
    const std::string& state = img.State.Value();
    // Applied even without a filter. Deprecated images pass here whatever `include_deprecated`
    // says, since that choice travels in the query.
    if (state != gen::ImageState::kActive && state != gen::ImageState::kDeprecated) continue;
    if (filter != nullptr && Known(filter->Name)) {
      auto matched = GlobMatch(filter->Name.ValueString(), img.Name);
      if (!matched) {
        diags.AddError("Bad name filter", matched.error().Text());
        // Drops the images collected so far, so an error never comes with a partial list.
        return {};
      }
      if (!*matched) continue;
    }
    if (PassesRest(img, filter, tags)) out.push_back(img);
  }
  return out;
}

void sortNewestFirst(std::vector<gen::Image>& images) {
  std::stable_sort(images.begin(), images.end(), [](const gen::Image& a, const gen::Image& b) {
    // Nanoseconds decide only within the same second: (100 s, 5 ns) sorts before (100 s, 2 ns).
    if (a.CreatedAt.seconds != b.CreatedAt.seconds) return a.CreatedAt.seconds > b.CreatedAt.seconds;
    return a.CreatedAt.nanos > b.CreatedAt.nanos;
  });
}

gen::ListImagesParams buildListImagesParams(const imgsModel& model, const std::map<std::string, std::string>& tags) {
  gen::ListImagesParams params;
  // A null, unknown or false value leaves the parameter unset; false is not sent explicitly.
  if (Known(model.IncludeDeprecated) &&
      model.IncludeDeprecated.ValueBool()) {
    params.IncludeDeprecated = true;
  }
  if (model.Filter) {
    const imgsFilterModel& f = *model.Filter;
    if (Known(f.Owner)) params.Owner = gen::ListImagesParamsOwner(f.Owner.ValueString());
    if (Known(f.Distribution)) params.Distribution = f.Distribution.ValueString();
    // The server compares names exactly, so "web-*" is held back for filterImages, while "web-1"
    // is sent and tested again on return.
    if (Known(f.Name) && !HasGlobMeta(f.Name.ValueString())) params.Name = f.Name.ValueString();
    // The server takes one tag condition; the client tests all of them.
    if (!tags.empty()) params.Tag = tags.begin()->first + "=" + tags.begin()->second;
  }
  return params;
}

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
    // Stops before any request, as tags that failed to convert would give a wrong query and
    // filter.
    if (resp.diagnostics.HasError()) return;
  }
  const gen::ListImagesParams query = buildListImagesParams(model, tags);
  const std::vector<gen::Image> listed =
      data_source_compute_images::List(ctx, client, project, query, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  // A null pointer stands for "no filter"; otherwise it points into `model`, which outlives the
  // call.
  std::vector<gen::Image> images =
      filterImages(listed, model.Filter ? &*model.Filter : nullptr, tags, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  sortNewestFirst(images);
  const bool most_recent = Known(model.MostRecent) && model.MostRecent.ValueBool();
  if (most_recent) {
    // Must come before the resize, which would turn an empty vector into one default-made image.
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
