// An association held by its parent's record (`association: {id: [parent,
// value], holds: {list: F, value: V}}`, or `holds: {field: F, value: V}`),
// a delete that takes chosen statuses as done (`gone: [200, 404]`) and a
// delete that sends a body of the state (`delete: {..., body: B}`), as
// codegen/README.md ("An association of its parent's record") describes
// them: the Frame's `SyncCreated`, which sets the id "<parent>/<value>", its
// `Found`, true while the record holds the value byte for byte (common::
// listHolds of a list member, common::fieldHolds of a text one), its `Gone`
// and its `Delete`.
#ifndef VELMORA_TOOLS_TFGEN_ASSOCIATION_H_
#define VELMORA_TOOLS_TFGEN_ASSOCIATION_H_

#include <expected>
#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `association` of the `api:` section `n` into `api`: `id` two string
// attributes, `holds` the record's JSON member (`list` of strings, or a
// text `field`) and the string attribute `value` it must hold. The type
// has a string `id`, names its record and read, and no SyncCreated or
// Found hook.
std::optional<std::string> ReadAssociation(const YAML::Node& n, const Resource& r, Api& api);

// The predicate of a delete's `gone` given as statuses (each from 200 to
// 599, none twice): a C++ lambda of the status.
std::expected<std::string, std::string> ReadGoneStatuses(const YAML::Node& gone);

// The error's text when a delete's body does not fit: the delete waits for
// nothing, and its body is sent against no prior state.
std::optional<std::string> CheckDeleteBody(const Api& api);

// The Frame's SyncCreated and Found, or "".
std::string AssociationLines(const Api& api);

// The Frame's Delete of a delete that names its body, or "": the body of
// the state, not sent when it does not convert.
std::string DeleteBodyLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_ASSOCIATION_H_
