/*
 * Grants and withdraws projects' access to an image through the platform's client, and copies the
 * image's list of shares back into the model. Create, update and delete take their projects from
 * the model's sets, pass them to one sender and have its answer judged in one place, where a
 * missing image is forgiven for an unshare only. Create and update write the state last, after
 * their calls have succeeded, so a refused call leaves it untouched. The read makes no call of its
 * own: it narrows the held set to what the given image lists.
 */
#include "internal/resources/images/image_share.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/error.h"
#include "codegen/generated/resource_compute_image_share_api.h"
#include "internal/resources/common/pair_import.h"
#include "internal/resources/images/values.h"

namespace images {
namespace {

namespace types = tf::types;

// The projects of a set; null or unknown: none.
std::vector<std::string> ProjectsOf(const types::SetValue& set, tf::diag::Diagnostics& diags) {
  // An empty list means there is nothing to send, so the callers that go on to the platform check
  // diags before they use it.
  return common::StringsOf(set, diags).value_or(std::vector<std::string>{});
}

// A known set of `projects`, sorted.
types::SetValue SortedProjects(std::vector<std::string> projects) {
  // Sorts its own copy, so {"p-c", "p-b"} is stored as p-b, p-c and the caller's list keeps its
  // order.
  std::sort(projects.begin(), projects.end());
  return stringSet(projects);
}

// The share's id: the image and its owner, "<project-id>/<img-id>".
types::StringValue ShareID(const ImageShareModel& m) {
  // Both parts must be known by now, as the id is put together from their plain text.
  return types::StringValue::Known(m.ProjectId.ValueString() + "/" + m.ImageId.ValueString());
}

// The answer of a share or an unshare; an unshare from an image gone (404)
// is done.
template <class Answer>
base::Status Done(const common::frameTools& t, const Answer& answer, bool gone_is_done) {
  // Three outcomes in a fixed order: no answer at all, then the forgiven 404, then anything
  // without a 200 body. The 404 has to come before the last check, which would turn it into an
  // error.
  if (!answer) return std::unexpected(answer.error());
  if (gone_is_done && answer->StatusCode() == 404) return {};
  if (!answer->JSON200) return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
  return {};
}

// Shares (or unshares) `projects` of the image on `m`'s path; none is sent
// for none.
base::Status Send(const common::frameTools& t, const base::Context& ctx, const ImageShareModel& m,
                  const std::vector<std::string>& projects, bool share) {
  // No projects counts as success, which lets the update call this for both halves of its change
  // without testing either.
  if (projects.empty()) return {};
  const std::string project = m.ProjectId.ValueString();
  const std::string image = m.ImageId.ValueString();
  // One request carries the whole list, so one answer stands for all of its projects.
  const gen::ImageShareRequest body{projects};
  if (share) return Done(t, t.client.images->ShareImageWithResponse(ctx, project, image, body), false);
  return Done(t, t.client.images->UnshareImageWithResponse(ctx, project, image, body), true);
}

}  // namespace

// Copying into std::set sorts both lists and drops duplicates, and std::set_difference needs its
// inputs sorted. With {p-b, p-c} wanted and {p-a, p-b} current, add is {p-c} and remove is {p-a},
// while p-b is in neither.
ProjectsChange diffProjects(const std::vector<std::string>& wanted, const std::vector<std::string>& current) {
  const std::set<std::string> w(wanted.begin(), wanted.end());
  const std::set<std::string> c(current.begin(), current.end());
  ProjectsChange out;
  std::set_difference(w.begin(), w.end(), c.begin(), c.end(), std::back_inserter(out.add));
  std::set_difference(c.begin(), c.end(), w.begin(), w.end(), std::back_inserter(out.remove));
  return out;
}

void syncImageShare(ImageShareModel& m, const gen::Image& r, tf::diag::Diagnostics& diags) {
  // The generated copy goes first, so the projects and the id set below are what the model ends
  // with.
  resource_compute_image_share::Sync(m, r, diags);
  std::set<std::string> listed;
  // An image without the field counts as shared with nobody, and the result is then a known empty
  // set.
  if (r.SharedWith) listed.insert(r.SharedWith->begin(), r.SharedWith->end());
  std::vector<std::string> now;
  // Only null adopts the whole list. A known empty set manages nothing and stays empty, whatever
  // the image lists.
  if (m.ProjectIds.IsNull()) {
    now.assign(listed.begin(), listed.end());
  } else {
    for (const auto& project : ProjectsOf(m.ProjectIds, diags)) {
      // With {p-a, p-b} held and {p-a, p-x} listed, p-a remains: p-b was unshared elsewhere, and
      // p-x is not managed here.
      if (listed.contains(project)) now.push_back(project);
    }
  }
  m.ProjectIds = SortedProjects(std::move(now));
  m.Id = ShareID(m);
}

void shareImage(const common::frameTools& t, const base::Context& ctx, ImageShareModel& m, tf::tfsdk::State& state,
                tf::diag::Diagnostics& diags) {
  const std::vector<std::string> projects = ProjectsOf(m.ProjectIds, diags);
  if (diags.HasError()) return;
  if (auto shared = Send(t, ctx, m, projects, true); !shared) {
    diags.AddError("Share image", shared.error().Text());
    return;
  }
  // Set only once the share went through, since the error path above returns without writing any
  // state.
  m.Id = ShareID(m);
  m.ProjectIds = SortedProjects(projects);
  diags.Append(state.Set(m));
}

void reshareImage(const common::frameTools& t, const base::Context& ctx, ImageShareModel& plan,
                  const ImageShareModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  const std::vector<std::string> wanted = ProjectsOf(plan.ProjectIds, diags);
  const std::vector<std::string> current = ProjectsOf(prior.ProjectIds, diags);
  // One check covers both sets, before the first call, so a set that could not be read changes
  // nothing on the platform.
  if (diags.HasError()) return;
  const ProjectsChange change = diffProjects(wanted, current);
  // Shares come before unshares, so a refusal here leaves the current projects with their access.
  if (auto shared = Send(t, ctx, prior, change.add, true); !shared) {
    diags.AddError("Share image", shared.error().Text());
    return;
  }
  if (auto unshared = Send(t, ctx, prior, change.remove, false); !unshared) {
    diags.AddError("Unshare image", unshared.error().Text());
    return;
  }
  // The calls went to the prior state's image, so its identity is what gets stored with the new
  // projects.
  plan.Id = prior.Id;
  plan.ProjectId = prior.ProjectId;
  plan.ImageId = prior.ImageId;
  plan.ProjectIds = SortedProjects(wanted);
  diags.Append(state.Set(plan));
}

void unshareImage(const common::frameTools& t, const base::Context& ctx, const ImageShareModel& m,
                  tf::diag::Diagnostics& diags) {
  const std::vector<std::string> projects = ProjectsOf(m.ProjectIds, diags);
  if (diags.HasError()) return;
  // The model's own projects are the ones withdrawn, so shares made elsewhere stay.
  if (auto unshared = Send(t, ctx, m, projects, false); !unshared) {
    diags.AddError("Unshare image", unshared.error().Text());
  }
}

void importImageShare(const base::Context&, const tf::resource::ImportStateRequest& req,
                      tf::resource::ImportStateResponse& resp, std::string_view) {
  // The frame's default project goes unused, so the identifier has to name its project. No
  // projects are set here, and it is their null set that makes the next read adopt the whole list.
  common::ImportPairAs(req, resp, {.first = "project_id",
                                  .second = "image_id",
                                  .expected = "import id must be <project-id>/<img-id>",
                                  .separator = '/',
                                  .summary = "Import image share",
                                  .sets_id = true,
                                  .bare = true});
}

}  // namespace images
