#include "internal/resources/iam/group_membership.h"

#include <memory>
#include <string_view>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/resources/iam/import_id.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

std::string membershipID(const groupMembershipModel& m) {
  return m.GroupId.ValueString() + ":" + m.UserId.ValueString();
}

}  // namespace

groupMembershipModel groupMembershipFromImportID(const std::string& id, tf::diag::Diagnostics& diags) {
  groupMembershipModel m;
  std::string group, user;
  if (!splitPair(id, group, user)) {
    diags.AddError("Invalid import ID", "Expected `<group_id>:<user_id>` (e.g. `g-abc:u-xyz`), got " + id);
    return m;
  }
  m.Id = types::StringValue::Known(id);
  m.GroupId = types::StringValue::Known(group);
  m.UserId = types::StringValue::Known(user);
  return m;
}

namespace {

struct groupMembershipShape {
  using Model = groupMembershipModel;
  static constexpr const char* kTypeSuffix = "_iam_group_membership";
  static constexpr auto Schema = resource_iam_group_membership::IamGroupMembershipResourceSchema;
  static constexpr const char* kDelete = "Delete group membership";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.identity->RemoveGroupMemberWithResponse(ctx, m.GroupId.ValueString(), m.UserId.ValueString());
  }
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    groupMembershipModel model = groupMembershipFromImportID(req.id, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

class groupMembershipResource final : public common::resourceFrame<groupMembershipShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    groupMembershipModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->identity->AddGroupMemberWithResponse(ctx, model.GroupId.ValueString(),
                                                               model.UserId.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Create group membership", answer.error().Text());
      return;
    }
    if (answer->StatusCode() >= 300) {
      resp.diagnostics.AddError("Create group membership",
                                client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    model.Id = types::StringValue::Known(membershipID(model));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadListed<groupMembershipModel>(
        req, resp, client, "Read group membership",
        [](groupMembershipModel& m, const gen::GroupMemberList& members) {
          for (const gen::GroupMember& member : members.Items) {
            if (member.UserId != m.UserId.ValueString()) continue;
            m.Id = types::StringValue::Known(membershipID(m));
            return true;
          }
          return false;
        },
        [&](const groupMembershipModel& m) {
          return client->identity->ListGroupMembersWithResponse(ctx, m.GroupId.ValueString());
        });
  }

  // Every input replaces the membership: the plan stands.
  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    groupMembershipModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewGroupMembershipResource() {
  return std::make_unique<groupMembershipResource>();
}

}  // namespace iam
