// A delete whose refusal on a chosen status is an error of the resource's
// own: its summary, and a text around the platform's error text, in place
// of the plain delete error. Header only; nothing is kept between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_DELETE_REFUSAL_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_DELETE_REFUSAL_H_

#include <memory>
#include <optional>
#include <string>

#include "framework/resource/resource.h"
#include "internal/resources/common/read_delete.h"

namespace common {

// The error a refused delete reports: `summary`, and the text `before`,
// then the platform's error text when `with_error`, then `after`.
struct deleteRefusal {
  std::string summary;
  std::string before;
  bool with_error = false;
  std::string after;
};

// DeleteResource's steps, but an answer that `gone` does not take and for
// which `refuses(model, status)` gives a deleteRefusal adds that error in
// place of the plain one.
template <typename Model, typename Client, typename Delete, typename Refuses>
void DeleteOrRefuse(const tf::resource::DeleteRequest& req, tf::resource::DeleteResponse& resp,
                    const std::shared_ptr<const Client>& client, const std::string& summary, Delete&& del,
                    bool (*gone)(int), Refuses&& refuses) {
  DeleteJudged<Model>(req, resp, client, summary, del, gone,
                      [&](const Model& model, int status, const std::string& body, tf::diag::Diagnostics& diags) {
                        const std::optional<deleteRefusal> refusal = refuses(model, status);
                        if (!refusal) return false;
                        const std::string error = refusal->with_error ? client->HTTPError(status, body).Text() : "";
                        diags.AddError(refusal->summary, refusal->before + error + refusal->after);
                        return true;
                      });
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_DELETE_REFUSAL_H_
