// velmora_certificates: the certificates of a project, sorted by id.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/datasource/datasource.h"
#include "internal/datasources/acm/acm.h"
#include "internal/datasources/acm/certificate_lookup.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace acm {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::Type;

namespace {

// One element of velmora_certificates' `certificates`.
struct certificateSummaryModel {
  types::StringValue ID;
  types::StringValue Arn;
  types::StringValue Name;
  types::StringValue Type;
  types::StringValue DomainName;
  types::ListValue SubjectAlternativeNames = types::ListValue::Null(types::StringType());
  types::StringValue Status;
  types::StringValue NotAfter;
  types::ListValue InUseBy = types::ListValue::Null(types::StringType());

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &certificateSummaryModel::ID},
      types::Field{"arn", &certificateSummaryModel::Arn},
      types::Field{"name", &certificateSummaryModel::Name},
      types::Field{"type", &certificateSummaryModel::Type},
      types::Field{"domain_name", &certificateSummaryModel::DomainName},
      types::Field{"subject_alternative_names", &certificateSummaryModel::SubjectAlternativeNames},
      types::Field{"status", &certificateSummaryModel::Status},
      types::Field{"not_after", &certificateSummaryModel::NotAfter},
      types::Field{"in_use_by", &certificateSummaryModel::InUseBy},
  };
};

struct certificatesDataModel {
  types::StringValue ProjectID;
  types::StringValue DomainName;
  types::StringValue Type;
  types::StringValue Status;
  std::optional<std::vector<certificateSummaryModel>> Certificates;

  static constexpr auto kFields = std::tuple{
      types::Field{"project_id", &certificatesDataModel::ProjectID},
      types::Field{"domain_name", &certificatesDataModel::DomainName},
      types::Field{"type", &certificatesDataModel::Type},
      types::Field{"status", &certificatesDataModel::Status},
      types::Field{"certificates", &certificatesDataModel::Certificates},
  };
};

struct certificatesShape {
  using Model = certificatesDataModel;
  static constexpr const char* kTypeSuffix = "_certificates";
  static constexpr bool kForgetsClientWithoutData = true;
  static constexpr const char* kMarkdownDescription =
      "The certificates of a project, optionally filtered, sorted by id.";
  static schema::Attributes Attributes() {
    return {
        {"project_id", projectAttribute("Project to list; falls back to the provider's `project`.")},
        {"domain_name", filterAttribute(false, "Only certificates that cover this name.", {})},
        {"type", filterAttribute(false, "Only this type.", certificateTypes())},
        {"status", filterAttribute(false, "Only this status.", certificateStatuses())},
        {"certificates",
         schema::ListNestedAttribute(
             {
                 {"id", common::ComputedString("The certificate id.")},
                 {"arn", common::ComputedString("The certificate ARN.")},
                 {"name", common::ComputedString("Label.")},
                 {"type", common::ComputedString("`private`, `public` or `imported`.")},
                 {"domain_name", common::ComputedString("Primary name.")},
                 {"subject_alternative_names", common::ComputedStringList("Names other than `domain_name`.")},
                 {"status", common::ComputedString("Status.")},
                 {"not_after", common::ComputedString("End of validity (RFC 3339).")},
                 {"in_use_by", common::ComputedStringList("What serves the certificate.")},
             },
             {.computed = true, .markdown_description = "The matching certificates."})},
    };
  }

  static void Read(const common::clientAPI& client, const base::Context& ctx, certificatesDataModel& model,
                   datasource::ReadResponse& resp) {
    projectscope::Fill(&model.ProjectID, client.DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto listed = listCertificates(ctx, client, model.ProjectID.ValueString(),
                                   common::OptionalString(model.DomainName), common::OptionalString(model.Type),
                                   common::OptionalString(model.Status), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    std::vector<certificateSummaryModel> out;
    for (const auto& c : listed) {
      certificateSummaryModel s;
      s.ID = types::StringValue::Known(c.Id);
      s.Arn = types::StringValue::Known(c.Arn);
      s.Type = types::StringValue::Known(c.Type.Value());
      s.DomainName = types::StringValue::Known(c.DomainName);
      s.Status = types::StringValue::Known(c.Status.Value());
      s.Name = common::NullIfEmpty(c.Name);
      s.SubjectAlternativeNames = common::StringList(common::sansWithout(c.SubjectAlternativeNames, c.DomainName));
      s.NotAfter = common::nullableUTCTime(c.NotAfter);
      s.InUseBy = common::StringList(c.InUseBy);
      out.push_back(std::move(s));
    }
    model.Certificates = std::move(out);
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewCertificatesDataSource() {
  return std::make_unique<common::dataSourceFrame<certificatesShape>>();
}

}  // namespace acm
