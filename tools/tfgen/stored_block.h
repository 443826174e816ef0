// A block read and sent alone that calls of its own keep (`alone: {record: R,
// body: B, stored: {...}}`), as codegen/README.md ("A block its own calls
// keep") describes it: the create's answer, a record of its own that holds
// the block beside the type's fields, is read back by the type's read, whose
// values of the type's fields stand over the answer's, the block staying the
// answer's; a read of a model without a known block (an import) reads the
// current one by a call of its own; an update that changes the block sends it
// as a new one by another call, whose id an attribute takes.
//
// ReadStoredBlock takes the key's texts; ResolveStoredBlock checks them
// against the whole description once its calls are read. The emitters'
// pieces are "" (or the lines given) for a type without such a block. Pure.
#ifndef VELMORA_TOOLS_TFGEN_STORED_BLOCK_H_
#define VELMORA_TOOLS_TFGEN_STORED_BLOCK_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// What `stored:` names: the create's answer record, the call that reads the
// current block and the one that makes a new block (their path attributes'
// names, then as ".ValueString()" members), the new block's answer field and
// the attribute its id becomes.
struct StoredBlock {
  std::string created;
  std::string read_call, read_summary;
  std::vector<std::string> read_path;
  std::string new_call, new_summary, new_answer;
  std::vector<std::string> new_path;
  std::string id;
};

// The refusal's text when `stored` (the key under `alone:` of `a`) does not
// fit its shape; sets a.api's stored.
std::optional<std::string> ReadStoredBlock(const YAML::Node& stored, Attribute& a);

// The refusal's text (after "<file>: ") when a stored block does not fit
// the description: its path attributes and its id are top-level strings,
// the type creates by its own call with `settle: read_back`, and no hook
// takes the steps it gives (Create, SyncCreated, AfterRead, AfterUpdate).
// Resolves the attributes' names to their members.
std::optional<std::string> ResolveStoredBlock(Resource& r);

// The block of the type that calls of its own keep, or null.
const Attribute* StoredBlockOf(const Resource& r);

// The module's functions: the block from a stored record, the copy of the
// type's fields between the two records, the copy of the created object.
std::string StoredBlockFunctions(const Resource& r);

// The create's head (listed_create.h's CreateHeadLines) with the answer's
// record as the object it makes.
std::vector<std::string> StoredBlockHead(const Resource& r, std::vector<std::string> head);

// The create's settle, after its answer's field (in place of read_back's):
// the read-back onto the answer.
std::string StoredBlockSettleLines(const Resource& r);

// The Frame's SyncCreated, AfterRead and AfterUpdate.
std::string StoredBlockFrameLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_STORED_BLOCK_H_
