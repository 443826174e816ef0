// What the certificate data sources have of their own (the rest of them is
// generated from codegen/data_sources, the list and the choice by name too:
// data_source_certificate::List and Choose): velmora_certificate's read (one
// certificate of the configured project or, with none, the provider's, by
// id or by filters) and the alternative names velmora_certificates copies.
#ifndef VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_
#define VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/data_source_certificate.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_api.h"

namespace acm {

// velmora_certificate's read: the certificate `id` when it is set, else the
// one the filters choose; its alternative names without the primary one and
// its tags an empty map when the answer has none.
void readCertificate(const common::clientAPI& client, const base::Context& ctx,
                     data_source_certificate::CertificateModel& model, tf::datasource::ReadResponse& resp);

// A listed certificate's alternative names without the primary one, as
// velmora_certificates copies them (no rule leaves it out).
void withoutPrimaryName(gen::AcmCertificate& c);

}  // namespace acm

#endif  // VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_
