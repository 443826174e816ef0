/*
 * Turns listener answers into resource state and plans into requests, around the generated copy
 * and body functions. After a create the planned values stay and only open ones are filled; a read
 * overwrites the model from the answer. Both take certificate ids from certificateIDsFromAPI, the
 * read with the stored list as prior, the create with a null one. An update sends the certificate
 * list, and an import ends in an error.
 */
#include "internal/resources/lb/listener.h"

#include <string>
#include <vector>

#include "codegen/generated/resource_lb_listener_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/certificate_id.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"

namespace lb {

namespace types = tf::types;

types::ListValue certificateIDsFromAPI(const std::optional<gen::List<gen::ListenerCertificate>>& certificates,
                                       const types::ListValue& prior) {
  std::vector<std::string> ids;
  if (certificates) {
    for (const auto& c : *certificates) ids.push_back(c.CertificateId);
  }
  if (ids.empty() && prior.IsNull()) return types::ListValue::Null(types::StringType());
  std::vector<std::string> configured;
  // A null or unknown prior has no spelling to keep. With a prior of cert-a's ARN and cert-b, an
  // answer of cert-a, cert-b gives the ARN and cert-b again.
  if (!prior.IsNull() && !prior.IsUnknown()) {
    for (const auto& e : prior.Elements()) {
      if (const auto* s = e.As<types::StringValue>(); s != nullptr && types::Known(*s)) {
        configured.push_back(s->ValueString());
      }
    }
  }
  return common::StringList(common::KeepConfiguredCertificateRefs(configured, ids));
}

void syncListenerRead(listenerModel& m, const gen::Listener& l) {
  // The generated copy reports only on maps and lists, of which it copies
  // none here. The platform may answer the protocol in lower case: its
  // rule keeps the stored spelling, so that it never replaces a working
  // listener.
  tf::diag::Diagnostics none;
  resource_lb_listener::Sync(m, l, none);
  // A target group that is absent, empty or not a string leaves the stored one standing.
  if (auto it = l.DefaultAction.find("targetGroupId"); it != l.DefaultAction.end()) {
    if (it->second.kind() == gen::JSONValue::Kind::kString && !it->second.AsString().empty()) {
      m.DefaultTargetGroupId = types::StringValue::Known(it->second.AsString());
    }
  }
  m.CertificateIds = certificateIDsFromAPI(l.Certificates, m.CertificateIds);
}

void syncCreatedListener(listenerModel& m, const gen::Listener& got) {
  m.Id = types::StringValue::Known(got.Id);
  m.State = types::StringValue::Known(got.State);
  // A configured list stays as planned, ARNs included. The null prior matters: with the plan's
  // unknown list as prior, a listener without certificates would get an empty list, not null.
  if (m.CertificateIds.IsNull() || m.CertificateIds.IsUnknown()) {
    m.CertificateIds = certificateIDsFromAPI(got.Certificates, types::ListValue::Null(types::StringType()));
  }
}

gen::CreateListenerRequest listenerCreateBody(const listenerModel& plan, tf::diag::Diagnostics& diags) {
  gen::CreateListenerRequest body = resource_lb_listener::CreateBody(plan, diags);
  // The plan has no field for the action's type, so it is set after the generated body is built.
  body.DefaultAction.Type = "forward";
  return body;
}

void updateListenerCertificates(const common::frameTools& t, const base::Context& ctx, listenerModel& plan,
                                const listenerModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // This comes before the body is built, because the same plan is both sent and, after a success,
  // stored.
  common::UnknownsFromPrior(plan, prior);
  const gen::SetListenerCertificatesRequest body = resource_lb_listener::UpdateBody(plan, diags);
  if (diags.HasError()) return;
  const auto answer = t.client.loadbalancing->SetListenerCertificatesWithResponse(ctx, prior.ProjectId.ValueString(),
                                                                                  prior.Id.ValueString(), body);
  // Judged as a delete's answer is, by the statuses of a success.
  if (!common::CheckDeleted(t.client, answer, "Update listener certificates", diags, common::Succeeded)) return;
  diags.Append(state.Set(plan));
}

void importListener(const base::Context&, const tf::resource::ImportStateRequest&,
                    tf::resource::ImportStateResponse& resp, std::string_view) {
  resp.diagnostics.AddError("Import unsupported",
                            "velmora_lb_listener import needs both project and listener id; recreate via config instead");
}

}  // namespace lb
