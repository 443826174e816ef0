// velmora_certificates' read: the certificates of a project, sorted by id.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/data_source_certificates.h"
#include "internal/datasources/acm/certificate_lookup.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace acm {

namespace datasource = tf::datasource;
namespace types = tf::types;

void readCertificates(const common::clientAPI& client, const base::Context& ctx,
                      data_source_certificates::CertificatesModel& model, datasource::ReadResponse& resp) {
  projectscope::Fill(&model.ProjectId, client.DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  auto listed = listCertificates(ctx, client, model.ProjectId.ValueString(),
                                 common::OptionalString(model.DomainName), common::OptionalString(model.Type),
                                 common::OptionalString(model.Status), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  std::vector<types::AnyValue> out;
  for (const auto& c : listed) {
    out.emplace_back(data_source_certificates::NewCertificatesValue(
        data_source_certificates::CertificatesValue::AttributeTypes(),
        {{"id", types::StringValue::Known(c.Id)},
         {"arn", types::StringValue::Known(c.Arn)},
         {"type", types::StringValue::Known(c.Type.Value())},
         {"domain_name", types::StringValue::Known(c.DomainName)},
         {"status", types::StringValue::Known(c.Status.Value())},
         {"name", common::NullIfEmpty(c.Name)},
         {"subject_alternative_names",
          common::StringList(common::sansWithout(c.SubjectAlternativeNames, c.DomainName))},
         {"not_after", common::nullableUTCTime(c.NotAfter)},
         {"in_use_by", common::StringList(c.InUseBy)}},
        resp.diagnostics));
  }
  model.Certificates =
      types::ListValue::New(data_source_certificates::CertificatesType(), std::move(out), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace acm
