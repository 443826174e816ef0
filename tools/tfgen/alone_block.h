// A single nested block read and sent on its own
// (`api: {field: F, ..., alone: {record: R, body: B}}`), as codegen/README.md
// ("A block read and sent alone") describes it: besides its part of the
// type's own copy and bodies, the block's module gives
// `<Field>Value Read<Field>(held, const gen::R&, diags)`, the block from a
// record of its own, and `gen::B <Field>Body(plan, diags)`, the block as a
// body of its own, each member by its own mapping, for a block that another
// call answers or takes whole (a template's current version).
#ifndef VELMORA_TOOLS_TFGEN_ALONE_BLOCK_H_
#define VELMORA_TOOLS_TFGEN_ALONE_BLOCK_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// The error's text when `alone` (the `api:` mapping `n` of `a`, a top-level
// attribute of `resource` when `top`) does not fit: it is a top-level single
// nested attribute's, of a type with a body (whose rules the members take:
// the first that sends the block, else the type's first), and names its
// record and its body. Sets a.api's alone_record and alone_body; nothing
// without the key.
std::optional<std::string> ReadAloneBlock(const YAML::Node& n, const Resource& resource, Attribute& a, bool top);

// The Read<Field> and <Field>Body functions of the blocks, or "".
std::string AloneBlockFunctions(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_ALONE_BLOCK_H_
