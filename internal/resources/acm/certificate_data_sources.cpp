/*
 * Reads certificates for two data sources, one that must resolve to a single certificate and one
 * that lists all matches. Each Read takes the configuration, fills in the project, queries the
 * platform, converts the answer to framework values and sets the state as its last step. Both go
 * through listCertificates, which follows the pages and leaves domain, type and status to the
 * platform; the single lookup then narrows by name in chooseCertificate, or skips the listing when
 * an id is given. Failures travel as diagnostics, so callers must test these before using a
 * result. Configure has to deliver a client before Read can do any work.
 */
#include "internal/resources/acm/certificate_data_sources.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "framework/datasource/datasource.h"
#include "framework/validator/string_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/acm/acm.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/model_values.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace acm {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::Type;

namespace {

// Used twice in one Read: once for the configuration, where only the id, the project and the
// filters can hold values, and once as a fresh object for the certificate found.
struct certificateDataModel {
  types::StringValue ID;
  types::StringValue ProjectID;
  types::StringValue Name;
  types::StringValue DomainName;
  types::StringValue Type;
  types::StringValue Status;
  types::StringValue Arn;
  // A list carries its element type even when it is null, so the lists and the map need an
  // explicit typed null where the plain strings do not.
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

  // Ties attribute names to members. The names are those declared in certificateDataSource's
  // Schema, so adding or renaming an attribute means changing both places.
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

  // These names match the nested attributes of `certificates` in certificatesDataSource's Schema
  // and have to change together with them.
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

// One object serves as configuration and as result: Read adds the project and the list, and the
// filters go back to the state as they were configured.
struct certificatesDataModel {
  types::StringValue ProjectID;
  types::StringValue DomainName;
  types::StringValue Type;
  types::StringValue Status;
  // Optional because the configuration has no value for this computed attribute. Read always
  // assigns it on success, so a project without matches gives an empty list and not null.
  std::optional<std::vector<certificateSummaryModel>> Certificates;

  static constexpr auto kFields = std::tuple{
      types::Field{"project_id", &certificatesDataModel::ProjectID},
      types::Field{"domain_name", &certificatesDataModel::DomainName},
      types::Field{"type", &certificatesDataModel::Type},
      types::Field{"status", &certificatesDataModel::Status},
      types::Field{"certificates", &certificatesDataModel::Certificates},
  };
};

// Copies the allowed values into owned strings, the form the validator is given, whatever
// string-like element type the constant has.
std::vector<std::string> valuesOf(const auto& list) { return std::vector<std::string>(list.begin(), list.end()); }

// Computed without optional: Terraform rejects a configuration that sets such an attribute, so it
// can only be an output.
schema::Attribute computedString(std::string markdown) {
  return schema::StringAttribute({.computed = true, .markdown_description = std::move(markdown)});
}

schema::Attribute computedStrings(std::string markdown) {
  return schema::ListAttribute(Type::String(), {.computed = true, .markdown_description = std::move(markdown)});
}

// Optional and computed together, because Read may fill in the provider's default project:
// Terraform lets a provider supply a value for an attribute left out of the configuration only if
// it is computed.
schema::Attribute projectAttribute(std::string markdown) {
  return schema::StringAttribute({.optional = true,
                                  .computed = true,
                                  .markdown_description = std::move(markdown),
                                  .validators = {validators::ProjectID()}});
}

// `computed` is true for the single lookup, which overwrites its filters with the values of the
// certificate found, and false for the list, which returns them as they were written.
schema::Attribute filter(bool computed, std::string markdown, const auto& allowed) {
  schema::Options o{.optional = true, .computed = computed, .markdown_description = std::move(markdown)};
  // An empty `allowed` means that there is no restriction, not that no value is allowed, so the
  // validator is left out.
  if (!allowed.empty()) o.validators = {tf::validator::StringOneOf(valuesOf(allowed))};
  return schema::StringAttribute(std::move(o));
}

// Passed as `allowed` for free-text filters such as a name or a domain, which have no fixed set of
// values.
constexpr std::array<std::string_view, 0> kAny{};

// The Configure of both data sources: the client is always replaced, by
// nothing when there is no provider data yet.
void configureData(const datasource::ConfigureRequest& req, datasource::ConfigureResponse& resp,
                   std::shared_ptr<const clientAPI>& client) {
  client = nullptr;
  ConfigureClient(req, resp, client);
}

// Finds exactly one certificate or reports an error. An `id` decides alone; without one the
// filters must narrow the project's certificates down to one.
class certificateDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    // With the provider type name "velmora" this gives "velmora_certificate".
    resp.type_name = req.provider_type_name + "_certificate";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description =
        "Looks up one certificate of a project, by `id` or by filters. `domain_name` matches any name the "
        "certificate covers, primary or alternative. It is an error when the filters match no certificate or more "
        "than one: narrow them with `name`, `type` or `status = \"issued\"`.";
    // The id, the project, the name, the domain, the type and the status are inputs and outputs at
    // once, hence optional and computed; the remaining attributes can only be read.
    resp.schema.attributes = {
        {"id", schema::StringAttribute({.optional = true,
                                        .computed = true,
                                        .markdown_description = "The certificate id; set it to look up by id."})},
        {"project_id", projectAttribute("Project to look in; falls back to the provider's `project`.")},
        {"name", filter(true, "Filter by label.", kAny)},
        {"domain_name", filter(true, "Filter: a name the certificate covers (primary or alternative).", kAny)},
        {"type", filter(true, "Filter by type.", kCertificateTypes)},
        {"status", filter(true, "Filter by status.", kCertificateStatuses)},
        {"arn", computedString("The certificate ARN.")},
        {"subject_alternative_names", computedStrings("Names other than `domain_name`.")},
        {"status_reason", computedString("Why the certificate is in this status.")},
        {"not_before", computedString("Start of validity (RFC 3339).")},
        {"not_after", computedString("End of validity (RFC 3339).")},
        {"issuer", computedString("Issuer.")},
        {"key_algorithm", computedString("Key algorithm.")},
        {"serial", computedString("Serial number.")},
        {"fingerprint_sha256", computedString("SHA-256 fingerprint.")},
        {"tags", schema::MapAttribute(Type::String(), {.computed = true, .markdown_description = "Tags."})},
        {"in_use_by", computedStrings("ARNs of the listeners and front door aliases that serve it.")},
    };
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    configureData(req, resp, client);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    certificateDataModel model;
    resp.diagnostics.Append(req.config.Get(model));
    // Configure may have left `client` null when there was no provider data, so this test must
    // stay ahead of each use of the pointer.
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    // Has to run before `project` is taken from the model: a configuration without `project_id`
    // gets its value here from the provider's default.
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectID.ValueString();
    // Set by one of the two branches below, or the method has already returned; the dereference
    // after them relies on that.
    std::optional<gen::AcmCertificate> found;
    // An empty id counts as not given and leads to the lookup by filters, as does an id that is
    // null.
    if (types::Known(model.ID) && !model.ID.ValueString().empty()) {
      auto answer = client->GetAcmCertificateWithResponse(ctx, project, model.ID.ValueString());
      // Two kinds of failure are told apart: no answer at all, which carries the client's error,
      // and an answer without a 200 body, which is worded from its status and body.
      if (!answer) {
        resp.diagnostics.AddError("Read certificate", answer.error().Text());
        return;
      }
      if (!answer->JSON200) {
        resp.diagnostics.AddError("Read certificate", problem(*client, answer->StatusCode(), answer->Body));
        return;
      }
      found = std::move(*answer->JSON200);
    } else {
      auto listed = listCertificates(ctx, *client, project, optString(model.DomainName), optString(model.Type),
                                     optString(model.Status), resp.diagnostics);
      // Must come before the choice: a failed listing returns an empty vector, which
      // chooseCertificate would report as a second, misleading "not found".
      if (resp.diagnostics.HasError()) return;
      found = chooseCertificate(std::move(listed), optString(model.Name), project, resp.diagnostics);
      // No message is needed here, since chooseCertificate adds its own error whenever it returns
      // nothing.
      if (!found) return;
    }
    const gen::AcmCertificate& c = *found;
    // A fresh model, so that no filter survives into the result. Filtering by `domain_name = "b"`
    // can find a certificate whose primary name is `a`; the state then holds `a` as the domain
    // name, with `b` among the alternative names.
    certificateDataModel out;
    out.ProjectID = types::StringValue::Known(c.ProjectId);
    out.ID = types::StringValue::Known(c.Id);
    out.DomainName = types::StringValue::Known(c.DomainName);
    out.Type = types::StringValue::Known(c.Type.Value());
    out.Status = types::StringValue::Known(c.Status.Value());
    out.Arn = types::StringValue::Known(c.Arn);
    // The platform may leave these texts out; such an attribute becomes null, so a configuration
    // can test for it without comparing with an empty string.
    out.Name = nullIfEmpty(c.Name);
    out.StatusReason = nullIfEmpty(c.StatusReason);
    out.Issuer = nullIfEmpty(c.Issuer);
    out.KeyAlgorithm = nullIfEmpty(c.KeyAlgorithm);
    out.Serial = nullIfEmpty(c.Serial);
    out.FingerprintSHA256 = nullIfEmpty(c.FingerprintSha256);
    out.NotBefore = common::NullableString(timePtr(c.NotBefore));
    out.NotAfter = common::NullableString(timePtr(c.NotAfter));
    // The primary name is dropped from the list, in keeping with the attribute's description; it
    // is already in `domain_name`.
    out.SubjectAlternativeNames = stringList(sansWithout(c.SubjectAlternativeNames, c.DomainName));
    out.InUseBy = stringList(c.InUseBy);
    // An answer without tags is converted as an empty collection, so there is one conversion for
    // both cases.
    out.Tags = common::TagsToModel(c.Tags ? *c.Tags : gen::Tags::Empty(), resp.diagnostics);
    // The only write to the state. The early returns above leave it unset and report errors alone.
    resp.diagnostics.Append(resp.state.Set(out));
  }

 private:
  // Replaced by each Configure and only read by Read. Shared ownership keeps the client alive as
  // long as this data source holds it, and const keeps it from being altered here.
  std::shared_ptr<const clientAPI> client;
};

// Lists each certificate that passes the filters. Unlike the single lookup, finding none or
// several is an ordinary result and not an error.
class certificatesDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_certificates";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description = "The certificates of a project, optionally filtered, sorted by id.";
    // The filters are not computed here: they are never filled in from a certificate, so one left
    // out of the configuration stays null in the state.
    resp.schema.attributes = {
        {"project_id", projectAttribute("Project to list; falls back to the provider's `project`.")},
        {"domain_name", filter(false, "Only certificates that cover this name.", kAny)},
        {"type", filter(false, "Only this type.", kCertificateTypes)},
        {"status", filter(false, "Only this status.", kCertificateStatuses)},
        {"certificates",
         schema::ListNestedAttribute(
             {
                 {"id", computedString("The certificate id.")},
                 {"arn", computedString("The certificate ARN.")},
                 {"name", computedString("Label.")},
                 {"type", computedString("`private`, `public` or `imported`.")},
                 {"domain_name", computedString("Primary name.")},
                 {"subject_alternative_names", computedStrings("Names other than `domain_name`.")},
                 {"status", computedString("Status.")},
                 {"not_after", computedString("End of validity (RFC 3339).")},
                 {"in_use_by", computedStrings("What serves the certificate.")},
             },
             {.computed = true, .markdown_description = "The matching certificates."})},
    };
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    configureData(req, resp, client);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    certificatesDataModel model;
    resp.diagnostics.Append(req.config.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    // There is no filter by name or id in this data source; the three passed here are all applied
    // by the platform.
    auto listed = listCertificates(ctx, *client, model.ProjectID.ValueString(), optString(model.DomainName),
                                   optString(model.Type), optString(model.Status), resp.diagnostics);
    // Without this return a failed listing would be stored as a project that has no certificates.
    if (resp.diagnostics.HasError()) return;
    // Terraform lists are ordered, so a changed order alone would show up as a change; sorting
    // makes repeated reads agree. The ids compare as text, which puts `c10` before `c2`.
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    std::vector<certificateSummaryModel> out;
    for (const auto& c : listed) {
      certificateSummaryModel s;
      s.ID = types::StringValue::Known(c.Id);
      s.Arn = types::StringValue::Known(c.Arn);
      s.Type = types::StringValue::Known(c.Type.Value());
      s.DomainName = types::StringValue::Known(c.DomainName);
      s.Status = types::StringValue::Known(c.Status.Value());
      s.Name = nullIfEmpty(c.Name);
      s.SubjectAlternativeNames = stringList(sansWithout(c.SubjectAlternativeNames, c.DomainName));
      s.NotAfter = common::NullableString(timePtr(c.NotAfter));
      s.InUseBy = stringList(c.InUseBy);
      out.push_back(std::move(s));
    }
    // Assigned outside the loop, so it happens even when `listed` was empty.
    model.Certificates = std::move(out);
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  std::shared_ptr<const clientAPI> client;
};

}  // namespace

// An empty result means either that nothing matched or that the listing failed; only `diags` tells
// which, so callers have to check it first. The result keeps the order in which the walk returned
// the certificates.
std::vector<gen::AcmCertificate> listCertificates(const base::Context& ctx, const clientAPI& client,
                                                  std::string_view project, const std::optional<std::string>& domain,
                                                  const std::optional<std::string>& type,
                                                  const std::optional<std::string>& status,
                                                  tf::diag::Diagnostics& diags) {
  gen::ListAcmCertificatesParams query;
  query.Domain = domain;
  // Assigned only when given, so that a missing filter stays unset in the query and does not
  // narrow the listing.
  if (type) query.Type = *type;
  if (status) query.Status = *status;
  // The callback fetches one page for the token it is handed and gives back its items with the
  // token of the next one. Both kinds of failure, no answer and no 200 body, become the walk's
  // error.
  auto listed = velmoraclient::WalkPages(
      ctx, [&](const base::Context& c,
               const std::optional<std::string>& token) -> base::Result<velmoraclient::Page<gen::AcmCertificate>> {
        // Each page works on its own copy of the query, so the filters are sent again with every
        // token while `query` itself stays unchanged.
        gen::ListAcmCertificatesParams page_query = query;
        page_query.PageToken = token;
        auto answer = client.ListAcmCertificatesWithResponse(c, project, &page_query);
        if (!answer) return std::unexpected(answer.error());
        if (!answer->JSON200) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));
        return velmoraclient::Page<gen::AcmCertificate>{.Items = std::move(answer->JSON200->Items),
                                                        .NextPageToken = std::move(answer->JSON200->NextPageToken)};
      });
  // An error on a later page discards the pages already read: a partial list could make an
  // ambiguous lookup look unique.
  if (!listed) {
    diags.AddError("List certificates", listed.error().Text());
    return {};
  }
  return std::vector<gen::AcmCertificate>(std::make_move_iterator(listed->begin()),
                                          std::make_move_iterator(listed->end()));
}

// Takes the list by value because the matches are moved out of it. Returns a certificate only when
// exactly one is left; in the other two cases it adds an error and returns nothing.
std::optional<gen::AcmCertificate> chooseCertificate(std::vector<gen::AcmCertificate> listed,
                                                     const std::optional<std::string>& name, std::string_view project,
                                                     tf::diag::Diagnostics& diags) {
  std::vector<gen::AcmCertificate> kept;
  for (auto& c : listed) {
    // The name is compared here, exactly and with regard to case. A certificate without a name
    // compares as empty text, so it can't match a filter such as `web`; without a filter every
    // certificate is kept.
    if (!name || c.Name.value_or("") == *name) kept.push_back(std::move(c));
  }
  if (kept.empty()) {
    diags.AddError("Certificate not found", fmt::format("no certificate of project {} matches the filters.", project));
    return std::nullopt;
  }
  // With matches `c2` and `c1` the text starts "2 certificates match (c1, c2)". The ids are sorted
  // to keep it the same between runs, and listed so that one of them can be used as `id`.
  if (kept.size() > 1) {
    std::vector<std::string> ids;
    for (const auto& c : kept) ids.push_back(c.Id);
    std::sort(ids.begin(), ids.end());
    diags.AddError("More than one certificate matches",
                   fmt::format("{} certificates match ({}); narrow the filters with `name`, `type` or `status`, or "
                               "look one up by `id`.",
                               kept.size(), base::Join(ids, ", ")));
    return std::nullopt;
  }
  return std::move(kept.front());
}

// Both factories return an instance without a client; Configure has to run on it before Read.
std::unique_ptr<datasource::DataSource> NewCertificateDataSource() { return std::make_unique<certificateDataSource>(); }
std::unique_ptr<datasource::DataSource> NewCertificatesDataSource() {
  return std::make_unique<certificatesDataSource>();
}

}  // namespace acm
