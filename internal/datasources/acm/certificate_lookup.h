// The reads of the certificate data sources (the rest of them is generated
// from codegen/data_sources): velmora_certificate (one certificate, by id or
// by filters) and velmora_certificates (the certificates of a project,
// optionally filtered, sorted by id), each in the configured project or, with
// none, the provider's.
#ifndef VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_
#define VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/data_source_certificate.h"
#include "codegen/generated/data_source_certificates.h"
#include "framework/datasource/datasource.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"

namespace acm {

// Every certificate of `project` the platform lists for the filters (each
// sent only when given), across all pages, in page order. A failed walk
// adds "List certificates" and gives nothing.
std::vector<gen::AcmCertificate> listCertificates(const base::Context& ctx, const common::clientAPI& client,
                                                  std::string_view project, const std::optional<std::string>& domain,
                                                  const std::optional<std::string>& type,
                                                  const std::optional<std::string>& status,
                                                  tf::diag::Diagnostics& diags);

// Of `listed`, the one whose name is `name` (no name counts as ""; an
// absent `name` keeps all). None or several add "Certificate not found" or
// "More than one certificate matches" and give nothing.
std::optional<gen::AcmCertificate> chooseCertificate(std::vector<gen::AcmCertificate> listed,
                                                     const std::optional<std::string>& name, std::string_view project,
                                                     tf::diag::Diagnostics& diags);

// velmora_certificate's read: the certificate `id` when it is set, else the
// one the filters choose; its alternative names without the primary one and
// its tags an empty map when the answer has none.
void readCertificate(const common::clientAPI& client, const base::Context& ctx,
                     data_source_certificate::CertificateModel& model, tf::datasource::ReadResponse& resp);

// velmora_certificates' read: the certificates the filters list, by id.
void readCertificates(const common::clientAPI& client, const base::Context& ctx,
                      data_source_certificates::CertificatesModel& model, tf::datasource::ReadResponse& resp);

}  // namespace acm

#endif  // VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_
