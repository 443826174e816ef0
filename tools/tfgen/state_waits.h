// The waits on a record's state (`waits:` in the `api:` section), as
// codegen/README.md ("A wait on the record's state") describes them. Each is
// named by the state waited for, the header's `Await<State>(t, ctx, <path>,
// options)`, which reads the object by the read call (or a call of its own)
// with velmoraclient::Poll until the record's state is that one, fails at
// once in the states the description names (its text, the state read and
// the record's reason), and, with `gone`, ends with nothing settled once the
// object reads 404 or one of those states. An area's step calls it; a
// create settles by it with `settle: {await: S, poll: W}` (settled_create.h).
#ifndef VELMORA_TOOLS_TFGEN_STATE_WAITS_H_
#define VELMORA_TOOLS_TFGEN_STATE_WAITS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `waits` of the `api:` section `n` into `r`'s api: a map of the
// states waited for to their waits, each of a known field and reason, a
// call named (its own, with its record and path, or the read's), a list of
// states that fail with a text, `gone` and `unanswered` of their forms. It checks that a create's `settle: {await: S}`
// names one that tells a gone object, on the read's call, whose last path
// part is `id`.
std::optional<std::string> ReadStateWaits(const YAML::Node& n, Resource& r);

// The header's Await functions, or "".
std::string StateWaitFunctions(const Resource& r);

// The line of a create's settle that awaits `c.settle_await` with the
// options `c.settle_poll`, the object the create answered as `made`.
std::string AwaitSettleLine(const Resource& r, const ApiCall& c);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_STATE_WAITS_H_
