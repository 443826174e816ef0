#include "internal/resources/lb/target.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_lb_target_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace lb {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// The target's delete wait.
const velmoraclient::PollOptions kTargetGone{std::chrono::seconds(1), std::chrono::seconds(120), "lb target", "", ""};

// What one walk of a group's targets found.
struct listing {
  std::vector<gen::Target> items;
  bool group_gone = false;
  bool unsure = false;  // a page came back without a list
};

// Walks the targets of `group`. A 404 marks the group gone; another answer
// without a page fails the walk, or, with `tolerate_errors`, marks the
// listing unsure. Either ends the walk with an empty last page.
base::Result<listing> listTargets(const base::Context& ctx, const common::clientAPI& client, const std::string& project,
                                  const std::string& group, bool tolerate_errors) {
  listing out;
  auto items = velmoraclient::WalkPages(
      ctx,
      [&](const base::Context& c,
          const std::optional<std::string>& token) -> base::Result<velmoraclient::Page<gen::Target>> {
        gen::ListTargetsParams params;
        params.PageToken = token;
        auto page = client.loadbalancing->ListTargetsWithResponse(c, project, group, &params);
        if (!page) return std::unexpected(page.error());
        if (page->StatusCode() == 404) {
          out.group_gone = true;
          return velmoraclient::Page<gen::Target>{};
        }
        if (!page->JSON200) {
          if (!tolerate_errors) return std::unexpected(client.HTTPError(page->StatusCode(), page->Body));
          out.unsure = true;
          return velmoraclient::Page<gen::Target>{};
        }
        return velmoraclient::Page<gen::Target>{.Items = page->JSON200->Items,
                                                .NextPageToken = page->JSON200->NextPageToken};
      });
  if (!items) return std::unexpected(items.error());
  out.items = std::move(*items);
  return out;
}

const gen::Target* findTarget(const listing& found, const std::string& target_id) {
  for (const auto& t : found.items) {
    if (t.TargetId == target_id) return &t;
  }
  return nullptr;
}

}  // namespace

gen::RegisterTargetRequest buildRegisterTargetBody(const targetModel& m) {
  // The generated body reports only on maps and lists, of which it sends
  // none here.
  tf::diag::Diagnostics none;
  gen::RegisterTargetRequest body = resource_lb_target::CreateBody(m, none);
  if (types::Known(m.IpAddress) && !m.IpAddress.ValueString().empty()) body.IpAddress = m.IpAddress.ValueString();
  return body;
}

void syncTargetState(targetModel& m, const gen::Target& t) {
  tf::diag::Diagnostics none;
  resource_lb_target::Sync(m, t, none);
  m.Id = types::StringValue::Known(t.TargetGroupId + "/" + t.TargetId);
  const bool asked_for_none = types::Known(m.IpAddress) && m.IpAddress.ValueString().empty();
  if (!asked_for_none) m.IpAddress = types::StringValue::Known(t.IpAddress.value_or(""));
  if (t.TargetType) {
    m.TargetType = types::StringValue::Known(std::string(t.TargetType->Value()));
  } else if (m.TargetType.IsUnknown()) {
    // The group's type applies, and the answer does not say which it is.
    m.TargetType = types::StringValue::Null();
  }
  m.Weight = types::Int64Value::Known(t.Weight.value_or(1));
}

namespace {

// The description's refused update; the shape adds the delete that waits,
// the refused import and the registration.
struct targetShape : resource_lb_target::Frame {

  // The delete waits until the group no longer lists the target; the
  // wait's error is the delete's.
  static constexpr const char* kDelete = "Deregister target";
  static constexpr auto Gone = common::GoneOrTaken;
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const std::string project = m.ProjectId.ValueString();
    const std::string group = m.TargetGroupId.ValueString();
    const std::string target_id = m.TargetId.ValueString();
    gen::DeregisterTargetRequest body;
    body.TargetId = target_id;
    return common::WaitedDelete(
        t.client.loadbalancing->DeregisterTargetWithResponse(ctx, project, group, body), common::OkAcceptedOrNoContent,
        [&] {
          velmoraclient::PollOptions wait = kTargetGone;
          wait.ID = target_id;
          return velmoraclient::PollUntilGone(
              ctx,
              [&](const base::Context& c) -> base::Result<int> {
                auto found = listTargets(c, t.client, project, group, true);
                if (!found) return std::unexpected(found.error());
                if (found->group_gone) return velmoraclient::kGone;
                if (found->unsure) return 0;
                return findTarget(*found, target_id) != nullptr ? 0 : velmoraclient::kGone;
              },
              wait, t.clock);
        });
  }

  static void Import(const base::Context&, const resource::ImportStateRequest&, resource::ImportStateResponse& resp,
                     std::string_view) {
    resp.diagnostics.AddError("Import unsupported",
                              "velmora_lb_target import needs project + target group + target id; recreate via "
                              "config instead");
  }

  // The registration carries the client's random key; its answer is the
  // target as registered.
  static constexpr const char* kCreate = "Register target";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {
    const gen::RegisterTargetRequest body = buildRegisterTargetBody(m);
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_lb_target create", .noun = "target", .keyed = common::KeyChoice::kClientRandom},
        [&](const gen::RequestEditorFn& e) {
          return t.client.loadbalancing->RegisterTargetWithResponse(ctx, m.ProjectId.ValueString(),
                                                                    m.TargetGroupId.ValueString(), body, {e});
        },
        &gen::RegisterTargetResponse::JSON201, common::kAsAnswered);
  }
  static constexpr auto SyncCreated = syncTargetState;
};

// Read walks the group's pages of targets, which no one answer holds; an
// update is refused in the resource's own words.
class targetResource final : public common::resourceFrame<targetShape> {
 public:
  using resourceFrame::resourceFrame;

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    targetModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto found = listTargets(ctx, *client, model.ProjectId.ValueString(), model.TargetGroupId.ValueString(), false);
    if (!found) {
      resp.diagnostics.AddError("Read target", found.error().Text());
      return;
    }
    const gen::Target* target = found->group_gone ? nullptr : findTarget(*found, model.TargetId.ValueString());
    if (target == nullptr) {
      resp.state.RemoveResource();
      return;
    }
    syncTargetState(model, *target);
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewTargetResource() { return std::make_unique<targetResource>(); }

std::unique_ptr<resource::Resource> NewTargetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                             const velmoraclient::WaitClock& clock) {
  return std::make_unique<targetResource>(std::move(client), clock);
}

}  // namespace lb
