// The form of a setting whose create and update are one write (`write:` in
// a description's `api:` section, codegen/README.md, "A setting written
// whole"): the two steps' summaries, the write's call, path, body and
// answer, and the read of the whole setting; the resource is then
// common::writtenFrame (internal/resources/common/written_frame.h), and its
// generated unit holds the steps the form gives.
#ifndef VELMORA_TOOLS_TFGEN_WRITE_STEPS_H_
#define VELMORA_TOOLS_TFGEN_WRITE_STEPS_H_

#include <functional>
#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads the `write:` mapping `n` into `api.write`, once the section's hooks
// and other steps are read; `path_value(name)` gives the C++ operand of a
// path's attribute (and refuses one that is not there on its own). The
// error's text, without the file and "api: write: ", when it does not fit.
std::optional<std::string> ReadWrite(const YAML::Node& n, Api& api,
                                     const std::function<std::string(const std::string&)>& path_value);

// The unit's source (codegen/generated/<module>_resource.cpp), after its
// first line `first`: the Frame with the form's steps as `Shape`, and the
// factories on common::writtenFrame<Shape>.
std::string EmitWrittenUnit(const Resource& r, const std::string& first);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_WRITE_STEPS_H_
