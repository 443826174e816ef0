/*
 * Lists the database service's catalogues and turns the answers into data source models. For
 * engine versions, the list call takes the configured engine, and the conversion then puts the
 * items into a copy of that configuration. Instance classes have no configuration to carry over,
 * so their model is made from the answer alone. Both conversions go through an item function that
 * keeps the order of the answer and gives an empty vector for an empty list.
 */
#include "internal/datasources/db/catalogues.h"

#include <string>
#include <utility>

#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace db {

namespace types = tf::types;

// Absent values are not all treated alike: a missing major status becomes a known "", whereas an
// empty image id becomes null.
std::vector<engineVersionItem> engineVersionItems(const gen::DBEngineVersionList& list) {
  std::vector<engineVersionItem> out;
  for (const auto& v : list.Items) {
    // Designated initializers must follow the order in which the fields are declared, so
    // reordering the struct means reordering these.
    out.push_back({.Engine = types::StringValue::Known(v.Engine),
                   .Version = types::StringValue::Known(v.Version),
                   .Family = types::StringValue::Known(v.Family),
                   .Status = types::StringValue::Known(v.Status.value),
                   .MajorStatus = types::StringValue::Known(v.MajorStatus ? v.MajorStatus->value : ""),
                   .ImageId = common::NullIfEmpty(v.ImageId),
                   .PublishedAt = common::nullableUTCTime(v.PublishedAt)});
  }
  return out;
}

// Of these fields only the description can become null, when it is empty; the numbers and the
// other texts are known even at zero or "".
std::vector<instanceClassItem> instanceClassItems(const gen::DBInstanceClassList& list) {
  std::vector<instanceClassItem> out;
  for (const auto& c : list.Items) {
    out.push_back({.Name = types::StringValue::Known(c.Name),
                   .InstanceType = types::StringValue::Known(c.InstanceType),
                   .Vcpus = types::Int64Value::Known(c.Vcpus),
                   .MemoryBytes = types::Int64Value::Known(c.MemoryBytes),
                   .Status = types::StringValue::Known(c.Status.value),
                   .Description = common::NullIfEmpty(c.Description)});
  }
  return out;
}

base::Result<gen::ListDBEngineVersionsResponse> listEngineVersions(const common::clientAPI& c,
                                                                   const base::Context& ctx,
                                                                   const engineVersionsModel& config) {
  gen::ListDBEngineVersionsParams params;
  // Left unset unless the configuration knows an engine, so a null or unknown one does not narrow
  // the list.
  if (types::Known(config.Engine)) params.Engine = gen::ListDBEngineVersionsParamsEngine(config.Engine.ValueString());
  // `params` is a local, so its address must not be kept beyond this call.
  return c.database->ListDBEngineVersionsWithResponse(ctx, &params);
}

engineVersionsModel engineVersionsFromAPI(const gen::DBEngineVersionList& list, const engineVersionsModel& config,
                                          tf::diag::Diagnostics&) {
  // Starting from the configuration keeps the engine the user set in the state; only the items are
  // replaced.
  engineVersionsModel model = config;
  model.Items = engineVersionItems(list);
  return model;
}

// Takes diagnostics but adds none, as this conversion has no step that can fail.
instanceClassesModel instanceClassesFromAPI(const gen::DBInstanceClassList& list, tf::diag::Diagnostics&) {
  return instanceClassesModel{.Items = instanceClassItems(list)};
}

}  // namespace db
