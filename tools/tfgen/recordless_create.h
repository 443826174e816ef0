// A create whose answer holds no record (`create: {call: C, path: [...],
// summary: S, answer: none}`), as codegen/README.md ("A create answered
// without a record") describes it: an edge added between two objects, which
// the call names by its path alone. The Frame's `Create` sends the call
// (with no body and no key) and takes any answer below 300 as the object
// made, an empty record (common::CreatedWithoutRecord) that the Frame's
// copy of the created object reads; a call error or an answer from 300 up
// is the create's error.
//
// ReadRecordlessCreate reads the form into the create; RecordlessCreateLines
// gives the Frame's `Create`, none for any other create. Pure.
#ifndef VELMORA_TOOLS_TFGEN_RECORDLESS_CREATE_H_
#define VELMORA_TOOLS_TFGEN_RECORDLESS_CREATE_H_

#include <optional>
#include <string>
#include <vector>

#include "tools/tfgen/model.h"

namespace tfgen {

// The error's text when a create's `answer: none` does not fit: a create of
// the frame's (no Create hook) that names its call and no body, key, noun,
// settle or wait, of a type that names its record.
std::optional<std::string> ReadRecordlessCreate(const Api& api, ApiCall& c);

// The Frame's `Create` of such a create (each line without its newline);
// none for any other create.
std::vector<std::string> RecordlessCreateLines(const Resource& r, const std::string& view,
                                               const std::string& path_args);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_RECORDLESS_CREATE_H_
