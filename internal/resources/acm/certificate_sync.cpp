// The certificate's checks, its copy from the API and the issue wait.
#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_certificate_api.h"
#include "base/text.h"
#include "internal/resources/acm/certificate.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace acm {

namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

constexpr const char* kInvalid = "Invalid certificate configuration";

void failAt(tf::diag::Diagnostics& diags, const char* attribute, std::string detail) {
  diags.AddAttributeError(AttributePath().WithAttributeName(attribute), kInvalid, std::move(detail));
}

}  // namespace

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
  const bool cloudflare = types::Known(m.DnsProvider) && m.DnsProvider.ValueString() == "cloudflare";
  if (!m.CredentialId.IsNull() && !m.DnsProvider.IsUnknown() && !cloudflare) {
    failAt(diags, "credential_id", "`credential_id` goes with `dns_provider = \"cloudflare\"`.");
  }
  if (cloudflare && m.CredentialId.IsNull()) {
    failAt(diags, "credential_id", "`dns_provider = \"cloudflare\"` needs `credential_id`.");
  }
}

tf::diag::Diagnostics applyCertificate(const base::Context& ctx, certificateModel& m, const gen::AcmCertificate& c) {
  tf::diag::Diagnostics diags;
  resource_certificate::Sync(m, c, diags);

  const std::vector<std::string> api_names = common::sansWithout(c.SubjectAlternativeNames, c.DomainName);
  const std::vector<std::string> model_names =
      common::sansWithout(setStrings(ctx, m.SubjectAlternativeNames), c.DomainName);
  if (m.SubjectAlternativeNames.IsUnknown() || !sameNames(model_names, api_names)) {
    std::vector<types::AnyValue> elements;
    for (const auto& n : api_names) elements.emplace_back(types::StringValue::Known(n));
    m.SubjectAlternativeNames = types::SetValue::New(types::StringType(), std::move(elements), diags);
  }

  if (c.Tags && !c.Tags->empty()) {
    m.Tags = common::TagsToModel(c.Tags, diags);
  } else if (m.Tags.IsNull() || m.Tags.IsUnknown()) {
    m.Tags = types::MapValue::Null(types::StringType());
  }
  return diags;
}

namespace {

std::string reasonOf(const gen::AcmCertificate& c) {
  return c.StatusReason && !c.StatusReason->empty() ? *c.StatusReason : std::string("no reason given");
}

}  // namespace

issueWait waitIssued(const base::Context& ctx, const common::clientAPI& client, const velmoraclient::WaitClock& clock,
                     std::string_view project, gen::AcmCertificate certificate) {
  const auto deadline = clock.Now() + kIssueTimeout;
  for (;;) {
    const std::string& status = certificate.Status.Value();
    if (status == "issued") return {std::move(certificate), std::nullopt};
    if (status == "failed" || status == "expired" || status == "revoked") {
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
    if (auto slept = clock.SleepFor(ctx, kIssuePollInterval); !slept) {
      return {std::move(certificate), slept.error()};
    }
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

bool refusedDelete(const common::frameTools& t, const base::Context& ctx, const certificateModel& m, int status,
                   const std::string& body, tf::diag::Diagnostics& diags) {
  if (status != 409) return false;
  diags.AddError("Certificate is still attached", attachedMessage(t, ctx, m, status, body));
  return true;
}

std::string attachedMessage(const common::frameTools& t, const base::Context& ctx, const certificateModel& m,
                            int status, const std::string& body) {
  const std::string& id = m.Id.ValueString();
  auto answer = t.client.loadbalancing->ListAcmCertificateAttachmentsWithResponse(ctx, m.ProjectId.ValueString(), id);
  if (answer && answer->JSON200 && !answer->JSON200->Items.empty()) {
    std::vector<std::string> arns;
    for (const auto& a : answer->JSON200->Items) arns.push_back(a.ResourceArn);
    std::sort(arns.begin(), arns.end());
    return fmt::format(
        "certificate {} cannot be deleted while it is attached to: {}. Remove it from those listeners or front "
        "door aliases first (apply the change that detaches it, then destroy the certificate).",
        id, base::Join(arns, ", "));
  }
  return fmt::format("certificate {} cannot be deleted while it is attached to a listener or a front door alias: {}",
                     id, t.client.HTTPError(status, body).Text());
}

}  // namespace acm
