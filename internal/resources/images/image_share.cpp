#include "internal/resources/images/image_share.h"

#include <algorithm>
#include <set>
#include <utility>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/images/images.h"
#include "internal/resources/images/values.h"
#include "internal/velmoraclient/provider_data.h"

namespace images {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

struct imageShareShape {
  using Model = imageShareModel;
  static constexpr const char* kTypeSuffix = "_compute_image_share";
  static constexpr auto Schema = resource_compute_image_share::ComputeImageShareResourceSchema;

  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    const auto slash = req.id.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == req.id.size()) {
      resp.diagnostics.AddError("Import image share", "import id must be <project-id>/<img-id>");
      return;
    }
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("id"),
                                                    types::StringValue::Known(req.id)));
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("project_id"),
                                                    types::StringValue::Known(req.id.substr(0, slash))));
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("image_id"),
                                                    types::StringValue::Known(req.id.substr(slash + 1))));
  }
};

class imageShareResource final : public common::resourceFrame<imageShareShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageShareModel m;
    diags.Append(req.plan.Get(m));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    projectscope::Fill(&m.ProjectId, client->DefaultProject(), diags);
    const std::vector<std::string> members = stringsOf(m.ProjectIds, diags);
    if (diags.HasError()) return;
    const std::string project = m.ProjectId.ValueString();
    const std::string image = m.ImageId.ValueString();
    if (auto shared = share(ctx, project, image, members); !shared) {
      diags.AddError("Share image", shared.error().Text());
      return;
    }
    m.Id = types::StringValue::Known(project + "/" + image);
    m.ProjectIds = stringSet(Sorted(members));
    diags.Append(resp.state.Set(m));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    auto& diags = resp.diagnostics;
    common::ReadListed<imageShareModel>(
        req, resp, client, "Read image share",
        [&](imageShareModel& m, const gen::Image& image) {
          std::set<std::string> shared;
          if (image.SharedWith) shared.insert(image.SharedWith->begin(), image.SharedWith->end());
          std::vector<std::string> now;
          if (m.ProjectIds.IsNull()) {
            now.assign(shared.begin(), shared.end());  // an import adopts every share
          } else {
            for (const auto& p : stringsOf(m.ProjectIds, diags)) {
              if (shared.contains(p)) now.push_back(p);
            }
          }
          m.ProjectIds = stringSet(Sorted(now));
          m.Id = types::StringValue::Known(m.ProjectId.ValueString() + "/" + m.ImageId.ValueString());
          return true;
        },
        [&](const imageShareModel& m) {
          return client->images->GetImageWithResponse(ctx, m.ProjectId.ValueString(), m.ImageId.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageShareModel plan;
    imageShareModel prior;
    diags.Append(req.plan.Get(plan));
    diags.Append(req.state.Get(prior));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    const std::vector<std::string> wanted = stringsOf(plan.ProjectIds, diags);
    const std::vector<std::string> current = stringsOf(prior.ProjectIds, diags);
    if (diags.HasError()) return;
    const std::string project = prior.ProjectId.ValueString();
    const std::string image = prior.ImageId.ValueString();
    const SetChange change = setDiff(wanted, current);
    if (auto shared = share(ctx, project, image, change.add); !shared) {
      diags.AddError("Share image", shared.error().Text());
      return;
    }
    if (auto unshared = unshare(ctx, project, image, change.remove); !unshared) {
      diags.AddError("Unshare image", unshared.error().Text());
      return;
    }
    plan.Id = prior.Id;
    plan.ProjectId = prior.ProjectId;
    plan.ProjectIds = stringSet(Sorted(wanted));
    diags.Append(resp.state.Set(plan));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageShareModel m;
    diags.Append(req.state.Get(m));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    const std::vector<std::string> members = stringsOf(m.ProjectIds, diags);
    if (diags.HasError()) return;
    if (auto unshared = unshare(ctx, m.ProjectId.ValueString(), m.ImageId.ValueString(), members); !unshared) {
      diags.AddError("Unshare image", unshared.error().Text());
    }
  }

 private:
  base::Status share(const base::Context& ctx, const std::string& project, const std::string& image,
                     const std::vector<std::string>& ids) const {
    if (ids.empty()) return {};
    auto answer = client->images->ShareImageWithResponse(ctx, project, image, gen::ImageShareRequest{ids});
    if (!answer) return std::unexpected(answer.error());
    if (!answer->JSON200) return std::unexpected(client->HTTPError(answer->StatusCode(), answer->Body));
    return {};
  }

  base::Status unshare(const base::Context& ctx, const std::string& project, const std::string& image,
                       const std::vector<std::string>& ids) const {
    if (ids.empty()) return {};
    auto answer = client->images->UnshareImageWithResponse(ctx, project, image, gen::ImageShareRequest{ids});
    if (!answer) return std::unexpected(answer.error());
    if (answer->StatusCode() == 404) return {};
    if (!answer->JSON200) return std::unexpected(client->HTTPError(answer->StatusCode(), answer->Body));
    return {};
  }
};

}  // namespace

SetChange setDiff(const std::vector<std::string>& wanted, const std::vector<std::string>& current) {
  const std::set<std::string> w(wanted.begin(), wanted.end());
  const std::set<std::string> c(current.begin(), current.end());
  SetChange out;
  std::set_difference(w.begin(), w.end(), c.begin(), c.end(), std::back_inserter(out.add));
  std::set_difference(c.begin(), c.end(), w.begin(), w.end(), std::back_inserter(out.remove));
  return out;
}

std::unique_ptr<resource::Resource> NewImageShareResource() { return std::make_unique<imageShareResource>(); }

std::unique_ptr<resource::Resource> NewImageShareResourceWith(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<imageShareResource>(std::move(client));
}

}  // namespace images
