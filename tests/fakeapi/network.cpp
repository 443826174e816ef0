/*
 * Ties the network handlers to one shared context and supplies what they have in common: the guard
 * around a handler, path building, state walks and timestamps. InstallNetwork makes the context,
 * hands it to each installer and then registers the hooks that clear it. Outcomes posted to the
 * control route wait in the context, queued by kind, until TakeOutcome removes them, and
 * CreateWalk turns one into the way a create ends. The control handlers and the hooks lock the
 * context's mutex before they touch it.
 */
#include "tests/fakeapi/network.h"

#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "tests/fakeapi/network_context.h"

namespace fakeapi {
namespace network {

// Each queued outcome serves once, in the order posted: after "error" and "stuck", the first call
// gives kError, the second kStuck and the third none. It takes no lock itself, while the control
// route appends under base.mu.
std::optional<Outcome> Context::TakeOutcome(const std::string& kind) {
  auto it = outcomes.find(kind);
  if (it == outcomes.end() || it->second.empty()) return std::nullopt;
  Outcome o = it->second.front();
  it->second.pop_front();
  return o;
}

// Takes no lock; the reset hook holds base.mu around it.
void Context::Reset() {
  base.reads_per_step = 1;
  base.walks.clear();
  base.replays.Clear();
  outcomes.clear();
  next_vpc_block = 0;
  route_pages = {};
}

Handler Guard(const Shared& ctx, std::function<Reply(const Shared&, const Request&)> body) {
  // This pointer aims at the base member but shares ownership of the whole Context, so the base
  // cannot outlive the object it sits in.
  std::shared_ptr<compute::Context> base(ctx, &ctx->base);
  return compute::Guard(base, [ctx, body = std::move(body)](const Request& r) { return body(ctx, r); });
}

// The trailing slash lets callers append an id directly.
std::string NetworkPath(const std::string& project, std::string_view collection) {
  return "/v1/projects/" + project + "/network/" + std::string(collection) + "/";
}

Walk CreateWalk(std::optional<Outcome> outcome) {
  Walk walk;
  walk.steps = {{{"state", "creating"}}, {{"state", "creating"}}};
  // An endless walk gets no end state. An empty optional equals neither kStuck nor kError, so a
  // create with nothing queued ends "available", and so does kMissing.
  if (outcome == Outcome::kStuck) {
    walk.endless = true;
  } else {
    walk.end = {{"state", outcome == Outcome::kError ? "error" : "available"}};
  }
  return walk;
}

Walk DeleteWalk() {
  Walk walk;
  walk.steps = {{{"state", "deleting"}}};
  // A null end means that the object goes away instead of taking a last state.
  walk.end = nullptr;
  return walk;
}

std::string PlatformTime() {
  // The platform writes its times with microseconds and the install's
  // offset; clients must read any RFC 3339 form.
  const auto now = std::chrono::system_clock::now() + std::chrono::hours(2);
  // The cast to whole seconds leaves the fraction to the second field, padded to six digits:
  // 12:00:00.000042 UTC gives 14:00:00.000042+02:00. The two-hour shift and the literal offset
  // must change together.
  const auto secs = std::chrono::time_point_cast<std::chrono::seconds>(now);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - secs).count();
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:06d}+02:00", secs, micros);
}

namespace {

std::optional<Outcome> ParseOutcome(const std::string& text) {
  if (text == "error") return Outcome::kError;
  if (text == "missing") return Outcome::kMissing;
  if (text == "stuck") return Outcome::kStuck;
  return std::nullopt;
}

void InstallControl(FakePlatform::State& state, const Shared& ctx) {
  // {"kind": "vpc", "outcome": "error" | "missing" | "stuck"}: the next
  // create of that kind ends so.
  state.AddControl("POST", "/__fake/network/outcomes", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    // The object check must come first, since indexing an array or a string by key throws. A
    // missing key reads as null and so fails is_string.
    if (!body || !body->is_object() || !(*body)["kind"].is_string() || !(*body)["outcome"].is_string()) {
      return fakeapi::BadBody(r.path);
    }
    auto outcome = ParseOutcome((*body)["outcome"].get<std::string>());
    if (!outcome) return ProblemReply(400, "INVALID_ARGUMENT", "outcome must be error, missing or stuck", r.path);
    std::lock_guard lock(ctx->base.mu);
    ctx->outcomes[(*body)["kind"].get<std::string>()].push_back(*outcome);
    return Reply::JSON(201, *body);
  });
  // {"readsPerStep": N}: how many reads each step of a walk shows.
  state.AddControl("POST", "/__fake/network/reads-per-step", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object() || !(*body)["readsPerStep"].is_number_integer()) {
      return fakeapi::BadBody(r.path);
    }
    std::lock_guard lock(ctx->base.mu);
    // Zero and negative values count as 1, though the reply echoes the body as it was sent.
    ctx->base.reads_per_step = std::max(1, (*body)["readsPerStep"].get<int>());
    return Reply::JSON(200, *body);
  });
}

}  // namespace
}  // namespace network

void InstallNetwork(FakePlatform::State& state) {
  auto ctx = std::make_shared<network::Context>(state.store);
  network::InstallVPCs(state, ctx);
  network::InstallRules(state, ctx);
  network::InstallFipPools(state, ctx);
  network::InstallRouteTables(state, ctx);
  network::InstallPeering(state, ctx);
  network::InstallVPCOptions(state, ctx);
  network::InstallFlowLogs(state, ctx);
  network::InstallMetaPools(state, ctx);
  network::InstallResolverEndpoints(state, ctx);
  network::InstallClientVpn(state, ctx);
  network::InstallControl(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->base.mu);
    ctx->Reset();
  });
  // Forgets the replays alone; walks, queued outcomes and the read setting stay.
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->base.mu);
    ctx->base.replays.Clear();
  });
}

}  // namespace fakeapi
