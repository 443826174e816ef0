// velmora_certificate, the data source: one certificate by id or by filters.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/data_source_certificate.h"
#include "codegen/generated/data_source_certificate_api.h"
#include "framework/datasource/datasource.h"
#include "internal/datasources/acm/acm.h"
#include "internal/datasources/acm/certificate_lookup.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/model_values.h"

namespace acm {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

struct certificateShape {
  using Model = data_source_certificate::CertificateModel;
  static constexpr const char* kTypeSuffix = "_certificate";
  static constexpr bool kForgetsClientWithoutData = true;
  static constexpr auto Schema = data_source_certificate::CertificateDataSourceSchema;

  static void Read(const common::clientAPI& client, const base::Context& ctx, Model& model,
                   datasource::ReadResponse& resp) {
    projectscope::Fill(&model.ProjectId, client.DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    std::optional<gen::AcmCertificate> found;
    if (types::Known(model.Id) && !model.Id.ValueString().empty()) {
      auto answer = client.loadbalancing->GetAcmCertificateWithResponse(ctx, project, model.Id.ValueString());
      const auto* got = common::Record(client, answer, "Read certificate", resp.diagnostics);
      if (!got) return;
      found = *got;
    } else {
      auto listed = listCertificates(ctx, client, project, common::OptionalString(model.DomainName),
                                     common::OptionalString(model.Type), common::OptionalString(model.Status),
                                     resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
      found = chooseCertificate(std::move(listed), common::OptionalString(model.Name), project, resp.diagnostics);
      if (!found) return;
    }
    const gen::AcmCertificate& c = *found;
    Model out;
    data_source_certificate::Sync(out, c, resp.diagnostics);
    // No rule leaves the primary name out of the alternatives, nor answers
    // tags the answer leaves out with an empty map.
    out.SubjectAlternativeNames = common::StringList(common::sansWithout(c.SubjectAlternativeNames, c.DomainName));
    out.Tags = common::TagsToModel(c.Tags ? *c.Tags : gen::Tags::Empty(), resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(out));
  }
};

using certificateDataSource = common::dataSourceFrame<certificateShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewCertificateDataSource() { return std::make_unique<certificateDataSource>(); }

}  // namespace acm
