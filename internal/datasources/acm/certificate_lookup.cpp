/*
 * Edits a certificate in place so that its alternative names leave out its domain name.
 */
#include "internal/datasources/acm/certificate_lookup.h"

#include "internal/resources/common/certificate_names.h"

namespace acm {

void lookedUpCertificate(gen::AcmCertificate& c) {
  c.SubjectAlternativeNames = common::sansWithout(c.SubjectAlternativeNames, c.DomainName);
}

}  // namespace acm
