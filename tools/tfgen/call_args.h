// What the emitters write of a described call: its path's arguments, its body.
#ifndef VELMORA_TOOLS_TFGEN_CALL_ARGS_H_
#define VELMORA_TOOLS_TFGEN_CALL_ARGS_H_

#include <cstddef>
#include <string>

#include <fmt/format.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// The path arguments of `call` from the model `m` (", m.project_id, m.id"),
// the last one `last` when given.
inline std::string PathArgs(const ApiCall& call, const std::string& m, const std::string& last = "") {
  std::string out;
  for (std::size_t i = 0; i < call.path.size(); ++i) {
    out += ", ";
    out += !last.empty() && i + 1 == call.path.size() ? last : fmt::format("{}.{}", m, call.path[i]);
  }
  return out;
}

// The arguments after `ctx` of `call` from the model `m`: its path, the last
// part `last` when given, and a nullptr for the call's parameters when the
// description leaves them out.
inline std::string CallArgs(const ApiCall& call, const std::string& m, const std::string& last = "") {
  return PathArgs(call, m, last) + (call.null_params ? ", nullptr" : "");
}

// The client's member that makes the calls of `api` ("t.client.dns->").
inline std::string ClientView(const Api& api) { return "t.client." + api.file + "->"; }

// The body of `api` named `name`, which the loader made sure is there.
inline const ApiBody& BodyNamed(const Api& api, const std::string& name) {
  for (const auto& b : api.bodies) {
    if (b.name == name) return b;
  }
  return api.bodies.front();
}

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_CALL_ARGS_H_
