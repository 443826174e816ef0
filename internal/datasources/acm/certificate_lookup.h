// The reads of the certificate data sources (the rest of them is generated
// from codegen/data_sources, the list and the choice by name too:
// data_source_certificate::List and Choose): velmora_certificate (one
// certificate, by id or by filters) and velmora_certificates (the
// certificates of a project, optionally filtered, sorted by id), each in the
// configured project or, with none, the provider's.
#ifndef VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_
#define VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_

#include "base/context.h"
#include "codegen/generated/data_source_certificate.h"
#include "codegen/generated/data_source_certificates.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_api.h"

namespace acm {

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
