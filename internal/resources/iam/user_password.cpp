#include "internal/resources/iam/user_password.h"

#include <memory>
#include <string_view>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/crypto.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

std::string fingerprintPassword(std::string_view password) { return base::Sha256Hex(password); }

namespace {

struct userPasswordShape {
  using Model = userPasswordModel;
  static constexpr const char* kTypeSuffix = "_iam_user_password";
  static constexpr auto Schema = resource_iam_user_password::IamUserPasswordResourceSchema;
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(req.id)));
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("user_id"), types::StringValue::Known(req.id)));
  }
};

class userPasswordResource final : public common::resourceFrame<userPasswordShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    apply(ctx, req, resp);
  }
  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    apply(ctx, req, resp);
  }

  // The platform never returns a password: there is no drift to see.
  void Read(const base::Context&, const resource::ReadRequest&, resource::ReadResponse&) override {}

  // The password stays on the platform; the framework drops the state.
  void Delete(const base::Context&, const resource::DeleteRequest&, resource::DeleteResponse&) override {}

 private:
  template <typename Req, typename Resp>
  void apply(const base::Context& ctx, const Req& req, Resp& resp) const {
    userPasswordModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    if (auto rotated = rotate(ctx, model.UserId.ValueString(), model.Password.ValueString()); !rotated) {
      resp.diagnostics.AddError("Rotate user password", rotated.error().Text());
      return;
    }
    model.Id = model.UserId;
    model.PasswordFingerprint = types::StringValue::Known(fingerprintPassword(model.Password.ValueString()));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  // Sets the user's password (the client's random key applies). The error
  // texts name the status and the platform's answer, never the password.
  base::Status rotate(const base::Context& ctx, const std::string& user_id, const std::string& password) const {
    gen::SetPasswordRequest body;
    body.Password = password;
    auto answer = client->identity->SetUserPasswordWithResponse(ctx, user_id, body);
    if (!answer) return std::unexpected(std::move(answer.error()));
    if (answer->StatusCode() >= 300) return std::unexpected(client->HTTPError(answer->StatusCode(), answer->Body));
    return {};
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewUserPasswordResource() {
  return std::make_unique<userPasswordResource>();
}

}  // namespace iam
