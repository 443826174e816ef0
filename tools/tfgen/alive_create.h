// A create whose new object is read back and judged still alive by the
// area (`create: {..., settle: read_back, alive: J}`), as codegen/README.md
// ("A create read back alive") describes it: the read call of the
// description reads the object the answer names, and the area's judge `J`
// (a function of the record, or of the model and the record, giving a
// bool) tells a live one from the replay of an earlier create's, gone since
// (a secret scheduled for deletion, a version that lost its stage). With
// `settle: read_back_keeping_answer` the answer, not the read, is kept.
//
// And a create under a sealed key (`key: sealed`): the description's
// deterministic key, whose inputs `SealedCreateKey(t.client, m)` seal a
// secret's fingerprint under the provider's key.
#ifndef VELMORA_TOOLS_TFGEN_ALIVE_CREATE_H_
#define VELMORA_TOOLS_TFGEN_ALIVE_CREATE_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `alive` of the create `n` of the section `api` into `c`. The
// error's text when it does not fit: a qualified name of the area's, on a
// frame create that reads back by the read's named call, under no Create
// hook, helper or listing.
std::optional<std::string> ReadAliveCreate(const YAML::Node& n, const Api& api, ApiCall& c);

// Reads `key: sealed` of the step `n` into `c` (a deterministic key whose
// inputs take the client); the error's text when it names inputs or the
// step is no create of the frame's.
std::optional<std::string> ReadSealedKey(const YAML::Node& n, const std::string& step, ApiCall& c);

// The lines of the section's create from its answer's field to the end of
// its settle step, `read_args` the read's path arguments with the new id
// last (", m.X, id").
std::string AliveSettleLines(const Resource& r, const std::string& read_args);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_ALIVE_CREATE_H_
