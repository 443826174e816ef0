// The read of an object that has no call of its own: the platform lists it
// among its parent's members (a principal's role bindings, a group's
// members, a target group's targets), and the resource finds it there by
// the fields its state holds.
//
//   auto found = common::FindListed(
//       client, client.identity->ListPolicyAttachmentsWithResponse(ctx, policy), common::ListMissing::kGone,
//       [&](const gen::PolicyAttachment& a) { return a.Id == id; });
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_LISTED_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_LISTED_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/sync_model.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

// What a 404 of the parent's listing says: the parent is gone, and the
// object with it (kGone); or nothing the listing declares, an error like
// any other answer without the list (kError).
enum class ListMissing { kGone, kError };

// The member of a listing answer: the type of its JSON200 list's Items.
template <typename Response>
using ListedOf = typename decltype(std::declval<RecordOf<Response>&>().Items)::value_type;

// The member of the listing answers that `page(ctx, token)` gives.
template <typename Page>
using PagedOf = ListedOf<
    typename std::invoke_result_t<Page&, const base::Context&, const std::optional<std::string>&>::value_type>;

// The first member of the list `answer` holds for which `match(member)`
// holds; nullopt when there is none, or when the answer is a 404 and
// `missing` is kGone. The error of a call that failed, or the client's
// HTTPError of another answer without the list.
template <typename Client, typename Response, typename Match>
base::Result<std::optional<ListedOf<Response>>> FindListed(const Client& client, base::Result<Response> answer,
                                                           ListMissing missing, Match&& match) {
  using Item = ListedOf<Response>;
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (missing == ListMissing::kGone && answer->StatusCode() == 404) return std::nullopt;
  if (!answer->JSON200) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));
  for (Item& item : answer->JSON200->Items) {
    if (match(static_cast<const Item&>(item))) return std::optional<Item>(std::move(item));
  }
  return std::nullopt;
}

// Every member of a paged listing, in page order: `page(ctx, token)` is one
// page's answer, walked by velmoraclient::WalkPages. A 404 with `missing`
// kGone sets `gone` and ends the walk (earlier pages then mean nothing); any
// other answer without the list is the error `http_error(status, body)` gives.
template <typename Page, typename HTTPError>
base::Result<std::vector<PagedOf<Page>>> WalkPaged(const base::Context& ctx, ListMissing missing, Page&& page,
                                                   HTTPError&& http_error, bool& gone) {
  using Item = PagedOf<Page>;
  gone = false;
  return velmoraclient::WalkPages(
      ctx,
      [&](const base::Context& c, const std::optional<std::string>& token) -> base::Result<velmoraclient::Page<Item>> {
        auto answer = page(c, token);
        if (!answer) return std::unexpected(std::move(answer.error()));
        if (missing == ListMissing::kGone && answer->StatusCode() == 404) {
          gone = true;
          return velmoraclient::Page<Item>{};
        }
        if (!answer->JSON200) return std::unexpected(http_error(answer->StatusCode(), answer->Body));
        return velmoraclient::Page<Item>{std::move(answer->JSON200->Items), std::move(answer->JSON200->NextPageToken)};
      });
}

// FindListed over every page WalkPaged walks, finding nothing once `gone`;
// an answer without the list is the client's HTTPError.
template <typename Client, typename Page, typename Match>
base::Result<std::optional<PagedOf<Page>>> FindPaged(const base::Context& ctx, const Client& client,
                                                     ListMissing missing, Page&& page, Match&& match) {
  using Item = PagedOf<Page>;
  bool gone = false;
  auto all = WalkPaged(
      ctx, missing, page, [&](int status, std::string_view body) { return client.HTTPError(status, body); }, gone);
  if (!all) return std::unexpected(std::move(all.error()));
  if (gone) return std::nullopt;
  for (Item& item : *all) {
    if (match(static_cast<const Item&>(item))) return std::optional<Item>(std::move(item));
  }
  return std::nullopt;
}

// Whether the paged listing still lists the member `match` holds for, as a
// delete's wait reads it (velmoraclient::PollUntilGone): kGone once every
// page came back and none lists it, or once a page answers 404 (the parent
// is gone, and the member with it); 0 while a page lists it, or when a page
// comes back without the list (the walk cannot tell). `page` is as for
// FindPaged; the error of a call that failed, or of the walk.
template <typename Page, typename Match>
base::Result<int> UnlistedOrGone(const base::Context& ctx, Page&& page, Match&& match) {
  using Item = PagedOf<Page>;
  bool parent_gone = false;
  bool unsure = false;
  auto items = velmoraclient::WalkPages(
      ctx,
      [&](const base::Context& c, const std::optional<std::string>& token) -> base::Result<velmoraclient::Page<Item>> {
        auto answer = page(c, token);
        if (!answer) return std::unexpected(answer.error());
        if (answer->StatusCode() == 404) {
          parent_gone = true;
          return velmoraclient::Page<Item>{};
        }
        if (!answer->JSON200) {
          unsure = true;
          return velmoraclient::Page<Item>{};
        }
        return velmoraclient::Page<Item>{.Items = std::move(answer->JSON200->Items),
                                         .NextPageToken = std::move(answer->JSON200->NextPageToken)};
      });
  if (!items) return std::unexpected(items.error());
  if (parent_gone) return velmoraclient::kGone;
  if (unsure) return 0;
  for (const Item& item : *items) {
    if (match(item)) return 0;
  }
  return velmoraclient::kGone;
}

// The Read of a listed object: the state into a Model, `find(model)` (a
// FindListed or FindPaged result); its error adds `summary` with the
// error's text, nothing found removes the resource, and a member found is
// copied into the model by `sync` (SyncModel's forms), which is then the
// state (nothing is written when sync adds an error). No client: an error.
template <typename Model, typename Client, typename Sync, typename Find>
void ReadFound(const base::Context& ctx, const tf::resource::ReadRequest& req, tf::resource::ReadResponse& resp,
               const std::shared_ptr<const Client>& client, const std::string& summary, Sync&& sync, Find&& find) {
  Model model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  auto found = find(static_cast<const Model&>(model));
  if (!found) {
    resp.diagnostics.AddError(summary, found.error().Text());
    return;
  }
  if (!*found) {
    resp.state.RemoveResource();
    return;
  }
  SyncModel(ctx, sync, model, **found, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_LISTED_H_
