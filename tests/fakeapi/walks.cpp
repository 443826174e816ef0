/*
 * Moves stored objects through a walk's states as they are read. BeginWalk stores the first step
 * and resets the counters; ReadWalked then counts reads in the WalkMap entry, writes later steps
 * and the ending back to the store, and drops the entry when the walk is over. ChangeObject makes
 * a single change with no walk needed.
 */
#include "tests/fakeapi/walks.h"

#include <chrono>
#include <utility>

#include "base/timefmt.h"
#include "tests/fakeapi/area_support.h"

namespace fakeapi {

std::optional<Json> ReadWalked(ObjectStore& store, WalkMap& walks, int reads_per_step, const std::string& path) {
  std::optional<Json> object = store.Get(path);
  auto it = walks.find(path);
  if (!object) {
    if (it != walks.end()) walks.erase(it);
    return std::nullopt;
  }
  if (it == walks.end()) return object;
  Walk& w = it->second;
  bool changed = false;
  // With two reads per step and steps A and B, reads 1 and 2 show A, 3 and 4 show B, and the 5th
  // applies the ending.
  while (w.reads >= reads_per_step) {
    if (w.at + 1 < w.steps.size()) {
      object->merge_patch(w.steps[++w.at]);
      w.reads = 0;
      changed = true;
      continue;
    }
    if (w.endless) break;
    if (w.end.is_null()) {
      for (const auto& p : w.also_delete) store.Delete(p);
      store.Delete(path);
      walks.erase(it);
      return std::nullopt;
    }
    object->merge_patch(w.end);
    (*object)["updatedAt"] = Now();
    if (w.settle) object = w.settle(std::move(*object));
    store.Replace(path, *object);
    // w lives in this entry, so nothing may use it from here on.
    walks.erase(it);
    return object;
  }
  ++w.reads;
  if (changed) {
    (*object)["updatedAt"] = Now();
    if (w.settle) object = w.settle(std::move(*object));
    store.Replace(path, *object);
  }
  return object;
}

void BeginWalk(ObjectStore& store, WalkMap& walks, const std::string& path, Walk walk) {
  if (!walk.steps.empty()) ChangeObject(store, path, walk.steps.front(), walk.settle);
  walk.at = 0;
  walk.reads = 0;
  walks[path] = std::move(walk);
}

Json ChangeObject(ObjectStore& store, const std::string& path, const Json& patch,
                  const std::function<Json(Json)>& settle) {
  Json object = store.Get(path).value_or(Json::object());
  object.merge_patch(patch);
  object["updatedAt"] = Now();
  if (settle) object = settle(std::move(object));
  store.Replace(path, object);
  return object;
}

}  // namespace fakeapi
