// The Read and Delete of a resource whose state names its object: the
// state into the resource's model, one call, and what its answer means (a
// 404 read removes the resource; the statuses a delete counts as done, and
// the wait until the object is gone).
//
//   void Read(const base::Context& ctx, const resource::ReadRequest& req,
//             resource::ReadResponse& resp) override {
//     common::ReadResource<zoneModel>(ctx, req, resp, client, "Read DNS zone", syncZoneState,
//                                     [&](const zoneModel& model) {
//                                       return client->dns->GetZoneWithResponse(ctx, ...);
//                                     });
//   }
//
// Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_READ_DELETE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_READ_DELETE_H_

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/sync_model.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

// Reads the state into a Model, calls `get(model)` (a generated Get
// answer), and writes the model as the state after `sync` copied the
// answer's JSON200 record into it (any of SyncModel's forms). A 404
// removes the resource, and so does a record for which `gone(record)`
// holds, when given (an object the platform goes on answering for while it
// is torn down); a call error or an answer without the record adds
// `summary` with its error text (ReadOrRemove), and so does an error of
// `sync`: nothing is written then. No client: an error.
template <typename Model, typename Client, typename Sync, typename Get, typename Gone>
void ReadResource(const base::Context& ctx, const tf::resource::ReadRequest& req,
                  tf::resource::ReadResponse& resp, const std::shared_ptr<const Client>& client,
                  const std::string& summary, Sync&& sync, Get&& get, Gone&& gone) {
  Model model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  auto answer = get(static_cast<const Model&>(model));
  const auto* got = ReadOrRemove(*client, answer, summary, resp);
  if (!got) return;
  if (gone(*got)) {
    resp.state.RemoveResource();
    return;
  }
  SyncModel(ctx, sync, model, *got, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}
template <typename Model, typename Client, typename Sync, typename Get>
void ReadResource(const base::Context& ctx, const tf::resource::ReadRequest& req,
                  tf::resource::ReadResponse& resp, const std::shared_ptr<const Client>& client,
                  const std::string& summary, Sync&& sync, Get&& get) {
  ReadResource<Model>(ctx, req, resp, client, summary, sync, get, [](const auto&) { return false; });
}

// The Read of an object the platform lists under its parent (a group's
// members, a policy's attachments): ReadResource's steps with `get(model)`
// the list's Get answer, and `found(model, list)` true when it found the
// object in the JSON200 list and copied it into the model, which is then
// the state; false removes the resource, as a 404 of the list does. A
// `found(model, list, diags)` may add a warning too (a listing that cannot
// tell), the model then written as it holds.
template <typename Model, typename Client, typename Found, typename Get>
void ReadListed(const tf::resource::ReadRequest& req, tf::resource::ReadResponse& resp,
                const std::shared_ptr<const Client>& client, const std::string& summary, Found&& found, Get&& get) {
  Model model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  auto answer = get(static_cast<const Model&>(model));
  const auto* list = ReadOrRemove(*client, answer, summary, resp);
  if (!list) return;
  bool holds = false;
  if constexpr (std::is_invocable_v<Found&, Model&, decltype(*list), tf::diag::Diagnostics&>) {
    holds = found(model, *list, resp.diagnostics);
  } else {
    holds = found(model, *list);
  }
  if (!holds) {
    resp.state.RemoveResource();
    return;
  }
  resp.diagnostics.Append(resp.state.Set(model));
}

// Reads the state into a Model and calls `del(model)` (a generated Delete
// answer): nothing more when `gone` holds of its status, `summary` with the
// error text otherwise (CheckDeleted). No client: an error.
template <typename Model, typename Client, typename Delete>
void DeleteResource(const tf::resource::DeleteRequest& req, tf::resource::DeleteResponse& resp,
                    const std::shared_ptr<const Client>& client, const std::string& summary, Delete&& del,
                    bool (*gone)(int) = GoneOrSucceeded) {
  Model model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  auto answer = del(static_cast<const Model&>(model));
  CheckDeleted(*client, answer, summary, resp.diagnostics, gone);
}

// What a delete the platform refuses in a way that leaves nothing to do
// reports instead of failing: the warning's summary and its detail, the
// platform's error text when there is no detail.
struct deleteWarning {
  std::string summary;
  std::optional<std::string> detail;
};

// DeleteResource's steps, but an answer that `gone` does not take goes to
// `judge(model, status, body, diags)` first: true when it reported the
// answer (a warning, an error of the resource's own) in place of the plain
// delete error.
template <typename Model, typename Client, typename Delete, typename Judge>
void DeleteJudged(const tf::resource::DeleteRequest& req, tf::resource::DeleteResponse& resp,
                  const std::shared_ptr<const Client>& client, const std::string& summary, Delete&& del,
                  bool (*gone)(int), Judge&& judge) {
  Model model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  auto answer = del(static_cast<const Model&>(model));
  if (answer && !gone(answer->StatusCode()) &&
      judge(static_cast<const Model&>(model), answer->StatusCode(), answer->Body, resp.diagnostics)) {
    return;
  }
  CheckDeleted(*client, answer, summary, resp.diagnostics, gone);
}

// DeleteResource's steps, but an answer that `gone` does not take and for
// which `warns(model, status)` gives a deleteWarning adds that warning in
// place of the error: the resource leaves the state, and the object stays
// where the platform keeps it.
template <typename Model, typename Client, typename Delete, typename Warns>
void DeleteOrWarn(const tf::resource::DeleteRequest& req, tf::resource::DeleteResponse& resp,
                  const std::shared_ptr<const Client>& client, const std::string& summary, Delete&& del,
                  bool (*gone)(int), Warns&& warns) {
  DeleteJudged<Model>(req, resp, client, summary, del, gone,
                      [&](const Model& model, int status, const std::string& body, tf::diag::Diagnostics& diags) {
                        const std::optional<deleteWarning> warning = warns(model, status);
                        if (!warning) return false;
                        diags.AddWarning(warning->summary,
                                         warning->detail ? *warning->detail : client->HTTPError(status, body).Text());
                        return true;
                      });
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_READ_DELETE_H_
