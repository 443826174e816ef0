#include "internal/resources/acm/domain.h"

#include <string>

#include "codegen/generated/resource_acm_domain_api.h"

namespace acm {

void syncDomain(resource_acm_domain::AcmDomainModel& m, const gen::AcmDomainBinding& binding,
                tf::diag::Diagnostics& diags) {
  resource_acm_domain::Sync(m, binding, diags);
  if (tf::types::Known(m.CnameName) && tf::types::Known(m.CnameTarget)) {
    m.CnameInstruction = tf::types::StringValue::Known("Create a CNAME record " + m.CnameName.ValueString() +
                                                       " pointing to " + m.CnameTarget.ValueString());
  } else {
    m.CnameInstruction = tf::types::StringValue::Null();
  }
}

}  // namespace acm
