// velmora_certificates' read: the certificates of a project, sorted by id.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/data_source_certificates.h"
#include "codegen/generated/data_source_certificate_lookup.h"
#include "codegen/generated/data_source_certificates_api.h"
#include "internal/datasources/acm/certificate_lookup.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/model_values.h"

namespace acm {

namespace datasource = tf::datasource;

void readCertificates(const common::clientAPI& client, const base::Context& ctx,
                      data_source_certificates::CertificatesModel& model, datasource::ReadResponse& resp) {
  projectscope::Fill(&model.ProjectId, client.DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  // The list of velmora_certificate's lookup.
  auto listed = data_source_certificate::List(ctx, client, model.ProjectId.ValueString(),
                                              common::OptionalString(model.DomainName),
                                              common::OptionalString(model.Type),
                                              common::OptionalString(model.Status), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  // No rule leaves the primary name out of the alternatives: the records
  // are copied as the state keeps them.
  for (auto& c : listed) c.SubjectAlternativeNames = common::sansWithout(c.SubjectAlternativeNames, c.DomainName);
  gen::AcmCertificateList sorted;
  sorted.Items = std::move(listed);
  data_source_certificates::Sync(model, sorted, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace acm
