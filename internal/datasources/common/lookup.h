// What the data sources that look up one object share: the data source's
// base (its type name and Configure; datasource_frame.h builds on it), the
// state of one call's answer (the record's model written as state, or the
// data source's summary with the error text).
#ifndef VELMORA_INTERNAL_DATASOURCES_COMMON_LOOKUP_H_
#define VELMORA_INTERNAL_DATASOURCES_COMMON_LOOKUP_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "api/gen/runtime.h"
#include "base/context.h"
#include "framework/datasource/datasource.h"
#include "framework/schema/schema.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

// Sets `convert(record, config, diags)` of the JSON200 record of `answer`
// (a generated Get response) as the state. A call error, or an answer
// without the record, adds `summary` with the error text (the HTTP error of
// the status and body for the latter) and writes no state.
template <typename Model, typename Answer, typename Convert>
void ReadOne(const clientAPI& client, tf::datasource::ReadResponse& resp, const char* summary, const Answer& answer,
             const Model& config, Convert&& convert) {
  if (!answer) {
    resp.diagnostics.AddError(summary, answer.error().Text());
    return;
  }
  if (!answer->JSON200) {
    resp.diagnostics.AddError(summary, client.HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  Model m = convert(*answer->JSON200, config, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(m));
}

// A lookup data source over the client view: its type name is the
// provider's with `suffix` ("_network_vpc"), and Configure sets `client`
// (common::ConfigureClient).
class LookupDataSource : public tf::datasource::DataSource {
 public:
  explicit LookupDataSource(std::string suffix) : suffix_(std::move(suffix)) {}

  void Metadata(const base::Context&, const tf::datasource::MetadataRequest& req,
                tf::datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + suffix_;
  }
  void Configure(const base::Context&, const tf::datasource::ConfigureRequest& req,
                 tf::datasource::ConfigureResponse& resp) override {
    ConfigureClient(req, resp, client);
  }

 protected:
  std::shared_ptr<const clientAPI> client;

 private:
  std::string suffix_;
};

}  // namespace common

#endif  // VELMORA_INTERNAL_DATASOURCES_COMMON_LOOKUP_H_
