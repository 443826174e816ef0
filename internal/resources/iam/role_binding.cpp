#include "internal/resources/iam/role_binding.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_group_role_binding_api.h"
#include "codegen/generated/resource_role_binding_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/resources/iam/import_id.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

bool bindingFromImportID(const std::string& id, std::string_view expected, std::string& principal,
                         std::string& binding, tf::diag::Diagnostics& diags) {
  if (splitPair(id, principal, binding)) return true;
  diags.AddError("Invalid import ID", std::string(expected) + id);
  return false;
}

namespace {

using Page = velmoraclient::Page<gen::RoleBinding>;

// What a user's and a group's binding differ in.
struct userBinding {
  using Model = roleBindingModel;
  static constexpr auto kPrincipal = &roleBindingModel::UserId;
  static constexpr std::string_view kPrincipalAttribute = "user_id";
  static constexpr std::string_view kTypeSuffix = "_role_binding";
  using Frame = resource_role_binding::Frame;
  static constexpr auto kKey = resource_role_binding::CreateKey;
  static constexpr std::string_view kWhat = "role binding";
  static constexpr std::string_view kImportForm = "Expected `<user_id>:<rb_id>` (e.g. `u-abc123:rb-xyz789`), got ";
  static constexpr auto kSync = resource_role_binding::Sync;
  static constexpr auto kBody = resource_role_binding::CreateBody;

  static constexpr auto kGranted = &gen::GrantRoleResponse::JSON201;
  static base::Result<gen::GrantRoleResponse> grant(const base::Context& ctx, const common::clientAPI& client,
                                                    const Model& m, const gen::GrantRoleRequest& body,
                                                    const gen::RequestEditorFn& editor) {
    return client.identity->GrantRoleWithResponse(ctx, m.UserId.ValueString(), body, {editor});
  }
  // The user list declares no 404: every answer but the list is an error.
  static base::Result<Page> page(const base::Context& ctx, const common::clientAPI& client, const Model& m,
                                 const std::optional<std::string>& token, bool&) {
    gen::ListRoleBindingsParams params;
    params.PageToken = token;
    auto answer = client.identity->ListRoleBindingsWithResponse(ctx, m.UserId.ValueString(), &params);
    if (!answer) return std::unexpected(std::move(answer.error()));
    if (!answer->JSON200) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));
    return Page{std::move(answer->JSON200->Items), std::move(answer->JSON200->NextPageToken)};
  }
  static auto revoke(const base::Context& ctx, const common::clientAPI& client, const Model& m) {
    return client.identity->RevokeRoleWithResponse(ctx, m.UserId.ValueString(), m.Id.ValueString());
  }
};

struct groupBinding {
  using Model = groupRoleBindingModel;
  static constexpr auto kPrincipal = &groupRoleBindingModel::GroupId;
  static constexpr std::string_view kPrincipalAttribute = "group_id";
  static constexpr std::string_view kTypeSuffix = "_iam_group_role_binding";
  using Frame = resource_iam_group_role_binding::Frame;
  static constexpr auto kKey = resource_iam_group_role_binding::CreateKey;
  static constexpr std::string_view kWhat = "group role binding";
  static constexpr std::string_view kImportForm = "Expected `<group_id>:<rb_id>` (e.g. `g-abc:rb-xyz`), got ";
  static constexpr auto kSync = resource_iam_group_role_binding::Sync;
  static constexpr auto kBody = resource_iam_group_role_binding::CreateBody;

  static constexpr auto kGranted = &gen::GrantGroupRoleResponse::JSON201;
  static base::Result<gen::GrantGroupRoleResponse> grant(const base::Context& ctx, const common::clientAPI& client,
                                                         const Model& m, const gen::GroupRoleGrantRequest& body,
                                                         const gen::RequestEditorFn& editor) {
    return client.identity->GrantGroupRoleWithResponse(ctx, m.GroupId.ValueString(), body, {editor});
  }
  // A 404 on any page: the group is gone, and the walk ends.
  static base::Result<Page> page(const base::Context& ctx, const common::clientAPI& client, const Model& m,
                                 const std::optional<std::string>& token, bool& gone) {
    gen::ListGroupRoleBindingsParams params;
    params.PageToken = token;
    auto answer = client.identity->ListGroupRoleBindingsWithResponse(ctx, m.GroupId.ValueString(), &params);
    if (!answer) return std::unexpected(std::move(answer.error()));
    if (answer->StatusCode() == 404) {
      gone = true;
      return Page{};
    }
    if (!answer->JSON200) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));
    return Page{std::move(answer->JSON200->Items), std::move(answer->JSON200->NextPageToken)};
  }
  static auto revoke(const base::Context& ctx, const common::clientAPI& client, const Model& m) {
    return client.identity->RevokeGroupRoleWithResponse(ctx, m.GroupId.ValueString(), m.Id.ValueString());
  }
};

// The binding `id` among the principal's of `model`; nullopt when it is not
// there or the principal is gone.
template <typename B>
base::Result<std::optional<gen::RoleBinding>> findBinding(const base::Context& ctx, const common::clientAPI& client,
                                                          const typename B::Model& model, const std::string& id) {
  bool gone = false;
  auto all = velmoraclient::WalkPages(ctx, [&](const base::Context& c, const std::optional<std::string>& token) {
    return B::page(c, client, model, token, gone);
  });
  if (!all) return std::unexpected(std::move(all.error()));
  if (gone) return std::nullopt;
  for (gen::RoleBinding& b : *all) {
    if (b.Id == id) return std::optional<gen::RoleBinding>(std::move(b));
  }
  return std::nullopt;
}

// The frame's shape of a binding kind `B`: its description's model, schema
// and update, and the steps that are the binding's own.
template <typename B>
struct bindingShape : B::Frame {
  using Model = typename B::Model;
  static inline const std::string kDelete = "Delete " + std::string(B::kWhat);
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return B::revoke(ctx, t.client, m);
  }
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    std::string principal, binding;
    if (!bindingFromImportID(req.id, B::kImportForm, principal, binding, resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName(std::string(B::kPrincipalAttribute)),
                                                    types::StringValue::Known(principal)));
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(binding)));
  }

  static inline const std::string kCreate = "Create " + std::string(B::kWhat);
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const auto body = B::kBody(m, diags);
    // Read back among the principal's bindings: one that is not there was
    // the replay of an earlier grant's, revoked since.
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora" + std::string(B::kTypeSuffix) + " create",
         .key = B::kKey(m),
         .noun = std::string(B::kWhat)},
        [&](const gen::RequestEditorFn& editor) { return B::grant(ctx, t.client, m, body, editor); }, B::kGranted,
        [&](const gen::RoleBinding& granted) { return findBinding<B>(ctx, t.client, m, granted.Id); });
  }
  static void SyncCreated(Model& m, const gen::RoleBinding& granted) { m.Id = types::StringValue::Known(granted.Id); }
};

template <typename B>
class bindingResource final : public common::resourceFrame<bindingShape<B>> {
  using Model = typename B::Model;

 public:
  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    auto found = findBinding<B>(ctx, *this->client, model, model.Id.ValueString());
    if (!found) {
      resp.diagnostics.AddError("Read " + std::string(B::kWhat), found.error().Text());
      return;
    }
    if (!*found) {
      resp.state.RemoveResource();
      return;
    }
    B::kSync(model, **found, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewRoleBindingResource() {
  return std::make_unique<bindingResource<userBinding>>();
}

std::unique_ptr<resource::Resource> NewGroupRoleBindingResource() {
  return std::make_unique<bindingResource<groupBinding>>();
}

}  // namespace iam
