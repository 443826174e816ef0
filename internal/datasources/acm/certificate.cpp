// velmora_certificate, the data source: one certificate by id or by filters.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "framework/datasource/datasource.h"
#include "internal/datasources/acm/acm.h"
#include "internal/datasources/acm/certificate_lookup.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace acm {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::Type;

namespace {

struct certificateDataModel {
  types::StringValue ID;
  types::StringValue ProjectID;
  types::StringValue Name;
  types::StringValue DomainName;
  types::StringValue Type;
  types::StringValue Status;
  types::StringValue Arn;
  types::ListValue SubjectAlternativeNames = types::ListValue::Null(types::StringType());
  types::StringValue StatusReason;
  types::StringValue NotBefore;
  types::StringValue NotAfter;
  types::StringValue Issuer;
  types::StringValue KeyAlgorithm;
  types::StringValue Serial;
  types::StringValue FingerprintSHA256;
  types::MapValue Tags = types::MapValue::Null(types::StringType());
  types::ListValue InUseBy = types::ListValue::Null(types::StringType());

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &certificateDataModel::ID},
      types::Field{"project_id", &certificateDataModel::ProjectID},
      types::Field{"name", &certificateDataModel::Name},
      types::Field{"domain_name", &certificateDataModel::DomainName},
      types::Field{"type", &certificateDataModel::Type},
      types::Field{"status", &certificateDataModel::Status},
      types::Field{"arn", &certificateDataModel::Arn},
      types::Field{"subject_alternative_names", &certificateDataModel::SubjectAlternativeNames},
      types::Field{"status_reason", &certificateDataModel::StatusReason},
      types::Field{"not_before", &certificateDataModel::NotBefore},
      types::Field{"not_after", &certificateDataModel::NotAfter},
      types::Field{"issuer", &certificateDataModel::Issuer},
      types::Field{"key_algorithm", &certificateDataModel::KeyAlgorithm},
      types::Field{"serial", &certificateDataModel::Serial},
      types::Field{"fingerprint_sha256", &certificateDataModel::FingerprintSHA256},
      types::Field{"tags", &certificateDataModel::Tags},
      types::Field{"in_use_by", &certificateDataModel::InUseBy},
  };
};

struct certificateShape {
  using Model = certificateDataModel;
  static constexpr const char* kTypeSuffix = "_certificate";
  static constexpr bool kForgetsClientWithoutData = true;
  static constexpr const char* kMarkdownDescription =
      "Looks up one certificate of a project, by `id` or by filters. `domain_name` matches any name the "
      "certificate covers, primary or alternative. It is an error when the filters match no certificate or more "
      "than one: narrow them with `name`, `type` or `status = \"issued\"`.";
  static schema::Attributes Attributes() {
    return {
        {"id", schema::StringAttribute({.optional = true,
                                        .computed = true,
                                        .markdown_description = "The certificate id; set it to look up by id."})},
        {"project_id", projectAttribute("Project to look in; falls back to the provider's `project`.")},
        {"name", filterAttribute(true, "Filter by label.", {})},
        {"domain_name", filterAttribute(true, "Filter: a name the certificate covers (primary or alternative).", {})},
        {"type", filterAttribute(true, "Filter by type.", certificateTypes())},
        {"status", filterAttribute(true, "Filter by status.", certificateStatuses())},
        {"arn", common::ComputedString("The certificate ARN.")},
        {"subject_alternative_names", common::ComputedStringList("Names other than `domain_name`.")},
        {"status_reason", common::ComputedString("Why the certificate is in this status.")},
        {"not_before", common::ComputedString("Start of validity (RFC 3339).")},
        {"not_after", common::ComputedString("End of validity (RFC 3339).")},
        {"issuer", common::ComputedString("Issuer.")},
        {"key_algorithm", common::ComputedString("Key algorithm.")},
        {"serial", common::ComputedString("Serial number.")},
        {"fingerprint_sha256", common::ComputedString("SHA-256 fingerprint.")},
        {"tags", schema::MapAttribute(Type::String(), {.computed = true, .markdown_description = "Tags."})},
        {"in_use_by", common::ComputedStringList("ARNs of the listeners and front door aliases that serve it.")},
    };
  }

  static void Read(const common::clientAPI& client, const base::Context& ctx, certificateDataModel& model,
                   datasource::ReadResponse& resp) {
    projectscope::Fill(&model.ProjectID, client.DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectID.ValueString();
    std::optional<gen::AcmCertificate> found;
    if (types::Known(model.ID) && !model.ID.ValueString().empty()) {
      auto answer = client.loadbalancing->GetAcmCertificateWithResponse(ctx, project, model.ID.ValueString());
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
    certificateDataModel out;
    out.ProjectID = types::StringValue::Known(c.ProjectId);
    out.ID = types::StringValue::Known(c.Id);
    out.DomainName = types::StringValue::Known(c.DomainName);
    out.Type = types::StringValue::Known(c.Type.Value());
    out.Status = types::StringValue::Known(c.Status.Value());
    out.Arn = types::StringValue::Known(c.Arn);
    out.Name = common::NullIfEmpty(c.Name);
    out.StatusReason = common::NullIfEmpty(c.StatusReason);
    out.Issuer = common::NullIfEmpty(c.Issuer);
    out.KeyAlgorithm = common::NullIfEmpty(c.KeyAlgorithm);
    out.Serial = common::NullIfEmpty(c.Serial);
    out.FingerprintSHA256 = common::NullIfEmpty(c.FingerprintSha256);
    out.NotBefore = common::nullableUTCTime(c.NotBefore);
    out.NotAfter = common::nullableUTCTime(c.NotAfter);
    out.SubjectAlternativeNames = common::StringList(common::sansWithout(c.SubjectAlternativeNames, c.DomainName));
    out.InUseBy = common::StringList(c.InUseBy);
    out.Tags = common::TagsToModel(c.Tags ? *c.Tags : gen::Tags::Empty(), resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(out));
  }
};

using certificateDataSource = common::dataSourceFrame<certificateShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewCertificateDataSource() { return std::make_unique<certificateDataSource>(); }

}  // namespace acm
