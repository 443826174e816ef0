// What the data sources that look up one object share: the read by the
// configured keys (one call, the record's model written as state, or the
// data source's summary with the error text), and the attribute shapes of
// their schemas.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_LOOKUP_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_LOOKUP_H_

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/context.h"
#include "framework/datasource/datasource.h"
#include "framework/schema/schema.h"
#include "internal/velmoraclient/provider_data.h"

namespace common {

// Reads the configuration into a Model, calls `call(ctx, config)` (a
// generated Get response), and sets `convert(record, config, diags)` of its
// JSON200 record as the state (or `convert(record, diags)`). A call error, or an answer without the
// record, adds `summary` with the error text (the HTTP error of the status
// and body for the latter) and writes no state. No client: an error.
template <typename Model, typename Client, typename Call, typename Convert>
void ReadOne(const base::Context& ctx, const tf::datasource::ReadRequest& req, tf::datasource::ReadResponse& resp,
             const std::shared_ptr<const Client>& client, const char* summary, Call&& call, Convert&& convert) {
  Model config;
  resp.diagnostics.Append(req.config.Get(config));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  auto answer = call(ctx, config);
  if (!answer) {
    resp.diagnostics.AddError(summary, answer.error().Text());
    return;
  }
  if (!answer->JSON200) {
    resp.diagnostics.AddError(summary, client->HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  Model m = [&] {
    if constexpr (std::is_invocable_v<Convert&, decltype(*answer->JSON200)&, const Model&, tf::diag::Diagnostics&>) {
      return convert(*answer->JSON200, static_cast<const Model&>(config), resp.diagnostics);
    } else {
      return convert(*answer->JSON200, resp.diagnostics);
    }
  }();
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(m));
}

// A required text key of the lookup.
inline tf::schema::Attribute LookupKey(std::string markdown) {
  return tf::schema::StringAttribute({.required = true, .markdown_description = std::move(markdown)});
}
inline tf::schema::Attribute ComputedString(std::string markdown = "") {
  return tf::schema::StringAttribute({.computed = true, .markdown_description = std::move(markdown)});
}
inline tf::schema::Attribute ComputedInt64(std::string markdown = "") {
  return tf::schema::Int64Attribute({.computed = true, .markdown_description = std::move(markdown)});
}
inline tf::schema::Attribute ComputedBool() { return tf::schema::BoolAttribute({.computed = true}); }
inline tf::schema::Attribute ComputedStringMap() {
  return tf::schema::MapAttribute(tf::tftypes::Type::String(), {.computed = true});
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_LOOKUP_H_
