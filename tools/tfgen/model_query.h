// A read or a delete whose call takes parameters the model gives
// (`read: {..., query: {VpcId: vpc_id}}`), as codegen/README.md ("A read and
// a delete that name the model's values as parameters") describes it: the
// Frame's `Get` or `Delete` sends the call's `<Call>Params` with each member
// set to the string attribute's value, by address.
#ifndef VELMORA_TOOLS_TFGEN_MODEL_QUERY_H_
#define VELMORA_TOOLS_TFGEN_MODEL_QUERY_H_

#include <functional>
#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `query` of the step `n` (each member of the call's parameters, in
// upper camel case, to a top-level string attribute) into `c`, `field`
// giving the attribute's model field (or "" when it names no string
// attribute); the error's text when the step is neither a read nor a
// delete, takes other parameters or waits, or an entry is wrong.
std::optional<std::string> ReadModelQuery(const YAML::Node& n, const std::string& step, ApiCall& c,
                                          const std::function<std::string(const std::string&)>& field);

// The Frame's static `name` (Get or Delete), `view` the client's member
// and `path` the call's path arguments (", m.Id.ValueString()").
std::string ModelQueryLines(const ApiCall& c, const std::string& name, const std::string& view,
                            const std::string& path);

// Reads `query` of `n`, the write of a setting (write_steps.h) or its read,
// whose call is `call`, into `query`, as ReadModelQuery does a frame's
// read's, `path_value` giving an attribute's operand
// ("VpcId.ValueString()"); the error's text when a hook is the call or an
// entry is wrong. Nothing for a step without it.
std::optional<std::string> ReadWrittenQuery(const YAML::Node& n, const std::string& call,
                                            std::vector<std::pair<std::string, std::string>>& query,
                                            const std::function<std::string(const std::string&)>& path_value);

// The written frame's Get of a read with `query`, each line with its
// newline; "" for one without it.
std::string WrittenQueryLines(const ApiWrite& w, const std::string& view, const std::string& path);

// The Write's lines that fill the call's parameters of the write's `query`
// (without their newlines), before the call that sends them by address;
// none for a write without it.
std::vector<std::string> WriteParamsLines(const ApiWrite& w);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_MODEL_QUERY_H_
