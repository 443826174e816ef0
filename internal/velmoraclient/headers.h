// The pieces of the configured platform client that do not need the
// generated API: the client-wide header editor and the error text of an
// unexpected response.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_HEADERS_H_
#define VELMORA_INTERNAL_VELMORACLIENT_HEADERS_H_

#include <string>
#include <string_view>

#include "api/gen/runtime.h"
#include "base/error.h"

namespace velmoraclient {

// Sets Authorization ("Bearer " + token), User-Agent
// ("terraform-provider-velmora/" + version) and Accept ("application/json")
// on every request, replacing what the builder set. A token or version that
// holds CR, LF or NUL is refused when the editor is made (the error names
// the setting, never its value), so such a value is never sent.
base::Result<gen::RequestEditorFn> HeaderEditor(std::string_view token, std::string_view version);

// The error text of a response that did not carry the expected typed field:
// "http <status>" for an empty (or white-space) body, "http <status>: <body>"
// with the body trimmed, and for 409 with {"code":"FAILOVER_CAPACITY"} the
// platform's explanation before the body. No cause is attached.
base::Error HTTPErrorFromBody(int status, std::string_view body);

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_HEADERS_H_
