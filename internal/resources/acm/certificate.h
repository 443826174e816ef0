// velmora_certificate: one certificate of a project, issued by the
// project's CA ("private"), requested from the public CA through the
// platform's ACME issuer ("public") or registered as PEM ("imported"). The
// constructor is in acm.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/wait_clock.h"

namespace acm {

struct certificateModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Name;
  tf::types::StringValue Type;
  tf::types::StringValue DomainName;
  tf::types::SetValue SubjectAlternativeNames = tf::types::SetValue::Null(tf::types::StringType());
  tf::types::StringValue DNSProvider;
  tf::types::StringValue CredentialID;
  tf::types::StringValue CertificatePEM;
  tf::types::StringValue CertificateChainPEM;
  tf::types::StringValue PrivateKeyPEM;
  tf::types::MapValue Tags = tf::types::MapValue::Null(tf::types::StringType());
  tf::types::BoolValue WaitForIssued;
  tf::types::StringValue Arn;
  tf::types::StringValue Status;
  tf::types::StringValue StatusReason;
  tf::types::StringValue NotBefore;
  tf::types::StringValue NotAfter;
  tf::types::StringValue Issuer;
  tf::types::StringValue KeyAlgorithm;
  tf::types::StringValue Serial;
  tf::types::StringValue FingerprintSHA256;
  tf::types::ListValue InUseBy = tf::types::ListValue::Null(tf::types::StringType());

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &certificateModel::ID},
      tf::types::Field{"project_id", &certificateModel::ProjectID},
      tf::types::Field{"name", &certificateModel::Name},
      tf::types::Field{"type", &certificateModel::Type},
      tf::types::Field{"domain_name", &certificateModel::DomainName},
      tf::types::Field{"subject_alternative_names", &certificateModel::SubjectAlternativeNames},
      tf::types::Field{"dns_provider", &certificateModel::DNSProvider},
      tf::types::Field{"credential_id", &certificateModel::CredentialID},
      tf::types::Field{"certificate_pem", &certificateModel::CertificatePEM},
      tf::types::Field{"certificate_chain_pem", &certificateModel::CertificateChainPEM},
      tf::types::Field{"private_key_pem", &certificateModel::PrivateKeyPEM},
      tf::types::Field{"tags", &certificateModel::Tags},
      tf::types::Field{"wait_for_issued", &certificateModel::WaitForIssued},
      tf::types::Field{"arn", &certificateModel::Arn},
      tf::types::Field{"status", &certificateModel::Status},
      tf::types::Field{"status_reason", &certificateModel::StatusReason},
      tf::types::Field{"not_before", &certificateModel::NotBefore},
      tf::types::Field{"not_after", &certificateModel::NotAfter},
      tf::types::Field{"issuer", &certificateModel::Issuer},
      tf::types::Field{"key_algorithm", &certificateModel::KeyAlgorithm},
      tf::types::Field{"serial", &certificateModel::Serial},
      tf::types::Field{"fingerprint_sha256", &certificateModel::FingerprintSHA256},
      tf::types::Field{"in_use_by", &certificateModel::InUseBy},
  };
};

// The key of a certificate's create: scope the project and the name. A
// request's fingerprint holds the type and the domain name, then the
// alternative names (sorted), the solver, the credential and the tags; an
// import's holds the certificate, then the chain, the private key and the
// tags, sealed by `client` because the private key is a secret. Every input
// replaces the certificate, so each is in.
velmoraclient::IdempotentRequest certificateCreateRequest(const common::clientBase& client,
                                                          const certificateModel& plan);

// The checks across attributes, on a configuration read into `model`:
// attribute errors "Invalid certificate configuration" at the attribute
// each names. Nothing is checked while `type` is null or unknown.
void validateCertificate(const certificateModel& model, tf::diag::Diagnostics& diags);

// Copies an API certificate into `model`. The configured spelling of the
// domain name and of the alternative names stays while it names the same
// DNS names; the request-only inputs (solver, credential, PEM values) are
// never touched.
tf::diag::Diagnostics applyCertificate(const base::Context& ctx, certificateModel& model,
                                       const gen::AcmCertificate& certificate);

// The outcome of waitIssued: the last certificate seen, and an error unless
// it ended "issued".
struct issueWait {
  gen::AcmCertificate certificate;
  std::optional<base::Error> error;
};

// Waits until `certificate` is issued: it is read every kIssuePollInterval
// on `clock` for at most kIssueTimeout; "failed", "expired" and "revoked"
// end the wait at once.
issueWait waitIssued(const base::Context& ctx, const common::clientAPI& client, const velmoraclient::WaitClock& clock,
                     std::string_view project, gen::AcmCertificate certificate);

// The detail of a delete the platform refused with 409: the attachments'
// ARNs when the platform lists them, else the refusal's own error text.
std::string attachedMessage(const base::Context& ctx, const common::clientAPI& client, std::string_view project,
                            std::string_view id, int status, std::string_view body);

// A certificate resource that is configured already and waits on `clock`
// (which must outlive it).
std::unique_ptr<tf::resource::Resource> newCertificateResource(std::shared_ptr<const common::clientAPI> client,
                                                               const velmoraclient::WaitClock& clock);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_H_
