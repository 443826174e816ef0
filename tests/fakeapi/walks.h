// Objects that walk through asynchronous states over reads, for the fake's
// areas: a walk is a list of merge patches shown one after the other as the
// object is read, then an ending (a last patch, or the object gone).
#ifndef VELMORA_TESTS_FAKEAPI_WALKS_H_
#define VELMORA_TESTS_FAKEAPI_WALKS_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakeapi/fake_platform.h"
#include "tests/fakeapi/store.h"

namespace fakeapi {

// A walk of one stored object through asynchronous states. The object shows
// each of `steps` (JSON merge patches, the first already applied when the
// walk begins) on `reads_per_step` reads, then `end` is merged into it; a
// null `end` removes the object and `also_delete` with it (404 from then on).
// An `endless` walk stays at its last step.
struct Walk {
  std::vector<Json> steps;
  Json end;
  bool endless = false;
  std::vector<std::string> also_delete;
  // Works out members that follow from the others (an instance's health)
  // after each change the walk makes; may be empty.
  std::function<Json(Json)> settle;
  std::size_t at = 0;
  int reads = 0;
};

using WalkMap = std::map<std::string, Walk>;  // by object path

// The object at `path` as a GET sees it: a read of its walk in `walks`, if
// any, which may move it on (each step shown on `reads_per_step` reads) or
// remove it. nullopt when there is no object.
std::optional<Json> ReadWalked(ObjectStore& store, WalkMap& walks, int reads_per_step, const std::string& path);
// Applies walk.steps[0] to the stored object and starts `walk` on it, in
// place of any walk it had.
void BeginWalk(ObjectStore& store, WalkMap& walks, const std::string& path, Walk walk);
// Merges `patch` into the stored object (with a new updatedAt, then
// `settle` when given) and returns it.
Json ChangeObject(ObjectStore& store, const std::string& path, const Json& patch,
                  const std::function<Json(Json)>& settle = {});

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_WALKS_H_
