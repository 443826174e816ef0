// What the storage area's fake source files share: the outcome knobs that
// steer how the next create or delete of a kind of object ends. The
// objects themselves live in the compute area's store, walks and lock
// (compute_context.h).
#ifndef VELMORA_TESTS_FAKEAPI_STORAGE_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_STORAGE_CONTEXT_H_

#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fakeapi/compute_context.h"

namespace fakeapi::compute {

// How the next create or delete ends, instead of its usual walk.
struct Outcome {
  std::string kind;  // "error", "stuck" (creates), "delete-blocked", "delete-error" (deletes)
  std::string state_reason;
};

// A queue of outcomes, guarded by the compute context's mu.
struct Outcomes {
  std::deque<Outcome> queue;
  // The first queued outcome of one of `kinds`, taken off the queue.
  std::optional<Outcome> Take(std::initializer_list<std::string_view> kinds);
};

// POST /__fake/compute/<route> {"outcome": one of `kinds`, "stateReason"}
// queues an outcome; DELETE clears the queue; a reset clears it too.
std::shared_ptr<Outcomes> InstallOutcomes(FakePlatform::State& state, const Shared& ctx, const std::string& route,
                                          std::initializer_list<std::string_view> kinds);

void InstallSnapshots(FakePlatform::State& state, const Shared& ctx);
void InstallStorageClasses(FakePlatform::State& state, const Shared& ctx);
// The image routes; the outcome queue its creates and deletes take from.
std::shared_ptr<Outcomes> InstallImages(FakePlatform::State& state, const Shared& ctx);
void InstallStoragePools(FakePlatform::State& state, const Shared& ctx);
void InstallImageShares(FakePlatform::State& state, const Shared& ctx);
// Instance captures and the image lifecycle actions (images_lifecycle.cpp);
// captures take their outcomes from `outcomes` as image creates do.
void InstallImageLifecycle(FakePlatform::State& state, const Shared& ctx, std::shared_ptr<Outcomes> outcomes);
// Image recipes (images_recipes.cpp) and their builds (images_builds.cpp).
void InstallImageRecipes(FakePlatform::State& state, const Shared& ctx);
void InstallImageBuilds(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::compute

#endif  // VELMORA_TESTS_FAKEAPI_STORAGE_CONTEXT_H_
