#include "internal/datasources/acm/certificate_lookup.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "api/gen/loadbalancing.api.gen.h"
#include "base/text.h"
#include "internal/velmoraclient/poll.h"

namespace acm {


std::vector<gen::AcmCertificate> listCertificates(const base::Context& ctx, const common::clientAPI& client,
                                                  std::string_view project, const std::optional<std::string>& domain,
                                                  const std::optional<std::string>& type,
                                                  const std::optional<std::string>& status,
                                                  tf::diag::Diagnostics& diags) {
  gen::ListAcmCertificatesParams query;
  query.Domain = domain;
  if (type) query.Type = *type;
  if (status) query.Status = *status;
  auto listed = velmoraclient::WalkPages(
      ctx, [&](const base::Context& c,
               const std::optional<std::string>& token) -> base::Result<velmoraclient::Page<gen::AcmCertificate>> {
        gen::ListAcmCertificatesParams page_query = query;
        page_query.PageToken = token;
        auto answer = client.loadbalancing->ListAcmCertificatesWithResponse(c, project, &page_query);
        if (!answer) return std::unexpected(answer.error());
        if (!answer->JSON200) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));
        return velmoraclient::Page<gen::AcmCertificate>{.Items = std::move(answer->JSON200->Items),
                                                        .NextPageToken = std::move(answer->JSON200->NextPageToken)};
      });
  if (!listed) {
    diags.AddError("List certificates", listed.error().Text());
    return {};
  }
  return std::vector<gen::AcmCertificate>(std::make_move_iterator(listed->begin()),
                                          std::make_move_iterator(listed->end()));
}

std::optional<gen::AcmCertificate> chooseCertificate(std::vector<gen::AcmCertificate> listed,
                                                     const std::optional<std::string>& name, std::string_view project,
                                                     tf::diag::Diagnostics& diags) {
  std::vector<gen::AcmCertificate> kept;
  for (auto& c : listed) {
    if (!name || c.Name.value_or("") == *name) kept.push_back(std::move(c));
  }
  if (kept.empty()) {
    diags.AddError("Certificate not found", fmt::format("no certificate of project {} matches the filters.", project));
    return std::nullopt;
  }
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

}  // namespace acm
