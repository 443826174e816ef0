/*
 * Supplies the hand-written steps of one certificate resource: checks between attributes, the
 * create, the copy of a platform answer into the model and the wording of a refused delete. A
 * create builds the key and the request body from the plan, sends them, copies the answer into the
 * model and writes the state; a requested certificate is then polled until it is issued and the
 * state is written again. Creates and the frame's sync share applyCertificate, so both settle
 * names and tags by the same rules. The first state write has to precede the wait, since the
 * certificate already exists by then.
 */
#include "internal/resources/acm/certificate.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "api/gen/loadbalancing.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_certificate_api.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/wait_clock.h"

namespace acm {

namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

// If reads took no time, a certificate that stays pending would be read at 5, 10 and so on up to
// 900 s, and once more at 905 s, because the deadline test is a strict "later than".
constexpr std::chrono::seconds kIssuePollInterval{5};
constexpr std::chrono::seconds kIssueTimeout{900};

constexpr const char* kInvalid = "Invalid certificate configuration";

// The path has a single step, so `attribute` must be the name of a top-level attribute. The
// summary is the same for each error; only the path and the detail tell them apart.
void failAt(tf::diag::Diagnostics& diags, const char* attribute, std::string detail) {
  diags.AddAttributeError(AttributePath().WithAttributeName(attribute), kInvalid, std::move(detail));
}

// The elements of a known set of strings, in the set's order; empty for a
// null or unknown set or one that does not convert.
std::vector<std::string> setStrings(const types::SetValue& value) {
  std::vector<std::string> out;
  if (value.IsNull() || value.IsUnknown()) return out;
  // A failed conversion returns a fresh vector rather than `out`, so elements converted before the
  // failure can't leak to the caller.
  if (value.ElementsAs(out).HasError()) return {};
  return out;
}

// An absent reason and an empty one read the same, so the messages built from this never end in a
// bare colon or empty brackets.
std::string reasonOf(const gen::AcmCertificate& c) {
  return c.StatusReason && !c.StatusReason->empty() ? *c.StatusReason : std::string("no reason given");
}

// The key of a certificate's create, its description's (`keys:`): an
// import's fingerprint holds the private key, so it is always sealed by
// `client`.
velmoraclient::IdempotentRequest certificateCreateRequest(const common::clientBase& client,
                                                          const certificateModel& plan) {
  // This test has to split the types as `imported` in create does: the key is derived from the
  // plan for one of the two calls, and that same call must then be sent with it.
  if (velmoraclient::StringOrEmpty(plan.Type) == "imported") {
    return sealedAlways(client, resource_certificate::ImportRequest(plan));
  }
  return resource_certificate::RequestRequest(plan);
}

// The outcome of waitIssued: the last certificate seen, and an error unless
// it ended "issued".
struct issueWait {
  // Filled on failure too, so that createCertificate can store the last status and reason seen
  // next to the error.
  gen::AcmCertificate certificate;
  std::optional<base::Error> error;
};

// Waits until `certificate` is issued: it is read every kIssuePollInterval
// on `clock` for at most kIssueTimeout; "failed", "expired" and "revoked"
// end the wait at once.
issueWait waitIssued(const base::Context& ctx, const common::clientAPI& client, const velmoraclient::WaitClock& clock,
                     std::string_view project, gen::AcmCertificate certificate) {
  // Fixed once before the loop, so the time spent in reads counts against the limit as well as the
  // sleeps.
  const auto deadline = clock.Now() + kIssueTimeout;
  for (;;) {
    const std::string& status = certificate.Status.Value();
    // The status is tested before the first sleep, so a certificate that arrives already issued
    // costs no wait and no extra read. It is also tested before the deadline: one that turns
    // "issued" in the last read succeeds even when the time is up.
    if (status == "issued") return {std::move(certificate), std::nullopt};
    if (status == "failed" || status == "expired" || status == "revoked") {
      // The text is formatted before `certificate` is moved into the result, because it takes the
      // id, the status and the reason from it. The other error branches keep the same order.
      base::Error err(fmt::format("certificate {} is {}: {}", certificate.Id, status, reasonOf(certificate)));
      return {std::move(certificate), std::move(err)};
    }
    if (clock.Now() > deadline) {
      base::Error err(fmt::format(
          "certificate {} was still {} after {} ({}); it is recorded in the state as tainted, so the next apply "
          "replaces it. Set wait_for_issued = false to not wait for the CA",
          certificate.Id, status, base::FormatDuration(kIssueTimeout), reasonOf(certificate)));
      return {std::move(certificate), std::move(err)};
    }
    // A sleep that ends with an error ends the wait with that error, and the caller still gets the
    // last certificate read.
    if (auto slept = clock.SleepFor(ctx, kIssuePollInterval); !slept) {
      return {std::move(certificate), slept.error()};
    }
    // Reads are not repeated here: one that fails, or that answers without a 200 body, ends the
    // wait even if time is left.
    auto answer = client.loadbalancing->GetAcmCertificateWithResponse(ctx, project, certificate.Id);
    if (!answer) return {std::move(certificate), answer.error()};
    if (!answer->JSON200) {
      base::Error err(fmt::format("reading certificate {}: {}", certificate.Id,
                                  client.HTTPError(answer->StatusCode(), answer->Body).Text()));
      return {std::move(certificate), std::move(err)};
    }
    certificate = std::move(*answer->JSON200);
  }
}

// The detail of a delete of `model` the platform refused with `status`
// (409): the attachments' ARNs when the platform lists them, else the
// refusal's own error text of `body`.
std::string attachedMessage(const common::frameTools& t, const base::Context& ctx, const certificateModel& m,
                            int status, const std::string& body) {
  const std::string& id = m.Id.ValueString();
  // A second call made only to improve the message. If it fails or lists nothing, its own error is
  // dropped and the text falls back to the refusal in `body`.
  auto answer = t.client.loadbalancing->ListAcmCertificateAttachmentsWithResponse(ctx, m.ProjectId.ValueString(), id);
  if (answer && answer->JSON200 && !answer->JSON200->Items.empty()) {
    std::vector<std::string> arns;
    for (const auto& a : answer->JSON200->Items) arns.push_back(a.ResourceArn);
    // Sorted so that the message does not depend on the order in which the platform lists the
    // attachments.
    std::sort(arns.begin(), arns.end());
    return fmt::format(
        "certificate {} cannot be deleted while it is attached to: {}. Remove it from those listeners or front "
        "door aliases first (apply the change that detaches it, then destroy the certificate).",
        id, base::Join(arns, ", "));
  }
  return fmt::format("certificate {} cannot be deleted while it is attached to a listener or a front door alias: {}",
                     id, t.client.HTTPError(status, body).Text());
}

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
  // Holds what the two kinds of create share: the key, the noun for messages and the read-back by
  // the id in the answer. `typed` is a pointer to the answer's member that carries the
  // certificate, JSON201 for an import and JSON202 for a request, which is why both parameters are
  // generic.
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
    // Leaves before `send`, so a body that could not be built from the model causes no call. The
    // request branch does the same.
    if (diags.HasError()) return got;
    got = send(
        [&](const gen::RequestEditorFn& editor) {
          return t.client.loadbalancing->ImportAcmCertificateWithResponse(ctx, project, body, {editor});
        },
        &gen::ImportAcmCertificateResponse::JSON201);
  } else {
    const gen::AcmRequestCertificateRequest body = resource_certificate::RequestBody(model, diags);
    if (diags.HasError()) return got;
    // A request is answered with 202, accepted but not necessarily finished, hence the wait for
    // issue that createCertificate adds for requested certificates.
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

// Presence is tested with IsNull, so an unknown value counts as set. With `type = "imported"`, a
// `certificate_pem` that is still unknown passes the required check, while an unknown
// `domain_name` is reported as not allowed. Errors accumulate, so one run shows them all.
void validateCertificate(const certificateModel& m, tf::diag::Diagnostics& diags) {
  if (m.Type.IsNull() || m.Type.IsUnknown()) return;
  const std::string& type = m.Type.ValueString();
  if (type == "imported") {
    if (m.CertificatePem.IsNull()) failAt(diags, "certificate_pem", "an imported certificate needs `certificate_pem`.");
    const std::pair<const char*, bool> requested_only[] = {
        {"domain_name", !m.DomainName.IsNull()},
        {"subject_alternative_names", !m.SubjectAlternativeNames.IsNull()},
        {"dns_provider", !m.DnsProvider.IsNull()},
        {"credential_id", !m.CredentialId.IsNull()},
    };
    for (const auto& [name, set] : requested_only) {
      if (set) {
        failAt(diags, name,
               fmt::format("`{}` is for a requested certificate; an imported one takes its names from the certificate.",
                           name));
      }
    }
    return;
  }
  // Any other type string ends the checks here without an error, as neither set of rules below
  // would fit it.
  if (type != "private" && type != "public") return;
  if (m.DomainName.IsNull()) failAt(diags, "domain_name", "a requested certificate needs `domain_name`.");
  const std::pair<const char*, bool> pem_inputs[] = {
      {"certificate_pem", !m.CertificatePem.IsNull()},
      {"certificate_chain_pem", !m.CertificateChainPem.IsNull()},
      {"private_key_pem", !m.PrivateKeyPem.IsNull()},
  };
  for (const auto& [name, set] : pem_inputs) {
    if (set) failAt(diags, name, fmt::format("`{}` is for `type = \"imported\"`.", name));
  }
  if (type == "private") {
    if (!m.DnsProvider.IsNull()) failAt(diags, "dns_provider", "`dns_provider` applies to public certificates only.");
    if (!m.CredentialId.IsNull()) failAt(diags, "credential_id", "`credential_id` applies to public certificates only.");
  }
  // An unknown provider makes this false, so the next test excludes it explicitly: it may yet turn
  // out to be "cloudflare". For a public certificate with `credential_id`, a null `dns_provider`
  // is an error and an unknown one is not.
  const bool cloudflare = types::Known(m.DnsProvider) && m.DnsProvider.ValueString() == "cloudflare";
  if (!m.CredentialId.IsNull() && !m.DnsProvider.IsUnknown() && !cloudflare) {
    failAt(diags, "credential_id", "`credential_id` goes with `dns_provider = \"cloudflare\"`.");
  }
  if (cloudflare && m.CredentialId.IsNull()) {
    failAt(diags, "credential_id", "`dns_provider = \"cloudflare\"` needs `credential_id`.");
  }
}

tf::diag::Diagnostics applyCertificate(const base::Context&, certificateModel& m, const gen::AcmCertificate& c) {
  tf::diag::Diagnostics diags;
  // Runs first; the names and tags below are decided on what the model holds after it.
  resource_certificate::Sync(m, c, diags);

  // The primary name is taken out of both sides before they are compared. With primary `a`,
  // platform names `a` and `b` and a configured set of `b`, both sides come down to `b` and the
  // configured set stays.
  const std::vector<std::string> api_names = common::sansWithout(c.SubjectAlternativeNames, c.DomainName);
  const std::vector<std::string> model_names =
      common::sansWithout(setStrings(m.SubjectAlternativeNames), c.DomainName);
  // An unknown set has to be replaced, since Terraform accepts no unknown values after an apply. A
  // set that differs takes the platform's names, which makes the change visible in the next plan.
  if (m.SubjectAlternativeNames.IsUnknown() || !common::sameNames(model_names, api_names)) {
    std::vector<types::AnyValue> elements;
    for (const auto& n : api_names) elements.emplace_back(types::StringValue::Known(n));
    m.SubjectAlternativeNames = types::SetValue::New(types::StringType(), std::move(elements), diags);
  }

  if (c.Tags && !c.Tags->empty()) {
    // Without tags in the answer, a configured empty map stays an empty map: Terraform tells it
    // from null, and turning one into the other would not match the plan.
    m.Tags = common::TagsToModel(c.Tags, diags);
  } else if (m.Tags.IsNull() || m.Tags.IsUnknown()) {
    m.Tags = types::MapValue::Null(types::StringType());
  }
  return diags;
}

bool refusedDelete(const common::frameTools& t, const base::Context& ctx, const certificateModel& m, int status,
                   const std::string& body, tf::diag::Diagnostics& diags) {
  // False leaves `diags` untouched. The extra call inside attachedMessage is thus made for a 409
  // alone.
  if (status != 409) return false;
  diags.AddError("Certificate is still attached", attachedMessage(t, ctx, m, status, body));
  return true;
}

void syncCertificate(const base::Context& ctx, certificateModel& m, const gen::AcmCertificate& r,
                     tf::diag::Diagnostics& diags) {
  diags.Append(applyCertificate(ctx, m, r));
}

void createCertificate(const common::frameTools& t, const base::Context& ctx, certificateModel& model,
                       tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  common::CreatedObject<gen::AcmCertificate> got = create(t, ctx, model, diags);
  // Tests the object and not `diags`: a failed read-back leaves an error there although a
  // certificate was made, and that certificate must still reach the state.
  if (!got.object) return;
  std::optional<gen::AcmCertificate> created = std::move(got.object);
  if (got.replayed && !diags.HasError()) {
    // The replayed answer is tried on a copy, so `model` keeps the planned values for the
    // comparison and for the copy further down. If it is not accepted, nothing below runs.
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
  // Comes after the copy, so that only what the answer left unknown becomes null.
  common::NullUnknowns(model);
  // Written before the error test on purpose: returning first would leave an existing certificate
  // out of the state when its read-back failed.
  diags.Append(state.Set(model));
  if (diags.HasError()) return;
  if (model.Type.ValueString() == "imported" || !types::Known(model.WaitForIssued) ||
      !model.WaitForIssued.ValueBool()) {
    return;
  }
  issueWait waited = waitIssued(ctx, t.client, t.clock, model.ProjectId.ValueString(), std::move(*created));
  // Stored whatever the outcome, so a certificate that ended "failed" has that status and its
  // reason in the state, not the ones from the first write.
  diags.Append(applyCertificate(ctx, model, waited.certificate));
  diags.Append(state.Set(model));
  if (waited.error) diags.AddError("Certificate not issued", waited.error->Text());
}

// The lookup goes by the plan, and its result is handed back unexamined; a failed read reaches the
// frame through the Result and not through the diagnostics.
base::Result<gen::GetAcmCertificateResponse> rereadCertificate(const common::frameTools& t, const base::Context& ctx,
                                                               const certificateModel& plan, const certificateModel&,
                                                               tf::diag::Diagnostics&) {
  return resource_certificate::Frame::Get(t, ctx, plan);
}

}  // namespace acm
