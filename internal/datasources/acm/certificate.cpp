// velmora_certificate's read: one certificate by id or by filters; and the
// alternative names velmora_certificates copies.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/data_source_certificate.h"
#include "codegen/generated/data_source_certificate_api.h"
#include "codegen/generated/data_source_certificate_lookup.h"
#include "internal/datasources/acm/certificate_lookup.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/certificate_names.h"
#include "internal/resources/common/model_values.h"

namespace acm {

namespace datasource = tf::datasource;
namespace types = tf::types;

// Finds the certificate by id or, without one, by listing and choosing. A step that fails leaves
// its errors in resp and returns, so the state is set only once a certificate is in hand.
void readCertificate(const common::clientAPI& client, const base::Context& ctx,
                     data_source_certificate::CertificateModel& model, datasource::ReadResponse& resp) {
  // Must run before ProjectId is read, since it settles which project both lookups use.
  projectscope::Fill(&model.ProjectId, client.DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  std::optional<gen::AcmCertificate> found;
  // An empty id counts as none. When an id is given, the name and the other filters are not
  // consulted.
  if (types::Known(model.Id) && !model.Id.ValueString().empty()) {
    auto answer = client.loadbalancing->GetAcmCertificateWithResponse(ctx, project, model.Id.ValueString());
    const auto* got = common::Record(client, answer, "Read certificate", resp.diagnostics);
    if (!got) return;
    // Copied because answer ends with this block, while found is used after it.
    found = *got;
  } else {
    // The name is not among the filters sent with the list; Choose applies it to the result.
    auto listed = data_source_certificate::List(ctx, client, project, common::OptionalString(model.DomainName),
                                                common::OptionalString(model.Type),
                                                common::OptionalString(model.Status), resp.diagnostics);
    // Without this check, Choose would judge a list that may be incomplete.
    if (resp.diagnostics.HasError()) return;
    found = data_source_certificate::Choose(std::move(listed), common::OptionalString(model.Name), project,
                                            resp.diagnostics);
    // Choose has already put the reason into the diagnostics.
    if (!found) return;
  }
  const gen::AcmCertificate& c = *found;
  // Starts from an empty model, so configured filters do not carry over into the state by
  // themselves.
  data_source_certificate::CertificateModel out;
  // Goes before the alternative names are assigned, so that the assignment below has the last word
  // on them.
  data_source_certificate::Sync(out, c, resp.diagnostics);
  // No rule leaves the primary name out of the alternatives.
  out.SubjectAlternativeNames = common::StringList(common::sansWithout(c.SubjectAlternativeNames, c.DomainName));
  resp.diagnostics.Append(resp.state.Set(out));
}

void withoutPrimaryName(gen::AcmCertificate& c) {
  c.SubjectAlternativeNames = common::sansWithout(c.SubjectAlternativeNames, c.DomainName);
}

}  // namespace acm
