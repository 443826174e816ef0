#include "internal/resources/images/image_share.h"

#include <algorithm>
#include <set>

#include "api/gen/images.api.gen.h"
#include "internal/resources/images/values.h"

namespace images {

namespace types = tf::types;

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

base::Status share(const common::frameTools& t, const base::Context& ctx, const std::string& project,
                   const std::string& image, const std::vector<std::string>& ids) {
  if (ids.empty()) return {};
  auto answer = t.client.images->ShareImageWithResponse(ctx, project, image, gen::ImageShareRequest{ids});
  if (!answer) return std::unexpected(answer.error());
  if (!answer->JSON200) return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
  return {};
}

base::Status unshare(const common::frameTools& t, const base::Context& ctx, const std::string& project,
                     const std::string& image, const std::vector<std::string>& ids) {
  if (ids.empty()) return {};
  auto answer = t.client.images->UnshareImageWithResponse(ctx, project, image, gen::ImageShareRequest{ids});
  if (!answer) return std::unexpected(answer.error());
  if (answer->StatusCode() == 404) return {};
  if (!answer->JSON200) return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
  return {};
}

}  // namespace

void syncImageShare(imageShareModel& model, const gen::Image& image, tf::diag::Diagnostics& diags) {
  std::set<std::string> shared;
  if (image.SharedWith) shared.insert(image.SharedWith->begin(), image.SharedWith->end());
  std::vector<std::string> now;
  if (model.ProjectIds.IsNull()) {
    now.assign(shared.begin(), shared.end());  // an import adopts every share
  } else {
    for (const auto& p : stringsOf(model.ProjectIds, diags)) {
      if (shared.contains(p)) now.push_back(p);
    }
  }
  model.ProjectIds = stringSet(Sorted(now));
  model.Id = types::StringValue::Known(model.ProjectId.ValueString() + "/" + model.ImageId.ValueString());
}

void shareImage(const common::frameTools& t, const base::Context& ctx, imageShareModel& plan,
                tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  const std::vector<std::string> members = stringsOf(plan.ProjectIds, diags);
  if (diags.HasError()) return;
  const std::string project = plan.ProjectId.ValueString();
  const std::string image = plan.ImageId.ValueString();
  if (auto shared = share(t, ctx, project, image, members); !shared) {
    diags.AddError("Share image", shared.error().Text());
    return;
  }
  plan.Id = types::StringValue::Known(project + "/" + image);
  plan.ProjectIds = stringSet(Sorted(members));
  diags.Append(state.Set(plan));
}

void updateImageShare(const common::frameTools& t, const base::Context& ctx, imageShareModel& plan,
                      const imageShareModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  const std::vector<std::string> wanted = stringsOf(plan.ProjectIds, diags);
  const std::vector<std::string> current = stringsOf(prior.ProjectIds, diags);
  if (diags.HasError()) return;
  const std::string project = prior.ProjectId.ValueString();
  const std::string image = prior.ImageId.ValueString();
  const SetChange change = setDiff(wanted, current);
  if (auto shared = share(t, ctx, project, image, change.add); !shared) {
    diags.AddError("Share image", shared.error().Text());
    return;
  }
  if (auto unshared = unshare(t, ctx, project, image, change.remove); !unshared) {
    diags.AddError("Unshare image", unshared.error().Text());
    return;
  }
  plan.Id = prior.Id;
  plan.ProjectId = prior.ProjectId;
  plan.ProjectIds = stringSet(Sorted(wanted));
  diags.Append(state.Set(plan));
}

void unshareImage(const common::frameTools& t, const base::Context& ctx, const imageShareModel& model,
                  tf::diag::Diagnostics& diags) {
  const std::vector<std::string> members = stringsOf(model.ProjectIds, diags);
  if (diags.HasError()) return;
  if (auto unshared = unshare(t, ctx, model.ProjectId.ValueString(), model.ImageId.ValueString(), members);
      !unshared) {
    diags.AddError("Unshare image", unshared.error().Text());
  }
}

SetChange setDiff(const std::vector<std::string>& wanted, const std::vector<std::string>& current) {
  const std::set<std::string> w(wanted.begin(), wanted.end());
  const std::set<std::string> c(current.begin(), current.end());
  SetChange out;
  std::set_difference(w.begin(), w.end(), c.begin(), c.end(), std::back_inserter(out.add));
  std::set_difference(c.begin(), c.end(), w.begin(), w.end(), std::back_inserter(out.remove));
  return out;
}

}  // namespace images
