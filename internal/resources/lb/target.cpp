#include "internal/resources/lb/target.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_lb_target_api.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/velmoraclient/poll.h"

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

// Walks the targets of `group` for the delete's wait. A 404 marks the group
// gone; another answer without a page marks the listing unsure. Either ends
// the walk with an empty last page.
base::Result<listing> listTargets(const base::Context& ctx, const common::clientAPI& client, const std::string& project,
                                  const std::string& group) {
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

base::Result<gen::DeregisterTargetResponse> deregisterTarget(const common::frameTools& t, const base::Context& ctx, const targetModel& m) {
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
              auto found = listTargets(c, t.client, project, group);
              if (!found) return std::unexpected(found.error());
              if (found->group_gone) return velmoraclient::kGone;
              if (found->unsure) return 0;
              return findTarget(*found, target_id) != nullptr ? 0 : velmoraclient::kGone;
            },
            wait, t.clock);
      });
}

}  // namespace lb
