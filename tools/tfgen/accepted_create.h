// A create that the platform accepts (202) and then carries out, waited out
// by the area's judge in its own time (`create: {..., accepted: {helper: H,
// wait: W, timeout: T, sync: S}}`), as codegen/README.md ("A
// create accepted and waited out") describes it: the Frame's `Create`
// gives the create call and the wait of the new object to the area's
// helper `H`, and `SyncCreated` (with `sync`) is `S<Sync>`.
#ifndef VELMORA_TOOLS_TFGEN_ACCEPTED_CREATE_H_
#define VELMORA_TOOLS_TFGEN_ACCEPTED_CREATE_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `accepted` of the create `n` into `c`: `helper` (called as
// `H(t, call, post, &Response::answer, wait)`), `wait` (the area's wait,
// called as `W(ctx, t.client, t.clock, <the create's path>, id, T)`),
// `timeout` (the area's constant), and optionally `sync` (the area's
// template of the created sync). The
// error's text when it does not fit: qualified names only, a create under a
// deterministic key that names what and noun and settles nothing else.
std::optional<std::string> ReadAcceptedCreate(const YAML::Node& n, ApiCall& c);

// The Frame's `Create` and `SyncCreated`, or "".
std::string AcceptedCreateLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_ACCEPTED_CREATE_H_
