// velmora_certificate: one certificate of a project, issued by the
// project's CA ("private"), requested from the public CA through the
// platform's ACME issuer ("public") or registered as PEM ("imported"). The
// resource is the generated unit (resource_certificate::NewResource); these
// are its hooks and the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_H_

#include <string>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_certificate.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"

namespace acm {

using certificateModel = resource_certificate::CertificateModel;

// The checks across attributes, on a configuration read into `model`:
// attribute errors "Invalid certificate configuration" at the attribute
// each names. Nothing is checked while `type` is null or unknown.
void validateCertificate(const certificateModel& model, tf::diag::Diagnostics& diags);

// Copies an API certificate into `model`. The configured spelling of the
// domain name and of the alternative names stays while it names the same
// DNS names; the request-only inputs (solver, credential, PEM values) are
// never touched; wait_for_issued is true where the model holds none.
tf::diag::Diagnostics applyCertificate(const base::Context& ctx, certificateModel& model,
                                       const gen::AcmCertificate& certificate);

// The frame's RefusedBy: a 409 is the error "Certificate is still attached"
// with attachedMessage's detail; any other status is the frame's to judge.
bool refusedDelete(const common::frameTools& t, const base::Context& ctx, const certificateModel& model, int status,
                   const std::string& body, tf::diag::Diagnostics& diags);

// The frame's copy: applyCertificate (whose generated copy makes
// wait_for_issued true where the state holds none).
void syncCertificate(const base::Context& ctx, certificateModel& model, const gen::AcmCertificate& certificate,
                     tf::diag::Diagnostics& diags);

// The frame's create, the plan read into `model` and its project filled:
// the one call and its read-back; the certificate made is written to the
// state, and, unless it is imported or wait_for_issued is false, written
// again after waitIssued ("Certificate not issued" with its error).
void createCertificate(const common::frameTools& t, const base::Context& ctx, certificateModel& model,
                       tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// The frame's update: nothing is sent (it is reached only through
// wait_for_issued or a request-only input the state did not hold yet); the
// certificate is read again, and the planned inputs are stored with it.
base::Result<gen::GetAcmCertificateResponse> rereadCertificate(const common::frameTools& t, const base::Context& ctx,
                                                               const certificateModel& plan,
                                                               const certificateModel& prior,
                                                               tf::diag::Diagnostics& diags);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_CERTIFICATE_H_
