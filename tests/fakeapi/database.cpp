/*
 * Builds one shared database context over the platform's store, passes it to each route installer,
 * and registers two hooks that clear it. The hooks capture the shared pointer, so the context
 * lives as long as they do.
 */
#include "tests/fakeapi/database.h"

#include "tests/fakeapi/database_context.h"

namespace fakeapi {
namespace database {

std::string CollectionPath(const std::string& project, std::string_view collection) {
  return "/v1/projects/" + project + "/db/" + std::string(collection);
}

std::string Arn(const std::string& project, std::string_view kind, const std::string& name) {
  return "arn:velmora:db:" + std::string(kRegion) + ":" + project + ":" + std::string(kind) + "/" + name;
}

}  // namespace database

void InstallDatabase(FakePlatform::State& state) {
  auto ctx = std::make_shared<database::Context>(state.store);
  database::InstallGroups(state, ctx);
  database::InstallInstances(state, ctx);
  database::InstallSnapshots(state, ctx);
  database::InstallBlueGreen(state, ctx);
  database::InstallCatalogues(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  // Clears the replay log alone: queued outcomes, walks in progress and `reads_per_step` survive,
  // unlike after the reset hook.
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
