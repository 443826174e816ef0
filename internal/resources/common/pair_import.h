// The import identifiers of two parts, "<a>:<b>", of an object that joins
// two others (a principal's role binding, a policy's attachment, a group's
// member): the parts and an ImportState that sets them.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_PAIR_IMPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_PAIR_IMPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"

namespace common {

// Cuts `id` at its first ":" into the text before it and all the text after
// it (which may hold further colons); one part when there is no ":".
std::vector<std::string> splitOnce(std::string_view id);

// The two parts of an import identifier "<a>:<b>", both non-empty;
// "Invalid import ID" with `expected` and the identifier as its detail
// otherwise.
bool PairFromImportID(const std::string& id, std::string_view expected, std::string& first, std::string& second,
                      tf::diag::Diagnostics& diags);

// An ImportState of "<a>:<b>": the string attributes `first` and `second`
// from the two parts, in that order, or PairFromImportID's error.
void ImportPair(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                std::string_view first, std::string_view second, std::string_view expected);

// An import of two parts in the texts and the separator of its own type.
struct PairImport {
  std::string_view first;
  std::string_view second;
  // The refusal's detail starts with it; the identifier follows.
  std::string_view expected;
  char separator = ':';
  std::string_view summary = "Invalid import ID";
  // The identifier follows the detail quoted (base::Quote).
  bool quoted = false;
  // The whole identifier is the `id` too, set after the two parts.
  bool sets_id = false;
  // The refusal's detail is `expected` alone, without the identifier.
  bool bare = false;
  // The string attribute set to the project, last: the first part of an
  // identifier "<project><separator><a><separator><b>" whose first part is
  // a project's identifier ("p-..."), else the provider's default project;
  // without either the import is refused with `summary`: `no_project`.
  std::string_view project;
  std::string_view no_project;
};

// An ImportState of "<a><separator><b>", both parts non-empty, cut at the
// first separator (the second part keeps any further one, unless the form
// names a project, which a project's identifier puts in front): the string
// attributes `first` and `second` from them, then `id` ("<a><separator><b>")
// and the project (the identifier's or `default_project`) when the form
// says so; the refusal `summary`: `expected` and the identifier otherwise,
// setting nothing.
void ImportPairAs(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                  const PairImport& form, std::string_view default_project = {});

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_PAIR_IMPORT_H_
