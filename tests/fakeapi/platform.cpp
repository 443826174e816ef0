/*
 * Builds the one context that the four route groups and both hooks share, then hands it to each
 * group, so a reset puts back the seeded records and forgets replays, services in use and usage
 * together.
 */
#include "tests/fakeapi/platform.h"

#include "base/crypto.h"
#include "base/text.h"
#include "base/timefmt.h"
#include "tests/fakeapi/platform_context.h"

namespace fakeapi {
namespace platform {

// Takes no lock; the reset hook holds `mu` around it.
void Context::Reset() {
  replays.Clear();
  services_in_use.clear();
  usage.clear();
  SeedCatalog(store);
}

}  // namespace platform

void InstallPlatform(FakePlatform::State& state) {
  auto ctx = std::make_shared<platform::Context>(state.store);
  platform::SeedCatalog(state.store);
  platform::InstallTenancy(state, ctx);
  platform::InstallQuotas(state, ctx);
  platform::InstallServices(state, ctx);
  platform::InstallCatalog(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
