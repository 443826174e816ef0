// How a resource step takes the typed answer of one call: the record of a
// Read's GET (a 404 meaning the object is gone), the record of any other
// call, and the answer of a DELETE. Each adds the error it meets as
// `summary` with the error's text: the transport's, or the client's
// HTTPError of the status and body.
//
//   auto answer = client->dns->GetZoneWithResponse(ctx, project, id);
//   const auto* zone = common::ReadOrRemove(*client, answer, "Read zone", resp);
//   if (!zone) return;
//
// Header only; the returned record points into `answer`, which outlives it.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_ANSWERS_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_ANSWERS_H_

#include <optional>
#include <string>
#include <utility>

#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace common {

// The record a typed answer holds in its JSON200 field.
template <typename Response>
using RecordOf = typename decltype(std::declval<Response&>().JSON200)::value_type;

// The record of a call's answer in `field` (JSON200 by default); null, with
// the error added to `diags`, for a transport error or an answer without it.
template <typename Response, typename Field>
const typename Field::value_type* Record(const clientBase& client, const base::Result<Response>& answer,
                                         Field Response::*field, const std::string& summary,
                                         tf::diag::Diagnostics& diags) {
  if (!answer) {
    diags.AddError(summary, answer.error().Text());
    return nullptr;
  }
  const Field& record = (*answer).*field;
  if (!record) {
    diags.AddError(summary, client.HTTPError(answer->StatusCode(), answer->Body).Text());
    return nullptr;
  }
  return &*record;
}
template <typename Response>
const RecordOf<Response>* Record(const clientBase& client, const base::Result<Response>& answer,
                                 const std::string& summary, tf::diag::Diagnostics& diags) {
  return Record(client, answer, &Response::JSON200, summary, diags);
}
template <typename Response, typename... Rest>
void Record(const clientBase&, base::Result<Response>&&, Rest&&...) = delete;

// Record's JSON200 record as a value: nullopt, with the error added to
// `diags`, for a transport error or an answer without it.
template <typename Response>
std::optional<RecordOf<Response>> RecordCopy(const clientBase& client, const base::Result<Response>& answer,
                                             const std::string& summary, tf::diag::Diagnostics& diags) {
  const RecordOf<Response>* record = Record(client, answer, summary, diags);
  if (record == nullptr) return std::nullopt;
  return *record;
}

// The record of a Read's GET. A 404 removes the resource from the state and
// adds nothing; a transport error or another answer without the record adds
// its error. Null in all three cases.
template <typename Response>
const RecordOf<Response>* ReadOrRemove(const clientBase& client, const base::Result<Response>& answer,
                                       const std::string& summary, tf::resource::ReadResponse& resp) {
  if (answer && answer->StatusCode() == 404) {
    resp.state.RemoveResource();
    return nullptr;
  }
  return Record(client, answer, summary, resp.diagnostics);
}
template <typename Response>
void ReadOrRemove(const clientBase&, base::Result<Response>&&, const std::string&, tf::resource::ReadResponse&) = delete;

// The statuses after which a DELETE leaves the object gone.
inline bool GoneOrSucceeded(int status) { return status == 404 || status < 300; }
inline bool GoneOrNoContent(int status) { return status == 204 || status == 404; }
inline bool GoneOrAccepted(int status) { return status == 202 || status == 404; }
inline bool GoneOkOrNoContent(int status) { return status == 200 || status == 204 || status == 404; }
inline bool GoneAcceptedOrNoContent(int status) { return status == 202 || status == 204 || status == 404; }
// The statuses after which a DELETE the platform carries out later was taken.
inline bool Accepted(int status) { return status == 202; }
inline bool OkAcceptedOrNoContent(int status) { return status == 200 || status == 202 || status == 204; }
inline bool AcceptedOrNoContent(int status) { return status == 202 || status == 204; }
// The statuses of any call that succeeded.
inline bool Succeeded(int status) { return status > 0 && status < 300; }

// A DELETE's answer: nothing when `gone(status)` holds, otherwise (and for a
// transport error) its error added to `diags`. Whether the object is gone.
template <typename Response>
bool CheckDeleted(const clientBase& client, const base::Result<Response>& answer, const std::string& summary,
                  tf::diag::Diagnostics& diags, bool (*gone)(int) = GoneOrSucceeded) {
  if (!answer) {
    diags.AddError(summary, answer.error().Text());
    return false;
  }
  const int status = answer->StatusCode();
  if (gone(status)) return true;
  diags.AddError(summary, client.HTTPError(status, answer->Body).Text());
  return false;
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_ANSWERS_H_
