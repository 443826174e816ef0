// The Read of a database object that the platform goes on answering while
// it is torn down (an instance, a snapshot): a record that shows it
// "deleting" counts as gone, as a 404 does. Header only; nothing is kept
// between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_READ_UNLESS_DELETING_H_
#define VELMORA_INTERNAL_RESOURCES_DB_READ_UNLESS_DELETING_H_

#include <memory>
#include <string>

#include "base/context.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

// Reads the state into a Model and calls `get(project, id)` for the object
// its project_id and id name (projectAndID: an imported "<project>/<id>"
// too). A 404, or a record whose status is "deleting", removes the
// resource; a call error or another answer without the record adds
// `summary` with its error text. Otherwise `sync(ctx, model, record,
// diags)` copies the record into the model, which is written as the state
// unless that added an error. No client: an error.
template <typename Model, typename Sync, typename Get>
void readUnlessDeleting(const base::Context& ctx, const tf::resource::ReadRequest& req,
                        tf::resource::ReadResponse& resp, const std::shared_ptr<const common::clientAPI>& client,
                        const std::string& summary, Sync&& sync, Get&& get) {
  Model model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  const auto [project, id] = projectAndID(model.ProjectId, model.Id);
  auto answer = get(project, id);
  if (!answer) {
    resp.diagnostics.AddError(summary, answer.error().Text());
    return;
  }
  if (answer->StatusCode() == 404 || (answer->JSON200 && answer->JSON200->Status.value == "deleting")) {
    resp.state.RemoveResource();
    return;
  }
  if (!answer->JSON200) {
    resp.diagnostics.AddError(summary, client->HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  sync(ctx, model, *answer->JSON200, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_READ_UNLESS_DELETING_H_
