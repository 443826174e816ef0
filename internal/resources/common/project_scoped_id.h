// Identifiers as import takes them: "<project>/<object>" (or "<object>" in
// the provider's project), one of named parts "<a>/<b>/...", one whose
// parts between its slashes set an attribute each as given, an identifier
// that is the value of several attributes, and the one fixed id of a
// singleton, an object of which a scope holds exactly one (the install's
// ACME settings, the front door alias list).
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_PROJECT_SCOPED_ID_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_PROJECT_SCOPED_ID_H_

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/context.h"
#include "framework/resource/resource.h"

namespace common {

// Sets the string attribute `name` of an import's state to `value`.
void SetImported(tf::resource::ImportStateResponse& resp, std::string_view name, std::string value);

// "<project>/<object>" split at the first "/": both parts non-empty, the
// second may hold further slashes. None otherwise.
std::optional<std::pair<std::string, std::string>> SplitProjectScoped(std::string_view id);

// An ImportState of a resource whose state names its project and object:
// `project_id` and `id` from the identifier, or the error `summary`:
// `detail` when the identifier has no two parts. Says whether it split.
bool ImportProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view detail);

// ImportProjectScoped for an object whose id starts with `prefix` and "-"
// ("bv-..."): any other identifier is the error `summary`: `detail`
// followed by the quoted identifier. Says whether it imported.
bool ImportProjectPrefixed(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                           std::string_view summary, std::string_view detail, std::string_view prefix);

// "<project>/<object>", or "<object>" alone with `default_project` as its
// project; white space around the identifier is trimmed. None when either
// part is empty or the object holds a "/".
struct ProjectAndObject {
  std::string project;
  std::string id;
};
std::optional<ProjectAndObject> SplitProjectOrDefault(std::string_view import_id, std::string_view default_project);

// An ImportState of an identifier SplitProjectOrDefault takes: `project_id`
// and `id_attribute` (string attributes) from it, then each of
// `provider_only` (bool attributes the platform never answers) false;
// otherwise the error `summary`: `detail` followed by the quoted
// identifier.
void ImportProjectOrDefault(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                            std::string_view default_project, std::string_view id_attribute,
                            std::string_view summary, std::string_view detail,
                            std::initializer_list<std::string_view> provider_only);

// An ImportState whose identifier, as it is, is the value of each of
// `attributes` (string attributes of the state), set in order: a
// per-project singleton named by its project (its `project_id` and `id`).
void ImportWholeID(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                   std::initializer_list<std::string_view> attributes);

// ImportWholeID of an identifier that names an object by its key (a quota
// dimension, a service): the empty identifier names none, and is the error
// `summary`: `detail` that sets nothing.
void ImportWholeKey(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                    std::initializer_list<std::string_view> attributes, std::string_view summary,
                    std::string_view detail);

// ImportWholeKey in which the one key `alone` (a scope wider than any
// object's, "install") sets the first attribute only.
void ImportWholeKeyOrAlone(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                           std::initializer_list<std::string_view> attributes, std::string_view summary,
                           std::string_view detail, std::string_view alone);

// An ImportState whose identifier's parts between its slashes, as they are
// (no white space trimmed, empty parts kept, no default project), set the
// string attributes `parts` in order; an identifier of another number of
// parts is the error `summary`: `detail`. The first part that does not set
// ends it with the error.
void ImportSlashedParts(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                        std::initializer_list<std::string_view> parts, std::string_view summary,
                        std::string_view detail);

// An ImportState whose identifier must be `id` (surrounding white space
// aside): `id` becomes the state's `id`; any other identifier is the error
// `summary`: "<what> with the id \"<id>\", got \"<identifier>\"".
void ImportSingleton(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view id, const std::string& summary,
                     std::string_view what);

// An ImportState of a resource whose id is the identifier and whose state
// names each part of it: split at every "/" into exactly as many parts as
// `names` (a part may be empty), each set as the string attribute it names,
// in order, then `id` set to the whole identifier. Another count of parts
// adds the error `summary`: "import ID must be <name>/<name>..." and sets
// nothing. Says whether it split.
bool ImportSplit(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                 std::initializer_list<std::string_view> names, std::string_view summary);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_PROJECT_SCOPED_ID_H_
