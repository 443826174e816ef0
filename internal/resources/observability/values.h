// What the observability resources share: the description as stored, the
// JSON text attributes
// (parsing, restoring hidden header values, keeping a configured text that
// means what the platform answered), and the import identifier.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/declarations.gen.h"
#include "api/gen/json.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/tftypes/path.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace observability {

// The description to store for what the answer holds, given the `held`
// (planned or prior) value: the answer's text when it is not empty; else a
// held "" or null as it is (the platform keeps no empty description, and an
// empty answer is no description when none is configured); else the answer's
// "" or null.
tf::types::StringValue keptDescription(const tf::types::StringValue& held, const std::optional<std::string>& got);

// The JSON object a text attribute holds, for a request. Adds "JSON is
// required" (empty or blank text; null and unknown read as empty) or
// "Invalid JSON" (not one JSON document, or not an object) at `path` and
// gives none; the JSON literal null gives a null value and no diagnostic.
// The detail never quotes the text (it may hold secrets).
std::optional<gen::JSONValue> parseJSONObject(const tf::tftypes::AttributePath& path, std::string_view text,
                                              tf::diag::Diagnostics& diags);

// An HTTP header name in its canonical form: a lower-case ASCII letter at the
// start or after "-" made upper case, any other upper-case ASCII letter made
// lower case; a name with a character outside the header token characters
// (a space, say) is returned unchanged.
std::string canonicalHeaderName(std::string_view name);

// Puts back the header values the platform hid: each member of the
// top-level `headers` object of `config` whose value is the string
// "REDACTED" takes the value of the header of the same canonical name in the
// top-level `headers` (matched without regard to case) of `prior_text`,
// keeping the answer's spelling of the name. Leaves everything else, and
// everything when either side has no usable `headers`, as it is.
void keepPriorHeaderValues(gen::JSONValue& config, std::string_view prior_text);

// The text to store for an answered JSON document: `held` (the planned or
// prior text) when it denotes the same JSON value as `answered`, so that a
// configured spelling (white space, member order, 1.0 for 1) survives; else
// the canonical text of `answered` (a null `answered` is "null").
std::string keptJSONText(const tf::types::StringValue& held, const gen::JSONValue& answered);

// keptJSONText for a channel configuration, where the names of the top-level
// `headers` count in their canonical form: HTTP header names ignore case, and
// the platform answers "X-Token" for a configured "x-token".
std::string keptConfigText(const tf::types::StringValue& held, const gen::JSONValue& answered);

// ImportState of the four resources: `project_id` and `id` from the
// identifier, else `summary` with "import id must be <projectId>/<what>".
void importProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view what);

// velmora_log_group's import (importProjectScoped as "Import log group" of a
// logGroupId), in the form the frame's Import hook takes.
void importLogGroup(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                    tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_
