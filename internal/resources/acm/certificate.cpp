// velmora_certificate: the hooks of its generated unit's create and sync,
// and the create's key.
#include "internal/resources/acm/certificate.h"

#include <utility>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_certificate_api.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace acm {

namespace types = tf::types;

namespace {

// The one call that creates the certificate, an import of PEM values or
// a request to a CA, under the certificate's key (certificateCreateRequest),
// and the read-back of the certificate its answer names; sent once more
// with a fresh key when that one is gone (the answer was the replay of an
// earlier create's). Reports a failure in `diags`; gives the certificate
// whenever the platform made one, with the read-back's error in `diags`
// when that failed.
common::CreatedObject<gen::AcmCertificate> create(const common::frameTools& t, const base::Context& ctx,
                                                  const certificateModel& model, tf::diag::Diagnostics& diags) {
  const std::string project = model.ProjectId.ValueString();
  // post(editor): the typed create call; typed: its answer's record.
  const velmoraclient::IdempotentRequest key = certificateCreateRequest(t.client, model);
  const auto send = [&](auto&& post, auto typed) {
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = key.what, .key = {.scope = key.scope, .fingerprint = key.fingerprint}, .noun = "certificate"},
        post, typed, common::ReadBackBy(t.client, &gen::AcmCertificate::Id, [&](const std::string& id) {
          return t.client.loadbalancing->GetAcmCertificateWithResponse(ctx, project, id);
        }));
  };
  const bool imported = model.Type.ValueString() == "imported";
  common::CreatedObject<gen::AcmCertificate> got;
  if (imported) {
    const gen::AcmImportCertificateRequest body = resource_certificate::ImportBody(model, diags);
    if (diags.HasError()) return got;
    got = send(
        [&](const gen::RequestEditorFn& editor) {
          return t.client.loadbalancing->ImportAcmCertificateWithResponse(ctx, project, body, {editor});
        },
        &gen::ImportAcmCertificateResponse::JSON201);
  } else {
    const gen::AcmRequestCertificateRequest body = resource_certificate::RequestBody(model, diags);
    if (diags.HasError()) return got;
    got = send(
        [&](const gen::RequestEditorFn& editor) {
          return t.client.loadbalancing->RequestAcmCertificateWithResponse(ctx, project, body, {editor});
        },
        &gen::RequestAcmCertificateResponse::JSON202);
  }
  if (!got.error.empty()) diags.AddError(imported ? "Import certificate" : "Request certificate", got.error);
  return got;
}

}  // namespace

void syncCertificate(const base::Context& ctx, certificateModel& m, const gen::AcmCertificate& r,
                     tf::diag::Diagnostics& diags) {
  diags.Append(applyCertificate(ctx, m, r));
}

void createCertificate(const common::frameTools& t, const base::Context& ctx, certificateModel& model,
                       tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  common::CreatedObject<gen::AcmCertificate> got = create(t, ctx, model, diags);
  if (!got.object) return;
  std::optional<gen::AcmCertificate> created = std::move(got.object);
  if (got.replayed && !diags.HasError()) {
    certificateModel copy = model;
    diags.Append(applyCertificate(ctx, copy, *created));
    const bool imported = model.Type.ValueString() == "imported";
    if (diags.HasError() ||
        !common::TakesReplayed(state, model, copy, got, {.type = "velmora_certificate", .parts = {}},
                               imported ? "Import certificate" : "Request certificate", diags)) {
      return;
    }
  }
  // From here on the certificate exists and stays tracked, with the error
  // of a read-back that failed.
  diags.Append(applyCertificate(ctx, model, *created));
  common::NullUnknowns(model);
  diags.Append(state.Set(model));
  if (diags.HasError()) return;
  if (model.Type.ValueString() == "imported" || !types::Known(model.WaitForIssued) ||
      !model.WaitForIssued.ValueBool()) {
    return;
  }
  issueWait waited = waitIssued(ctx, t.client, t.clock, model.ProjectId.ValueString(), std::move(*created));
  diags.Append(applyCertificate(ctx, model, waited.certificate));
  diags.Append(state.Set(model));
  if (waited.error) diags.AddError("Certificate not issued", waited.error->Text());
}

base::Result<gen::GetAcmCertificateResponse> rereadCertificate(const common::frameTools& t, const base::Context& ctx,
                                                               const certificateModel& plan, const certificateModel&,
                                                               tf::diag::Diagnostics&) {
  return resource_certificate::Frame::Get(t, ctx, plan);
}

velmoraclient::IdempotentRequest certificateCreateRequest(const common::clientBase& client,
                                                          const certificateModel& plan) {
  // The private key is a secret: an import's fingerprint is sealed under
  // the provider's key.
  if (velmoraclient::StringOrEmpty(plan.Type) == "imported") {
    return resource_certificate::SealedImportRequest(client, plan);
  }
  return resource_certificate::RequestRequest(plan);
}

}  // namespace acm
