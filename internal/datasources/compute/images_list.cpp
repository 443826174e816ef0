// What a read of velmora_compute_images lists (images.h): the query it
// sends, and the filter and the order it applies to what came back.
#include "internal/datasources/compute/images.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "internal/datasources/compute/glob.h"

namespace compute {

namespace {

// Every condition of the filter but the name, on one image.
bool PassesRest(const gen::Image& img, const imgsFilterModel* filter, const std::map<std::string, std::string>& tags) {
  // A condition that is null or unknown lets the image through. Architecture is not part of the
  // list query, so this is its only test.
  if (filter != nullptr && Known(filter->Architecture) &&
      filter->Architecture.ValueString() != img.Architecture.Value()) {
    return false;
  }
  // A missing distribution never equals the wanted one, so such an image is rejected.
  if (filter != nullptr && Known(filter->Distribution) &&
      (!img.OsDistribution || *img.OsDistribution != filter->Distribution.ValueString())) {
    return false;
  }
  if (!tags.empty()) {
    // An untagged image cannot meet a tag condition; this also guards the dereferences below.
    if (!img.Tags) return false;
    for (const auto& [key, value] : tags) {
      auto it = img.Tags->find(key);
      if (it == img.Tags->end() || it->second != value) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<gen::Image> filterImages(const std::vector<gen::Image>& images, const imgsFilterModel* filter,
                                     const std::map<std::string, std::string>& tags, tf::diag::Diagnostics& diags) {
  std::vector<gen::Image> out;
  for (const gen::Image& img : images) {
    const std::string& state = img.State.Value();
    if (state != gen::ImageState::kActive && state != gen::ImageState::kDeprecated) continue;
    // The name is tested even when it was exact and already sent in the query; a pattern without
    // special characters matches only itself.
    if (filter != nullptr && Known(filter->Name)) {
      auto matched = GlobMatch(filter->Name.ValueString(), img.Name);
      if (!matched) {
        diags.AddError("Bad name filter", matched.error().Text());
        // Nothing is returned next to the error, and the caller is expected to look at `diags`
        // before using the result.
        return {};
      }
      if (!*matched) continue;
    }
    if (PassesRest(img, filter, tags)) out.push_back(img);
  }
  return out;
}

void sortNewestFirst(std::vector<gen::Image>& images) {
  // A stable sort is needed because images with equal timestamps compare as neither before nor
  // after each other, and must stay in listing order.
  std::stable_sort(images.begin(), images.end(), [](const gen::Image& a, const gen::Image& b) {
    if (a.CreatedAt.seconds != b.CreatedAt.seconds) return a.CreatedAt.seconds > b.CreatedAt.seconds;
    return a.CreatedAt.nanos > b.CreatedAt.nanos;
  });
}

gen::ListImagesParams buildListImagesParams(const imgsModel& model, const std::map<std::string, std::string>& tags) {
  gen::ListImagesParams params;
  // Unset and false look the same to the server: the parameter is left out in both cases.
  if (Known(model.IncludeDeprecated) &&
      model.IncludeDeprecated.ValueBool()) {
    params.IncludeDeprecated = true;
  }
  if (model.Filter) {
    const imgsFilterModel& f = *model.Filter;
    if (Known(f.Owner)) params.Owner = gen::ListImagesParamsOwner(f.Owner.ValueString());
    if (Known(f.Distribution)) params.Distribution = f.Distribution.ValueString();
    // Sending a glob as an exact name would lose the images it is meant to find, so "web-?" leaves
    // the parameter unset and filterImages applies it.
    if (Known(f.Name) && !HasGlobMeta(f.Name.ValueString())) params.Name = f.Name.ValueString();
    // The server takes one tag condition; the client tests all of them.
    if (!tags.empty()) params.Tag = tags.begin()->first + "=" + tags.begin()->second;
  }
  return params;
}

}  // namespace compute
