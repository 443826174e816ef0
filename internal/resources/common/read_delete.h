// The Read and Delete of a resource whose state names its object: the
// state into the resource's model, one call, and what its answer means.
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
#include <string>
#include <type_traits>

#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/answers.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

// Reads the state into a Model, calls `get(model)` (a generated Get
// answer), and writes the model as the state after `sync` copied the
// answer's JSON200 record into it: `sync(model, record)`,
// `sync(model, record, diags)`, `sync(ctx, model, record)` or
// `sync(ctx, model, record, diags)`. A 404
// removes the resource; a call error or an answer without the record adds
// `summary` with its error text (ReadOrRemove), and so does an error of
// `sync`: nothing is written then. No client: an error.
template <typename Model, typename Client, typename Sync, typename Get>
void ReadResource(const base::Context& ctx, const tf::resource::ReadRequest& req,
                  tf::resource::ReadResponse& resp, const std::shared_ptr<const Client>& client,
                  const std::string& summary, Sync&& sync, Get&& get) {
  Model model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  auto answer = get(static_cast<const Model&>(model));
  const auto* got = ReadOrRemove(*client, answer, summary, resp);
  if (!got) return;
  using Record = std::remove_cvref_t<decltype(*got)>;
  if constexpr (std::is_invocable_v<Sync&, const base::Context&, Model&, const Record&, tf::diag::Diagnostics&>) {
    sync(ctx, model, *got, resp.diagnostics);
  } else if constexpr (std::is_invocable_v<Sync&, const base::Context&, Model&, const Record&>) {
    sync(ctx, model, *got);
  } else if constexpr (std::is_invocable_v<Sync&, Model&, const Record&, tf::diag::Diagnostics&>) {
    sync(model, *got, resp.diagnostics);
  } else {
    sync(model, *got);
  }
  if (resp.diagnostics.HasError()) return;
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

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_READ_DELETE_H_
