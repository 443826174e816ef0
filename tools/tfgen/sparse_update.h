// An update that may send nothing (`update: {..., unchanged: not_sent,
// unsent: {A: {summary: S, detail: D}}}`), as codegen/README.md ("An update
// that sends nothing when nothing changed") describes it: the Frame's
// `Update` answers std::nullopt for a body that holds nothing, which
// common::resourceFrame's update then does not send (the plan, its unknowns
// the prior state's, is the state), and warns of a change of an attribute
// that no update sends.
//
// ReadSparseUpdate reads an update's `unchanged` and `unsent` into its call;
// CheckSparseUpdate checks them against the resource once its attributes
// and steps are read; SparseUpdate tells an update of this form;
// SparseUpdateLines gives the Frame's `Update` (each line with its newline).
// Pure.
#ifndef VELMORA_TOOLS_TFGEN_SPARSE_UPDATE_H_
#define VELMORA_TOOLS_TFGEN_SPARSE_UPDATE_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `unchanged` (not_sent) and `unsent` (each attribute's warning, a
// summary and a detail) of the update `n` into `c`. The error's text when
// it does not fit.
std::optional<std::string> ReadSparseUpdate(const YAML::Node& n, ApiCall& c);

// The error's text when an `unsent` attribute is not a top-level attribute
// that the update's body leaves out, or when the update is not a call of
// the frame's form.
std::optional<std::string> CheckSparseUpdate(const Resource& r);

// True for an update that names `unchanged` or `unsent`.
bool SparseUpdate(const ApiCall& c);

// The Frame's `Update`, `view` the client's member ("t.client.identity->").
std::string SparseUpdateLines(const Resource& r, const std::string& view);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SPARSE_UPDATE_H_
