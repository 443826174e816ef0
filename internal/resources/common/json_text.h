// A text attribute that holds a JSON object (a dashboard's body, a
// channel's configuration): sent as the object it holds, and read back as
// the configured text while the answer means the same JSON value, so that a
// configured spelling (white space, member order, 1.0 for 1) survives.
// The dashboard's and the channel's hooks call ReadJSONText and
// SendJSONObject; codegen's `json: members` writes the lines of a document
// the platform completes.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_JSON_TEXT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_JSON_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "api/gen/json.h"
#include "api/gen/types.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/path.h"
#include "framework/types/primitive.h"

namespace common {

// The JSON object a text attribute holds, for a request. Adds "JSON is
// required" (empty or blank text; null and unknown read as empty) or
// "Invalid JSON" (not one JSON document, or not an object: the JSON literal
// null too) at `path` and gives none. The detail never quotes the text (it
// may hold secrets).
std::optional<gen::JSONValue> ParseJSONObject(const tf::tftypes::AttributePath& path, std::string_view text,
                                              tf::diag::Diagnostics& diags);

// An HTTP header name in its canonical form: a lower-case ASCII letter at the
// start or after "-" made upper case, any other upper-case ASCII letter made
// lower case; a name with a character outside the header token characters
// (a space, say) is returned unchanged.
std::string CanonicalHeaderName(std::string_view name);

// Puts back the header values the platform hid: each member of the
// top-level `member` object of `config` whose value is the string
// "REDACTED" takes the value of the header of the same canonical name in the
// top-level `member` (matched without regard to case) of `prior_text`,
// keeping the answer's spelling of the name. Leaves everything else, and
// everything when either side has no usable `member`, as it is.
void KeepPriorHeaderValues(gen::JSONValue& config, std::string_view prior_text, std::string_view member = "headers");

// The text to store for an answered JSON document: `held` (the planned or
// prior text) when it denotes the same JSON value as `answered`; else the
// canonical text of `answered` (a null `answered` is "null").
std::string KeptJSONText(const tf::types::StringValue& held, const gen::JSONValue& answered);

// KeptJSONText where the names of the top-level `member` object are HTTP
// header names and count in their canonical form: they ignore case, and the
// platform answers "X-Token" for a configured "x-token".
std::string KeptJSONTextWithHeaders(const tf::types::StringValue& held, const gen::JSONValue& answered,
                                    std::string_view member = "headers");

// The state of a JSON text attribute holding `held` from the answer's
// document `got`: KeptJSONText, always known.
tf::types::StringValue ReadJSONText(const tf::types::StringValue& held, const gen::JSONValue& got);

// The same for a document whose top-level `headers` member holds HTTP
// headers: the values the platform hid are put back from `held` first
// (KeepPriorHeaderValues), then KeptJSONTextWithHeaders.
tf::types::StringValue ReadJSONText(const tf::types::StringValue& held, const gen::JSONValue& got,
                                    std::string_view headers);

// The body's field `out` from the planned text: the object it holds
// (ParseJSONObject at `path`). False, with
// `out` as it was, when the text holds no JSON object.
bool SendJSONObject(const tf::tftypes::AttributePath& path, const tf::types::StringValue& plan, gen::JSONValue& out,
                    tf::diag::Diagnostics& diags);
// The same for a field a body may leave out: once sent, it is present (a
// JSON null too).
bool SendJSONObject(const tf::tftypes::AttributePath& path, const tf::types::StringValue& plan,
                    std::optional<gen::JSONValue>& out, tf::diag::Diagnostics& diags);

// A document the platform completes (`json: members`): it fills in the
// members it defaults and may answer numbers at double precision, so a
// configured text stands while what it says still holds.

// True when the configured JSON text still describes the platform's object:
// the text decodes as an object ("null" as an empty one), and each of its
// members denotes the same JSON value as the platform's member of that name
// (an absent one counting as null). Members only the platform holds are not
// looked at; numbers compare by value at double precision (1 and 1.0
// agree, and so do a configured number with more digits than a double
// holds and the double the platform stores for it). False for a text that
// is not JSON or not an object.
bool JSONMembersAgree(std::string_view configured, const gen::JSONValue::Object& api);

// The text a document keeps after a read: `held` (the state's text) while
// it still describes `answer` (objects by JSONMembersAgree, other values
// when they denote the same value at double precision; "null" stands for no
// value), else the answer's canonical text (null when there is none).
tf::types::StringValue ReadJSONMembers(const tf::types::StringValue& held, const std::optional<gen::JSONValue>& answer);
// The same for an object field the record always carries: its null is the
// text "null".
tf::types::StringValue ReadJSONMembers(const tf::types::StringValue& held, const gen::Map<gen::JSONValue>& answer);

// The body's field from the planned text of the attribute `name`: a known
// text's JSON value, which the JSON literal null leaves out; a text that is
// not JSON adds "Invalid JSON" at the attribute with the parser's text.
void SendJSONMembers(std::string_view name, const tf::types::StringValue& plan, std::optional<gen::JSONValue>& out,
                     tf::diag::Diagnostics& diags);
// The same for an object field: the text (null or unknown read as "") must
// be a JSON object or null ("<name> must be a JSON object, not <kind>"
// otherwise), and null leaves the field out.
void SendJSONMembers(std::string_view name, const tf::types::StringValue& plan, gen::Map<gen::JSONValue>& out,
                     tf::diag::Diagnostics& diags);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_JSON_TEXT_H_
