// velmora_certificates: the certificates of a project, sorted by id.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/data_source_certificates.h"
#include "framework/datasource/datasource.h"
#include "internal/datasources/acm/acm.h"
#include "internal/datasources/acm/certificate_lookup.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace acm {

namespace datasource = tf::datasource;
namespace types = tf::types;

namespace {

struct certificatesShape {
  using Model = data_source_certificates::CertificatesModel;
  static constexpr const char* kTypeSuffix = "_certificates";
  static constexpr bool kForgetsClientWithoutData = true;
  static constexpr auto Schema = data_source_certificates::CertificatesDataSourceSchema;

  static void Read(const common::clientAPI& client, const base::Context& ctx, Model& model,
                   datasource::ReadResponse& resp) {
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
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewCertificatesDataSource() {
  return std::make_unique<common::dataSourceFrame<certificatesShape>>();
}

}  // namespace acm
