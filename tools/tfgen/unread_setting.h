// A setting the platform never answers with (`read: none` in a
// description's `write:` mapping, codegen/README.md, "A setting written
// whole"): there is nothing to read, so no drift to see, and the Frame's
// `kReadKeepsState` makes common::writtenFrame's read leave the state as it
// stands (a password, which the platform never returns).
#ifndef VELMORA_TOOLS_TFGEN_UNREAD_SETTING_H_
#define VELMORA_TOOLS_TFGEN_UNREAD_SETTING_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the `write:` mapping `n` reads nothing (`read: none`).
bool Unread(const YAML::Node& n);

// Reads `read: none` of the `write:` mapping `n` into `w.unread`; the
// error's text when the frame's read, a Get or a Holds hook reads it
// after all.
std::optional<std::string> ReadUnread(const YAML::Node& n, const Api& api, ApiWrite& w);

// The Frame's `kReadKeepsState` for a write that reads nothing, each line
// without its newline; none otherwise.
std::vector<std::string> EmitUnread(const ApiWrite& w);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_UNREAD_SETTING_H_
