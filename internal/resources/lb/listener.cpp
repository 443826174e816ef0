#include "internal/resources/lb/listener.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_lb_listener_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/certificate_id.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"
#include "internal/textutil/casefold.h"
#include "internal/velmoraclient/provider_data.h"

namespace lb {

namespace resource = tf::resource;
namespace types = tf::types;

types::ListValue certificateIDsFromAPI(const std::optional<gen::List<gen::ListenerCertificate>>& certificates,
                                       const types::ListValue& prior) {
  std::vector<std::string> ids;
  if (certificates) {
    for (const auto& c : *certificates) ids.push_back(c.CertificateId);
  }
  if (ids.empty() && prior.IsNull()) return types::ListValue::Null(types::StringType());
  std::vector<std::string> configured;
  if (!prior.IsNull() && !prior.IsUnknown()) {
    for (const auto& e : prior.Elements()) {
      if (const auto* s = e.As<types::StringValue>(); s != nullptr && types::Known(*s)) {
        configured.push_back(s->ValueString());
      }
    }
  }
  std::vector<types::AnyValue> elements;
  for (auto& ref : common::KeepConfiguredCertificateRefs(configured, ids)) {
    elements.emplace_back(types::StringValue::Known(std::move(ref)));
  }
  return types::ListValue::Must(types::StringType(), std::move(elements));
}

void syncListenerRead(listenerModel& m, const gen::Listener& l) {
  // The generated copy reports only on maps and lists, of which it copies
  // none here.
  tf::diag::Diagnostics none;
  resource_lb_listener::Sync(m, l, none);
  // The platform may answer the protocol in lower case; the stored spelling
  // stays while it names the same protocol, so that it never replaces a
  // working listener.
  const std::string protocol(l.Protocol.Value());
  if (!types::Known(m.Protocol) || !textutil::EqualFold(m.Protocol.ValueString(), protocol)) {
    m.Protocol = types::StringValue::Known(protocol);
  }
  if (auto it = l.DefaultAction.find("targetGroupId"); it != l.DefaultAction.end()) {
    if (it->second.kind() == gen::JSONValue::Kind::kString && !it->second.AsString().empty()) {
      m.DefaultTargetGroupId = types::StringValue::Known(it->second.AsString());
    }
  }
  m.CertificateIds = certificateIDsFromAPI(l.Certificates, m.CertificateIds);
}

namespace {

// The description's read and the delete that waits; the shape adds its
// copy, the create's body and copy and the refused import.
struct listenerShape : resource_lb_listener::Frame {
  static constexpr auto Sync = syncListenerRead;

  static void Import(const base::Context&, const resource::ImportStateRequest&, resource::ImportStateResponse& resp,
                     std::string_view) {
    resp.diagnostics.AddError("Import unsupported",
                              "velmora_lb_listener import needs both project and listener id; recreate via config "
                              "instead");
  }

  // The POST carries the client's random key; its answer is the listener
  // as made.
  static constexpr const char* kCreate = "Create listener";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::Listener> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                     tf::diag::Diagnostics& diags) {
    gen::CreateListenerRequest body = resource_lb_listener::CreateBody(m, diags);
    body.DefaultAction.Type = "forward";
    body.DefaultAction.TargetGroupId = m.DefaultTargetGroupId.ValueString();
    if (auto [certs, ok] = stringList(ctx, m.CertificateIds, diags); ok && !certs.empty()) {
      body.CertificateIds = gen::List<std::string>(std::move(certs));
    }
    if (diags.HasError()) return {};
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_lb_listener create", .noun = "listener", .keyed = common::KeyChoice::kClientRandom},
        [&](const gen::RequestEditorFn& e) {
          return t.client.loadbalancing->CreateListenerWithResponse(ctx, m.ProjectId.ValueString(),
                                                                    m.LoadBalancerId.ValueString(), body, {e});
        },
        &gen::CreateListenerResponse::JSON201, common::kAsAnswered);
  }
  static void SyncCreated(Model& m, const gen::Listener& got) {
    m.Id = types::StringValue::Known(got.Id);
    m.State = types::StringValue::Known(got.State);
    if (m.CertificateIds.IsNull() || m.CertificateIds.IsUnknown()) {
      m.CertificateIds = certificateIDsFromAPI(got.Certificates, types::ListValue::Null(types::StringType()));
    }
  }
};

class listenerResource final : public common::resourceFrame<listenerShape> {
 public:
  using resourceFrame::resourceFrame;

  // Only the certificate list changes in place: it is replaced whole (an
  // empty array removes every certificate), and the prior state with the
  // planned list becomes the new state.
  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    listenerModel plan;
    listenerModel prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    types::ListValue planned = plan.CertificateIds.IsUnknown() ? prior.CertificateIds : plan.CertificateIds;
    gen::SetListenerCertificatesRequest body;
    if (!planned.IsNull()) {
      std::vector<std::string> certs;
      resp.diagnostics.Append(planned.ElementsAs(certs));
      if (resp.diagnostics.HasError()) return;
      body.CertificateIds = gen::List<std::string>(std::move(certs));
    }
    auto answer = client->loadbalancing->SetListenerCertificatesWithResponse(ctx, prior.ProjectId.ValueString(),
                                                                             prior.Id.ValueString(), body);
    if (!answer) {
      resp.diagnostics.AddError("Update listener certificates", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status <= 0 || status >= 300) {
      resp.diagnostics.AddError("Update listener certificates", client->HTTPError(status, answer->Body).Text());
      return;
    }
    prior.CertificateIds = std::move(planned);
    resp.diagnostics.Append(resp.state.Set(prior));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewListenerResource() { return std::make_unique<listenerResource>(); }

std::unique_ptr<resource::Resource> NewListenerResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                               const velmoraclient::WaitClock& clock) {
  return std::make_unique<listenerResource>(std::move(client), clock);
}

}  // namespace lb
