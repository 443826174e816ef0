// A set of members the object grants, managed as far as the configuration
// names them (`managed_members:` in the `api:` section), as codegen/README.md
// ("A set of members added and removed by calls of their own") describes it:
// the create adds every planned member by the `add` call, the update adds the
// members the plan adds and then removes those it drops by the `remove` call
// (a failed addition removes none), the delete removes every member the state
// holds, and the read's copy keeps the held members the record still lists
// (every one it lists while the state holds none: an import adopts them all),
// each set written sorted. Both calls take the model's `path` and a body of
// the members alone; no call is sent for no member, and a removal from an
// object gone (404) is done.
//
// ReadManagedMembers reads the form before the steps (they are its own);
// CheckManagedMembers checks it against the rest of the section once it is
// read. The emitters give the header's includes, the helpers of the module's
// namespace, the copy's lines in Sync and the Frame's steps (each line
// without its newline). Pure.
#ifndef VELMORA_TOOLS_TFGEN_MANAGED_MEMBERS_H_
#define VELMORA_TOOLS_TFGEN_MANAGED_MEMBERS_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `managed_members` of the `api:` section `n` into `api`; the error's
// text when it does not fit: a set of strings the configuration sets, the
// record's field that lists every member, the calls' path of string
// attributes, their body, and `add` and `remove` each naming its call and
// summary.
std::optional<std::string> ReadManagedMembers(const YAML::Node& n, const Resource& r, Api& api);

// The error's text when the section holds the form beside what it replaces:
// no copy or step hook, no update, a create and a delete that name no call,
// and an id joined by id_from (which the create sets as the copy does).
std::optional<std::string> CheckManagedMembers(const Resource& r);

// The headers the helpers and the steps use (the standard ones, the
// status and the frame's tools); none without the form.
std::vector<std::string> ManagedMembersIncludes(const Api& api);

// MembersOf, SortedMembers, MembersChange and DiffMembers, of the module's
// namespace, before the copy that uses them.
std::vector<std::string> ManagedMembersHelperLines(const Api& api);

// The copy of the members the record lists, in Sync.
std::vector<std::string> ManagedMembersSyncLines(const Resource& r);

// The Frame's AddMembers, RemoveMembers, AfterCreateStep, UpdateStep and
// DeleteStep.
std::vector<std::string> ManagedMembersFrameLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_MANAGED_MEMBERS_H_
