#include "internal/resources/lb/listener.h"

#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/collection_validators.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/certificate_id.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"
#include "internal/textutil/casefold.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace lb {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
namespace pm = tf::planmodifier;
using tf::tftypes::Type;

namespace {

constexpr std::string_view kMarkdownDescription =
    "A listener of a load balancer: it binds a port and protocol on the load balancer and forwards to a default "
    "target group. Listeners cannot be changed through the API, so every change replaces the listener, except "
    "`certificate_ids`, which is updated in place. The delete waits until the listener is gone.\n\n"
    "Listeners cannot be imported; declare them in the configuration instead.";

constexpr std::string_view kCertificatesDescription =
    "The certificate manager's certificates that the HTTPS listener serves, given as ids or ARNs of certificates "
    "in the same project. The first is the default certificate; the others are chosen by SNI, where a wildcard "
    "name matches one label. Changing the list updates the listener in place. A certificate that has expired, "
    "was deleted or no longer covers the served names keeps being served as it was, and the listener reports "
    "why. Leaving the attribute out leaves the listener's certificates to be managed elsewhere.";

// The listener's delete wait.
const velmoraclient::PollOptions kListenerGone{std::chrono::seconds(1), std::chrono::seconds(120), "listener", "",
                                               ""};

}  // namespace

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
  m.Port = types::Int64Value::Known(l.Port);
  m.LoadBalancerID = types::StringValue::Known(l.LoadBalancerId);
  m.State = types::StringValue::Known(l.State);
  // The platform may answer the protocol in lower case; the stored spelling
  // stays while it names the same protocol, so that it never replaces a
  // working listener.
  const std::string protocol(l.Protocol.Value());
  if (!types::Known(m.Protocol) || !textutil::EqualFold(m.Protocol.ValueString(), protocol)) {
    m.Protocol = types::StringValue::Known(protocol);
  }
  if (auto it = l.DefaultAction.find("targetGroupId"); it != l.DefaultAction.end()) {
    if (it->second.kind() == gen::JSONValue::Kind::kString && !it->second.AsString().empty()) {
      m.DefaultTargetGroupID = types::StringValue::Known(it->second.AsString());
    }
  }
  m.CertificateIDs = certificateIDsFromAPI(l.Certificates, m.CertificateIDs);
}

namespace {

class listenerResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  listenerResource() = default;
  listenerResource(std::shared_ptr<const common::clientAPI> c, const velmoraclient::WaitClock& clock)
      : client(std::move(c)), clock_(&clock) {}

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_lb_listener";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    const auto replaced = [](std::string markdown, std::vector<tf::validator::ValidatorPtr> validators) {
      return schema::Options{.required = true,
                             .markdown_description = std::move(markdown),
                             .plan_modifiers = {pm::RequiresReplace()},
                             .validators = std::move(validators)};
    };
    resp.schema.markdown_description = std::string(kMarkdownDescription);
    resp.schema.attributes = {
        {"id", schema::StringAttribute({.computed = true,
                                        .markdown_description = "Listener ID (lis-...).",
                                        .plan_modifiers = {pm::UseStateForUnknown()}})},
        {"project_id",
         schema::StringAttribute({.optional = true,
                                  .computed = true,
                                  .markdown_description = "Parent project ID.",
                                  .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                  .validators = {validators::ProjectID()}})},
        {"load_balancer_id", schema::StringAttribute(replaced("Load balancer the listener binds to.",
                                                              {validators::AlnumID("lb")}))},
        {"protocol", schema::StringAttribute(replaced("Listener protocol: `HTTP` or `HTTPS`.",
                                                      {tf::validator::StringOneOf({"HTTP", "HTTPS"})}))},
        {"port", schema::Int64Attribute(replaced("Listener port (1-65535).", {validators::Port()}))},
        {"default_target_group_id",
         schema::StringAttribute(replaced("Target group the listener's default forward action routes to.",
                                          {validators::AlnumID("tg")}))},
        {"certificate_ids",
         schema::ListAttribute(Type::String(),
                               {.optional = true,
                                .computed = true,
                                .markdown_description = std::string(kCertificatesDescription),
                                .plan_modifiers = {pm::UseStateForUnknown()},
                                .validators = {tf::validator::ListSizeAtMost(25),
                                               tf::validator::ListValueStringsAre({validators::CertificateRef()})}})},
        {"state", schema::StringAttribute({.computed = true,
                                           .markdown_description = "Listener lifecycle state.",
                                           .plan_modifiers = {pm::UseStateForUnknown()}})},
    };
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    listenerModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateListenerRequest body;
    body.Port = model.Port.ValueInt64();
    body.Protocol = gen::CreateListenerRequestProtocol(model.Protocol.ValueString());
    body.DefaultAction.Type = "forward";
    body.DefaultAction.TargetGroupId = model.DefaultTargetGroupID.ValueString();
    if (auto [certs, ok] = stringList(ctx, model.CertificateIDs, resp.diagnostics); ok && !certs.empty()) {
      body.CertificateIds = gen::List<std::string>(std::move(certs));
    }
    if (resp.diagnostics.HasError()) return;
    auto answer = client->loadbalancing->CreateListenerWithResponse(ctx, model.ProjectID.ValueString(),
                                                                    model.LoadBalancerID.ValueString(), body);
    const auto* got = common::Record(*client, answer, &gen::CreateListenerResponse::JSON201, "Create listener",
                                     resp.diagnostics);
    if (!got) return;
    model.ID = types::StringValue::Known(got->Id);
    model.State = types::StringValue::Known(got->State);
    if (model.CertificateIDs.IsNull() || model.CertificateIDs.IsUnknown()) {
      model.CertificateIDs =
          certificateIDsFromAPI(got->Certificates, types::ListValue::Null(types::StringType()));
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<listenerModel>(
        ctx, req, resp, client, "Read listener", syncListenerRead, [&](const listenerModel& m) {
          return client->loadbalancing->GetListenerWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
        });
  }

  // Only the certificate list changes in place: it is replaced whole (an
  // empty array removes every certificate), and the prior state with the
  // planned list becomes the new state.
  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    listenerModel plan;
    listenerModel prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    types::ListValue planned = plan.CertificateIDs.IsUnknown() ? prior.CertificateIDs : plan.CertificateIDs;
    gen::SetListenerCertificatesRequest body;
    if (!planned.IsNull()) {
      std::vector<std::string> certs;
      resp.diagnostics.Append(planned.ElementsAs(certs));
      if (resp.diagnostics.HasError()) return;
      body.CertificateIds = gen::List<std::string>(std::move(certs));
    }
    auto answer = client->loadbalancing->SetListenerCertificatesWithResponse(ctx, prior.ProjectID.ValueString(),
                                                                             prior.ID.ValueString(), body);
    if (!answer) {
      resp.diagnostics.AddError("Update listener certificates", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status <= 0 || status >= 300) {
      resp.diagnostics.AddError("Update listener certificates", client->HTTPError(status, answer->Body).Text());
      return;
    }
    prior.CertificateIDs = std::move(planned);
    resp.diagnostics.Append(resp.state.Set(prior));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteAndWait<listenerModel>(
        req, resp, client, "Delete listener",
        [&](const listenerModel& m) {
          return client->loadbalancing->DeleteListenerWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString(),
                                                                   nullptr);
        },
        common::OkAcceptedOrNoContent,
        [&](const listenerModel& m) {
          const std::string project = m.ProjectID.ValueString();
          const std::string id = m.ID.ValueString();
          velmoraclient::PollOptions wait = kListenerGone;
          wait.ID = id;
          return velmoraclient::PollUntilGone(
              ctx,
              [&](const base::Context& c) -> base::Result<int> {
                auto got = client->loadbalancing->GetListenerWithResponse(c, project, id);
                if (!got) return std::unexpected(got.error());
                return got->StatusCode() == 404 ? velmoraclient::kGone : 0;
              },
              wait, *clock_);
        });
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest&,
                   resource::ImportStateResponse& resp) override {
    resp.diagnostics.AddError("Import unsupported",
                              "velmora_lb_listener import needs both project and listener id; recreate via config "
                              "instead");
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
  const velmoraclient::WaitClock* clock_ = &velmoraclient::SystemWaitClock();
};

}  // namespace

std::unique_ptr<resource::Resource> NewListenerResource() { return std::make_unique<listenerResource>(); }

std::unique_ptr<resource::Resource> NewListenerResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                               const velmoraclient::WaitClock& clock) {
  return std::make_unique<listenerResource>(std::move(client), clock);
}

}  // namespace lb
